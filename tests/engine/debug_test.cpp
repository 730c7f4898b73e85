/*
 * Checks the engine log's listener path: text logged at three levels reaches a registered callback
 * as UTF-8, and a callback may log and unregister itself while it runs. Both tests turn off the
 * stderr echo first and judge only by what the listener captured.
 */
#include "engine/debug.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Debug;
using engine::LogType;

TEST(Debug, ListenersSeeEveryLevelInUtf8) {
  Debug::SetEchoToStderr(false);
  std::vector<std::pair<LogType, std::string>> seen;
  const auto token = Debug::AddListener([&](LogType type, const std::string& text) { seen.emplace_back(type, text); });
  Debug::Log("plain");
  Debug::LogWarning(u"Größe");
  Debug::LogError(std::u16string(u"\xD800"));  // a lone surrogate must not break the log
  Debug::RemoveListener(token);
  Debug::Log("after removal");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_pair(LogType::Log, std::string("plain")));
  // The literal is split before the last letter because a hex escape swallows every hex digit
  // after it, and "e" is one.
  EXPECT_EQ(seen[1], std::make_pair(LogType::Warning, std::string("Gr\xC3\xB6\xC3\x9F" "e")));
  EXPECT_EQ(seen[2], std::make_pair(LogType::Error, std::string("\xEF\xBF\xBD")));
}

TEST(Debug, ListenerMayLogAndRemoveItselfWhileCalled) {
  Debug::SetEchoToStderr(false);
  int calls = 0;
  // Declared before the lambda, which captures it by reference and reads the real token once
  // AddListener has returned.
  Debug::ListenerToken token = 0;
  token = Debug::AddListener([&](LogType, const std::string& text) {
    ++calls;
    if (text == "first") {
      Debug::RemoveListener(token);
      Debug::Log("nested");  // must not deadlock, and the removed listener no longer hears it
    }
  });
  Debug::Log("first");
  Debug::Log("second");
  EXPECT_EQ(calls, 1);
}

}  // namespace
