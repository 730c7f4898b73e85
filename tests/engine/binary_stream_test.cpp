/*
 * Writes values with a binary writer and reads them back, from intact, shortened and altered
 * buffers. Each value is stored as a tag byte and a little-endian payload, and a read names the
 * type it expects, so reads must follow the order of the writes. WriteSample and ReadSample are a
 * matched pair used by the round trip, the cut buffers and the flipped tags. The reader keeps its
 * first failure, which lets a test do many reads and check once.
 */
#include "engine/binary_stream.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Both limits lie well above the sample's seven UTF-16 units of text and count of 2, so an intact
// sample never fails on them.
constexpr std::size_t kTextLimit = 64;
constexpr std::uint32_t kCountLimit = 16;

// One value of every kind, written and read back in the same order.
std::vector<std::uint8_t> WriteSample() {
    BinaryWriter w;
    w.WriteBool(true);
    w.WriteInt32(-123456789);
    w.WriteInt64(std::numeric_limits<std::int64_t>::min());
    w.WriteFloat(0.1f);
    w.WriteDouble(-1e300);
    // Mixes characters of one, two and four UTF-8 bytes, ten bytes in all; the tag offsets worked
    // out further down depend on that length.
    w.WriteText(u"Caf\u00E9 \U0001F600");
    const std::uint8_t bytes[] = {0, 255, 7};
    w.WriteBytes(bytes);
    // Stands for the two bools that follow. The reader compares a count with the bytes left, so
    // items must come after it.
    w.WriteCount(2);
    w.WriteBool(false);
    w.WriteBool(true);
    return w.Take();
}

// Reads the sample; returns false at the first failed read.
bool ReadSample(BinaryReader& r) {
    auto b = r.ReadBool();
    auto i32 = r.ReadInt32();
    auto i64 = r.ReadInt64();
    auto f = r.ReadFloat();
    auto d = r.ReadDouble();
    auto t = r.ReadText(kTextLimit);
    auto bytes = r.ReadBytes(16);
    auto count = r.ReadCount(kCountLimit);
    auto e0 = r.ReadBool();
    auto e1 = r.ReadBool();
    // This check must come before the results are dereferenced: after a failed read they hold no
    // value. One check is enough because a failure sticks.
    if (r.failed()) return false;
    EXPECT_TRUE(*b);
    EXPECT_EQ(*i32, -123456789);
    EXPECT_EQ(*i64, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(*f, 0.1f);
    EXPECT_EQ(*d, -1e300);
    EXPECT_EQ(*t, u"Caf\u00E9 \U0001F600");
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{0, 255, 7}));
    EXPECT_EQ(*count, 2u);
    EXPECT_FALSE(*e0);
    EXPECT_TRUE(*e1);
    return true;
}

TEST(BinaryStream, RoundTripsEveryType) {
    const std::vector<std::uint8_t> data = WriteSample();
    BinaryReader r(data);
    EXPECT_TRUE(ReadSample(r));
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(r.failure().kind, ReadError::None);
}

TEST(BinaryStream, LayoutIsLittleEndianWhateverTheHost) {
    BinaryWriter w;
    // Four different bytes, so a wrong byte order would show.
    w.WriteInt32(0x01020304);
    w.WriteFloat(1.0f);
    w.WriteText(u"\u00E9");
    // The text's length field is 2, the size of the character in UTF-8, not 1 for the single
    // character.
    const std::vector<std::uint8_t> expected = {0x02, 0x04, 0x03, 0x02, 0x01,  // int32
                                                0x04, 0x00, 0x00, 0x80, 0x3F,  // float 1.0
                                                0x06, 0x02, 0x00, 0x00, 0x00, 0xC3, 0xA9};
    EXPECT_EQ(w.data(), expected);
}

TEST(BinaryStream, SpecialFloatsKeepTheirBits) {
    BinaryWriter w;
    w.WriteFloat(-0.0f);
    w.WriteFloat(std::numeric_limits<float>::denorm_min());
    w.WriteDouble(std::numeric_limits<double>::quiet_NaN());
    const auto data = w.Take();
    BinaryReader r(data);
    const float negZero = *r.ReadFloat();
    // -0.0f equals 0.0f, so comparing values would miss a lost sign. NaN likewise equals nothing,
    // itself included, and needs isnan.
    EXPECT_TRUE(std::signbit(negZero));
    EXPECT_EQ(*r.ReadFloat(), std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(std::isnan(*r.ReadDouble()));
}

TEST(BinaryStream, ShortBufferFailsCleanlyAtEveryCut) {
    const std::vector<std::uint8_t> data = WriteSample();
    // Covers each proper prefix, the empty one included; the full length is left out because it
    // reads correctly.
    for (std::size_t cut = 0; cut < data.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::vector<std::uint8_t> part(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(cut));
        BinaryReader r(part);
        EXPECT_FALSE(ReadSample(r));
        // A count that claims more items than bytes are left fails on its bound.
        const ReadError kind = r.failure().kind;
        // Cut at 58 bytes, for example, the count of 2 is whole but has nothing after it, which
        // gives LimitExceeded.
        EXPECT_TRUE(kind == ReadError::EndOfData || kind == ReadError::LimitExceeded) << ReadErrorName(kind);
        EXPECT_LE(r.failure().offset, cut);
    }
}

TEST(BinaryStream, WrongTagIsDetectedAndSticks) {
    BinaryWriter w;
    w.WriteInt32(5);
    w.WriteBool(true);
    const auto data = w.Take();
    BinaryReader r(data);
    auto f = r.ReadFloat();
    ASSERT_FALSE(f.ok());
    EXPECT_EQ(f.failure().kind, ReadError::WrongTag);
    EXPECT_EQ(f.failure().offset, 0u);
    EXPECT_EQ(f.failure().expected, StreamTag::Float);
    // Reads after a failure fail with the first failure, even ones that would fit.
    auto i = r.ReadInt32();
    EXPECT_FALSE(i.ok());
    EXPECT_EQ(i.failure().kind, ReadError::WrongTag);
    EXPECT_EQ(r.failure().offset, 0u);
    // Bytes remain, but a failed reader no longer offers a next value.
    EXPECT_FALSE(r.PeekTag().has_value());
}

TEST(BinaryStream, FlippedTagByteIsDetectedAtEveryValue) {
    const std::vector<std::uint8_t> clean = WriteSample();
    // Offsets of the tag bytes in the sample.
    std::vector<std::size_t> tags;
    {
        // Full size of each sample value in order, tag included; text and bytes also have a
        // four-byte length. The list must change together with WriteSample.
        const std::size_t sizes[] = {2, 5, 9, 5, 9, 5 + 10, 5 + 3, 5, 2, 2};
        std::size_t at = 0;
        for (std::size_t s : sizes) {
            tags.push_back(at);
            at += s;
        }
        ASSERT_EQ(at, clean.size());
    }
    for (std::size_t at : tags) {
        // Flipping 0x01 turns the text tag 0x06 into 0x07, the tag of bytes: a real tag, but not
        // the one asked for. Flipping 0x80 gives 0x86 instead.
        for (std::uint8_t flip : {std::uint8_t{0x01}, std::uint8_t{0x80}}) {
            SCOPED_TRACE(at);
            std::vector<std::uint8_t> data = clean;
            data[at] ^= flip;
            BinaryReader r(data);
            EXPECT_FALSE(ReadSample(r));
            EXPECT_EQ(r.failure().kind, ReadError::WrongTag);
            EXPECT_EQ(r.failure().offset, at);
        }
    }
}

TEST(BinaryStream, LengthsAndCountsAreBounded) {
    BinaryWriter w;
    // The 11 bytes of text and 13 of byte data that follow are enough for 17 items, so the first
    // row fails on the caller's limit and not on the bytes left.
    w.WriteCount(17);
    w.WriteText(u"abcdef");
    const std::uint8_t bytes[8] = {};
    w.WriteBytes(bytes);
    const auto data = w.Take();

    struct Row {
        const char* name;
        std::function<ReadError(BinaryReader&)> read;
    };
    const Row rows[] = {
        {"count over limit", [](BinaryReader& r) { return r.ReadCount(16).failure().kind; }},
        {"text over limit",
         [](BinaryReader& r) {
             (void)r.ReadCount(100);
             return r.ReadText(5).failure().kind;
         }},
        {"bytes over limit",
         [](BinaryReader& r) {
             (void)r.ReadCount(100);
             (void)r.ReadText(6);
             return r.ReadBytes(7).failure().kind;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new reader for each row, since a failure would carry over to the next.
        BinaryReader r(data);
        EXPECT_EQ(row.read(r), ReadError::LimitExceeded);
    }
    // At the limits exactly, everything reads.
    BinaryReader r(data);
    EXPECT_EQ(*r.ReadCount(17), 17u);
    EXPECT_EQ(*r.ReadText(6), u"abcdef");
    EXPECT_EQ(r.ReadBytes(8)->size(), 8u);
    EXPECT_TRUE(r.AtEnd());
}

TEST(BinaryStream, HugeDeclaredSizesFailWithoutAllocating) {
    // A count or length near 4 GiB in a tiny buffer must fail on the bytes left.
    const std::vector<std::uint8_t> count = {0x08, 0xFF, 0xFF, 0xFF, 0xFF};
    BinaryReader rc(count);
    // The caller's limit allows this count, so only the check against the empty rest of the buffer
    // can reject it. An oversized count gives LimitExceeded, while the oversized lengths below
    // give EndOfData.
    EXPECT_EQ(rc.ReadCount(std::numeric_limits<std::uint32_t>::max()).failure().kind, ReadError::LimitExceeded);

    const std::vector<std::uint8_t> bytes = {0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    BinaryReader rb(bytes);
    EXPECT_EQ(rb.ReadBytes(std::numeric_limits<std::size_t>::max()).failure().kind, ReadError::EndOfData);

    const std::vector<std::uint8_t> text = {0x06, 0xFF, 0xFF, 0xFF, 0x7F, 'a'};
    BinaryReader rt(text);
    EXPECT_EQ(rt.ReadText(std::numeric_limits<std::size_t>::max()).failure().kind, ReadError::EndOfData);
}

TEST(BinaryStream, MalformedPayloadsAreInvalidData) {
    // A bool's payload has to be 0 or 1.
    const std::vector<std::uint8_t> badBool = {0x01, 0x02};
    BinaryReader r1(badBool);
    EXPECT_EQ(r1.ReadBool().failure().kind, ReadError::InvalidData);

    // The length is right, but 0xC3 opens a two-byte UTF-8 sequence and 0x28 cannot continue it.
    const std::vector<std::uint8_t> badText = {0x06, 0x02, 0x00, 0x00, 0x00, 0xC3, 0x28};
    BinaryReader r2(badText);
    auto t = r2.ReadText(10);
    EXPECT_EQ(t.failure().kind, ReadError::InvalidData);
    // The offset is that of the value's tag, not of the bad byte inside it.
    EXPECT_EQ(t.failure().offset, 0u);
}

TEST(BinaryStream, LoneSurrogateIsStoredAsReplacement) {
    BinaryWriter w;
    w.WriteText(std::u16string(1, char16_t{0xD800}));
    const auto data = w.Take();
    BinaryReader r(data);
    // The replacement takes three bytes in UTF-8 and still passes a limit of 1, so the text limit
    // does not count bytes.
    EXPECT_EQ(*r.ReadText(1), u"\uFFFD");
}

TEST(BinaryStream, PeekTagShowsTheNextValue) {
    BinaryWriter w;
    w.WriteDouble(1.0);
    const auto data = w.Take();
    BinaryReader r(data);
    EXPECT_EQ(r.PeekTag(), StreamTag::Double);
    (void)r.ReadDouble();
    // Peeking did not consume the tag: the read after it took the whole double, and at the end
    // there is no tag to show.
    EXPECT_FALSE(r.PeekTag().has_value());
    EXPECT_EQ(r.remaining(), 0u);
}

}  // namespace
}  // namespace engine
