/*
 * Passes the press, release and drag of two pointer relays on to static events, so subscribers
 * need no hub instance.
 */
#include "framework/game_event_hub.h"

#include "engine/debug.h"

void GameEventHub::ResetEvents() {
  // Clears the hub's own events only; the listeners ConnectRelays added to the relays stay.
  Vector2Event0.Clear();
  Vector2Event1.Clear();
  Vector2Event2.Clear();
  Vector2Event3.Clear();
  Vector2Event4.Clear();
  Vector2Event5.Clear();
  SignalEvent.Clear();
}

void GameEventHub::ConnectRelays() {
  PointerRelay* first = firstRelay_.get();
  PointerRelay* second = secondRelay_.get();
  // Checked before the first subscription, so either all six links are made or none.
  if (first == nullptr || second == nullptr) {
    engine::Debug::LogError("GameEventHub: both pointer relays must be set");
    return;
  }
  first->DragEvent.AddListener(&GameEventHub::RaiseVector2Event2);
  first->PressEvent.AddListener(&GameEventHub::RaiseVector2Event0);
  first->ReleaseEvent.AddListener(&GameEventHub::RaiseVector2Event1);
  second->DragEvent.AddListener(&GameEventHub::RaiseVector2Event5);
  second->PressEvent.AddListener(&GameEventHub::RaiseVector2Event3);
  second->ReleaseEvent.AddListener(&GameEventHub::RaiseVector2Event4);
}
