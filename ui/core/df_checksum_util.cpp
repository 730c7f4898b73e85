/*
 * Folds a number into a running checksum one byte at a time, through a lookup table built at
 * compile time.
 */
#include "ui/core/df_checksum_util.h"

#include <array>

namespace {

// The standard table of the reflected polynomial 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();
static_assert(kTable[1] == 0x77073096u, "IEEE CRC-32 table");

}  // namespace

std::uint32_t dfChecksumUtil::Calculate(std::uint32_t checksum, std::uint32_t value) {
  std::uint32_t crc = checksum;
  for (int k = 0; k < 4; ++k) {
    const std::uint32_t b = (value >> (8 * k)) & 0xFFu;
    // From checksum 0, value 0x01000000 leaves the state at 0 for three steps, and the last gives
    // kTable[1], 0x77073096.
    crc = (crc >> 8) ^ kTable[(crc ^ b) & 0xFFu];
  }
  return crc;
}
