// The composite formatter over authored format texts. The first byte picks the kinds of
// three arguments, the next eight bytes give their values, the rest is the format text
// (UTF-8). Format texts are data, so a bad one must come back as an error, never a crash;
// the same text also serves as a single value's specifier.
#include <cstring>
#include <string_view>

#include "engine/text/format.h"
#include "engine/text/utf16.h"
#include "engine/value.h"
#include "support/fuzz_support.h"

namespace {

constexpr std::size_t kValueBytes = 8;

engine::Value MakeArgument(int kind, std::uint64_t bits) {
  switch (kind % 5) {
    case 0: return engine::Value(static_cast<int>(static_cast<std::uint32_t>(bits)));
    case 1: {
      float f;
      const auto low = static_cast<std::uint32_t>(bits);
      std::memcpy(&f, &low, sizeof f);
      return engine::Value(f);
    }
    case 2: {
      double d;
      std::memcpy(&d, &bits, sizeof d);
      return engine::Value(d);
    }
    case 3: return engine::Value((bits & 1) != 0);
    default: return engine::Value(u"text");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::PrepareProcess();
  if (size < 1 + kValueBytes) return 0;
  std::uint64_t bits = 0;
  std::memcpy(&bits, data + 1, kValueBytes);
  const engine::Value args[] = {MakeArgument(data[0] & 7, bits), MakeArgument((data[0] >> 3) & 7, bits >> 7),
                                MakeArgument(data[0] >> 6, ~bits)};
  const std::u16string format = engine::ToUtf16(
      std::string_view(reinterpret_cast<const char*>(data + 1 + kValueBytes), size - 1 - kValueBytes));
  engine::FormatValues(format, args);
  engine::FormatValuesOrRaw(format, args);
  std::u16string out;
  for (const engine::Value& arg : args) engine::FormatValue(arg, format, out);
  return 0;
}
