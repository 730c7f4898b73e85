/*
 * Wraps a save payload in a checked header and takes it out again. Write goes through Wrap to an
 * atomic file replacement; Read loads the bytes and hands them to Unwrap, which yields the payload
 * only when size, magic, version, length and checksum all agree. ReadVersion builds on Read, while
 * the list helpers work on the value stream inside the payload. No state is kept between calls,
 * but a payload span borrows from the caller's byte buffer.
 */
#include "framework/save_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/debug.h"
#include "engine/file_io.h"

namespace {

// Low byte first, whatever the machine's own byte order, so the header is the same on every
// platform: version 1 is stored as 01 00.
void PutU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint16_t GetU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before its shift; a top byte of 0x80 or more shifted by 24 as a
// plain int would run into the sign bit.
std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Offsets inside the header; the static_assert keeps them and kHeaderSize in step.
constexpr std::size_t kVersionAt = 4;
constexpr std::size_t kLengthAt = 8;
constexpr std::size_t kCrcAt = 12;
static_assert(kCrcAt + 4 == SaveFile::kHeaderSize, "header layout and size disagree");

}  // namespace

std::string_view SaveFile::StatusName(Status status) {
  switch (status) {
    case Status::Ok: return "ok";
    case Status::Missing: return "missing";
    case Status::Unreadable: return "unreadable";
    case Status::Empty: return "empty";
    case Status::BadHeader: return "bad header";
    case Status::BadLength: return "bad length";
    case Status::BadChecksum: return "bad checksum";
  }
  return "unknown";
}

std::uint32_t SaveFile::Crc32(std::span<const std::uint8_t> bytes) {
  // The header's checksum is the standard CRC-32, which zlib computes; it takes the length
  // as a uInt, so a larger buffer goes in pieces.
  uLong c = crc32(0L, Z_NULL, 0);
  const std::uint8_t* p = bytes.data();
  std::size_t n = bytes.size();
  while (n > 0) {
    const uInt step = static_cast<uInt>(std::min<std::size_t>(n, std::numeric_limits<uInt>::max()));
    c = crc32(c, p, step);
    p += step;
    n -= step;
  }
  return static_cast<std::uint32_t>(c);
}

std::vector<std::uint8_t> SaveFile::Wrap(std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> out(kHeaderSize + payload.size());
  std::uint8_t* p = out.data();
  std::memcpy(p, kMagic.data(), kMagic.size());
  PutU16(p + kVersionAt, kHeaderVersion);
  PutU16(p + kVersionAt + 2, 0);
  PutU32(p + kLengthAt, static_cast<std::uint32_t>(payload.size()));
  PutU32(p + kCrcAt, Crc32(payload));
  // An empty span may carry a null pointer, which memcpy must not be given even for zero bytes.
  if (!payload.empty()) std::memcpy(p + kHeaderSize, payload.data(), payload.size());
  return out;
}

SaveFile::Status SaveFile::Unwrap(std::span<const std::uint8_t> file, std::span<const std::uint8_t>& payload) {
  payload = {};
  if (file.empty()) return Status::Empty;
  if (file.size() < kHeaderSize) return Status::BadHeader;
  if (std::memcmp(file.data(), kMagic.data(), kMagic.size()) != 0) return Status::BadHeader;
  if (GetU16(file.data() + kVersionAt) != kHeaderVersion || GetU16(file.data() + kVersionAt + 2) != 0) {
    return Status::BadHeader;
  }
  const std::uint32_t length = GetU32(file.data() + kLengthAt);
  // The header-size test above keeps this subtraction from wrapping. A 116-byte file has to state
  // 100: a stated 99 means padding, 101 a cut file, and both are refused.
  if (length > kMaxPayloadBytes || length != file.size() - kHeaderSize) return Status::BadLength;
  const auto body = file.subspan(kHeaderSize);
  if (Crc32(body) != GetU32(file.data() + kCrcAt)) return Status::BadChecksum;
  payload = body;
  return Status::Ok;
}

std::error_code SaveFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> payload) {
  const auto file = Wrap(payload);
  return engine::WriteFileAtomic(path, file);
}

SaveFile::Status SaveFile::Read(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                                std::span<const std::uint8_t>& payload) {
  payload = {};
  std::error_code ec;
  // exists gives false both for an absent file and for a failed query; only the error code tells
  // them apart.
  if (!std::filesystem::exists(path, ec)) return ec ? Status::Unreadable : Status::Missing;
  auto read = engine::ReadFileBytes(path);
  if (!read) return Status::Unreadable;
  // The bytes go to the caller's vector before Unwrap because the payload points into it; changing
  // or freeing that vector leaves the payload dangling.
  bytes = std::move(*read);
  return Unwrap(bytes, payload);
}

std::optional<std::int32_t> SaveFile::ReadVersion(const std::filesystem::path& path, Status* status) {
  std::vector<std::uint8_t> bytes;
  std::span<const std::uint8_t> payload;
  const Status result = Read(path, bytes, payload);
  if (status != nullptr) *status = result;
  if (result != Status::Ok) return std::nullopt;
  engine::BinaryReader reader(payload);
  auto version = reader.ReadInt32();
  // The status may be Ok here although no version is returned: the file passed its checks but its
  // payload does not start with an int32.
  if (!version) return std::nullopt;
  return *version;
}

bool SaveFile::MoveAside(const std::filesystem::path& path, std::u16string_view suffix) {
  std::filesystem::path target = path;
  target += std::filesystem::path(std::u16string(suffix));
  std::error_code ec;
  std::filesystem::rename(path, target, ec);
  if (!ec) return true;
  engine::Debug::LogWarning("save file could not be moved aside; removing it: " + ec.message());
  engine::RemoveFile(path);
  return false;
}

void SaveFile::WriteTextList(engine::BinaryWriter& writer, const std::vector<std::u16string>& list) {
  writer.WriteInt32(static_cast<std::int32_t>(list.size()));
  for (const auto& text : list) writer.WriteText(text);
}

std::optional<std::int32_t> SaveFile::ReadCount(engine::BinaryReader& reader, std::int32_t maxCount,
                                                std::size_t minItemBytes) {
  auto count = reader.ReadInt32();
  if (!count) return std::nullopt;
  const std::int32_t n = *count;
  if (n < 0 || n > maxCount) return std::nullopt;
  // Dividing avoids the overflow that n * minItemBytes could meet. With 12 bytes left and 5 per
  // item, 2 items pass and 3 are refused, so a false count cannot cause a huge reserve.
  if (minItemBytes > 0 && static_cast<std::size_t>(n) > reader.remaining() / minItemBytes) return std::nullopt;
  return n;
}

bool SaveFile::ReadTextList(engine::BinaryReader& reader, std::vector<std::u16string>& out, std::int32_t maxCount) {
  // A text is at least its tag and its length.
  auto count = ReadCount(reader, maxCount, 5);
  if (!count) return false;
  // Filled apart from out, so a text that fails midway leaves the caller's list as it was.
  std::vector<std::u16string> list;
  list.reserve(static_cast<std::size_t>(*count));
  for (std::int32_t i = 0; i < *count; ++i) {
    auto text = reader.ReadText(kMaxTextUnits);
    if (!text) return false;
    list.push_back(std::move(text).value());
  }
  out = std::move(list);
  return true;
}
