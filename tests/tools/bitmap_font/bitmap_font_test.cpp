// Runs the bitmap font tool as the asset scripts do and checks what it leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/file_io.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

test_support::ProgramRun RunTool(const std::string& arguments) {
  return test_support::RunProgram(test_support::BuiltProgram("tools/bitmap_font/bitmap_font").string() + " " +
                                  arguments + " 2>&1");
}

const std::string kFace = std::string(SHELTER_DEJAVU_DIR) + "/DejaVuSans.ttf";

TEST(BitmapFont, WritesTheAtlasAndTheTableOfEveryGlyph) {
  const fs::path out = engine::Application::persistentDataPath() / "small";
  const test_support::ProgramRun run = RunTool("--face " + kFace + " --size 16 --width 256 --out " + out.string());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(fs::is_regular_file(out.string() + ".png"));
  const auto text = engine::ReadFile(out.string() + ".json");
  ASSERT_TRUE(text);
  const nlohmann::json font = nlohmann::json::parse(*text);
  EXPECT_EQ(font["size"], 16);
  // Printable ASCII and Latin-1, less the glyphs the face draws nothing for (the spaces).
  EXPECT_GT(font["glyphs"].size(), 180u);
  for (const auto& glyph : font["glyphs"]) {
    SCOPED_TRACE(glyph.dump());
    EXPECT_LE(glyph[1].get<int>() + glyph[3].get<int>(), 256);
    EXPECT_LE(glyph[2].get<int>() + glyph[4].get<int>(), font["textureHeight"].get<int>());
  }
}

// Settings the tool cannot honour are refused with a message and no files, never drawn
// past the picture's rows or silently replaced by a default.
TEST(BitmapFont, RefusesWhatItCannotMake) {
  const struct {
    const char* name;
    std::string arguments;
  } rows[] = {
      {"glyphs wider than the texture", "--size 256 --width 64"},
      {"an option without its value", "--width 256 --size"},
      {"a size that is not a whole number", "--size 16px"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path out = engine::Application::persistentDataPath() / "refused";
    const test_support::ProgramRun run = RunTool("--face " + kFace + " --out " + out.string() + " " + row.arguments);
    EXPECT_GT(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("bitmap_font"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(out.string() + ".png"));
    EXPECT_FALSE(fs::exists(out.string() + ".json"));
  }
}

}  // namespace
