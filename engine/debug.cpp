/*
 * Sends the Debug log calls through Emit, which prints to stderr and then calls the registered
 * listeners on the logging thread. UTF-16 text is converted to UTF-8 first, so the rest handles
 * one encoding. The listeners, the next token and the echo flag share one mutex; Emit copies what
 * it needs under it and calls out after releasing it.
 */
#include "engine/debug.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/text/utf16.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<Debug::ListenerToken, Debug::Listener>> listeners;
  // Counts up without reuse, so removing the same token twice does nothing the second time.
  Debug::ListenerToken nextToken = 1;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogType type) {
  switch (type) {
    case LogType::Warning: return "warning: ";
    case LogType::Error: return "error: ";
    case LogType::Log: break;
  }
  return "";
}

// Because delivery works from a snapshot, a listener removed meanwhile can still get this message,
// and one added meanwhile starts with the next.
void Emit(LogType type, std::string_view message) {
  LogState& state = State();
  std::vector<Debug::Listener> snapshot;
  bool echo = false;
  {
    std::lock_guard lock(state.mutex);
    echo = state.echo;
    snapshot.reserve(state.listeners.size());
    for (const auto& entry : state.listeners) snapshot.push_back(entry.second);
  }
  // The view need not be null-terminated, so the precision bounds the print.
  if (echo) std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
  // Listeners run outside the lock so that one may log or remove itself.
  const std::string text(message);
  for (const auto& listener : snapshot) listener(type, text);
}

}  // namespace

void Debug::Log(std::string_view message) { Emit(LogType::Log, message); }
void Debug::Log(std::u16string_view message) { Emit(LogType::Log, ToUtf8(message)); }
void Debug::LogWarning(std::string_view message) { Emit(LogType::Warning, message); }
void Debug::LogWarning(std::u16string_view message) { Emit(LogType::Warning, ToUtf8(message)); }
void Debug::LogError(std::string_view message) { Emit(LogType::Error, message); }
void Debug::LogError(std::u16string_view message) { Emit(LogType::Error, ToUtf8(message)); }

Debug::ListenerToken Debug::AddListener(Listener listener) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  const ListenerToken token = state.nextToken++;
  state.listeners.emplace_back(token, std::move(listener));
  return token;
}

void Debug::RemoveListener(ListenerToken token) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::erase_if(state.listeners, [token](const auto& entry) { return entry.first == token; });
}

void Debug::SetEchoToStderr(bool echo) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.echo = echo;
}

}  // namespace engine
