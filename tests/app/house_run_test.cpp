// A run through a generated house in the game executable, seeded so that the house and
// its items stand where the script walks: the menu's grant game, the character steered by
// keys to a family member and an item, both picked up, carried through the house and
// delivered at the drop-off, the end sequence, and the shelter whose saved first day
// holds what was delivered. The screenshots show the load in the hand slots, the emptied
// slots after the delivery and the shelter's first day.
#include <gtest/gtest.h>

#include "app/game_executable.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "engine/application.h"
#include "engine/binary_stream.h"
#include "engine/file_io.h"
#include "engine/render/image.h"
#include "engine/render/png_writer.h"
#include "framework/save_file.h"
#include "support/cat.h"

namespace {

std::string Hold(int from, const char* key, int frames) {
  return test_support::Cat(std::to_string(from), " key down ") + key + "\n" + std::to_string(from + frames) +
         " key up " + key + "\n";
}

std::string Click(int frame, int x, int y) {
  const std::string at = test_support::Cat(" ", std::to_string(x)) + " " + std::to_string(y) + "\n";
  return std::to_string(frame) + " mouse move" + at + std::to_string(frame + 1) + " mouse down 0" + at +
         std::to_string(frame + 2) + " mouse up 0" + at;
}

// The seed's house: the character starts in the porch at the origin facing north (+z)
// and never turns (W and S walk along z, A and D along x), so what it picks up stands
// just north of it. North through the porch's doorway lies a kitchen with the medkit
// west of the door; west of the kitchen a corridor with Dolores at its south end; west
// again a second kitchen, the bedroom, and north of the bedroom the shelter.
constexpr int kSeed = 7;

std::string HouseRunScript() {
  // Main page: New game; the scenario page's grant entry under Survival; Start.
  std::string script = Click(120, 512, 418) + Click(160, 512, 404) + Click(210, 712, 104);
  script += "when GameManager: the collection begins\n";
  script += Hold(10, "W", 46) + Hold(70, "A", 30) + "110 key tap E\n";      // the medkit, straight ahead
  script += Hold(200, "W", 35) + Hold(250, "A", 58);                        // west into the corridor
  script += Hold(330, "S", 95) + Hold(440, "A", 18) + "470 key tap E\n";    // below Dolores
  script += Hold(560, "W", 70);                                             // back up the corridor
  script += Hold(650, "A", 210);                                            // west through kitchen and bedroom
  script += Hold(880, "W", 90);                                             // north into the drop-off zone
  return script;
}

// The kit (what the level delivered) and the shelter's items from a saved game.
struct SavedStock {
  std::vector<std::u16string> kit;
  std::vector<std::u16string> items;
};

std::optional<SavedStock> ReadStock(const std::filesystem::path& file) {
  std::vector<std::uint8_t> bytes;
  std::span<const std::uint8_t> payload;
  if (SaveFile::Read(file, bytes, payload) != SaveFile::Status::Ok) return std::nullopt;
  engine::BinaryReader reader(payload);
  // The format version, the definition's two keys and mode, the difficulty, the two
  // start flags and the day come before the lists.
  if (!reader.ReadInt32() || !reader.ReadText(SaveFile::kMaxTextUnits) || !reader.ReadText(SaveFile::kMaxTextUnits) ||
      !reader.ReadInt32() || !reader.ReadInt32() || !reader.ReadBool() || !reader.ReadBool() || !reader.ReadInt32()) {
    return std::nullopt;
  }
  SavedStock stock;
  if (!SaveFile::ReadTextList(reader, stock.kit) || !SaveFile::ReadTextList(reader, stock.items)) return std::nullopt;
  return stock;
}

bool Holds(const std::vector<std::u16string>& list, std::u16string_view id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

TEST(HouseRun, ASeededHouseRunDeliversAFamilyMemberAndAnItemToTheShelter) {
  ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << "build the shelter target first";
  const std::filesystem::path data = engine::Application::persistentDataPath();
  const std::filesystem::path scriptFile = data / "house_run.txt";
  ASSERT_FALSE(engine::WriteFileAtomic(scriptFile, HouseRunScript()));
  const std::filesystem::path logFile = data / "run.log";
  const std::string carrying = (data / "carrying.png").string();
  const std::string delivered = (data / "delivered.png").string();
  const std::string shelter = (data / "shelter.png").string();
  const std::string command = test_support::Cat("'", GameExecutable().string()) + "' --headless --seed " +
                              std::to_string(kSeed) + " --frames 5300 --input-script '" + scriptFile.string() +
                              "' --screenshot-at 1500:" + carrying + " --screenshot-at 1850:" + delivered +
                              " --screenshot-at 5250:" + shelter + " > '" + logFile.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string log = engine::ReadFile(logFile).value_or("");

  std::size_t at = 0;
  for (const char* step : {"Seeded with 7", "Scene Level loaded", "GameManager: the collection begins",
                           "GameManager: the end sequence begins", "\"data\":{\"delivered\":2}", "Scene Shelter loaded",
                           "Progress saved"}) {
    SCOPED_TRACE(step);
    const std::size_t found = log.find(step, at);
    ASSERT_NE(found, std::string::npos) << log.substr(at);
    at = found;
  }
  EXPECT_EQ(log.find("placing a fixed variant"), std::string::npos) << "the seed's generated house stood";

  // The shelter's first day: the two delivered are the kit, Dolores lives in the shelter
  // (a kit's family member joins) and the medkit is on its shelf.
  const std::optional<SavedStock> stock = ReadStock(data / "shelter_save.dat");
  ASSERT_TRUE(stock.has_value());
  EXPECT_EQ(stock->kit, (std::vector<std::u16string>{u"medkit", u"Dolores"}));
  EXPECT_TRUE(Holds(stock->items, u"medkit"));
  EXPECT_FALSE(Holds(stock->items, u"Dolores")) << "a family member is no item";

  for (const std::string& shot : {carrying, delivered, shelter}) {
    SCOPED_TRACE(shot);
    const std::optional<engine::Image> picture = engine::PngWriter::Read(shot);
    ASSERT_TRUE(picture.has_value());
    int lit = 0;
    for (int x = 0; x < picture->width(); x += 8) {
      for (int y = 0; y < picture->height(); y += 8) {
        const engine::Rgba8 p = picture->at(x, y);
        lit += p.r + p.g + p.b > 200 ? 1 : 0;
      }
    }
    EXPECT_GT(lit, (picture->width() / 8) * (picture->height() / 8) / 4) << "a drawn scene, not a fade";
  }
}

}  // namespace
