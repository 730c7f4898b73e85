// Test entry point shared by every suite. Every test gets a fresh, private
// persistent-data folder so that settings, prefs and saves of one test never leak into
// another, whether CTest runs it in a process of its own or the whole suite runs in one
// process (CTest does both, so state one test leaves behind in a static shows as a
// failure of a later one). Each folder is removed again when its test ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

std::filesystem::path MakePrivateDataDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "shelter-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(2);
  }
  return pattern;
}

// Hands out a new folder at the start and at the end of every test (code between
// tests, such as static teardown, gets one too, just not a test's).
class PrivateDataDirPerTest : public testing::EmptyTestEventListener {
 public:
  PrivateDataDirPerTest() { Renew(); }
  void OnTestStart(const testing::TestInfo&) override { Renew(); }
  void OnTestEnd(const testing::TestInfo&) override { Renew(); }
  void OnTestProgramEnd(const testing::UnitTest&) override { Remove(); }

 private:
  void Renew() {
    Remove();
    dataDir_ = MakePrivateDataDir();
    ::setenv("SHELTER_DATA_DIR", dataDir_.c_str(), 1);
  }
  void Remove() {
    if (dataDir_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
    dataDir_.clear();
  }
  std::filesystem::path dataDir_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The listener list owns it.
  testing::UnitTest::GetInstance()->listeners().Append(new PrivateDataDirPerTest());
  return RUN_ALL_TESTS();
}
