#pragma once
// The built game, next to the test programs' folder in the build tree.
#include <filesystem>
#include <system_error>

inline std::filesystem::path GameExecutable() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return self.parent_path().parent_path() / "app" / "shelter";
}
