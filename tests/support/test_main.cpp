// Test entry point shared by every suite. Each test process gets a fresh, private
// persistent-data folder so that settings, prefs and saves of one test never leak into
// another, and removes it again when the process ends.
#include <gtest/gtest.h>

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

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const std::filesystem::path dataDir = MakePrivateDataDir();
  ::setenv("SHELTER_DATA_DIR", dataDir.c_str(), 1);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(dataDir, ignored);
  return result;
}
