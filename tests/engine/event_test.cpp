// engine::Event: handler identity, the snapshot a raise walks, and owners that die.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/player.h"

namespace {

using engine::Event;
using engine::GameObject;

// A plain struct with no engine base. Other stores the negated value, so the sign in received
// tells which method was called.
struct Listener {
  void OnValue(int value) { received.push_back(value); }
  void Other(int value) { received.push_back(-value); }
  std::vector<int> received;
};

// Derives from Behaviour so that its GameObject can be destroyed while an event still holds
// handlers bound to it.
class ListeningBehaviour : public engine::Behaviour {
 public:
  void OnValue(int value) { received.push_back(value); }
  std::vector<int> received;
};

// A member handler is identified by the pair of object and method. The three registrations differ
// in at least one half of that pair, so removing one must leave the other two alone.
TEST(Event, MemberHandlersAreAddedAndRemovedByObjectAndMethod) {
  Event<int> event;
  Listener a, b;
  event.AddListener(&a, &Listener::OnValue);
  event.AddListener(&a, &Listener::Other);
  event.AddListener(&b, &Listener::OnValue);
  event.Invoke(1);
  // Same method, other object; same object, other method: both stay.
  event.RemoveListener(&a, &Listener::OnValue);
  // Only a's Other and b's OnValue are left, so this raise adds -2 to a and 2 to b.
  event.Invoke(2);
  EXPECT_EQ(a.received, (std::vector<int>{1, -1, -2}));
  EXPECT_EQ(b.received, (std::vector<int>{1, 2}));
}

// Adding the same pair twice gives two registrations, and each removal takes away one of them.
// After the first removal a raise with 5 is therefore received once, not twice and not zero times.
TEST(Event, RemovingADuplicateRemovesOnlyTheLastAdded) {
  Event<int> event;
  Listener a;
  event.AddListener(&a, &Listener::OnValue);
  event.AddListener(&a, &Listener::OnValue);
  event.RemoveListener(&a, &Listener::OnValue);
  event.Invoke(5);
  EXPECT_EQ(a.received, std::vector<int>{5});
  event.RemoveListener(&a, &Listener::OnValue);
  // No registration is left by now, so this removal must do nothing. The raise with 6 then reaches
  // nobody and received still holds only the 5.
  event.RemoveListener(&a, &Listener::OnValue);
  event.Invoke(6);
  EXPECT_EQ(a.received, std::vector<int>{5});
}

// A lambda has no comparable identity, so the token returned by AddListener is the only handle for
// removing it. The second handler's token is ignored because that handler stays to the end.
TEST(Event, LambdasAreRemovedByTheirToken) {
  Event<int> event;
  std::vector<std::string> calls;
  const auto first = event.AddListener([&](int v) { calls.push_back("first " + std::to_string(v)); });
  event.AddListener([&](int v) { calls.push_back("second " + std::to_string(v)); });
  event.Invoke(1);
  event.RemoveListener(first);
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "second 2"}));
}

void FreeHandler(int value);
std::vector<int> gFreeCalls;
void FreeHandler(int value) { gFreeCalls.push_back(value); }

TEST(Event, PlainFunctionsHaveIdentityToo) {
  // The list is global and outlives a test, so it is emptied first; a repeated run in the same
  // process would otherwise see old calls.
  gFreeCalls.clear();
  Event<int> event;
  event.AddListener(&FreeHandler);
  event.Invoke(1);
  event.RemoveListener(&FreeHandler);
  event.Invoke(2);
  EXPECT_EQ(gFreeCalls, std::vector<int>{1});
}

TEST(Event, ARaiseWalksTheHandlersAsTheyWereWhenItBegan) {
  Event<> event;
  std::vector<std::string> calls;
  // Filled in after the first handler is added. The lambda captures it by reference, so it sees
  // the real token when the raise runs.
  Event<>::Token second = 0;
  event.AddListener([&] {
    calls.push_back("first");
    // Added during the raise: not called in it.
    event.AddListener([&] { calls.push_back("added"); });
    // Removed during the raise before its turn: skipped.
    event.RemoveListener(second);
  });
  second = event.AddListener([&] { calls.push_back("second"); });
  event.AddListener([&] { calls.push_back("third"); });
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  calls.clear();
  event.Invoke();
  // The handler added by the first raise now runs. The first handler adds another one during this
  // raise too, which has to wait for the next, so "added" appears once. Its repeated removal of
  // the second handler finds nothing.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "added"}));
}

TEST(Event, AHandlerMayRemoveItselfWhileRunning) {
  Event<> event;
  int calls = 0;
  Event<>::Token self = 0;
  // The handler removes its own registration in the middle of its call, so the event has to keep
  // the raise going without relying on that entry. The second raise finds an empty list and calls
  // stays at 1.
  self = event.AddListener([&] {
    ++calls;
    event.RemoveListener(self);
  });
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(event.empty());
}

TEST(Event, HandlersOfDestroyedObjectsAreDroppedNeverCalled) {
  engine::Player player;
  Event<int> event;
  auto* kept = GameObject::Create("kept")->AddComponent<ListeningBehaviour>();
  auto* doomed = GameObject::Create("doomed")->AddComponent<ListeningBehaviour>();
  event.AddListener(kept, &ListeningBehaviour::OnValue);
  event.AddListener(doomed, &ListeningBehaviour::OnValue);
  int lambdaCalls = 0;
  // A lambda can be given an owner as well. It then shares the owner's lifetime even though it
  // never touches the object.
  event.AddListener(doomed, [&](int) { ++lambdaCalls; });
  EXPECT_EQ(event.listenerCount(), 3u);
  engine::Object::DestroyImmediate(doomed->gameObject());
  // Both handlers tied to the destroyed object are gone from the count before any raise has taken
  // place, leaving only the one of kept.
  EXPECT_EQ(event.listenerCount(), 1u);
  event.Invoke(7);
  EXPECT_EQ(kept->received, std::vector<int>{7});
  EXPECT_EQ(lambdaCalls, 0);
}

TEST(Event, AHandlerThatDestroysTheEventEndsTheRaise) {
  auto event = std::make_unique<Event<>>();
  int later = 0;
  // Destroys the event while its own Invoke is still on the stack. Invoke must notice this and
  // return without touching its members or the second handler, which is why later stays 0.
  event->AddListener([&] { event.reset(); });
  event->AddListener([&] { ++later; });
  event->Invoke();
  EXPECT_EQ(later, 0);
}

TEST(Event, ACopyStartsWithoutHandlers) {
  Event<int> event;
  int calls = 0;
  event.AddListener([&](int) { ++calls; });
  // Handlers belong to one event and are not copied with it. Raising the copy leaves calls at 0,
  // while the original still has its handler.
  Event<int> copy = event;
  copy.Invoke(1);
  EXPECT_EQ(calls, 0);
  event.Invoke(1);
  EXPECT_EQ(calls, 1);
}

TEST(Event, ReferenceArgumentsReachEveryHandler) {
  // With a reference as the argument type both handlers work on the caller's string, in the order
  // they were added: "" becomes "a" and then "ab".
  Event<std::string&> event;
  event.AddListener([](std::string& text) { text += "a"; });
  event.AddListener([](std::string& text) { text += "b"; });
  std::string text;
  event.Invoke(text);
  EXPECT_EQ(text, "ab");
}

TEST(Event, ClearAndRemoveAllListenersDropEveryMatchingHandler) {
  engine::Player player;
  GameObject* host = GameObject::Create("host");
  auto* owner = host->AddComponent<ListeningBehaviour>();
  auto* other = host->AddComponent<ListeningBehaviour>();
  Event<int> event;
  int lambdaCalls = 0;
  // Several handlers, so that dropping them while walking the list would skip or overrun.
  event.AddListener(owner, &ListeningBehaviour::OnValue);
  event.AddListener(other, &ListeningBehaviour::OnValue);
  event.AddListener(owner, &ListeningBehaviour::OnValue);
  event.AddListener([&](int) { ++lambdaCalls; });
  // Drops both registrations of owner, which stand on either side of the one for other. The
  // handler of other and the lambda without an owner must survive.
  event.RemoveAllListeners(owner);
  event.Invoke(1);
  EXPECT_TRUE(owner->received.empty());
  EXPECT_EQ(other->received, std::vector<int>{1});
  EXPECT_EQ(lambdaCalls, 1);
  event.Clear();
  event.Invoke(2);
  EXPECT_EQ(other->received, std::vector<int>{1});
  EXPECT_EQ(lambdaCalls, 1);
  EXPECT_EQ(event.listenerCount(), 0u);
}

TEST(Event, ClearFromInsideARaiseStopsTheRest) {
  Event<int> event;
  std::vector<int> calls;
  // Clear runs during the raise, so the second handler is skipped in this raise and is gone for
  // the next. Together the two raises record a single 1.
  event.AddListener([&](int) { calls.push_back(1); event.Clear(); });
  event.AddListener([&](int) { calls.push_back(2); });
  event.Invoke(0);
  event.Invoke(0);
  EXPECT_EQ(calls, std::vector<int>{1});
}

TEST(Event, AThrowingHandlerEndsTheRaiseAndLeavesNoRaiseStateBehind) {
  auto event = std::make_unique<Event<int>>();
  std::vector<int> calls;
  // Serves as a probe for the handler's lifetime: the lambda holds a copy, so the use count falls
  // back to 1 only when the stored handler has really been destroyed.
  const auto tracked = std::make_shared<int>(0);
  const Event<int>::Token throwing = event->AddListener([&calls](int value) {
    calls.push_back(value);
    if (value == 1) throw std::runtime_error("handler failed");
  });
  // Would record -1 if the raise went on after the exception.
  const Event<int>::Token kept = event->AddListener([&calls, tracked](int value) { calls.push_back(-value); });
  // Not caught: the exception leaves the raise and the handlers after it are not called.
  EXPECT_THROW(event->Invoke(1), std::runtime_error);
  EXPECT_EQ(calls, std::vector<int>{1});
  // The raise is over: a removal outside a raise frees the handler at once.
  event->RemoveListener(kept);
  EXPECT_EQ(tracked.use_count(), 1);
  // The value 2 does not make the first handler throw, so this shows that the event can still be
  // raised normally after a failed raise.
  event->Invoke(2);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  event->RemoveListener(throwing);
  EXPECT_TRUE(event->empty());
  // The destructor must not write into the frame of the raise that threw.
  event.reset();
}

// The first handler raises the same event again and catches what the inner raise throws. The outer
// raise must then carry on with its own remaining handlers.
TEST(Event, ANestedRaiseThatThrowsRestoresTheOuterRaise) {
  Event<int> event;
  std::vector<int> calls;
  event.AddListener([&](int value) {
    calls.push_back(value);
    if (value == 0) {
      EXPECT_THROW(event.Invoke(1), std::logic_error);
    }
  });
  event.AddListener([&](int value) {
    calls.push_back(10 + value);
    if (value == 1) throw std::logic_error("inner");
  });
  event.Invoke(0);
  // The outer raise records 0, the inner one records 1 and 11 and throws, and then the outer one
  // reaches the second handler and records 10.
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 11, 10}));
  const auto tracked = std::make_shared<int>(0);
  const auto token = event.AddListener([tracked](int) {});
  event.RemoveListener(token);
  // If the event still believed a raise was running, it could hold on to the removed handler and
  // the count would stay above 1.
  EXPECT_EQ(tracked.use_count(), 1);
}

}  // namespace
