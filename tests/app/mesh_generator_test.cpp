// The committed meshes are what the mesh generator makes: a shape changed without
// regenerating the files (or the reverse) shows here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/application.h"

namespace {

namespace fs = std::filesystem;

// The link names the running test binary, and the two parent_path calls drop its file name and its
// own folder, so the binary must sit one folder below the build tree's root. If the link can't be
// read, the result is an empty path.
fs::path BuildTree() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error).parent_path().parent_path();
}

// Binary mode keeps the bytes as stored; a file that can't be opened reads as an empty string.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(MeshGenerator, TheCommittedMeshesAreWhatTheGeneratorMakes) {
  const fs::path generator = BuildTree() / "tools" / "mesh_generator" / "mesh_generator";
  ASSERT_TRUE(fs::exists(generator)) << generator;
  // Three steps up from tests/app/mesh_generator_test.cpp: app, tests, then the source root.
  const fs::path source = fs::path(__FILE__).parent_path().parent_path().parent_path();
  const fs::path out = engine::Application::persistentDataPath() / "meshes";
  const std::string command = "'" + generator.string() + "' '" + out.string() + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(out)) {
    SCOPED_TRACE(entry.path().filename().string());
    const fs::path committed = source / "assets" / "meshes" / entry.path().filename();
    ASSERT_TRUE(fs::exists(committed));
    EXPECT_EQ(Read(entry.path()), Read(committed));
    ++compared;
  }
  // The reverse direction: a committed mesh that the generator no longer writes.
  for (const auto& entry : fs::directory_iterator(source / "assets" / "meshes")) {
    EXPECT_TRUE(fs::exists(out / entry.path().filename())) << entry.path().filename() << " is made by nothing";
  }
  // An empty output folder would pass the first loop without comparing anything.
  EXPECT_GT(compared, 0);
}

}  // namespace
