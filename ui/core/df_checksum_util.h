#pragma once
// dfChecksumUtil: folds 32-bit numbers into a running checksum (reflected CRC-32 steps
// with the IEEE table, nothing inverted). A render pass gives each control the checksum
// of the version stamps on its path, so a stored clip verdict is reused only while that
// path is unchanged.
#include <array>
#include <cstddef>
#include <cstdint>

namespace df_checksum_detail {

using Table = std::array<std::uint32_t, 256>;

// Tables[0] is the standard table of the reflected polynomial 0xEDB88320; Tables[k][i]
// is the state that byte i leaves after k further zero bytes.
constexpr std::array<Table, 4> MakeTables() {
  std::array<Table, 4> tables{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][i] = c;
  }
  for (std::size_t k = 1; k < 4; ++k) {
    for (std::uint32_t i = 0; i < 256; ++i) {
      const std::uint32_t prev = tables[k - 1][i];
      tables[k][i] = (prev >> 8) ^ tables[0][prev & 0xFFu];
    }
  }
  return tables;
}

inline constexpr std::array<Table, 4> kTables = MakeTables();
static_assert(kTables[0][1] == 0x77073096u, "IEEE CRC-32 table");

}  // namespace df_checksum_detail

class dfChecksumUtil {
 public:
  static constexpr std::uint32_t InitialValue = 0xFFFFFFFFu;

  // The checksum after the four bytes of value, least significant first. Inline, with
  // the four byte steps taken at once: every render folds one number per control.
  static std::uint32_t Calculate(std::uint32_t checksum, std::uint32_t value) {
    // Four byte steps shift the old checksum out entirely, so the result is the xor of
    // each byte's contribution, looked up by how many steps still follow that byte.
    using df_checksum_detail::kTables;
    const std::uint32_t x = checksum ^ value;
    return kTables[3][x & 0xFFu] ^ kTables[2][(x >> 8) & 0xFFu] ^ kTables[1][(x >> 16) & 0xFFu] ^ kTables[0][x >> 24];
  }
};
