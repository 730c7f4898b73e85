#pragma once
// The central manager of a level. This first share holds what the pause menu calls:
// its lookup through ServiceLocator, the plain event the pause menu and the character
// components listen to (Event17), and the two methods a leave fade ends in.
#include <functional>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "framework/service_locator.h"

class GameManager : public engine::Behaviour, public ILocatable {
 public:
  GameManager();

  // [SECTION] events
  // Starts with a shared handler that does nothing, so a raise never finds it empty.
  engine::Event<>::Token add_Event17(std::function<void()> handler) { return event17_.AddListener(std::move(handler)); }
  template <class T>
  engine::Event<>::Token add_Event17(T* object, void (T::*method)()) {
    return event17_.AddListener(object, method);
  }
  void remove_Event17(engine::Event<>::Token token) { event17_.RemoveListener(token); }
  engine::Event<>& get_Event17() { return event17_; }
  // Bound by name in the scene.
  void RaiseEvent17() { event17_.Invoke(); }

  // [SECTION] leaving the level
  // Stops every sound; quits the application when quit is set, else loads the menu
  // through the scene-loading manager.
  static void LeaveLevel(bool quit);
  void QuitGame() { LeaveLevel(true); }
  // Where the pause menu's leave fade ends: back to the menu.
  void LeaveToMenu() { LeaveLevel(false); }

  void OnLocated(std::function<void()> unregister) override { unregister_ = std::move(unregister); }

 protected:
  void OnDestroy() override;

 private:
  static void DoNothing() {}

  engine::Event<> event17_;
  std::function<void()> unregister_;
};
