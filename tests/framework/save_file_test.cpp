/*
 * Wraps payloads in the save file's header and checks that only an undamaged whole unwraps again:
 * cuts, flipped bytes and appended bytes must each be refused. The checksum is compared with a
 * known value and with a slow reference loop. Further tests go through real files for the version
 * probe and for setting a bad file aside, and through a bare stream for list counts. The last one
 * kills a saving process repeatedly and rebuilds the expected bytes from the generation number
 * found in the file.
 */
#include "framework/save_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/application.h"
#include "engine/file_io.h"

namespace {

namespace fs = std::filesystem;

// The version comes first because ReadVersion takes it from the first value. The rest depends only
// on the arguments, so expected bytes can be rebuilt later; the last letter of each text changes
// with the generation, for example 28 % 26 = 2 gives 'c'.
std::vector<std::uint8_t> Payload(std::int32_t version, int generation, std::size_t texts) {
  engine::BinaryWriter writer;
  writer.WriteInt32(version);
  writer.WriteInt32(generation);
  for (std::size_t i = 0; i < texts; ++i) writer.WriteText(u"entry of generation " + std::u16string(1, u'a' + generation % 26));
  return writer.Take();
}

TEST(SaveFile, WrappedPayloadUnwrapsToTheSameBytes) {
  const auto payload = Payload(10008, 1, 3);
  const auto file = SaveFile::Wrap(payload);
  ASSERT_EQ(file.size(), SaveFile::kHeaderSize + payload.size());
  std::span<const std::uint8_t> out;
  ASSERT_EQ(SaveFile::Unwrap(file, out), SaveFile::Status::Ok);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), payload.begin(), payload.end()));
}

TEST(SaveFile, Crc32MatchesTheStandardCheckValue) {
  const std::string check = "123456789";
  EXPECT_EQ(SaveFile::Crc32(std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size())),
            0xCBF43926u);
}

// The checksum taken several bytes a step agrees with the bit-by-bit definition at every
// length and alignment around its step.
TEST(SaveFile, Crc32MatchesTheBitwiseDefinitionAtEveryLength) {
  // Reference CRC-32 on the reflected polynomial: the register starts as all ones, shifts right
  // one bit at a time and is inverted at the end. An empty input therefore gives 0.
  const auto bitwise = [](std::span<const std::uint8_t> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
  };
  const auto data = Payload(80, 7, 11);
  ASSERT_GE(data.size(), 72u);
  for (std::size_t offset = 0; offset < 8; ++offset) {
    // The end of the range stays within 64 bytes, so offset 7 tries lengths 0 to 57. Offsets 0 to
    // 7 cover each start position within an eight-byte word.
    for (std::size_t length = 0; offset + length <= 64; ++length) {
      SCOPED_TRACE(testing::Message() << "offset " << offset << " length " << length);
      const std::span<const std::uint8_t> bytes(data.data() + offset, length);
      EXPECT_EQ(SaveFile::Crc32(bytes), bitwise(bytes));
    }
  }
}

TEST(SaveFile, EveryCutIsRejected) {
  const auto file = SaveFile::Wrap(Payload(10008, 2, 4));
  for (std::size_t cut = 0; cut < file.size(); ++cut) {
    SCOPED_TRACE(cut);
    std::span<const std::uint8_t> out;
    const auto status = SaveFile::Unwrap(std::span(file.data(), cut), out);
    EXPECT_NE(status, SaveFile::Status::Ok);
    EXPECT_TRUE(out.empty());
    // Empty is reserved for zero bytes; a file cut down to even one byte has to report some other
    // failure.
    EXPECT_EQ(status == SaveFile::Status::Empty, cut == 0);
  }
}

TEST(SaveFile, EveryFlippedByteIsRejected) {
  const auto original = SaveFile::Wrap(Payload(10008, 3, 4));
  for (std::size_t at = 0; at < original.size(); ++at) {
    // Lowest bit, highest bit and all bits. XOR with a mask other than zero always changes the
    // byte, and the outer loop covers the header as well as the payload.
    for (std::uint8_t mask : {std::uint8_t{0x01}, std::uint8_t{0x80}, std::uint8_t{0xFF}}) {
      SCOPED_TRACE(testing::Message() << "byte " << at << " mask " << int(mask));
      auto file = original;
      file[at] ^= mask;
      std::span<const std::uint8_t> out;
      EXPECT_NE(SaveFile::Unwrap(file, out), SaveFile::Status::Ok);
    }
  }
}

TEST(SaveFile, AppendedBytesAreRejected) {
  auto file = SaveFile::Wrap(Payload(10008, 4, 1));
  file.push_back(0);
  std::span<const std::uint8_t> out;
  EXPECT_EQ(SaveFile::Unwrap(file, out), SaveFile::Status::BadLength);
}

TEST(SaveFile, ReadVersionTellsTheFileStates) {
  const fs::path path = engine::Application::persistentDataPath() / "version_probe";
  SaveFile::Status status{};
  EXPECT_FALSE(SaveFile::ReadVersion(path, &status));
  EXPECT_EQ(status, SaveFile::Status::Missing);

  // The write functions return a value that tests true on failure, hence ASSERT_FALSE for a write
  // that must succeed.
  ASSERT_FALSE(engine::WriteFileAtomic(path, std::string_view{}));
  EXPECT_FALSE(SaveFile::ReadVersion(path, &status));
  EXPECT_EQ(status, SaveFile::Status::Empty);

  ASSERT_FALSE(SaveFile::Write(path, Payload(10007, 0, 0)));
  EXPECT_EQ(SaveFile::ReadVersion(path, &status), 10007);

  // A whole file whose first value is not an int has no version.
  engine::BinaryWriter writer;
  // The text looks like a version but is not stored as an int. The status is still Ok, so a caller
  // has to look at the returned value too and not at the status alone.
  writer.WriteText(u"10008");
  ASSERT_FALSE(SaveFile::Write(path, writer.data()));
  EXPECT_FALSE(SaveFile::ReadVersion(path, &status));
  EXPECT_EQ(status, SaveFile::Status::Ok);
}

TEST(SaveFile, MoveAsideKeepsTheBytesUnderTheRejectedName) {
  const fs::path path = engine::Application::persistentDataPath() / "aside";
  ASSERT_FALSE(engine::WriteFileAtomic(path, std::string_view("broken")));
  EXPECT_TRUE(SaveFile::MoveAside(path, u".rejected"));
  EXPECT_FALSE(fs::exists(path));
  fs::path target = path;
  // += extends the file name itself, whereas / would have added a directory level.
  target += ".rejected";
  EXPECT_EQ(engine::ReadFile(target), "broken");
}

TEST(SaveFile, ListCountsAreBoundedByLimitAndBytesLeft) {
  struct Row {
    const char* name;
    std::int32_t count;
    std::int32_t limit;
    bool ok;
  };
  const Row rows[] = {
      {"within both", 2, 10, true},
      {"negative", -1, 10, false},
      {"above the limit", 11, 10, false},
      {"more than the bytes left", 3, 1000, false},
  };
  // The stream holds two texts in each row, whatever count is written before them. A count of 3
  // passes the limit of 1000 and fails only because the data runs out.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::BinaryWriter writer;
    writer.WriteInt32(row.count);
    writer.WriteText(u"a");
    writer.WriteText(u"b");
    engine::BinaryReader reader(writer.data());
    // On success the old entry is replaced, not appended to; on failure it has to survive.
    std::vector<std::u16string> out{u"untouched"};
    EXPECT_EQ(SaveFile::ReadTextList(reader, out, row.limit), row.ok);
    if (row.ok) {
      EXPECT_EQ(out, (std::vector<std::u16string>{u"a", u"b"}));
    } else {
      EXPECT_EQ(out, (std::vector<std::u16string>{u"untouched"}));
    }
  }
}

// A child process saves generation after generation; it is killed at random moments.
// Whatever moment the kill hits, the file holds one whole generation.
TEST(SaveFile, AKilledSaveLeavesTheOldOrTheNewFileWhole) {
  const fs::path path = engine::Application::persistentDataPath() / "killed_save";
  // Generation 0 is written before the first fork, so a kill that comes before the child has
  // finished any save still finds a whole file.
  ASSERT_FALSE(SaveFile::Write(path, Payload(10008, 0, 2000)));
  // The fixed seed repeats the sleep lengths, though not the exact point the child has reached
  // when the signal comes.
  std::mt19937 rng(12345);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop to run the parent's part of the test. _exit also skips
      // the exit handlers and buffered output inherited through fork. Each new child starts at
      // generation 1 again, so the number found may fall from one round to the next.
      for (int generation = 1;; ++generation) {
        if (SaveFile::Write(path, Payload(10008, generation, 2000))) ::_exit(3);
      }
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(500, 40000)(rng));
    ::kill(child, SIGKILL);
    // waitpid returns only once the child has ended, so no save is still running when the file is
    // read below.
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped on its own";

    std::vector<std::uint8_t> bytes;
    std::span<const std::uint8_t> payload;
    ASSERT_EQ(SaveFile::Read(path, bytes, payload), SaveFile::Status::Ok);
    engine::BinaryReader reader(payload);
    ASSERT_EQ(*reader.ReadInt32(), 10008);
    // Which generation survived depends on timing, so it is read from the payload and the
    // comparison is built from it.
    const int generation = *reader.ReadInt32();
    const auto expected = Payload(10008, generation, 2000);
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), expected.begin(), expected.end()));
  }
}

}  // namespace
