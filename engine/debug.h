#pragma once
// Engine log: three levels, written to stderr, and a listener list that tests and the
// game's log buffer read. Text arrives as UTF-16 (game text) or UTF-8 (engine text).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Log, Warning, Error };

class Debug {
 public:
  // Called for every message, in the order listeners were added; text is UTF-8.
  using Listener = std::function<void(LogType, const std::string& message)>;
  using ListenerToken = std::uint64_t;

  static void Log(std::string_view message);
  static void Log(std::u16string_view message);
  static void LogWarning(std::string_view message);
  static void LogWarning(std::u16string_view message);
  static void LogError(std::string_view message);
  static void LogError(std::u16string_view message);

  static ListenerToken AddListener(Listener listener);
  static void RemoveListener(ListenerToken token);

  // Messages still go to listeners when false; only the stderr echo stops (tests
  // that provoke errors on purpose keep their output readable).
  static void SetEchoToStderr(bool echo);
};

}  // namespace engine
