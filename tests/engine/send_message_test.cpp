// Named messages through the member registry.
#include <gtest/gtest.h>

#include "engine/behaviour.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/reflection.h"
#include "engine/routine.h"
#include "engine/transform.h"
#include "engine/value.h"

namespace {

using engine::GameObject;
using engine::SendMessageOptions;
using engine::Value;

// Each method appends its name, and its argument if it has one, to calls, so a test sees what was
// called, in which order and with what. OnText records the length, which avoids converting UTF-16
// for the comparison.
class Receiver : public engine::Behaviour {
 public:
  void OnClick() { calls.push_back("OnClick"); }
  void OnValue(int value) { calls.push_back("OnValue " + std::to_string(value)); }
  void OnText(std::u16string text) { calls.push_back("OnText " + std::to_string(text.size())); }
  engine::Routine Animate() {
    calls.push_back("Animate step 1");
    co_await engine::NextFrame{};
    calls.push_back("Animate step 2");
  }
  std::vector<std::string> calls;
};

// Has an OnClick like Receiver's but no ENGINE_REFLECT block, so the registry knows nothing of it.
class Unregistered : public engine::Behaviour {
 public:
  void OnClick() { ++calls; }
  int calls = 0;
};

}  // namespace

// Ties each message string to a member function. Messages are looked up by these strings, so a
// renamed method still answers to the text given here.
ENGINE_REFLECT(Receiver) {
  r.Method("OnClick", &Receiver::OnClick);
  r.Method("OnValue", &Receiver::OnValue);
  r.Method("OnText", &Receiver::OnText);
  r.Method("Animate", &Receiver::Animate);
}

namespace {

// Builds a root and a child with a Receiver each and collects logged errors, so tests can check
// both who was called and what was reported.
class SendMessageTest : public ::testing::Test {
 protected:
  SendMessageTest() {
    // Several tests provoke errors on purpose; this keeps them out of the test output.
    engine::Debug::SetEchoToStderr(false);
    token = engine::Debug::AddListener([this](engine::LogType type, const std::string& message) {
      if (type == engine::LogType::Error) errors.push_back(message);
    });
    root = GameObject::Create("root");
    child = GameObject::Create("child", root->transform());
    rootReceiver = root->AddComponent<Receiver>();
    childReceiver = child->AddComponent<Receiver>();
  }
  ~SendMessageTest() override {
    // Must happen before the members are destroyed. errors goes before player, so a message logged
    // while the player shuts down would otherwise reach a dead vector.
    engine::Debug::RemoveListener(token);
    engine::Debug::SetEchoToStderr(true);
  }
  engine::Player player;
  engine::Debug::ListenerToken token = 0;
  std::vector<std::string> errors;
  GameObject* root;
  GameObject* child;
  Receiver* rootReceiver;
  Receiver* childReceiver;
};

TEST_F(SendMessageTest, CallsTheNamedMethodWithOrWithoutItsArgument) {
  root->SendMessage("OnClick");
  root->SendMessage("OnValue", Value(42));
  root->SendMessage("OnText", Value(std::u16string(u"abc")));
  // A method without parameters accepts a message with an argument.
  root->SendMessage("OnClick", Value(1));
  EXPECT_EQ(rootReceiver->calls, (std::vector<std::string>{"OnClick", "OnValue 42", "OnText 3", "OnClick"}));
  // SendMessage stays on its own object and does not descend to children.
  EXPECT_TRUE(childReceiver->calls.empty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(SendMessageTest, DisabledBehavioursStillReceive) {
  rootReceiver->set_enabled(false);
  root->SendMessage("OnClick");
  EXPECT_EQ(rootReceiver->calls, std::vector<std::string>{"OnClick"});
}

// Both directions include the object they start from, so each receiver gets 1 from the broadcast
// and 2 from the upward send. An inactive child is skipped, unlike the disabled behaviour above.
TEST_F(SendMessageTest, BroadcastGoesDownAndUpwardsGoesUp) {
  root->BroadcastMessage("OnValue", Value(1));
  child->SendMessageUpwards("OnValue", Value(2));
  EXPECT_EQ(rootReceiver->calls, (std::vector<std::string>{"OnValue 1", "OnValue 2"}));
  EXPECT_EQ(childReceiver->calls, (std::vector<std::string>{"OnValue 1", "OnValue 2"}));
  child->SetActive(false);
  root->BroadcastMessage("OnClick");
  EXPECT_EQ(childReceiver->calls.size(), 2u);
}

TEST_F(SendMessageTest, MissingReceiverIsAnErrorOnlyWhenRequired) {
  root->SendMessage("Nowhere", SendMessageOptions::DontRequireReceiver);
  EXPECT_TRUE(errors.empty());
  // Without the option a receiver is required, and the error text must name the message.
  root->SendMessage("Nowhere");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Nowhere"), std::string::npos);
}

// Each failed send adds exactly one error, so the count goes from 1 to 2.
TEST_F(SendMessageTest, WrongArgumentTypeIsReportedNotCalled) {
  root->SendMessage("OnValue", Value(std::u16string(u"text")));
  EXPECT_TRUE(rootReceiver->calls.empty());
  EXPECT_EQ(errors.size(), 1u);
  // A method that needs an argument is not called without one.
  root->SendMessage("OnValue");
  EXPECT_TRUE(rootReceiver->calls.empty());
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(SendMessageTest, UnregisteredClassesDoNotReceive) {
  auto* unregistered = root->AddComponent<Unregistered>();
  root->SendMessage("OnClick");
  EXPECT_EQ(unregistered->calls, 0);
  // The registered receiver on the same object still gets the message, which shows that the send
  // itself worked.
  EXPECT_EQ(rootReceiver->calls.size(), 1u);
}

TEST_F(SendMessageTest, MessageToARoutineStartsItAsACoroutine) {
  root->SendMessage("Animate");
  // The routine runs up to its first co_await inside SendMessage; one Step then resumes it.
  EXPECT_EQ(rootReceiver->calls, std::vector<std::string>{"Animate step 1"});
  player.Step();
  EXPECT_EQ(rootReceiver->calls, (std::vector<std::string>{"Animate step 1", "Animate step 2"}));
}

}  // namespace
