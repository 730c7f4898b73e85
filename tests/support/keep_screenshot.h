#pragma once
// Screenshots live in the test's data folder, which goes with the test; with
// SHELTER_SCREENSHOT_DIR set, a copy is kept there for a look.
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace test_support {

inline void KeepScreenshot(const std::filesystem::path& shot) {
  const char* keep = std::getenv("SHELTER_SCREENSHOT_DIR");
  if (keep == nullptr) return;
  std::error_code ignored;
  std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot.filename(),
                             std::filesystem::copy_options::overwrite_existing, ignored);
}

}  // namespace test_support
