/*
 * Writes the messages that Debug passes to its listeners to a new file for each run, with a UTC
 * time and a level before each message. Start opens the file first and builds a LogFile only if
 * that worked; the constructor then subscribes to Debug and the destructor unsubscribes. Older
 * files are pruned by name after that.
 */
#include "engine/log_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace engine {
namespace {

constexpr const char* kPrefix = "shelter-";
constexpr const char* kExtension = ".log";

// UTC, to the millisecond: "2026-12-26T22:05:01.123Z".
std::string Timestamp(std::chrono::system_clock::time_point when, bool forFileName) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  // gmtime_r fills this local buffer instead of a shared one, which matters because Write calls
  // this before it takes the lock.
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  // The file-name form of the same moment is "20261226-220501-123". Its fixed-width fields are
  // what lets RemoveOldFiles sort by name.
  std::strftime(text, sizeof text, forFileName ? "%Y%m%d-%H%M%S" : "%Y-%m-%dT%H:%M:%S", &utc);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
  char result[48];
  std::snprintf(result, sizeof result, forFileName ? "%s-%03lld" : "%s.%03lldZ", text, static_cast<long long>(millis));
  return result;
}

const char* Level(LogType type) {
  switch (type) {
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
    case LogType::Log: break;
  }
  return "info";
}

// Oldest first: the names hold the start time, so they sort as the runs started.
void RemoveOldFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> logs;
  std::error_code error;
  // A folder that cannot be opened sets the error code and gives an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // The prefix must stand at position 0 and the extension must match, so other files in the
    // folder are left alone.
    if (name.rfind(kPrefix, 0) == 0 && entry.path().extension() == kExtension) logs.push_back(entry.path());
  }
  std::sort(logs.begin(), logs.end());
  while (logs.size() > LogFile::kKeptFiles) {
    std::filesystem::remove(logs.front(), error);
    logs.erase(logs.begin());
  }
}

}  // namespace

std::unique_ptr<LogFile> LogFile::Start(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The process id keeps two runs started in the same millisecond apart.
  const std::filesystem::path path =
      folder / (kPrefix + Timestamp(std::chrono::system_clock::now(), true) + "-" + std::to_string(::getpid()) + kExtension);
  std::ofstream out(path, std::ios::out | std::ios::trunc);
  if (!out) {
    std::cerr << "warning: cannot write the log file " << path.string() << "; logging to standard error only\n";
    return nullptr;
  }
  std::unique_ptr<LogFile> file(new LogFile(path, std::move(out)));
  // The new file already exists and counts towards kKeptFiles.
  RemoveOldFiles(folder);
  return file;
}

LogFile::LogFile(std::filesystem::path path, std::ofstream out) : path_(std::move(path)), out_(std::move(out)) {
  // The listener captures this, so the object must stay at its address until the destructor has
  // removed the listener.
  listener_ = Debug::AddListener([this](LogType type, const std::string& message) { Write(type, message); });
}

LogFile::~LogFile() { Debug::RemoveListener(listener_); }

void LogFile::Write(LogType type, const std::string& message) {
  const std::string stamp = Timestamp(std::chrono::system_clock::now(), false);
  // The lock keeps messages from different threads from mixing. The stamp is taken before it, so
  // it tells when the message arrived, not when its turn to be written came.
  std::lock_guard lock(mutex_);
  // Flushed per line: the last lines before a crash are the ones that matter.
  out_ << stamp << ' ' << Level(type) << ' ' << message << std::endl;
}

}  // namespace engine
