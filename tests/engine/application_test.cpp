// Where the application keeps the player's data and finds its shipped data.
#include "engine/application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Sets or unsets an environment variable for one test and restores it after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Application, PersistentDataFollowsTheXdgRulesAndIgnoresARelativeDataHome) {
  const std::filesystem::path home = std::filesystem::path(std::getenv("SHELTER_DATA_DIR")) / "home";
  const std::filesystem::path xdg = std::filesystem::path(std::getenv("SHELTER_DATA_DIR")) / "xdg";
  struct Row {
    const char* name;
    std::optional<std::string> dataHome;
    std::filesystem::path expected;
  };
  const Row rows[] = {
      {"absolute data home", xdg.string(), xdg / "shelter"},
      {"relative data home", std::string("relative/share"), home / ".local" / "share" / "shelter"},
      {"empty data home", std::string(""), home / ".local" / "share" / "shelter"},
      {"no data home", std::nullopt, home / ".local" / "share" / "shelter"},
  };
  ScopedEnv noOverride("SHELTER_DATA_DIR", nullptr);
  ScopedEnv homeDir("HOME", home.c_str());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScopedEnv dataHome("XDG_DATA_HOME", row.dataHome ? row.dataHome->c_str() : nullptr);
    EXPECT_EQ(Application::persistentDataPath(), row.expected);
    EXPECT_TRUE(std::filesystem::is_directory(row.expected));
  }
  EXPECT_FALSE(std::filesystem::exists("relative"));
}

// The folder is made once per place, yet a folder removed while the game runs (or one
// left for another and come back to) is made again when next asked for.
TEST(Application, PersistentDataFolderIsMadeAgainAfterItWasRemoved) {
  const std::filesystem::path base = std::getenv("SHELTER_DATA_DIR");
  const std::filesystem::path first = base / "first", second = base / "second";
  const struct Step {
    const char* name;
    std::filesystem::path asked;
    std::filesystem::path removedBefore;
  } steps[] = {
      {"made on first use", first, {}},
      {"asked again", first, {}},
      {"removed, made again", first, first},
      {"another place", second, {}},
      {"back to the first, removed meanwhile", first, first},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (!step.removedBefore.empty()) std::filesystem::remove_all(step.removedBefore);
    ScopedEnv data("SHELTER_DATA_DIR", step.asked.c_str());
    EXPECT_EQ(Application::persistentDataPath(), step.asked);
    EXPECT_TRUE(std::filesystem::is_directory(step.asked));
  }
}

TEST(Application, AssetsComeFromTheEnvironmentElseBesideTheGameElseTheSourceTree) {
  {
    ScopedEnv assets("SHELTER_ASSETS_DIR", "/somewhere/assets");
    EXPECT_EQ(Application::assetsCandidates(), std::vector<std::filesystem::path>{"/somewhere/assets"});
    EXPECT_EQ(Application::assetsPath(), "/somewhere/assets");
  }
  ScopedEnv unset("SHELTER_ASSETS_DIR", nullptr);
  const std::vector<std::filesystem::path> candidates = Application::assetsCandidates();
  // This test program lives in the build tree, so the source tree's folder comes last.
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[0], (Application::executablePath().parent_path() / ".." / "share" / "shelter" / "assets").lexically_normal());
  EXPECT_EQ(candidates[1].filename(), "assets");
  EXPECT_TRUE(std::filesystem::is_directory(candidates[1] / "sounds"));
  EXPECT_EQ(Application::assetsPath(), candidates[1]);
}

}  // namespace
}  // namespace engine
