// Joining and leaving the Update and LateUpdate passes, behaviours that follow their
// transform back into the Update pass, and the record of which class declares a callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/behaviour_registry.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/transform.h"

namespace {

using engine::GameObject;

using Log = std::vector<std::string>;

// Logs its updates; `onUpdate` runs inside its Update.
class Step : public engine::Behaviour {
 public:
  Step(Log* log, std::string label) : log_(log), label_(std::move(label)) {}
  void Update() override {
    log_->push_back(label_ + ".Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { log_->push_back(label_ + ".LateUpdate"); }
  std::function<void()> onUpdate;

 private:
  Log* log_;
  std::string label_;
};

class BehaviourPassTest : public ::testing::Test {
 protected:
  Step* Add(const std::string& label, engine::Transform* parent = nullptr) {
    return GameObject::Create(label, parent)->AddComponent<Step>(&log, label);
  }
  Log Frame() {
    log.clear();
    player.Step();
    return log;
  }
  Log log;
  engine::Player player;
};

TEST_F(BehaviourPassTest, LeavingSkipsTheCallbackAndRejoiningKeepsTheOrder) {
  Step* a = Add("a");
  Step* b = Add("b");
  Step* c = Add("c");
  player.Step();
  b->SetInUpdatePass(false);
  c->SetInLateUpdatePass(false);
  EXPECT_EQ(Frame(), (Log{"a.Update", "c.Update", "a.LateUpdate", "b.LateUpdate"}));
  b->SetInUpdatePass(true);
  c->SetInLateUpdatePass(true);
  EXPECT_EQ(Frame(), (Log{"a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
  (void)a;
}

TEST_F(BehaviourPassTest, JoiningDuringThePassRunsOnlyWhenItsTurnIsStillAhead) {
  Step* a = Add("a");
  Step* b = Add("b");
  Step* c = Add("c");
  player.Step();
  a->SetInUpdatePass(false);
  c->SetInUpdatePass(false);
  // b brings back c (after it) and a (before it): c runs now, a from the next frame.
  b->onUpdate = [&] {
    c->SetInUpdatePass(true);
    a->SetInUpdatePass(true);
    b->onUpdate = nullptr;
  };
  EXPECT_EQ(Frame(), (Log{"b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
  EXPECT_EQ(Frame(), (Log{"a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
}

TEST_F(BehaviourPassTest, LeavingDuringThePassAndComingBackBeforeTheTurn) {
  Step* a = Add("a");
  Step* b = Add("b");
  Step* c = Add("c");
  player.Step();
  // a removes b and c, then lets c back in: b is skipped, c still runs in its place.
  a->onUpdate = [&] {
    b->SetInUpdatePass(false);
    c->SetInUpdatePass(false);
    c->SetInUpdatePass(true);
    a->onUpdate = nullptr;
  };
  EXPECT_EQ(Frame(), (Log{"a.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
  EXPECT_EQ(engine::BehaviourRegistry::updatePassCount(), 2u);
}

// Enough joins during one callback to move the list: behaviours that join before the
// caller's turn, and new ones, while the rest of the pass still runs each once.
TEST_F(BehaviourPassTest, ManyJoinsDuringOneCallbackKeepThePassOnItsPlace) {
  std::vector<Step*> early;
  for (int i = 0; i < 8; ++i) early.push_back(Add("e" + std::to_string(i)));
  Step* caller = Add("caller");
  Add("after");
  player.Step();
  for (Step* step : early) step->SetInUpdatePass(false);
  std::vector<Step*> added;
  caller->onUpdate = [&] {
    for (int i = 0; i < 100; ++i) added.push_back(Add("n" + std::to_string(i)));
    for (Step* step : early) step->SetInUpdatePass(true);
    caller->onUpdate = nullptr;
  };
  Log frame = Frame();
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "caller.Update"), 1);
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "after.Update"), 1);
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "e0.Update"), 0);
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "n0.Update"), 0);
  EXPECT_EQ(frame.size(), 2u + 10u);  // the two updates and the ten older LateUpdates
  frame = Frame();
  EXPECT_EQ(frame.front(), "e0.Update");
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "n99.Update"), 1);
  EXPECT_EQ(frame.size(), 2u * (8u + 2u + 100u));
}

// The pass calls a behaviour only once it has started, wherever it joined from: one that
// left before its first Start and comes back after it, one that joined before its Start.
TEST_F(BehaviourPassTest, ABehaviourIsCalledOnlyOnceStartedWhereverItJoinedFrom) {
  Step* a = Add("a");
  a->SetInUpdatePass(false);
  a->SetInLateUpdatePass(false);
  EXPECT_EQ(Frame(), Log{});
  a->SetInUpdatePass(true);
  EXPECT_EQ(Frame(), (Log{"a.Update"}));
  a->SetInLateUpdatePass(true);
  Step* b = nullptr;
  // b joins both passes while the Update pass runs, before its Start: it waits for the
  // next frame in both, and is called there.
  a->onUpdate = [&] {
    b = Add("b");
    a->onUpdate = nullptr;
  };
  EXPECT_EQ(Frame(), (Log{"a.Update", "a.LateUpdate"}));
  EXPECT_EQ(Frame(), (Log{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(BehaviourPassTest, MembershipOutlivesDisableAndABehaviourEnabledDuringThePassWaits) {
  Step* a = Add("a");
  Step* b = Add("b");
  player.Step();
  b->SetInUpdatePass(false);
  b->set_enabled(false);
  b->set_enabled(true);
  EXPECT_EQ(Frame(), (Log{"a.Update", "a.LateUpdate", "b.LateUpdate"}));
  Step* late = nullptr;
  a->onUpdate = [&] {
    late = Add("late");
    a->onUpdate = nullptr;
  };
  EXPECT_EQ(Frame(), (Log{"a.Update", "a.LateUpdate", "b.LateUpdate"}));
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(Frame(), (Log{"a.Update", "late.Update", "a.LateUpdate", "b.LateUpdate", "late.LateUpdate"}));
}

TEST_F(BehaviourPassTest, AFollowerRejoinsOnEveryKindOfTransformChange) {
  struct Row {
    const char* name;
    std::function<void(engine::Transform* self, engine::Transform* parent)> change;
  };
  const std::vector<Row> rows = {
      {"own move", [](engine::Transform* self, engine::Transform*) { self->set_localPosition({1, 0, 0}); }},
      {"parent's move", [](engine::Transform*, engine::Transform* parent) { parent->set_localScale({2, 2, 2}); }},
      {"new parent", [](engine::Transform* self, engine::Transform*) { self->SetParent(nullptr); }},
      {"child added", [](engine::Transform* self, engine::Transform*) { GameObject::Create("child", self); }},
      {"child moved away",
       [](engine::Transform* self, engine::Transform*) { self->GetChild(0)->SetParent(nullptr); }},
      {"hasChanged set", [](engine::Transform* self, engine::Transform*) { self->set_hasChanged(true); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::Player local;
    Log own;
    GameObject* parent = GameObject::Create("parent");
    GameObject* object = GameObject::Create("follower", parent->transform());
    GameObject::Create("first child", object->transform());
    auto* follower = object->AddComponent<Step>(&own, "f");
    follower->SetUpdateOnTransformChange(true);
    local.Step();
    follower->SetInUpdatePass(false);
    local.Step();
    ASSERT_FALSE(follower->inUpdatePass());
    row.change(object->transform(), parent->transform());
    EXPECT_TRUE(follower->inUpdatePass());
  }
}

TEST_F(BehaviourPassTest, AChangeBeforeTheFollowersTurnIsHandledInThatPass) {
  Step* mover = Add("mover");
  Step* follower = Add("follower");
  follower->SetUpdateOnTransformChange(true);
  player.Step();
  follower->SetInUpdatePass(false);
  mover->onUpdate = [&] { follower->transform()->set_localPosition({0, 3, 0}); };
  const Log frame = Frame();
  EXPECT_EQ(frame[0], "mover.Update");
  EXPECT_EQ(frame[1], "follower.Update");
}

class PlainBehaviour : public engine::Behaviour {};
class WithUpdate : public engine::Behaviour {
 public:
  void Update() override {}
};
class InheritsUpdate : public WithUpdate {
 public:
  void LateUpdate() override {}
};
class HidesUpdate : public WithUpdate {
 private:
  void Update() override {}
};

TEST(BehaviourDeclarations, AddComponentRecordsTheClassThatDeclaresEachCallback) {
  engine::Player player;
  GameObject* object = GameObject::Create("o");
  auto* plain = object->AddComponent<PlainBehaviour>();
  auto* with = object->AddComponent<WithUpdate>();
  auto* inherits = object->AddComponent<InheritsUpdate>();
  auto* hides = object->AddComponent<HidesUpdate>();
  EXPECT_EQ(*plain->updateDeclaredBy(), typeid(engine::Behaviour));
  EXPECT_EQ(*with->updateDeclaredBy(), typeid(WithUpdate));
  EXPECT_EQ(*inherits->updateDeclaredBy(), typeid(WithUpdate));
  EXPECT_EQ(*inherits->lateUpdateDeclaredBy(), typeid(InheritsUpdate));
  // Not nameable from outside: unknown, so treated as declared by the dynamic type.
  EXPECT_EQ(hides->updateDeclaredBy(), nullptr);
  // Instantiate keeps the record.
  GameObject* copy = engine::Object::Instantiate(*object);
  EXPECT_EQ(*copy->GetComponent<InheritsUpdate>()->lateUpdateDeclaredBy(), typeid(InheritsUpdate));
}

}  // namespace
