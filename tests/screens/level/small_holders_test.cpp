/*
 * Tests four small level-screen components: a panel that slides with the device orientation, a
 * gate that switches a button and a behaviour on session events, an image bound by sprite name and
 * alpha, and a hint that leads from one panel to another. Each test constructs an engine::Player
 * first, builds its objects in code and wires them through setters. The frames it then runs are
 * when components find their session or data and when waits end. Table rows run in order on the
 * same object, so a row starts from the state the previous one left.
 */
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/platform/device.h"
#include "engine/player.h"
#include "engine/reflection.h"
#include "engine/text/utf16.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/button.h"
#include "framework/orientation_watcher.h"
#include "screens/level/bindable_image.h"
#include "screens/level/one_time_hint.h"
#include "screens/level/orientation_slide_panel.h"
#include "screens/level/session_control_gate.h"
#include "screens/menu/panel_switch.h"
#include "simulation/session_manager.h"
#include "support/counting_playable.h"
#include "ui/controls/binding/df_data_object_proxy.h"

namespace {

using engine::DeviceOrientation;
using engine::Vector2;

TEST(OrientationSlidePanel, LandscapeLeftShiftsFromHomeAndLandscapeRightReturns) {
  engine::Player player;
  engine::GameObject* object = engine::GameObject::Create("panel");
  auto* rect = object->AddComponent<engine::ui::RectTransform>();
  rect->set_anchoredPosition({10.0f, 20.0f});
  auto* panel = object->AddComponent<OrientationSlidePanel>();
  // Switching the panel off around set_Rect makes its enable step run with the rectangle in place;
  // the home position then reads (10, 20).
  panel->set_enabled(false);
  panel->set_Rect(rect);
  panel->set_enabled(true);
  EXPECT_EQ(panel->get_HomePosition(), Vector2(10.0f, 20.0f));

  // LandscapeLeft adds 50 to the home x, 10 + 50 = 60, and LandscapeRight restores 10. Portrait,
  // FaceUp and PortraitUpsideDown keep whatever position came before, so the same kind of row can
  // expect 60 or 10.
  const struct {
    DeviceOrientation orientation;
    Vector2 position;
  } rows[] = {
      {DeviceOrientation::LandscapeLeft, {60.0f, 20.0f}},  {DeviceOrientation::Portrait, {60.0f, 20.0f}},
      {DeviceOrientation::FaceUp, {60.0f, 20.0f}},         {DeviceOrientation::LandscapeRight, {10.0f, 20.0f}},
      {DeviceOrientation::PortraitUpsideDown, {10.0f, 20.0f}}, {DeviceOrientation::LandscapeLeft, {60.0f, 20.0f}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.orientation));
    OrientationWatcher::OrientationChanged.Invoke(row.orientation);
    EXPECT_EQ(rect->anchoredPosition(), row.position);
  }
  // Unsubscribed while disabled.
  panel->set_enabled(false);
  // The last row left x at 60 and LandscapeRight would bring it back to 10, so an unchanged 60
  // shows that the event did not reach the panel.
  OrientationWatcher::OrientationChanged.Invoke(DeviceOrientation::LandscapeRight);
  EXPECT_EQ(rect->anchoredPosition(), Vector2(60.0f, 20.0f));
}

// Has no behaviour of its own; the tests read only its enabled flag.
class Gated : public engine::Behaviour {};

TEST(SessionControlGate, BookOpeningDisablesAtOnceAndTitleGoneEnablesLater) {
  engine::Player player;
  auto* session = engine::GameObject::Create("session")->AddComponent<SessionManager>();
  engine::GameObject* object = engine::GameObject::Create("gate");
  auto* control = object->AddComponent<engine::ui::Button>();
  auto* gated = object->AddComponent<Gated>();
  auto* gate = object->AddComponent<SessionControlGate>();
  gate->set_Control(control);
  gate->set_Behaviour(gated);
  // The gate is never handed the session; it has to find it in the scene during this frame.
  player.Step();
  ASSERT_EQ(gate->get_Session(), session);

  session->Raise(SessionEvent::BookOpened);
  player.Step();  // a wait of no time still ends in the next frame
  EXPECT_FALSE(control->interactable());
  EXPECT_FALSE(gated->enabled());
  session->Raise(SessionEvent::TitleHidden);
  // 80 frames for 1.33 s means 60 frames a second. The 20 further frames make 100, about 1.67 s,
  // so the control must come back between those two times after TitleHidden.
  player.RunFrames(80);  // 1.33 s
  EXPECT_FALSE(control->interactable());
  player.RunFrames(20);
  EXPECT_TRUE(control->interactable());
  EXPECT_TRUE(gated->enabled());

  // Released: the gate forgets the session and looks it up again.
  session->Raise(SessionEvent::Released);
  EXPECT_EQ(gate->get_Session(), session);
  // Called directly, the two methods act at once: no frame runs between the call and the check.
  gate->DisableBehaviour();
  EXPECT_FALSE(gated->enabled());
  gate->EnableBehaviour();
  EXPECT_TRUE(gated->enabled());
}

// With no session in the scene the lookup yields null, and the button must stay usable rather than
// be left disabled.
TEST(SessionControlGate, WithoutASessionAttachesNothing) {
  engine::Player player;
  engine::GameObject* object = engine::GameObject::Create("gate");
  auto* control = object->AddComponent<engine::ui::Button>();
  auto* gate = object->AddComponent<SessionControlGate>();
  gate->set_Control(control);
  player.Step();
  EXPECT_EQ(gate->get_Session(), nullptr);
  EXPECT_TRUE(control->interactable());
}

}  // namespace

namespace {

// Data object for the proxy test: the proxy receives only the name "HudFigures" and must end up
// holding the scene's instance of this type.
class HudFigures : public engine::Behaviour {
 public:
  int days = 0;
};

}  // namespace

// Stands between two blocks of the anonymous namespace so that the macro expands at global scope,
// where HudFigures is still visible by its plain name.
ENGINE_REFLECT(HudFigures, engine::Behaviour) { r.Field("days", &HudFigures::days); }

namespace {

TEST(BindableImage, SpriteByNameAndAlphaAsPropertiesAndTheProxyFilledFromTheScene) {
  engine::Player player;
  engine::ui::SpriteAtlas atlas("icons");
  engine::ui::Sprite* radio = atlas.Add("radio", nullptr, engine::Rect(0.0f, 0.0f, 4.0f, 4.0f));
  engine::ui::Sprite* axe = atlas.Add("axe", nullptr, engine::Rect(4.0f, 0.0f, 4.0f, 4.0f));
  auto* figures = engine::GameObject::Create("figures")->AddComponent<HudFigures>();
  engine::GameObject* object = engine::GameObject::Create("icon");
  auto* image = object->AddComponent<engine::ui::Image>();
  auto* proxy = object->AddComponent<dfDataObjectProxy>();
  proxy->set_TypeName(u"HudFigures");
  auto* bindable = object->AddComponent<BindableImage>();
  bindable->set_Image(image);
  bindable->set_Atlas(&atlas);
  bindable->set_Proxy(proxy);
  // No data is passed to the proxy; it resolves its type name to the component on "figures" in
  // this frame.
  player.Step();
  EXPECT_EQ(proxy->get_Data(), figures);

  // The blank name hides the image (what lies under it shows) until a sprite comes again.
  bindable->set_BlankSprite(u"blank");
  // The blank name clears only the enabled flag and keeps the last sprite. Unknown and empty names
  // change neither, so they expect a drawn radio after "radio" but a hidden one after "blank". A
  // known name such as "axe" sets the sprite and draws again.
  const struct {
    const char16_t* name;
    const engine::ui::Sprite* shown;
    bool drawn;
  } rows[] = {{u"radio", radio, true}, {u"unknown", radio, true}, {u"", radio, true},   {u"blank", radio, false},
              {u"unknown", radio, false}, {u"", radio, false},      {u"axe", axe, true}, {u"blank", axe, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.name));
    bindable->set_SpriteName(row.name);
    EXPECT_EQ(image->sprite(), row.shown);
    EXPECT_EQ(image->enabled(), row.drawn);
    // The getter reports what is displayed, not what was last set: after "unknown" it still gives
    // "radio" while drawn and "blank" while hidden.
    EXPECT_EQ(bindable->get_SpriteName(), row.drawn ? engine::ToUtf16(row.shown->name()) : u"blank");
  }
  // The last row left the image hidden, so a real sprite is set again before the colour checks.
  bindable->set_SpriteName(u"axe");
  EXPECT_EQ(bindable->get_SpriteName(), u"axe");
  image->set_color(engine::Color(0.2f, 0.3f, 0.4f, 1.0f));
  // Setting alpha replaces the whole colour with white at that alpha: (0.2, 0.3, 0.4, 1) becomes
  // (1, 1, 1, 0.25), so an earlier tint is lost.
  bindable->set_Alpha(0.25f);
  EXPECT_EQ(image->color(), engine::Color(1.0f, 1.0f, 1.0f, 0.25f));
  EXPECT_FLOAT_EQ(bindable->get_Alpha(), 0.25f);
}

TEST(OneTimeHint, ShowMarksItShownAndItsButtonOpensTheSecondPanelAndClearsTheMark) {
  engine::Player player;
  engine::GameObject* object = engine::GameObject::Create("hint");
  // Each panel gets its own counter, so the play counts tell which of the two panels was shown.
  auto* firstTween = object->AddComponent<test_support::CountingPlayable>();
  auto* secondTween = object->AddComponent<test_support::CountingPlayable>();
  auto* firstPanel = object->AddComponent<TweenPanel>();
  firstPanel->set_ShowTween(firstTween);
  auto* secondPanel = object->AddComponent<TweenPanel>();
  secondPanel->set_ShowTween(secondTween);
  auto* button = object->AddComponent<engine::ui::Button>();
  auto* hint = object->AddComponent<OneTimeHint>();
  hint->set_FirstPanel(firstPanel);
  hint->set_SecondPanel(secondPanel);
  hint->set_Button(button);
  // Set before the first frame to prove that starting the hint clears a mark left from earlier.
  hint->set_WasShown(true);
  player.Step();
  EXPECT_FALSE(hint->get_WasShown());

  hint->Show();
  EXPECT_TRUE(hint->get_WasShown());
  EXPECT_EQ(firstTween->plays, 1);
  EXPECT_EQ(secondTween->plays, 0);
  button->Press();
  EXPECT_FALSE(hint->get_WasShown());
  EXPECT_EQ(secondTween->plays, 1);
}

}  // namespace
