// The shipped sound library: every sound it names is a real, decodable sound file.
#include "framework/sound_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/player.h"
#include "engine/resources.h"
#include "framework/framework_names.h"

namespace {

TEST(SoundLibrary, EveryShippedEntryPlaysARealSoundOfTheFilesLength) {
  engine::Player player;
  std::vector<std::string> errors;
  const auto token = engine::Debug::AddListener([&errors](engine::LogType type, const std::string& message) {
    if (type == engine::LogType::Error) errors.push_back(message);
  });
  const auto library = engine::Resources::Load<SoundLibrary>(framework_names::kSoundLibraryAsset);
  engine::Debug::RemoveListener(token);
  ASSERT_NE(library, nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
  std::vector<const SoundEntry*> entries;
  for (const SoundEntry& entry : library->get_Music()) entries.push_back(&entry);
  for (const SoundEntry& entry : library->get_Sounds()) entries.push_back(&entry);
  ASSERT_FALSE(entries.empty());
  for (const SoundEntry* entry : entries) {
    ASSERT_NE(entry->get_Clip(), nullptr);
    SCOPED_TRACE(entry->get_Clip()->name());
    EXPECT_GT(entry->get_Clip()->channels(), 0);
    EXPECT_GT(entry->get_Clip()->length(), 0.05f);
    EXPECT_NEAR(entry->get_Clip()->length(),
                static_cast<double>(entry->get_Clip()->samples()) / entry->get_Clip()->frequency(), 1e-4);
  }
  // Music is long enough to be streamed, the short sounds are decoded whole.
  for (const SoundEntry& entry : library->get_Music()) EXPECT_TRUE(entry.get_Clip()->streamed());
  for (const SoundEntry& entry : library->get_Sounds()) EXPECT_FALSE(entry.get_Clip()->streamed());
}

}  // namespace
