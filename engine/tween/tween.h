#pragma once
// The tween kit: changes an object's scale, rotation or position, or a value handed to a
// method by name, over time, with its options in a TweenArgs table (see TweenOption).
// Every call starts a new tween beside those already running on the object (a new one
// never replaces a running one); Stop ends them all. Tweens advance in their object's
// Update by the game's delta time, so they freeze at time scale 0; a destroyed object's
// tweens end with it, silently. A tween that runs once ends exactly at its end state.
//
//   ScaleTo        local scale to the amount
//   ScaleBy        local scale times the amount, per axis
//   RotateBy       turns by the amount in whole turns per axis (0.25 is a quarter turn)
//   MoveBy         moves by the amount along the object's own axes
//   ShakePosition  shakes the local position by up to the amount per axis, the shake
//                  dying away, and settles back where it started (no easing)
//   ValueTo        eases from `from` to `to` (numbers or colours) and calls the method
//                  named by `onupdate` through SendMessage with each value
#include "engine/game_object.h"
#include "engine/tween/tween_args.h"

namespace engine {

class Tween {
 public:
  static void ScaleTo(GameObject* target, const TweenArgs& args);
  static void ScaleBy(GameObject* target, const TweenArgs& args);
  static void RotateBy(GameObject* target, const TweenArgs& args);
  static void MoveBy(GameObject* target, const TweenArgs& args);
  static void ShakePosition(GameObject* target, const TweenArgs& args);
  static void ValueTo(GameObject* target, const TweenArgs& args);
  // Ends every tween on the object where it stands.
  static void Stop(GameObject* target);
  // Tweens running (or waiting out their delay) on the object.
  static int Count(const GameObject* target);
};

}  // namespace engine
