/*
 * Exercises the control tree: how children are listed and numbered, how controls register and
 * leave, how focus and localization travel, and when a control takes part in the per-frame passes.
 * The tree is kept twice, as engine transforms and as each control's own child list, and many
 * tests change one side and check the other. Changes made through a control's methods take effect
 * at once, while those made on the transforms are picked up during the next Frame call. Tests of
 * settled behaviour therefore run frames before they start to measure.
 */
#include "ui/core/df_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <typeinfo>
#include <string>
#include <vector>

#include "ui/support/ui_test_scene.h"
#include "ui/text/df_language_manager.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using uitest::QuadControl;
using uitest::UiScene;

// Read in list order without sorting, so the result shows whether the numbers still match the
// positions in the list.
std::vector<int> ZOrders(dfControl* parent) {
  std::vector<int> result;
  for (dfControl* c : parent->get_Controls()) result.push_back(c->get_ZOrder());
  return result;
}

std::vector<std::string> Names(dfControl* parent) {
  std::vector<std::string> result;
  for (dfControl* c : parent->get_Controls()) result.push_back(c->gameObject()->name());
  return result;
}

class dfControlHierarchy : public testing::Test {
 protected:
  UiScene scene;
};

TEST_F(dfControlHierarchy, ChildrenFollowTheTransformsAndFindTheirManager) {
  QuadControl* panel = scene.Add(0, 0, 200, 200, nullptr, "panel");
  QuadControl* a = scene.Add(0, 0, 10, 10, panel->transform(), "a");
  QuadControl* b = scene.Add(0, 0, 10, 10, panel->transform(), "b");
  EXPECT_EQ(a->get_Parent(), panel);
  EXPECT_EQ(Names(panel), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(a->GetManager(), scene.manager);
  EXPECT_EQ(b->GetRootContainer(), panel);
  EXPECT_TRUE(panel->Contains(b));
  // A control counts as containing itself, and Find likewise starts with the control it is called
  // on.
  EXPECT_TRUE(panel->Contains(panel));
  EXPECT_FALSE(a->Contains(b));
  EXPECT_EQ(panel->Find("panel"), panel);
  EXPECT_EQ(panel->Find("b"), b);
  EXPECT_EQ(panel->Find("nothing"), nullptr);
  EXPECT_TRUE(panel->IsTopLevelOf(scene.manager));
  EXPECT_FALSE(a->IsTopLevelOf(scene.manager));
}

TEST_F(dfControlHierarchy, SetControlIndexMovesAndRenumbersEveryChild) {
  QuadControl* panel = scene.Add(0, 0, 200, 200, nullptr, "panel");
  for (const char* name : {"a", "b", "c", "d"}) scene.Add(0, 0, 10, 10, panel->transform(), name);
  // New children keep their default z-order until the next frame's hierarchy pass.
  scene.Frame();
  ASSERT_EQ(ZOrders(panel), (std::vector<int>{0, 1, 2, 3}));
  dfControl* a = panel->Find("a");
  // The listeners are attached after the first frame, so the numbering done there is not recorded.
  // The list keeps growing with later moves, which is why it is checked right after the first one.
  std::vector<int> notified;
  for (dfControl* c : panel->get_Controls()) {
    c->ZOrderChanged.AddListener([&notified](dfControl*, int z) { notified.push_back(z); });
  }
  // Taking a out leaves b, c, d; inserting it at 2 gives b, c, a, d. The index thus counts
  // positions after the removal.
  panel->SetControlIndex(a, 2);
  EXPECT_EQ(Names(panel), (std::vector<std::string>{"b", "c", "a", "d"}));
  EXPECT_EQ(ZOrders(panel), (std::vector<int>{0, 1, 2, 3}));
  // The moved child landed on the index it asked for: only b and c were renumbered.
  EXPECT_EQ(notified, (std::vector<int>{0, 1}));

  panel->SetControlIndex(a, -5);  // negative means the end
  EXPECT_EQ(Names(panel), (std::vector<std::string>{"b", "c", "d", "a"}));
  EXPECT_EQ(ZOrders(panel), (std::vector<int>{0, 1, 2, 3}));
  a->SendToBack();
  EXPECT_EQ(Names(panel).front(), "a");
  a->BringToFront();
  EXPECT_EQ(Names(panel).back(), "a");
  // Setting a z-order is a move, not a plain assignment: b, c, d, a becomes c, b, d, a, and all
  // are renumbered so that no two children share the value 0.
  panel->Find("c")->set_ZOrder(0);
  EXPECT_EQ(Names(panel).front(), "c");
  EXPECT_EQ(ZOrders(panel), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(dfControlHierarchy, AddChildOfAListedChildDoesNotAddItTwice) {
  QuadControl* panel = scene.Add(0, 0, 200, 200);
  QuadControl* a = scene.Add(0, 0, 10, 10, panel->transform());
  int added = 0;
  // Attached after the child was made, so it counts only the explicit call. That call still raises
  // the event although the list does not grow.
  panel->ControlAdded.AddListener([&added](dfControl*, dfControl*) { ++added; });
  panel->AddChild(a);
  EXPECT_EQ(panel->get_Controls().Count(), 1);
  EXPECT_EQ(added, 1);
}

TEST_F(dfControlHierarchy, AddControlCreatesAChildAtTheEnd) {
  QuadControl* panel = scene.Add(0, 0, 200, 200);
  scene.Add(0, 0, 10, 10, panel->transform());
  // Parent, list position and z-order are all right straight away; unlike children made through
  // the scene helper, this one needs no frame before its number is valid.
  QuadControl* made = panel->AddControl<QuadControl>();
  EXPECT_EQ(made->get_Parent(), panel);
  EXPECT_EQ(made->gameObject()->name(), "QuadControl");
  EXPECT_EQ(panel->get_Controls()[1], made);
  EXPECT_EQ(made->get_ZOrder(), 1);
}

TEST_F(dfControlHierarchy, PrefabsBecomeChildrenWithTheirSettings) {
  // A loose object outside any GUI manager serves as the recipe.
  engine::GameObject* prefab = engine::GameObject::Create("button prefab");
  QuadControl* original = prefab->AddComponent<QuadControl>();
  // The size, colour and tab index are what the copy is checked for; the prefab itself must remain
  // without a parent after both uses.
  original->set_Size(Vector2(30.0f, 20.0f));
  original->set_Color(engine::Color32(255, 0, 0, 255));
  original->set_TabIndex(4);

  QuadControl* panel = scene.Add(0, 0, 200, 200);
  scene.Add(0, 0, 10, 10, panel->transform());
  dfControl* made = panel->AddPrefab(*prefab);
  ASSERT_NE(made, nullptr);
  ASSERT_NE(made, original);
  EXPECT_EQ(made->get_Parent(), panel);
  EXPECT_EQ(made->get_Size().x, 30.0f);
  EXPECT_EQ(made->get_Color(), engine::Color32(255, 0, 0, 255));
  EXPECT_EQ(made->get_TabIndex(), 4);
  EXPECT_EQ(panel->get_Controls().Count(), 2);
  EXPECT_EQ(panel->get_Controls()[1], made);
  EXPECT_EQ(original->get_Parent(), nullptr);

  // The panel is the only other top-level control and holds 0, so the new root gets 1.
  dfControl* root = scene.manager->AddFromPrefab(*prefab);
  EXPECT_TRUE(root->IsTopLevelOf(scene.manager));
  EXPECT_EQ(root->get_ZOrder(), 1);  // in front of the panel

  // An object without a control on it is reported by an exception, not by a null return as with a
  // failed Find.
  engine::GameObject* plain = engine::GameObject::Create("no control");
  EXPECT_THROW(panel->AddPrefab(*plain), std::bad_cast);
}

TEST_F(dfControlHierarchy, LifecycleRegistersUnregistersAndCutsLinks) {
  QuadControl* panel = scene.Add(0, 0, 200, 200);
  QuadControl* child = scene.Add(0, 0, 10, 10, panel->transform());
  EXPECT_TRUE(dfControl::ActiveInstances().Contains(child));
  EXPECT_TRUE(child->get_IsControlInitialized());
  // Switching the component off undoes both the registration and the initialized state, and
  // switching it on restores them without a frame in between.
  child->set_enabled(false);
  EXPECT_FALSE(dfControl::ActiveInstances().Contains(child));
  EXPECT_FALSE(child->get_IsControlInitialized());
  child->set_enabled(true);
  EXPECT_TRUE(child->get_IsControlInitialized());
  // However often it is enabled, a control is listed once, and only a change of
  // membership moves the version that walkers of the list keep.
  const auto listed = [child] {
    const dfList<dfControl*>& all = dfControl::ActiveInstances();
    return std::count(all.begin(), all.end(), child);
  };
  // Toggles the object and then the component, since each path could register the control a second
  // time.
  child->gameObject()->SetActive(false);
  child->gameObject()->SetActive(true);
  child->set_enabled(false);
  child->set_enabled(true);
  EXPECT_EQ(listed(), 1);
  const std::uint64_t version = dfControl::ActiveInstancesVersion();
  // The control is already enabled, so this call must change neither the list nor the version.
  child->set_enabled(true);
  EXPECT_EQ(listed(), 1);
  EXPECT_EQ(dfControl::ActiveInstancesVersion(), version);

  std::vector<dfControl*> removed;
  // The destroyed child is only counted from here on. The stored pointers no longer lead to a live
  // control and must not be followed.
  panel->ControlRemoved.AddListener([&removed](dfControl*, dfControl* c) { removed.push_back(c); });
  engine::Object::DestroyImmediate(child->gameObject());
  EXPECT_EQ(removed.size(), 1u);
  EXPECT_EQ(panel->get_Controls().Count(), 0);
  EXPECT_EQ(listed(), 0);  // compares addresses only

  // A focused control that is disabled gives the focus up.
  QuadControl* focused = scene.Add(0, 0, 10, 10, panel->transform());
  focused->set_CanFocus(true);
  focused->Focus();
  ASSERT_TRUE(focused->get_HasFocus());
  // It is the parent that is disabled, not the focused control, so the focus has to be given up
  // further down the tree too.
  panel->Disable();
  EXPECT_EQ(dfGUIManager::get_FocusedControl(), nullptr);
}

TEST_F(dfControlHierarchy, AControlWithoutAHostParentStaysUninitialized) {
  engine::GameObject* loose = engine::GameObject::Create("loose");
  QuadControl* control = loose->AddComponent<QuadControl>();
  // Even after two frames there is no parent to belong to, so initialization keeps waiting without
  // failing.
  scene.Frame(2);
  EXPECT_FALSE(control->get_IsControlInitialized());
  EXPECT_EQ(control->get_Parent(), nullptr);
}

TEST_F(dfControlHierarchy, ReparentingInTheEngineIsNoticedByTheNextUpdate) {
  QuadControl* left = scene.Add(0, 0, 100, 100);
  QuadControl* right = scene.Add(100, 0, 100, 100);
  QuadControl* child = scene.Add(0, 0, 10, 10, left->transform());
  scene.Frame();
  // Goes past AddChild, so neither panel is told. The frame that follows has to remove the child
  // from the left list as well as add it to the right one.
  child->transform()->SetParent(right->transform(), true);
  scene.Frame();
  EXPECT_EQ(child->get_Parent(), right);
  EXPECT_EQ(right->get_Controls().Count(), 1);
  EXPECT_EQ(left->get_Controls().Count(), 0);
}

TEST_F(dfControlHierarchy, TabAndShiftTabMoveTheFocusInTabOrder) {
  QuadControl* panel = scene.Add(0, 0, 300, 100);
  std::vector<QuadControl*> stops;
  // Tab indexes in creation order: 2, 0, 1, 1 (the last two tie and keep render order).
  for (int index : {2, 0, 1, 1}) {
    QuadControl* c = scene.Add(0, 0, 10, 10, panel->transform());
    c->set_CanFocus(true);
    c->set_TabIndex(index);
    stops.push_back(c);
  }
  scene.Frame();
  // Sends the key to whichever control has the focus, so one must be focused before the call. The
  // result tells whether the control consumed the key.
  auto tab = [](bool shift) {
    dfControl* focused = dfGUIManager::get_FocusedControl();
    dfKeyEventArgs args(focused, dfControl::kTabKeyCode, false, shift, false);
    focused->OnKeyDown(&args);
    return args.Used;
  };
  stops[1]->Focus();  // index 0
  EXPECT_TRUE(tab(false));
  EXPECT_EQ(dfGUIManager::get_FocusedControl(), stops[2]);  // index 1, first of the tie
  tab(false);
  EXPECT_EQ(dfGUIManager::get_FocusedControl(), stops[3]);  // the other index 1
  tab(false);
  EXPECT_EQ(dfGUIManager::get_FocusedControl(), stops[2]);  // same index comes first again
  stops[0]->Focus();  // index 2, the highest
  tab(false);
  EXPECT_EQ(dfGUIManager::get_FocusedControl(), stops[1]);  // wraps to the first
  tab(true);
  EXPECT_EQ(dfGUIManager::get_FocusedControl(), stops[0]);  // nothing at or below 0 but itself: the last
  // From index 2 the candidates at or below it are 0, 1 and 1. Going backwards takes the highest
  // of these and, within the tie, the later one, which is the mirror image of the forward choice.
  tab(true);
  EXPECT_EQ(dfGUIManager::get_FocusedControl(), stops[3]);
}

TEST_F(dfControlHierarchy, PressingAControlFocusesItButNotAParentThatContainsTheFocus) {
  QuadControl* panel = scene.Add(0, 0, 300, 100);
  // The panel can take the focus too, which is what makes the test meaningful: the press must
  // leave it with the button inside.
  panel->set_CanFocus(true);
  QuadControl* button = scene.Add(0, 0, 10, 10, panel->transform());
  button->set_CanFocus(true);
  dfMouseEventArgs args(button);
  button->OnMouseDown(&args);
  EXPECT_EQ(dfGUIManager::get_FocusedControl(), button);
}

class LocalizedControl : public QuadControl {
 public:
  int localized = 0;
  // Counts the calls instead of changing any text, so a test can tell whether localization really
  // ran.
  void OnLocalize() override { ++localized; }
};

TEST_F(dfControlHierarchy, LocalizesOnlyOnceALanguageManagerExists) {
  LocalizedControl* control = scene.Add<LocalizedControl>(0, 0, 10, 10);
  EXPECT_EQ(control->getLocalizedValue(u"KEY"), u"KEY");  // not localized
  // Turning the flag on without a language manager must not call OnLocalize, and lookups give the
  // key back. Creating the manager later does not have to trigger anything, so the test calls
  // Localize itself.
  control->set_IsLocalized(true);
  EXPECT_EQ(control->localized, 0);
  EXPECT_EQ(control->getLocalizedValue(u"KEY"), u"KEY");
  engine::GameObject::Create("Language")->AddComponent<dfLanguageManager>();
  control->Localize();
  EXPECT_EQ(control->localized, 1);
  // The manager answers the key itself for a missing text.
  EXPECT_EQ(control->getLocalizedValue(u"KEY"), u"KEY");
}

// The frame passes: a control is in the Update pass only while its Update has something
// to compare, in the LateUpdate pass only while a layout is pending.
struct FrameScene {
  // The two frames let the new controls be numbered, laid out and compared once. The tests rely on
  // starting with all four outside the Update pass.
  FrameScene() {
    panel = scene.Add(10, 10, 100, 100);
    child = scene.Add(5, 5, 20, 20, panel->transform());
    grandchild = scene.Add(2, 2, 5, 5, child->transform());
    other = scene.Add(200, 10, 20, 20);
    scene.Frame(2);
  }
  // The result follows the fixed order panel, child, grandchild, other, not the order of the pass,
  // so it can be compared with a literal list.
  std::vector<dfControl*> InUpdatePass() const {
    std::vector<dfControl*> result;
    for (dfControl* c : {static_cast<dfControl*>(panel), static_cast<dfControl*>(child),
                         static_cast<dfControl*>(grandchild), static_cast<dfControl*>(other)}) {
      if (c->inUpdatePass()) result.push_back(c);
    }
    return result;
  }
  UiScene scene;
  QuadControl* panel;
  QuadControl* child;
  QuadControl* grandchild;
  QuadControl* other;
};

TEST(dfControlFramePasses, SettledControlsLeaveBothPasses) {
  FrameScene f;
  EXPECT_TRUE(f.InUpdatePass().empty());
  for (dfControl* c : {static_cast<dfControl*>(f.panel), static_cast<dfControl*>(f.other)}) {
    EXPECT_FALSE(c->inLateUpdatePass());
  }
  // Frames without changes keep them out and change nothing.
  const int frames = f.scene.manager->get_FramesRendered();
  f.scene.Frame(3);
  EXPECT_TRUE(f.InUpdatePass().empty());
  EXPECT_EQ(f.scene.manager->get_FramesRendered(), frames);
}

TEST(dfControlFramePasses, AParentsMoveBringsBackItsWholeSubtreeForOneFrame) {
  FrameScene f;
  std::vector<Vector2> moves;
  f.grandchild->PositionChanged.AddListener([&](dfControl*, Vector2 p) { moves.push_back(p); });
  f.panel->transform()->set_localPosition(f.panel->transform()->localPosition() + Vector3(0.1f, 0.0f, 0.0f));
  // The subtree is back in the pass as soon as the transform moves, before any frame has run. The
  // unrelated control stays out.
  EXPECT_EQ(f.InUpdatePass(), (std::vector<dfControl*>{f.panel, f.child, f.grandchild}));
  // The descendants' local positions did not change, so their comparison must find nothing: no
  // event and no new version, although they moved in the world.
  const int version = f.grandchild->get_Version();
  f.scene.Frame();
  // Each compared as before: only the panel's own position differs from what it cached.
  EXPECT_TRUE(moves.empty());
  EXPECT_EQ(f.grandchild->get_Version(), version);
  EXPECT_TRUE(f.InUpdatePass().empty());
}

TEST(dfControlFramePasses, EveryChangeTheUpdateComparesIsSeenInTheSameFrame) {
  struct Row {
    const char* name;
    std::function<void(FrameScene&)> change;
    std::function<bool(FrameScene&)> handled;
  };
  // The rows make their changes from outside Update, and one frame has to be enough to handle each
  // of them. In the second row the new child is not among the four controls the pass check looks
  // at; only its parent is.
  const std::vector<Row> rows = {
      {"moved",
       [](FrameScene& f) { f.other->transform()->set_localPosition(Vector3(0.5f, 0.0f, 0.0f)); },
       [](FrameScene& f) { return f.other->get_RelativePosition().x != 200.0f; }},
      {"child added",
       [](FrameScene& f) { f.scene.Add(1, 1, 2, 2, f.other->transform()); },
       [](FrameScene& f) { return f.other->get_Controls().Count() == 1; }},
      {"re-parented in the engine",
       [](FrameScene& f) { f.other->transform()->SetParent(f.panel->transform(), true); },
       [](FrameScene& f) { return f.panel->get_Controls().Contains(f.other); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FrameScene fixture;
    row.change(fixture);
    fixture.scene.Frame();
    EXPECT_TRUE(row.handled(fixture));
    // A second frame gives the controls time to leave the pass again once the change has been
    // dealt with.
    fixture.scene.Frame();
    EXPECT_TRUE(fixture.InUpdatePass().empty());
  }
}

// Moves its sibling from inside its own Update, before the sibling's turn.
class MovesSibling : public QuadControl {
 public:
  dfControl* sibling = nullptr;
  int updates = 0;
  // The base update runs first. Clearing the pointer afterwards limits the move to one frame, so
  // the target's events can be counted exactly.
  void Update() override {
    QuadControl::Update();
    ++updates;
    if (sibling != nullptr) sibling->transform()->set_localPosition(Vector3(0.25f, 0.0f, 0.0f));
    sibling = nullptr;
  }
};

TEST(dfControlFramePasses, AChangeEarlierInThePassAndASubclassWithItsOwnUpdate) {
  FrameScene f;
  MovesSibling* mover = f.scene.Add<MovesSibling>(0, 200, 10, 10);
  // Made after the mover, so its turn in the pass comes later and the move can still be handled in
  // that same frame.
  QuadControl* target = f.scene.Add(50, 200, 10, 10);
  f.scene.Frame(2);
  // A class with an Update of its own may do work that the base class cannot foresee, so it stays
  // in the pass even when settled and is called once per frame.
  EXPECT_TRUE(mover->inUpdatePass());
  const int updates = mover->updates;
  f.scene.Frame(2);
  EXPECT_EQ(mover->updates, updates + 2);
  int moves = 0;
  target->PositionChanged.AddListener([&](dfControl*, Vector2) { ++moves; });
  mover->sibling = target;
  f.scene.Frame();
  // The move was handled in the frame it was made.
  EXPECT_EQ(moves, 1);
  EXPECT_FALSE(target->inUpdatePass());
}

TEST(dfControlFramePasses, APendingLayoutKeepsItsControlInTheLateUpdatePassUntilItRuns) {
  FrameScene f;
  f.child->set_Anchor(dfAnchorFlags::Left | dfAnchorFlags::Right | dfAnchorFlags::Top);
  f.scene.Frame();
  // Suspending first means the layout that is asked for next cannot run and has to be remembered
  // instead.
  f.child->SuspendLayout();
  f.child->PerformLayout();
  ASSERT_TRUE(f.child->inLateUpdatePass());
  // Suspended: retried every frame, still pending.
  f.scene.Frame(2);
  EXPECT_TRUE(f.child->inLateUpdatePass());
  // Resuming alone is not checked for a result; the following frame carries out the pending layout
  // and releases the control from the pass.
  f.child->ResumeLayout();
  f.scene.Frame();
  EXPECT_FALSE(f.child->inLateUpdatePass());
  // A layout asked for without a transform parent waits in the pass until it has one.
  QuadControl* loose = f.scene.Add(0, 0, 10, 10, f.child->transform());
  loose->set_Anchor(dfAnchorFlags::Left | dfAnchorFlags::Top);
  f.scene.Frame();
  // The control has been laid out once under a parent and is then cut loose, so the new request
  // has nothing to measure against. It must neither be dropped nor count as done.
  loose->transform()->SetParent(nullptr);
  loose->PerformLayout();
  EXPECT_TRUE(loose->inLateUpdatePass());
  f.scene.Frame(2);
  EXPECT_TRUE(loose->inLateUpdatePass());
}

}  // namespace
