#pragma once
// The run's log file: every engine log message, one timestamped line each, written to a
// new file in a folder (the game uses logs/ under the data folder) besides standard
// error. Only the newest files are kept, so the folder never grows without end.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

#include "engine/debug.h"

namespace engine {

class LogFile {
 public:
  // Files kept in the folder, this run's included.
  static constexpr std::size_t kKeptFiles = 5;

  // Starts a file named after the current time in `folder` (made when missing) and
  // removes the oldest beyond kKeptFiles. Null when the file cannot be made: the run
  // then logs to standard error only (said there once).
  static std::unique_ptr<LogFile> Start(const std::filesystem::path& folder);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  LogFile(std::filesystem::path path, std::ofstream out);
  void Write(LogType type, const std::string& message);

  std::filesystem::path path_;
  // Messages may come from worker threads (a save being written) as well as the main one.
  std::mutex mutex_;
  std::ofstream out_;
  Debug::ListenerToken listener_ = 0;
};

}  // namespace engine
