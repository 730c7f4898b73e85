/*
 * Writes small asset files to disk and loads them back singly or by folder, checking caching,
 * unloading, skipped files and refused paths. The fixture points an environment variable at the
 * test's folder and counts logged errors; tests call Put first and then the static Resources
 * functions. Loaded assets and the folder listing outlive a single call, so teardown unloads them
 * before the next test runs.
 */
#include "engine/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/file_io.h"
#include "engine/player.h"

namespace {

namespace fs = std::filesystem;

class SoundAsset : public engine::ScriptableObject {
 public:
  bool ReadJson(const nlohmann::json& data, std::string& error) override {
    if (!data.contains("_volume")) {
      error = "no volume";
      return false;
    }
    // A value that is not a number makes get throw instead of returning false, so the loader has
    // to handle both ways of failing; the "loud" file below takes this path.
    volume = data.at("_volume").get<float>();
    return true;
  }
  float volume = 0.0f;
};

// Accepts whatever parses, so a file written for SoundAsset can also be loaded as a second type.
class OtherAsset : public engine::ScriptableObject {
 public:
  bool ReadJson(const nlohmann::json&, std::string&) override { return true; }
};

// Each test gets an assets folder of its own inside the private data folder.
class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = engine::Application::persistentDataPath() / "assets";
    fs::create_directories(root_);
    ::setenv("SHELTER_ASSETS_DIR", root_.c_str(), 1);
    // Some tests provoke errors on purpose; the listener counts them, so they need not reach
    // stderr.
    engine::Debug::SetEchoToStderr(false);
    errorToken_ = engine::Debug::AddListener([this](engine::LogType type, const std::string&) {
      if (type == engine::LogType::Error) ++errors_;
    });
  }
  void TearDown() override {
    // The listener holds a pointer to this fixture and must go before the fixture does, or a later
    // log line would write to a dead object.
    engine::Debug::RemoveListener(errorToken_);
    engine::Resources::UnloadAll();
    ::unsetenv("SHELTER_ASSETS_DIR");
  }
  void Put(const std::string& relative, const std::string& contents) {
    // The write returns an error value that is false on success. It is also relied on to create
    // subfolders such as "sounds", since SetUp makes only the root. A failed assertion leaves Put
    // alone, not the calling test.
    ASSERT_FALSE(engine::WriteFileAtomic(root_ / relative, contents));
  }

  fs::path root_;
  int errors_ = 0;
  engine::Debug::ListenerToken errorToken_ = 0;
};

TEST_F(ResourcesTest, LoadReadsJsonAssetOnceAndNamesItAfterItsFile) {
  Put("sounds/door.json", R"({"_volume": 0.5})");
  auto first = engine::Resources::Load<SoundAsset>("sounds/door");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name(), "door");
  EXPECT_FLOAT_EQ(first->volume, 0.5f);
  // Equal handles show that the second load returned the cached object instead of parsing the file
  // again.
  EXPECT_EQ(engine::Resources::Load<SoundAsset>("sounds/door"), first);
  // Another type of the same file is another asset.
  auto other = engine::Resources::Load<OtherAsset>("sounds/door");
  ASSERT_TRUE(other);
  // One entry for each type; the repeated SoundAsset load added none.
  EXPECT_EQ(engine::Resources::CachedCount(), 2u);
}

TEST_F(ResourcesTest, LoadAllIsOrderedRecursiveAndSkipsBadFiles) {
  // b is written before a, so the order checked below cannot simply be the order of creation.
  Put("events/b.json", R"({"_volume": 2})");
  Put("events/a.json", R"({"_volume": 1})");
  Put("events/sub/c.json", R"({"_volume": 3})");
  Put("events/broken.json", R"({"_volume": )");
  Put("events/rejected.json", R"({"other": 1})");
  Put("events/wrongtype.json", R"({"_volume": "loud"})");
  Put("events/notes.txt", "not an asset");
  const auto all = engine::Resources::LoadAll<SoundAsset>("events");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->name(), "a");
  EXPECT_EQ(all[1]->name(), "b");
  EXPECT_EQ(all[2]->name(), "c");
  // One error each for the file that does not parse, the one ReadJson rejects and the one whose
  // value has the wrong type. The .txt file adds none.
  EXPECT_EQ(errors_, 3);
  EXPECT_TRUE(engine::Resources::LoadAll<SoundAsset>("absent").empty());
}

TEST_F(ResourcesTest, TextAssetsDropByteOrderMark) {
  // The first three bytes are the UTF-8 byte order mark, and \xC3\xBC is ü in UTF-8. The loaded
  // text is UTF-16, where ü is a single unit.
  Put("localization/table.csv", "\xEF\xBB\xBFKEY,EN\nHELLO,Hallo \xC3\xBC\n");
  auto table = engine::Resources::Load<engine::TextAsset>("localization/table");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->text(), u"KEY,EN\nHELLO,Hallo ü\n");
}

TEST_F(ResourcesTest, PathsLeavingTheAssetsFolderAreRefused) {
  Put("inside.json", R"({"_volume": 1})");
  // The outside file exists and is valid, so a failed load below means the path was refused, not
  // that nothing was there.
  ASSERT_FALSE(engine::WriteFileAtomic(root_.parent_path() / "outside.json", R"({"_volume": 1})"));
  EXPECT_TRUE(engine::Resources::Load<SoundAsset>("inside"));
  EXPECT_FALSE(engine::Resources::Load<SoundAsset>("../outside"));
  // An absolute path needs its own check: joining one to a root with the filesystem / operator
  // discards the root.
  EXPECT_FALSE(engine::Resources::Load<SoundAsset>((root_.parent_path() / "outside").string()));
  EXPECT_TRUE(engine::Resources::LoadAll<SoundAsset>("..").empty());
  EXPECT_FALSE(engine::Resources::Load<SoundAsset>("missing"));
}

TEST_F(ResourcesTest, UnloadUnusedAssetsKeepsHeldOnes) {
  Put("a.json", R"({"_volume": 1})");
  Put("b.json", R"({"_volume": 2})");
  auto held = engine::Resources::Load<SoundAsset>("a");
  // The returned handle is dropped at once, so only the cache still refers to b when unused assets
  // are unloaded.
  engine::Resources::Load<SoundAsset>("b");
  EXPECT_EQ(engine::Resources::CachedCount(), 2u);
  engine::Resources::UnloadUnusedAssets();
  EXPECT_EQ(engine::Resources::CachedCount(), 1u);
  // The same object comes back, so a stayed cached and was not reloaded.
  EXPECT_EQ(engine::Resources::Load<SoundAsset>("a"), held);
}

// Only regular files are assets. A folder or a pipe named like one is passed over with a
// log line (a pipe would block the read for good), in a folder load and a single load.
TEST_F(ResourcesTest, AFolderOrSpecialFileIsSkippedWithALogLine) {
  Put("events/a.json", R"({"_volume": 1})");
  fs::create_directories(root_ / "events" / "folder.json");
  ASSERT_EQ(::mkfifo((root_ / "events" / "pipe.json").c_str(), 0600), 0);
  // z sorts after both odd entries, so finding it second in the result shows that the load carried
  // on past them.
  Put("events/z.json", R"({"_volume": 2})");
  std::vector<std::string> lines;
  const auto token =
      engine::Debug::AddListener([&](engine::LogType, const std::string& text) { lines.push_back(text); });
  // The name and the word "skipped" must appear in the same log line.
  auto mentions = [&](const std::string& name) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(name) != std::string::npos && l.find("skipped") != std::string::npos;
    });
  };
  const auto all = engine::Resources::LoadAll<SoundAsset>("events");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1]->name(), "z");
  EXPECT_TRUE(mentions("folder.json"));
  EXPECT_TRUE(mentions("pipe.json"));
  // Clearing the lines makes sure the next match comes from the single load and not from the
  // folder load before it.
  lines.clear();
  EXPECT_FALSE(engine::Resources::Load<SoundAsset>("events/pipe"));
  EXPECT_TRUE(mentions("pipe.json"));
  lines.clear();
  EXPECT_FALSE(engine::Resources::Load<engine::TextAsset>("events/folder"));
  EXPECT_TRUE(mentions("folder.json"));
  engine::Debug::RemoveListener(token);
}

// The assets folder is listed once for LoadAll; dropping the cache reads it again.
TEST_F(ResourcesTest, LoadAllListsTheFolderOnceUntilTheCacheIsDropped) {
  Put("listing/pool/a.json", R"({"_volume": 1})");
  ASSERT_EQ(engine::Resources::LoadAll<SoundAsset>("listing/pool").size(), 1u);
  Put("listing/pool/b.json", R"({"_volume": 2})");
  // b.json is already on disk, but the kept listing predates it, so the count stays at 1.
  EXPECT_EQ(engine::Resources::LoadAll<SoundAsset>("listing/pool").size(), 1u);
  // A folder whose name starts like another's holds none of its files.
  Put("listing/poolside/c.json", R"({"_volume": 3})");
  engine::Resources::UnloadAll();
  const auto all = engine::Resources::LoadAll<SoundAsset>("listing/pool");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1]->name(), "b");
  EXPECT_EQ(engine::Resources::LoadAll<SoundAsset>("listing/poolside").size(), 1u);
  // The trailing slash is accepted, and the search goes down into both subfolders: a, b and c make
  // 3.
  EXPECT_EQ(engine::Resources::LoadAll<SoundAsset>("listing/").size(), 3u);
  EXPECT_TRUE(engine::Resources::LoadAll<SoundAsset>("listing/pool/a.json").empty());  // a file, not a folder
}

// The kept listing answers only for the assets folder it was made from: another folder
// named by the environment is listed afresh, and the player's teardown drops it as
// UnloadAll does.
TEST_F(ResourcesTest, TheListingFollowsTheAssetsFolderAndEndsWithThePlayer) {
  Put("pool/a.json", R"({"_volume": 1})");
  ASSERT_EQ(engine::Resources::LoadAll<SoundAsset>("pool").size(), 1u);
  const fs::path other = root_.parent_path() / "other_assets";
  ASSERT_FALSE(engine::WriteFileAtomic(other / "pool" / "b.json", std::string(R"({"_volume": 2})")));
  ASSERT_FALSE(engine::WriteFileAtomic(other / "pool" / "c.json", std::string(R"({"_volume": 3})")));
  ::setenv("SHELTER_ASSETS_DIR", other.c_str(), 1);
  // The variable now names the other folder, so b and c are found and a is not; a listing kept by
  // relative path alone would still answer with a.
  const auto fromOther = engine::Resources::LoadAll<SoundAsset>("pool");
  ASSERT_EQ(fromOther.size(), 2u);
  EXPECT_EQ(fromOther[0]->name(), "b");
  ::setenv("SHELTER_ASSETS_DIR", root_.c_str(), 1);
  ASSERT_EQ(engine::Resources::LoadAll<SoundAsset>("pool").size(), 1u);

  // Written after the root was listed again, so d stays unseen until that listing is dropped.
  Put("pool/d.json", R"({"_volume": 4})");
  {
    // Creating a player must leave the listing alone; the inner scope then destroys the player
    // before the final check, which finds both a and d.
    engine::Player player;
    EXPECT_EQ(engine::Resources::LoadAll<SoundAsset>("pool").size(), 1u) << "the listing is kept while the game runs";
  }
  EXPECT_EQ(engine::Resources::LoadAll<SoundAsset>("pool").size(), 2u) << "the teardown dropped the listing";
}

}  // namespace
