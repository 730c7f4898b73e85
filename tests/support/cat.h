#pragma once
// Joins two pieces of text by appending. Tests build names such as "v" + number all
// the time, but g++ 12 at -O3 misreads the inlined operator+(const char*, std::string&&)
// (an insert at the front) as two overlapping copies and warns (-Wrestrict); the same
// text built by appending is read correctly. Use this where a Release build warns.
#include <string>
#include <string_view>

namespace test_support {

template <class Char>
std::basic_string<Char> CatOf(std::basic_string_view<Char> first, std::basic_string_view<Char> second) {
  std::basic_string<Char> text;
  text.reserve(first.size() + second.size());
  text.append(first).append(second);
  return text;
}

inline std::string Cat(std::string_view first, std::string_view second) { return CatOf(first, second); }
inline std::u16string Cat(std::u16string_view first, std::u16string_view second) { return CatOf(first, second); }

}  // namespace test_support
