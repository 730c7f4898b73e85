/*
 * Checks how a check box toggles, reports its changes, shows its icon, behaves in a group and
 * passes its text to a label. The fixture records each change together with the box that raised
 * it, so group tests can check the order across several boxes. Clicks and key presses go straight
 * to the box's handlers, and a reflected listener placed on the manager's object proves that the
 * named message climbs the hierarchy.
 */
#include "ui/controls/controls/df_checkbox.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/game_object.h"
#include "engine/reflection.h"
#include "ui/support/ui_test_scene.h"
#include "ui/text/controls/df_label.h"

namespace {

class CheckListener : public engine::Behaviour {
 public:
  std::vector<bool> checks;
  void OnCheckChanged(dfCheckbox*, bool value) { checks.push_back(value); }
};

}  // namespace

// The message is delivered by this registered name, not by a direct call.
ENGINE_REFLECT(CheckListener, engine::Behaviour) { r.Method("OnCheckChanged", &CheckListener::OnCheckChanged); }

namespace {

using uitest::QuadControl;

class dfCheckboxTest : public testing::Test {
 protected:
  dfCheckbox* Box(engine::Transform* parent = nullptr) {
    dfCheckbox* box = scene.Add<dfCheckbox>(0, 0, 100, 20, parent, "box");
    // The box is captured as well, because several boxes write into the same list.
    box->CheckChanged.AddListener([this, box](dfControl*, bool value) { changes.push_back({box, value}); });
    return box;
  }
  void Click(dfCheckbox* box) {
    dfMouseEventArgs args(box, dfMouseButtons::Left, 1, engine::Ray(), engine::Vector2(), 0.0f);
    box->OnClick(&args);
  }

  struct Change {
    dfCheckbox* box;
    bool value;
    bool operator==(const Change&) const = default;
  };
  // Declared before the scene and so destroyed after it: a change raised during teardown still
  // finds the list.
  std::vector<Change> changes;
  uitest::UiScene scene;
};

TEST_F(dfCheckboxTest, ClicksAndSpaceToggleAndTheIconFollows) {
  dfCheckbox* box = Box();
  auto* icon = scene.Add<QuadControl>(0, 0, 10, 10, box->transform(), "icon");
  // Added after the icon so that the icon is not already the last child; otherwise the front check
  // below would prove nothing.
  scene.Add<QuadControl>(0, 0, 10, 10, box->transform(), "sibling");
  box->set_CheckIcon(icon);
  auto* listener = scene.manager->gameObject()->AddComponent<CheckListener>();
  scene.Frame();
  EXPECT_FALSE(icon->get_IsVisibleSelf());  // Start hides it
  // Assigning the value the box already has raises no event.
  box->set_IsChecked(false);
  EXPECT_TRUE(changes.empty());
  Click(box);
  EXPECT_TRUE(box->get_IsChecked());
  EXPECT_TRUE(icon->get_IsVisibleSelf());
  EXPECT_EQ(box->get_Controls()[box->get_Controls().Count() - 1], icon);  // brought to the front
  dfKeyEventArgs space(box, 32, false, false, false);
  box->OnKeyPress(&space);
  EXPECT_FALSE(box->get_IsChecked());
  EXPECT_FALSE(icon->get_IsVisibleSelf());
  EXPECT_EQ(listener->checks, (std::vector<bool>{true, false}));  // up the hierarchy

  int presses = 0;
  box->KeyPress.AddListener([&](dfControl*, dfKeyEventArgs*) { ++presses; });
  box->set_ClickWhenSpacePressed(false);
  dfKeyEventArgs again(box, 32, false, false, false);
  box->OnKeyPress(&again);
  EXPECT_FALSE(box->get_IsChecked());
  EXPECT_EQ(presses, 1);
}

TEST_F(dfCheckboxTest, ANonInteractiveBoxStillRaisesClickButKeepsItsState) {
  dfCheckbox* box = Box();
  box->set_IsInteractive(false);
  int clicks = 0;
  box->Click.AddListener([&](dfControl*, dfMouseEventArgs*) { ++clicks; });
  dfMouseEventArgs args(box, dfMouseButtons::Left, 1, engine::Ray(), engine::Vector2(), 0.0f);
  box->OnClick(&args);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(box->get_IsChecked());
  // The arguments stay unused, so the box has not claimed the click although its Click event was
  // raised.
  EXPECT_FALSE(args.Used);
}

TEST_F(dfCheckboxTest, BoxesOfOneGroupContainerAreRadioButtons) {
  dfControl* group = scene.Add<QuadControl>(0, 0, 300, 100);
  dfCheckbox* a = Box(group->transform());
  dfCheckbox* b = Box(group->transform());
  dfCheckbox* c = Box(group->transform());
  engine::GameObject* asleep = engine::GameObject::Create("asleep", group->transform());
  dfCheckbox* hidden = Box(asleep->transform());
  // Checked before it joins the group and before its parent goes to sleep, so it starts as a
  // second checked member.
  hidden->set_IsChecked(true);
  asleep->SetActive(false);
  for (dfCheckbox* box : {a, b, c, hidden}) box->set_GroupContainer(group);
  a->set_IsChecked(true);
  changes.clear();

  Click(b);
  // The old choice is cleared before the new one is reported.
  EXPECT_EQ(changes, (std::vector<Change>{{a, false}, {b, true}}));
  EXPECT_TRUE(hidden->get_IsChecked());  // under an inactive object: not found
  changes.clear();
  // A click on the checked radio button does not uncheck it, so a user cannot empty the group this
  // way.
  Click(b);
  EXPECT_TRUE(changes.empty());
  c->set_IsChecked(true);
  EXPECT_FALSE(b->get_IsChecked());
  // Code can still uncheck the current box, which leaves the group with no choice.
  c->set_IsChecked(false);
  EXPECT_FALSE(a->get_IsChecked() || b->get_IsChecked() || c->get_IsChecked());
}

TEST_F(dfCheckboxTest, TheTextIsTheLabels) {
  dfCheckbox* box = Box();
  EXPECT_EQ(box->get_Text(), dfCheckbox::kNoLabelText);
  // Without a label there is nowhere to keep the text; the label added next supplies and stores
  // it.
  box->set_Text(u"ignored");
  dfLabel* label = scene.Add<dfLabel>(20, 0, 80, 20, box->transform());
  box->set_Label(label);
  box->set_Text(u"Sound");
  EXPECT_EQ(label->get_Text(), u"Sound");
  EXPECT_EQ(box->get_Text(), u"Sound");
}

}  // namespace
