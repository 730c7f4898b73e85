#pragma once
// Static events that let scene objects talk without references to each other: six
// vector events fed by two pointer relays (press, release, drag of each) and one
// plain signal.
#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/math/vector2.h"
#include "engine/ref.h"
#include "engine/static_reset.h"
#include "framework/pointer_relay.h"

class GameEventHub : public engine::Behaviour {
 public:
  using Vector2Handler = engine::Event<engine::Vector2>;

  inline static Vector2Handler Vector2Event0;  // first relay: press
  inline static Vector2Handler Vector2Event1;  // first relay: release
  inline static Vector2Handler Vector2Event2;  // first relay: drag
  inline static Vector2Handler Vector2Event3;  // second relay: press
  inline static Vector2Handler Vector2Event4;  // second relay: release
  inline static Vector2Handler Vector2Event5;  // second relay: drag
  inline static engine::Event<> SignalEvent;

  static void RaiseVector2Event0(engine::Vector2 value) { Vector2Event0.Invoke(value); }
  static void RaiseVector2Event1(engine::Vector2 value) { Vector2Event1.Invoke(value); }
  static void RaiseVector2Event2(engine::Vector2 value) { Vector2Event2.Invoke(value); }
  static void RaiseVector2Event3(engine::Vector2 value) { Vector2Event3.Invoke(value); }
  static void RaiseVector2Event4(engine::Vector2 value) { Vector2Event4.Invoke(value); }
  static void RaiseVector2Event5(engine::Vector2 value) { Vector2Event5.Invoke(value); }
  static void RaiseSignalEvent() { SignalEvent.Invoke(); }
  // Drops every subscriber of the seven events (a player's teardown does this).
  static void ResetEvents();

  void Start() override { ConnectRelays(); }
  // Feeds the hub's events from the two relays. Both must be set.
  void ConnectRelays();

  // Scene data.
  void set_FirstRelay(PointerRelay* relay) { firstRelay_ = relay; }
  void set_SecondRelay(PointerRelay* relay) { secondRelay_ = relay; }

 private:
  engine::Ref<PointerRelay> firstRelay_;
  engine::Ref<PointerRelay> secondRelay_;
};

// Registered wherever the hub is used, so no run's subscribers reach the next.
inline const bool kGameEventHubResetRegistered =
    (engine::StaticReset::Register(&GameEventHub::ResetEvents), true);
