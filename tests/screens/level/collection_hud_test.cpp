// The collection HUD as the carrier and the game manager drive it: the hand-slot icons
// dip and come back with their new sprite when a slot changes, an emptied slot shows the
// empty frame again, and the glows and the dial's ring flash on the events they are
// bound to.
#include "screens/level/collection_hud.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/render/texture2d.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "framework/framework_names.h"
#include "framework/game_manager.h"
#include "framework/profile_store.h"
#include "framework/startup.h"
#include "screens/level/info_panel_pair.h"
#include "screens/level/linked_object_group.h"
#include "screens/level/screen_fader.h"
#include "support/frame_step.h"
#include "ui/tweens/df_tween_component_base.h"
#include "ui/tweens/df_tween_event_binding.h"
#include "world/character/carrier.h"
#include "world/character/item_data.h"
#include "world/character/world_names.h"

namespace {

using engine::GameObject;

// Every step advances this much, so the times in these tests are multiples of it: 1.6 s is 32
// steps.
constexpr double kFrame = 0.05;

class CollectionHudTest : public ::testing::Test {
 protected:
  // The order matters: the managers and the profile store go first, then the HUD, then a carrier
  // whose capacity and empty-slot sprite are set before RefreshHud. The last step lets the bound
  // HUD settle, so a test starts with four slots showing the empty frame.
  void SetUp() override {
    CreatePersistentManagers();
    GameObject::Create("profile")->AddComponent<ProfileStore>();
    player.Step();
    texture = std::make_shared<engine::Texture2D>(64, 32, "hud atlas");
    atlas = std::make_unique<engine::ui::SpriteAtlas>();
    // The tests expect an item with the id "radio" to show the sprite "item_radio", so an item
    // whose icon is checked needs its entry here.
    for (const char16_t* name : {world_names::kEmptySlotSprite, u"item_radio", u"item_soup"})
      atlas->Add(engine::ToUtf8(name), texture.get(), {0.0f, 0.0f, 16.0f, 16.0f});
    GameObject* canvas = GameObject::Create("canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    hud = BuildCollectionHud(canvas, atlas.get(), nullptr).panel;
    GameObject* character = GameObject::Create("character");
    carrier = character->AddComponent<Carrier>();
    carrier->set_Capacity(4);
    carrier->set_EmptySlotSprite(world_names::kEmptySlotSprite);
    carrier->RefreshHud();
    player.Step();
  }

  // The id also names the object. The size is the number of hand slots the item takes, so a radio
  // of size 2 fills slots 0 and 1.
  ItemData* Item(const char16_t* id, int size) {
    GameObject* object = GameObject::Create(engine::ToUtf8(id));
    auto* item = object->AddComponent<ItemData>(id, id, true);
    item->set_Size(size);
    return item;
  }

  // Slots count from 0 in the tests but from 1 in the object names: slot 0 is "Slots/Slot1". The
  // result of Find is used unchecked, so the slot must exist in the built HUD.
  GameObject* Icon(int slot) {
    return hud->transform()->Find("Slots/Slot" + std::to_string(slot + 1))->gameObject();
  }
  GameObject* Frame(int slot) {
    return hud->transform()->Find("Slots/Frame" + std::to_string(slot + 1))->gameObject();
  }
  float Scale(int slot) { return Icon(slot)->transform()->localScale().x; }
  // What the slot shows: its icon, or the frame under it while the icon is hidden.
  std::string Sprite(int slot) {
    const engine::ui::Image* icon = Icon(slot)->GetComponent<engine::ui::Image>();
    const engine::ui::Image* shown = icon->enabled() ? icon : Frame(slot)->GetComponent<engine::ui::Image>();
    const engine::ui::Sprite* sprite = shown->sprite();
    // An empty name means that the shown image has no sprite, which keeps it apart from the empty
    // frame's named sprite.
    return sprite != nullptr ? sprite->name() : std::string();
  }
  // The frame stands whole under the icon whatever the icon does.
  bool FrameStands(int slot) {
    // The scale is compared exactly with 1, so a frame that dips along with its icon fails even at
    // the slightest shrink.
    const auto* frame = Frame(slot)->GetComponent<engine::ui::Image>();
    return frame->enabled() && Frame(slot)->activeInHierarchy() && Frame(slot)->transform()->localScale().x == 1.0f &&
           frame->sprite() != nullptr && frame->sprite()->name() == engine::ToUtf8(world_names::kEmptySlotSprite);
  }
  float Alpha(int slot) { return Icon(slot)->GetComponent<engine::ui::Image>()->color().a; }
  // Looks through the icon's event binding to the tween it drives. An icon without a binding, or
  // with a tween of another type, counts as not dipping.
  bool Dipping(int slot) {
    auto* binding = Icon(slot)->GetComponent<dfTweenEventBinding>();
    auto* tween = binding != nullptr ? dynamic_cast<dfTweenComponentBase*>(binding->Tween.get()) : nullptr;
    return tween != nullptr && tween->get_IsPlaying();
  }
  void RunFor(double seconds) {
    // The added half rounds to the nearest step before the cast cuts off the fraction: 0.7 / 0.05
    // comes out just under 14 in doubles and would otherwise run 13 steps.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) player.Step();
  }

  // Declared first, the player is built before the other members and destroyed after them. The
  // texture likewise precedes the atlas, which was given a raw pointer to it.
  engine::Player player{test_support::FrameStep(kFrame)};
  std::shared_ptr<engine::Texture2D> texture;
  std::unique_ptr<engine::ui::SpriteAtlas> atlas;
  HudPanel* hud = nullptr;
  Carrier* carrier = nullptr;
};

TEST_F(CollectionHudTest, APickDipsItsSlotsIconsAndTheyComeBackShowingTheItem) {
  for (int slot = 0; slot < 4; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(Sprite(slot), engine::ToUtf8(world_names::kEmptySlotSprite)) << "bound to the carrier's empty hands";
    EXPECT_FLOAT_EQ(Alpha(slot), 1.0f);
  }
  ASSERT_TRUE(carrier->TryAdd(Item(u"radio", 2)));
  // One step after the pick is enough for the bound tweens to be playing.
  player.Step();
  EXPECT_TRUE(Dipping(0));
  EXPECT_TRUE(Dipping(1));
  EXPECT_FALSE(Dipping(2)) << "slot 3 is not the radio's";
  EXPECT_FLOAT_EQ(Scale(2), 1.0f);
  // The icon is smallest when the carrier swaps the sprite, 0.75 s after the event.
  RunFor(0.7);
  EXPECT_LT(Scale(0), 0.05f);
  // This is 1 + 14 = 15 steps after the pick, and the old sprite is still up: the swap falls where
  // the icon is too small for the change to be seen.
  EXPECT_EQ(Sprite(0), engine::ToUtf8(world_names::kEmptySlotSprite));
  // Another 18 steps bring the total to 1.65 s, past the end of the dip.
  RunFor(0.9);
  EXPECT_FALSE(Dipping(0));
  EXPECT_FLOAT_EQ(Scale(0), 1.0f);
  EXPECT_EQ(Sprite(0), "item_radio");
  EXPECT_FLOAT_EQ(Alpha(0), 1.0f);
  EXPECT_EQ(Sprite(1), "item_radio") << "the second slot of a two-slot item";
  EXPECT_FLOAT_EQ(Alpha(1), Carrier::kExtraSlotOpacity);
  EXPECT_EQ(Sprite(2), engine::ToUtf8(world_names::kEmptySlotSprite));
}

TEST_F(CollectionHudTest, EmptiedSlotsDipAgainAndGiveWayToTheEmptyFrame) {
  ASSERT_TRUE(carrier->TryAdd(Item(u"radio", 1)));
  ASSERT_TRUE(carrier->TryAdd(Item(u"soup", 1)));
  // The dips from the two picks must be over before ClearSlots, or the Dipping checks below could
  // pass on a tween left from a pick.
  RunFor(1.6);
  ASSERT_EQ(Sprite(1), "item_soup");
  carrier->ClearSlots();
  player.Step();
  EXPECT_TRUE(Dipping(0));
  EXPECT_TRUE(Dipping(1));
  // Slot 2 held nothing, so clearing the hands leaves its icon still.
  EXPECT_FALSE(Dipping(2));
  // Only the item dips: the frame stands throughout, and once the sprite has swapped the
  // emptied slot shows the frame alone, as before any pick.
  for (double t = 0.0; t < 1.6; t += kFrame) {
    SCOPED_TRACE(t);
    player.Step();
    EXPECT_TRUE(FrameStands(0));
    EXPECT_TRUE(FrameStands(1));
    // At this point at least 18 steps, 0.9 s, have passed since ClearSlots, which is beyond the
    // swap at 0.75 s. Earlier the icon may still be showing the shrinking item.
    if (t > 0.8) {
      EXPECT_FALSE(Icon(0)->GetComponent<engine::ui::Image>()->enabled()) << "no second, shrunken frame over it";
    }
  }
  for (int slot = 0; slot < 2; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(Sprite(slot), engine::ToUtf8(world_names::kEmptySlotSprite)) << "the item's icon is gone";
    // Scale reads the hidden icon, which must be back at full size even though only the frame is
    // seen.
    EXPECT_FLOAT_EQ(Scale(slot), 1.0f);
  }
  // A new pick shows its icon over the frame again.
  ASSERT_TRUE(carrier->TryAdd(Item(u"radio", 1)));
  RunFor(1.6);
  EXPECT_EQ(Sprite(0), "item_radio");
  EXPECT_TRUE(Icon(0)->GetComponent<engine::ui::Image>()->enabled());
}

TEST_F(CollectionHudTest, EachTickTurnsTheHandOneStepAndTheFillFollowsItFromTheTop) {
  ProfileStore::Instance()->SetClockOverride(15, 60);
  engine::Transform* hand = hud->transform()->Find("Dial/Hand");
  // Read once after the last row. The tolerance of 0.015 is 5.4 degrees of the turn, less than one
  // 6-degree step, so a fill one tick off fails.
  auto* fill = hud->transform()->Find("Dial/Fill")->GetComponent<engine::ui::Image>();
  auto angle = [hand] { return hand->localEulerAngles().z; };
  hud->StartSequence();
  // Ticks come at 2.5 s, then every second: one 6-degree step clockwise each.
  const struct {
    // Seconds since StartSequence, each half a second after a tick or before the first one. At
    // 17.0 there have been 15 ticks, 90 - 15 * 6 = 0; at 30.0 there have been 28, 90 - 168 = -78,
    // which reads as 282.
    double at;
    float angle;
  } rows[] = {{2.0, 90.0f}, {3.0, 84.0f}, {4.0, 78.0f}, {17.0, 0.0f}, {18.0, 354.0f}, {30.0, 282.0f}};
  double now = 0.0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.at);
    // The rows run on one clock and must stay in ascending order; only the time since the previous
    // row is stepped.
    RunFor(row.at - now);
    now = row.at;
    // At the top the angle may read just below 360 instead of 0. Folding 359.9 to -0.1 keeps it
    // near the expected 0, while 354 lies under the limit and stays as it is.
    const float turned = angle() > 359.5f ? angle() - 360.0f : angle();
    EXPECT_NEAR(turned, row.angle, 0.5f);
  }
  // The fill shows the share of the turn since the top: 78 of 360 degrees (and its wobble).
  EXPECT_NEAR(fill->fillAmount(), 78.0f / 360.0f, 0.015f);
}

TEST_F(CollectionHudTest, TheClockWaitsAtItsHiddenPlaceUntilTheIntroEnds) {
  const CollectionHudLayout layout;
  auto place = [this] { return engine::ui::RectOf(hud->gameObject())->anchoredPosition(); };
  // No game manager exists yet, so this shows that time alone does not bring the clock in.
  RunFor(2.0);
  EXPECT_EQ(place(), layout.hiddenPlace);
  GameObject::Create(std::string(framework_names::kScreenFaderName))->AddComponent<ScreenFader>();
  auto* manager = GameObject::Create("game")->AddComponent<GameManager>();
  manager->BeginIntro();
  // The intro's fade, then the slide.
  RunFor(0.5);
  EXPECT_EQ(place(), layout.hiddenPlace);
  RunFor(2.0);
  EXPECT_EQ(place(), layout.shownPlace);
}

TEST_F(CollectionHudTest, GlowsAndTheDialsRingFlashOnTheEventsTheyAreBoundTo) {
  auto* manager = GameObject::Create("game")->AddComponent<GameManager>();
  // Called ahead of the rows, because the last one raises the manager's Event2 and expects the
  // info panel to flash.
  manager->BindHudInfoTween();
  const InfoPanelPair* panels = hud->GetComponent<InfoPanelPair>();
  ASSERT_NE(panels, nullptr);
  auto* info = dynamic_cast<dfTweenEventBinding*>(hud->get_InfoPanel());
  ASSERT_NE(info, nullptr);
  const struct {
    const char* name;
    GameObject* flash;
    // A plain function pointer is enough because the lambdas capture nothing; each gets both
    // sources and raises an event on one of them.
    void (*raise)(Carrier&, GameManager&);
  } rows[] = {
      {"hands full", panels->get_FirstPanel(), [](Carrier& c, GameManager&) { c.RaiseBecameFull(); }},
      {"refused", panels->get_SecondPanel(), [](Carrier& c, GameManager&) { c.RaiseRefused(); }},
      {"collecting starts", info->gameObject(), [](Carrier&, GameManager& m) { m.Event2.Invoke(); }},
  };
  GameObject* all[] = {panels->get_FirstPanel(), panels->get_SecondPanel(), info->gameObject()};
  auto alpha = [](GameObject* object) { return object->GetComponent<engine::ui::Image>()->color().a; };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // From the second row on, this also proves that the previous flash has died away within the
    // 1.5 s run at the end of the loop.
    for (GameObject* object : all) EXPECT_FLOAT_EQ(alpha(object), 0.0f) << object->name();
    row.raise(*carrier, *manager);
    player.Step();
    player.Step();
    EXPECT_GT(alpha(row.flash), 0.5f);
    // The other two must stay dark, so an event wired to the wrong panel, or to several, fails.
    for (GameObject* object : all) {
      if (object != row.flash) {
        EXPECT_FLOAT_EQ(alpha(object), 0.0f) << object->name();
      }
    }
    RunFor(1.5);
  }
}

}  // namespace
