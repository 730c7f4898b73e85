// The item: its file, its template in the catalogue, its highlight switched by the
// character's colours, and its animation trigger's cooldown.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/resources.h"

#include "simulation/session_manager.h"
#include "world/character/item_catalogue.h"
#include "tests/world/character/collection_fixture.h"

namespace {

// Every row is parsed and fed through ReadJson into a new item. The ASSERT inside the loop ends
// the whole test at the first row whose verdict differs, so later rows are then not tried.
TEST(ItemFile, ReadsTheItemsFieldsAndRejectsWhatCannotBeAnItem) {
  engine::Player player;
  struct Row {
    const char* json;
    bool ok;
    int size;
    // Compared only as zero or not zero, through get_HasPlacement; a wrong non-zero placement
    // would still pass.
    int placement;
    float cooldown = 0.0f;
  };
  // The cup row pins the defaults: size 1, no placement, no cooldown. In the huge row 4294967298
  // is 2^32 + 2 and would wrap to a believable size of 2, 4294967297 would wrap to placement 1,
  // and 1e39 lies above the largest float, about 3.4e38; all three must come out as the cup's
  // defaults.
  const Row rows[] = {
      {R"({"id": "axe", "name": "Axe", "size": 2, "placement": 1, "displayNameKey": "item_axe"})", true, 2, 1},
      {R"({"id": "cup"})", true, 1, 0},
      {R"({"name": "nameless"})", false, 0, 0},
      {R"({"id": "void", "size": 0})", false, 0, 0},
      {R"({"id": "bell", "triggerCooldown": 2.5})", true, 1, 0, 2.5f},
      // Numbers no int or float holds are left out, not wrapped into a size or read as infinite.
      {R"({"id": "huge", "size": 4294967298, "placement": 4294967297, "triggerCooldown": 1e39})", true, 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.json);
    // A new item for each row, so a field left out shows its default and not the value of the row
    // before.
    ItemData item;
    std::string error;
    ASSERT_EQ(item.ReadJson(nlohmann::json::parse(row.json), error), row.ok) << error;
    // The zeros in a refused row are fillers: its fields are never compared.
    if (!row.ok) continue;
    EXPECT_EQ(item.get_Size(), row.size);
    EXPECT_EQ(item.get_HasPlacement(), row.placement != 0);
    EXPECT_EQ(item.get_TriggerCooldown(), row.cooldown);
  }
  ItemData axe;
  std::string error;
  // Takes the axe by position, so that row has to stay first in the table.
  axe.ReadJson(nlohmann::json::parse(rows[0].json), error);
  EXPECT_EQ(axe.get_Id(), u"axe");
  EXPECT_EQ(axe.get_Name(), u"Axe");
  EXPECT_EQ(axe.GetLocalizedName(), u"item_axe") << "no table: the key itself";
}

TEST(ItemTemplates, TheShippedItemsAreReadOncePerRunIntoInactiveTemplates) {
  engine::Player player;
  const ItemCatalogue::Items& items = ItemCatalogue::LoadTemplates();
  ASSERT_FALSE(items.empty());
  const ItemData* first = items.front().get();
  EXPECT_FALSE(first->gameObject()->activeInHierarchy()) << "templates never start";
  // Equal addresses of the first slot mean the second call handed back the same list, not an equal
  // copy.
  EXPECT_EQ(&ItemCatalogue::LoadTemplates().front(), &items.front());
  EXPECT_EQ(ItemCatalogue::LoadTemplates().front().get(), first) << "the same components";
  ItemCatalogue catalogue;
  catalogue.LoadItems();
  // The lookup is given the id, and it must return the template itself: a catalogue shares the
  // templates and does not clone them.
  EXPECT_EQ(catalogue.FindByName(first->get_Id()), first);
  EXPECT_EQ(catalogue.FindByName(u"no such item"), nullptr);
  EXPECT_EQ(catalogue.get_Int40(), 15);
  EXPECT_EQ(catalogue.get_Int44(), 8);
}

// A load that reads no item is reported and tried again, never kept as an empty
// catalogue. The items come from a folder of the test's own.
class ItemTemplatesFolder : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_ / "items");
    ::setenv("SHELTER_ASSETS_DIR", root_.c_str(), 1);
    engine::Debug::SetEchoToStderr(false);
    // The listener captures this fixture, so TearDown has to remove it before the fixture goes.
    token_ = engine::Debug::AddListener([this](engine::LogType type, const std::string& line) {
      if (type == engine::LogType::Error) errors_.push_back(line);
    });
  }
  void TearDown() override {
    engine::Debug::RemoveListener(token_);
    engine::Debug::SetEchoToStderr(true);
    // Drops what was loaded from this folder, so that a later test does not get it from the cache.
    engine::Resources::UnloadAll();
    ::unsetenv("SHELTER_ASSETS_DIR");
  }
  // Writes items/<name>.json; the next listing sees it.
  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // unload below lets the folder be read again.
    std::ofstream(root_ / "items" / (name + ".json")) << text;
    engine::Resources::UnloadAll();
  }

  engine::Player player_;
  // Members are initialised in declaration order, so player_ already exists when this path is
  // asked for.
  const std::filesystem::path root_ = engine::Application::persistentDataPath() / "assets";
  std::vector<std::string> errors_;
  engine::Debug::ListenerToken token_{};
};

// errors_ is never cleared, so the counts are running totals: 1 for the empty folder, 1 + 2 = 3
// with the broken file, 3 + 1 = 4 once the cup loads.
TEST_F(ItemTemplatesFolder, AFolderThatGaveNoItemIsReportedAndReadAgain) {
  EXPECT_TRUE(ItemCatalogue::LoadTemplates().empty());
  EXPECT_EQ(errors_.size(), 1u) << "an empty folder";
  // An object that is never closed, so the parse itself fails.
  Write("broken", "{");
  EXPECT_TRUE(ItemCatalogue::LoadTemplates().empty());
  EXPECT_EQ(errors_.size(), 3u) << "the broken file, then the folder that gave nothing";
  // broken.json stays beside the new file, so this load meets one good and one bad file and must
  // keep the good one.
  Write("cup", R"({"id": "cup"})");
  const ItemCatalogue::Items& items = ItemCatalogue::LoadTemplates();
  ASSERT_EQ(items.size(), 1u) << "read again, not kept empty";
  EXPECT_EQ(items.front()->get_Id(), u"cup");
  ASSERT_EQ(errors_.size(), 4u) << "the broken file once more, the folder no longer";
  EXPECT_NE(errors_.back().find("broken"), std::string::npos) << errors_.back();
}

// The catalogue is a record of the session: it finds the session once and forgets it
// when that session is released, so a later session is found afresh.
TEST(ItemCatalogue, FindsTheSessionOnceAndForgetsItWhenTheSessionIsReleased) {
  engine::Player player;
  EXPECT_EQ(ItemCatalogue().get_SessionManager(), nullptr) << "no session yet";
  engine::GameObject* first = engine::GameObject::Create("first");
  auto* one = first->AddComponent<SessionManager>();
  ItemCatalogue* catalogue = one->get_ObjectRegistry();
  EXPECT_EQ(catalogue->get_SessionManager(), one);
  // Counted after the first lookup, so the baseline already holds the catalogue's own
  // subscription.
  const std::size_t subscribed = one->get_Released().listenerCount();
  EXPECT_EQ(catalogue->get_SessionManager(), one);
  EXPECT_EQ(one->get_Released().listenerCount(), subscribed) << "subscribed on the first lookup only";

  ItemCatalogue standalone;
  EXPECT_EQ(standalone.get_SessionManager(), one);
  // Made while the first session still lives; standalone holds on to the first until that one is
  // released.
  auto* two = engine::GameObject::Create("second")->AddComponent<SessionManager>();
  // Destroys within the call, so the release has happened before the next lookup; one and first
  // dangle from here on.
  engine::Object::DestroyImmediate(first);
  EXPECT_EQ(standalone.get_SessionManager(), two) << "released with the first session";
  // The lookup just above has already subscribed standalone to the second session, so the copy
  // must add exactly one to this count and take it away when its scope closes.
  const std::size_t before = two->get_Released().listenerCount();
  {
    ItemCatalogue copy(standalone);
    EXPECT_EQ(copy.get_SessionManager(), two);
    EXPECT_EQ(two->get_Released().listenerCount(), before + 1);
  }
  EXPECT_EQ(two->get_Released().listenerCount(), before) << "a record that goes takes its subscription along";
}

class ItemHighlight : public CollectionLevel {};

TEST_F(ItemHighlight, StartSwitchesTheIdleGlowOnAndHideShowRestoresIt) {
  // Ten units from the character at the origin and well outside the item's trigger radius of 3, so
  // the character's approach does not disturb the idle glow.
  ItemData* item = MakeItem(u"axe", {10, 0, 0});
  player.Step();
  Highlighter* glow = item->gameObject()->GetComponent<Highlighter>();
  ASSERT_EQ(item->get_Highlighters(), (std::vector<Highlighter*>{glow}));
  EXPECT_TRUE(item->get_IdleHighlightOn());
  EXPECT_TRUE(glow->get_Constant());
  EXPECT_EQ(glow->get_ConstantColor(), controller->GetIdleColour());

  item->ShowHighlight();
  item->HideHighlight();
  EXPECT_FALSE(glow->get_Constant());
  EXPECT_TRUE(item->get_IdleHighlightOn()) << "the remembered state stays";
  item->ShowHighlight();
  EXPECT_TRUE(glow->get_Constant());

  item->SetIdleHighlight(false, true);
  // No frame runs between these calls and the checks, so the fade value is read before a frame can
  // raise it.
  item->SetTargetHighlight(false);
  EXPECT_TRUE(glow->get_Constant()) << "unhighlighting the target leaves the idle glow";
  EXPECT_EQ(glow->get_FadeValue(), 0.0f) << "the glow fades in again from nothing";

  // Switched on while the item can still be taken, so the refused switch-off below has a glow and
  // a remembered state to leave alone.
  item->SetIdleHighlight(true, true);
  item->set_IsPickable(false);
  item->SetIdleHighlight(false, true);
  EXPECT_TRUE(glow->get_Constant()) << "an item that cannot be taken keeps its highlight";
  EXPECT_TRUE(item->get_IdleHighlightOn()) << "and what it remembers";
}

TEST_F(ItemHighlight, TheAnimationTriggerWaitsOutItsCooldown) {
  ItemData* item = MakeItem(u"clock", {10, 0, 0});
  auto* clockAnimator = item->gameObject()->AddComponent<engine::Animator>();
  // Set before the first step, because the item's start counts the cooldown from time 0: 0 + 0.5 =
  // 0.5.
  item->set_TriggerCooldown(0.5f);
  player.Step();
  EXPECT_NEAR(item->get_NextTriggerTime(), 0.5f, 1e-6f) << "the first cooldown starts with the item";
  item->PlayTrigger();
  EXPECT_EQ(clockAnimator->triggerCount(ItemData::kTriggerParameter), 0);
  // Frames gives int(0.5 * 60 + 0.5) = 30 steps, enough to carry the clock to the end of the
  // cooldown.
  Run(Frames(0.5f));
  item->PlayTrigger();
  EXPECT_EQ(clockAnimator->triggerCount(ItemData::kTriggerParameter), 1);
  // No frame passes after the trigger that was accepted, so the next call falls inside the renewed
  // wait and the total stays at 1.
  item->DelayTrigger();
  item->PlayTrigger();
  EXPECT_EQ(clockAnimator->triggerCount(ItemData::kTriggerParameter), 1);
}

}  // namespace
