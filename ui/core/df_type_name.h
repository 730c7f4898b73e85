#pragma once
// The plain class name of a type ("dfButton"), for objects named after the type of the
// control they were made for.
#include <cxxabi.h>  // Required for: abi::__cxa_demangle

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

inline std::string dfTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Only the class's own name, as the original types had no namespaces.
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

template <class T>
std::string dfTypeName() {
  return dfTypeName(typeid(T));
}
