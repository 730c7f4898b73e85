#include "engine/file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Temporary files are named after their target so that leftovers of a killed writer
// can be recognised and cleared by the next write of the same file.
constexpr std::string_view kTempInfix = ".tmp-";

std::error_code LastError() { return {errno, std::generic_category()}; }

void RemoveStaleTemporaries(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  const std::string prefix = path.filename().string() + std::string(kTempInfix);
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

std::error_code WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return {};
}

std::error_code SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LastError();
  std::error_code result;
  if (::fsync(fd) != 0) result = LastError();
  ::close(fd);
  return result;
}

}  // namespace

namespace {

// Reads a whole regular file into `Bytes` (a string or a byte vector) in one pass sized by
// the file, rather than a character at a time and then copied: a continued game reads
// its save and every data file this way. Only a regular file is read; opening without
// blocking keeps a pipe named like one from stalling the game before that is known.
template <class Bytes>
std::optional<Bytes> ReadWhole(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  Bytes contents;
  // One byte more than the size says, so a file that grew meanwhile is still read whole.
  std::size_t capacity = static_cast<std::size_t>(info.st_size) + 1;
  std::size_t used = 0;
  while (true) {
    contents.resize(capacity);
    const ssize_t got = ::read(fd, contents.data() + used, capacity - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
    if (used == capacity) capacity *= 2;
  }
  ::close(fd);
  contents.resize(used);
  return contents;
}

}  // namespace

std::optional<std::string> ReadFile(const std::filesystem::path& path) { return ReadWhole<std::string>(path); }

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
  return ReadWhole<std::vector<std::uint8_t>>(path);
}

std::error_code WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> contents) {
  const std::filesystem::path folder = path.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return ec;
  }
  RemoveStaleTemporaries(path);

  std::string tempName = path.string() + std::string(kTempInfix) + "XXXXXX";
  const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
  if (fd < 0) return LastError();

  std::error_code result = WriteAll(fd, contents.data(), contents.size());
  if (!result && ::fsync(fd) != 0) result = LastError();
  if (::close(fd) != 0 && !result) result = LastError();
  // mkostemp's 0600 suits player data: it is private to the player.
  if (!result && ::rename(tempName.c_str(), path.c_str()) != 0) result = LastError();
  if (result) {
    ::unlink(tempName.c_str());
    return result;
  }
  // The rename is only durable once the folder entry is on disk.
  return SyncFolder(folder);
}

std::error_code WriteFileAtomic(const std::filesystem::path& path, std::string_view contents) {
  return WriteFileAtomic(
      path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()));
}

bool RemoveFile(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  return !ec;
}

}  // namespace engine
