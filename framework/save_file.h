#pragma once
// The save file's byte format and the safe ways in and out of it.
//
// On disk: a fixed header (magic, header version, payload length, CRC-32 of the payload)
// and then the payload, a tagged value stream (engine/binary_stream.h) whose first value
// is the format version. A wrong type, a short file or a flipped byte is caught by the
// header before a single value is believed, and again by the tagged reads.
//
// [SECTION] header   [SECTION] file operations   [SECTION] value helpers

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/binary_stream.h"

class SaveFile {
 public:
  // [SECTION] header
  static constexpr std::array<std::uint8_t, 4> kMagic = {'S', 'H', 'S', 'V'};
  static constexpr std::uint16_t kHeaderVersion = 1;
  // magic (4), header version (2), reserved (2), payload length (4), payload CRC-32 (4).
  static constexpr std::size_t kHeaderSize = 16;
  // A save of a very long game is well below 1 MiB; anything near this is not ours.
  static constexpr std::uint32_t kMaxPayloadBytes = 64u * 1024u * 1024u;
  // Bounds of the lists and texts inside the payload.
  static constexpr std::uint32_t kMaxListCount = 100000;
  static constexpr std::size_t kMaxTextUnits = 4096;

  enum class Status {
    Ok,
    Missing,       // no file at the path
    Unreadable,    // exists but cannot be read
    Empty,         // zero bytes
    BadHeader,     // wrong magic or header version, or shorter than a header
    BadLength,     // payload length differs from the bytes present (cut or padded)
    BadChecksum,   // payload bytes changed
  };
  static std::string_view StatusName(Status status);

  // The header for `payload` followed by the payload.
  static std::vector<std::uint8_t> Wrap(std::span<const std::uint8_t> payload);
  // The payload inside `file` when the header and checksum agree with it.
  static Status Unwrap(std::span<const std::uint8_t> file, std::span<const std::uint8_t>& payload);
  static std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

  // [SECTION] file operations
  // Replaces the file at `path` with the wrapped payload, crash-safe: a kill at any
  // moment leaves the old file or the new one, whole.
  static std::error_code Write(const std::filesystem::path& path, std::span<const std::uint8_t> payload);
  // Reads and checks the file; on Ok `bytes` holds the whole file and `payload` points
  // into it.
  static Status Read(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                     std::span<const std::uint8_t>& payload);
  // The format version (the first value) of a whole, checked file, or none.
  static std::optional<std::int32_t> ReadVersion(const std::filesystem::path& path, Status* status = nullptr);
  // Renames a rejected file to <path><suffix> (replacing an older rejected one) so it
  // can go with a bug report and is never loaded again. False when that failed and the
  // file had to be removed instead (or could not be touched at all).
  static bool MoveAside(const std::filesystem::path& path, std::u16string_view suffix);

  // [SECTION] value helpers (counts are ints in the stream, checked on the way in)
  static void WriteTextList(engine::BinaryWriter& writer, const std::vector<std::u16string>& list);
  // A count bounded by `maxCount` and by the bytes left (each item takes at least
  // `minItemBytes`); none on any failure (the reader stays failed).
  static std::optional<std::int32_t> ReadCount(engine::BinaryReader& reader, std::int32_t maxCount,
                                               std::size_t minItemBytes);
  // Reads a count and that many texts into `out` (replaced); false on any failure.
  static bool ReadTextList(engine::BinaryReader& reader, std::vector<std::u16string>& out,
                           std::int32_t maxCount = static_cast<std::int32_t>(kMaxListCount));
};
