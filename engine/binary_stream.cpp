/*
 * Writes values to a growing buffer as a tag plus a little-endian payload, and reads them back
 * from the same layout. Typed reads start with Begin, which checks for an earlier failure, then
 * the tag, then the fixed part of the payload; only after that do GetU32 and GetU64 index the
 * data. Reads of text, bytes and counts then test the stored number before using it. A read that
 * fails leaves the offset on the value's tag, and the recorded failure makes later reads return at
 * once. Values must be read in the order they were written.
 */
#include "engine/binary_stream.h"

#include <bit>
#include <cstring>

#include "engine/text/utf16.h"

namespace engine {

std::string_view ReadErrorName(ReadError error) {
    switch (error) {
        case ReadError::None: return "None";
        case ReadError::EndOfData: return "EndOfData";
        case ReadError::WrongTag: return "WrongTag";
        case ReadError::LimitExceeded: return "LimitExceeded";
        case ReadError::InvalidData: return "InvalidData";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "?";
}

// ---- writer ----

void BinaryWriter::PutU32(std::uint32_t v) {
    // Shifts work on the value, not on its bytes in memory, so host byte order plays no part:
    // 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) buffer_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void BinaryWriter::PutU64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) buffer_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void BinaryWriter::WriteBool(bool value) {
    PutTag(StreamTag::Bool);
    buffer_.push_back(value ? 1 : 0);
}

void BinaryWriter::WriteInt32(std::int32_t value) {
    PutTag(StreamTag::Int32);
    // The cast keeps the two's complement bits, so -1 is stored as FF FF FF FF and ReadInt32 casts
    // it back.
    PutU32(static_cast<std::uint32_t>(value));
}

void BinaryWriter::WriteInt64(std::int64_t value) {
    PutTag(StreamTag::Int64);
    PutU64(static_cast<std::uint64_t>(value));
}

void BinaryWriter::WriteFloat(float value) {
    PutTag(StreamTag::Float);
    PutU32(std::bit_cast<std::uint32_t>(value));
}

void BinaryWriter::WriteDouble(double value) {
    PutTag(StreamTag::Double);
    PutU64(std::bit_cast<std::uint64_t>(value));
}

void BinaryWriter::WriteText(std::u16string_view text) {
    // Converted first because the prefix counts UTF-8 bytes, not UTF-16 units: a lone U+20AC is
    // one unit but gives a length of 3.
    const std::string utf8 = ToUtf8(text);
    PutTag(StreamTag::Text);
    PutU32(static_cast<std::uint32_t>(utf8.size()));
    buffer_.insert(buffer_.end(), utf8.begin(), utf8.end());
}

void BinaryWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
    PutTag(StreamTag::Bytes);
    PutU32(static_cast<std::uint32_t>(bytes.size()));
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

void BinaryWriter::WriteCount(std::uint32_t count) {
    PutTag(StreamTag::Count);
    PutU32(count);
}

// ---- reader ----

ReadFailure BinaryReader::Fail(ReadError kind, std::size_t at, StreamTag expected) {
    // Overwrites without looking. The first failure still sticks, because Begin turns away later
    // reads before they can get here.
    failure_ = ReadFailure{kind, at, expected};
    return failure_;
}

bool BinaryReader::Begin(StreamTag tag, std::size_t payload) {
    if (failed()) return false;
    if (remaining() < 1) {
        Fail(ReadError::EndOfData, offset_, tag);
        return false;
    }
    if (data_[offset_] != static_cast<std::uint8_t>(tag)) {
        Fail(ReadError::WrongTag, offset_, tag);
        return false;
    }
    // The tag is still unread, hence the minus one, which cannot wrap after the check above. An
    // Int32 tag with three bytes behind it leaves 3 < 4 and fails.
    if (remaining() - 1 < payload) {
        Fail(ReadError::EndOfData, offset_, tag);
        return false;
    }
    ++offset_;
    return true;
}

// Does no bounds check of its own: Begin must have confirmed at least four payload bytes.
std::uint32_t BinaryReader::GetU32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(data_[offset_ + i]) << (8 * i);
    offset_ += 4;
    return v;
}

std::uint64_t BinaryReader::GetU64() {
    std::uint64_t v = 0;
    // Widened before the shift, since a byte promotes to int, which is too narrow for shifts of up
    // to 56.
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(data_[offset_ + i]) << (8 * i);
    offset_ += 8;
    return v;
}

ReadResult<bool> BinaryReader::ReadBool() {
    const std::size_t at = offset_;
    if (!Begin(StreamTag::Bool, 1)) return failure_;
    const std::uint8_t b = data_[offset_];
    if (b > 1) {
        // Begin has already stepped past the tag, so the offset is put back.
        offset_ = at;
        return Fail(ReadError::InvalidData, at, StreamTag::Bool);
    }
    ++offset_;
    return b == 1;
}

ReadResult<std::int32_t> BinaryReader::ReadInt32() {
    if (!Begin(StreamTag::Int32, 4)) return failure_;
    return static_cast<std::int32_t>(GetU32());
}

ReadResult<std::int64_t> BinaryReader::ReadInt64() {
    if (!Begin(StreamTag::Int64, 8)) return failure_;
    return static_cast<std::int64_t>(GetU64());
}

ReadResult<float> BinaryReader::ReadFloat() {
    if (!Begin(StreamTag::Float, 4)) return failure_;
    return std::bit_cast<float>(GetU32());
}

ReadResult<double> BinaryReader::ReadDouble() {
    if (!Begin(StreamTag::Double, 8)) return failure_;
    return std::bit_cast<double>(GetU64());
}

ReadResult<std::u16string> BinaryReader::ReadText(std::size_t maxUnits) {
    const std::size_t at = offset_;
    if (!Begin(StreamTag::Text, 4)) return failure_;
    const std::uint32_t length = GetU32();
    // Three UTF-8 bytes at most per UTF-16 unit; the length is checked before
    // anything is allocated for it.
    const std::size_t maxBytes = maxUnits > SIZE_MAX / 3 ? SIZE_MAX : maxUnits * 3;
    // The limit takes precedence when both are exceeded. With maxUnits 10 the bound is 30 bytes: a
    // length of 31 gives LimitExceeded, while 20 with 5 bytes left gives EndOfData.
    if (length > maxBytes || length > remaining()) {
        offset_ = at;
        return Fail(length > remaining() && length <= maxBytes ? ReadError::EndOfData : ReadError::LimitExceeded, at,
                    StreamTag::Text);
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data_.data() + offset_), length);
    if (!IsValidUtf8(bytes)) {
        offset_ = at;
        return Fail(ReadError::InvalidData, at, StreamTag::Text);
    }
    std::u16string text = ToUtf16(bytes);
    // The byte bound alone is too loose for short encodings: with maxUnits 2, six ASCII letters
    // pass it but decode to six units.
    if (text.size() > maxUnits) {
        offset_ = at;
        return Fail(ReadError::LimitExceeded, at, StreamTag::Text);
    }
    offset_ += length;
    return text;
}

ReadResult<std::vector<std::uint8_t>> BinaryReader::ReadBytes(std::size_t maxBytes) {
    const std::size_t at = offset_;
    if (!Begin(StreamTag::Bytes, 4)) return failure_;
    const std::uint32_t length = GetU32();
    if (length > maxBytes) {
        offset_ = at;
        return Fail(ReadError::LimitExceeded, at, StreamTag::Bytes);
    }
    if (length > remaining()) {
        offset_ = at;
        return Fail(ReadError::EndOfData, at, StreamTag::Bytes);
    }
    std::vector<std::uint8_t> bytes(data_.begin() + static_cast<std::ptrdiff_t>(offset_),
                                    data_.begin() + static_cast<std::ptrdiff_t>(offset_ + length));
    offset_ += length;
    return bytes;
}

ReadResult<std::uint32_t> BinaryReader::ReadCount(std::uint32_t maxCount) {
    const std::size_t at = offset_;
    if (!Begin(StreamTag::Count, 4)) return failure_;
    const std::uint32_t count = GetU32();
    // The offset is past the count here, so remaining() covers just the items. A count of 5 with 4
    // bytes left fails; a count of 0 at the end passes.
    if (count > maxCount || count > remaining()) {
        offset_ = at;
        return Fail(ReadError::LimitExceeded, at, StreamTag::Count);
    }
    return count;
}

std::optional<StreamTag> BinaryReader::PeekTag() const {
    if (failed() || AtEnd()) return std::nullopt;
    const std::uint8_t b = data_[offset_];
    // Relies on the tags being contiguous. An unknown byte gives nullopt without recording a
    // failure, so reading can still go on.
    if (b < static_cast<std::uint8_t>(StreamTag::Bool) || b > static_cast<std::uint8_t>(StreamTag::Count))
        return std::nullopt;
    return static_cast<StreamTag>(b);
}

}  // namespace engine
