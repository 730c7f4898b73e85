#pragma once

// Tagged binary value stream for saved data. Each value is one tag byte and a
// fixed little-endian payload, whatever the host, so a file written on one
// machine reads on any other:
//   Bool   tag 0x01, 1 byte (0 or 1)
//   Int32  tag 0x02, 4 bytes          Int64  tag 0x03, 8 bytes
//   Float  tag 0x04, 4 bytes IEEE     Double tag 0x05, 8 bytes IEEE
//   Text   tag 0x06, uint32 byte length, UTF-8 bytes
//   Bytes  tag 0x07, uint32 length, raw bytes
//   Count  tag 0x08, uint32 (how many items follow, for lists)
// The reader trusts nothing: every tag is checked, every length and count is
// bounded by a caller's limit and by the bytes left, and the first failure
// sticks, so a chain of reads can be checked once at the end.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class StreamTag : std::uint8_t {
    Bool = 0x01,
    Int32 = 0x02,
    Int64 = 0x03,
    Float = 0x04,
    Double = 0x05,
    Text = 0x06,
    Bytes = 0x07,
    Count = 0x08,
};

enum class ReadError : std::uint8_t {
    None,
    // Fewer bytes left than the value needs.
    EndOfData,
    // The tag byte is not the one the caller asked for.
    WrongTag,
    // A length or count exceeds the caller's limit or the bytes left.
    LimitExceeded,
    // The payload is malformed (a bool byte other than 0/1, text that is not UTF-8).
    InvalidData,
};

std::string_view ReadErrorName(ReadError error);

struct ReadFailure {
    ReadError kind = ReadError::None;
    // Offset of the value (its tag byte) whose read failed.
    std::size_t offset = 0;
    StreamTag expected = StreamTag::Bool;
};

// The value, or why and where reading it failed. Check ok() before value().
template <class T>
class ReadResult {
public:
    ReadResult(T value) : value_(std::move(value)) {}
    ReadResult(ReadFailure failure) : failure_(failure) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Precondition: ok().
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T& operator*() const& { return *value_; }
    const T* operator->() const { return &*value_; }
    T value_or(T fallback) const { return value_ ? *value_ : std::move(fallback); }
    const ReadFailure& failure() const { return failure_; }

private:
    std::optional<T> value_;
    ReadFailure failure_;
};

class BinaryWriter {
public:
    void WriteBool(bool value);
    void WriteInt32(std::int32_t value);
    void WriteInt64(std::int64_t value);
    void WriteFloat(float value);
    void WriteDouble(double value);
    // Stored as UTF-8; a lone surrogate is stored as U+FFFD.
    void WriteText(std::u16string_view text);
    void WriteBytes(std::span<const std::uint8_t> bytes);
    // A count of items to follow (for lists and maps).
    void WriteCount(std::uint32_t count);

    const std::vector<std::uint8_t>& data() const { return buffer_; }
    std::vector<std::uint8_t> Take() { return std::move(buffer_); }
    std::size_t size() const { return buffer_.size(); }

private:
    void PutTag(StreamTag tag) { buffer_.push_back(static_cast<std::uint8_t>(tag)); }
    void PutU32(std::uint32_t v);
    void PutU64(std::uint64_t v);

    std::vector<std::uint8_t> buffer_;
};

// Reads from a buffer it does not own; the buffer must outlive the reader.
class BinaryReader {
public:
    explicit BinaryReader(std::span<const std::uint8_t> data) : data_(data) {}

    ReadResult<bool> ReadBool();
    ReadResult<std::int32_t> ReadInt32();
    ReadResult<std::int64_t> ReadInt64();
    ReadResult<float> ReadFloat();
    ReadResult<double> ReadDouble();
    // maxUnits bounds the decoded text in UTF-16 units (and the stored bytes to
    // three per unit, the most UTF-8 needs).
    ReadResult<std::u16string> ReadText(std::size_t maxUnits);
    ReadResult<std::vector<std::uint8_t>> ReadBytes(std::size_t maxBytes);
    // Bounded by maxCount and by the bytes left (each item takes at least one byte).
    ReadResult<std::uint32_t> ReadCount(std::uint32_t maxCount);

    // The tag of the next value, without reading it; none at the end or after a failure.
    std::optional<StreamTag> PeekTag() const;

    bool failed() const { return failure_.kind != ReadError::None; }
    // The first failure; kind None while all reads succeeded.
    const ReadFailure& failure() const { return failure_; }
    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return data_.size() - offset_; }
    bool AtEnd() const { return offset_ == data_.size(); }

private:
    // Checks the tag and that `payload` bytes follow; on success the offset
    // stands after the tag. Records the failure otherwise.
    bool Begin(StreamTag tag, std::size_t payload);
    ReadFailure Fail(ReadError kind, std::size_t at, StreamTag expected);
    std::uint32_t GetU32();
    std::uint64_t GetU64();

    std::span<const std::uint8_t> data_;
    std::size_t offset_ = 0;
    ReadFailure failure_;
};

}  // namespace engine
