#pragma once
// dfChecksumUtil: folds 32-bit numbers into a running checksum (reflected CRC-32 steps
// with the IEEE table, nothing inverted). A render pass gives each control the checksum
// of the version stamps on its path, so a stored clip verdict is reused only while that
// path is unchanged.
#include <cstdint>

class dfChecksumUtil {
 public:
  static constexpr std::uint32_t InitialValue = 0xFFFFFFFFu;

  // The checksum after the four bytes of value, least significant first.
  static std::uint32_t Calculate(std::uint32_t checksum, std::uint32_t value);
};
