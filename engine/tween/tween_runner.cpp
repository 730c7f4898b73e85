/*
 * Advances the tweens of one object and applies them to its transform, or sends a value to a
 * receiver. Update moves each clock, works out the run fraction and passes it to Apply, which
 * eases it and writes the change. A receiver's method may start tweens, stop them all or destroy
 * the object in mid-pass, so new tweens wait in a second list and a stop is noticed through a
 * counter.
 */
#include "engine/tween/tween_runner.h"

#include <cmath>
#include <utility>

#include "engine/game_object.h"
#include "engine/math/easing.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace engine {

void TweenRunner::Add(const Job& job) {
  Running tween;
  tween.job = job;
  // The clock starts below zero by the delay; time left over when it crosses zero counts towards
  // the first run.
  tween.elapsed = -std::max(job.delay, 0.0f);
  tween.shake.seed(shakeSeed_++);
  (updating_ ? added_ : tweens_).push_back(std::move(tween));
}

void TweenRunner::StopAll() {
  tweens_.clear();
  added_.clear();
  ++stops_;
}

// Runs on the first update past the delay, so the start scale includes what other tweens did while
// this one waited.
void TweenRunner::Begin(Running& tween) {
  const Transform* t = transform();
  tween.startScale = t->localScale();
  tween.begun = true;
}

bool TweenRunner::Apply(Running& tween, float t) {
  const Job& job = tween.job;
  Transform* target = transform();
  // A backward ping-pong run mirrors the fraction before easing: t = 0.25 gives 0.75.
  const float f = tween.forward ? t : 1.0f - t;
  const Easing::Formula formula = Easing::ForType(job.ease);
  // Easing from 0 to 1 gives the share of the change done. When a restart drops it back, the step
  // below turns negative and takes back the last run.
  const float e = formula(0.0f, 1.0f, f);
  // By-tweens add only this frame's part of their change, so two on one object add up.
  const float step = e - tween.lastEased;
  tween.lastEased = e;
  switch (job.kind) {
    case Kind::ScaleTo:
      target->set_localScale(tween.startScale + (job.amount - tween.startScale) * e);
      return true;
    case Kind::ScaleBy: {
      // From scale 2 with amount 1.5 the whole change is 1, handed out in steps.
      const Vector3 change = Vector3::Scale(tween.startScale, job.amount) - tween.startScale;
      target->set_localScale(target->localScale() + change * step);
      return true;
    }
    case Kind::RotateBy:
      target->set_localRotation(target->localRotation() * Quaternion::Euler(job.amount * (360.0f * step)));
      return true;
    case Kind::MoveBy:
      target->set_localPosition(target->localPosition() + target->localRotation() * (job.amount * step));
      return true;
    case Kind::Shake: {
      Vector3 offset;
      // At the end the offset stays zero, so the write below only removes the previous one.
      if (t < 1.0f) {
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        const float left = 1.0f - t;
        offset = Vector3(unit(tween.shake) * job.amount.x * left, unit(tween.shake) * job.amount.y * left,
                         unit(tween.shake) * job.amount.z * left);
      }
      target->set_localPosition(target->localPosition() + offset - tween.lastOffset);
      tween.lastOffset = offset;
      return true;
    }
    case Kind::Number:
    case Kind::Colour: {
      GameObject* receiver = job.updateTarget.get();
      if (receiver == nullptr) return false;
      Value value;
      if (job.kind == Kind::Number) {
        value = Value(formula(job.fromNumber, job.toNumber, f));
      } else {
        value = Value(Color(formula(job.fromColour.r, job.toColour.r, f), formula(job.fromColour.g, job.toColour.g, f),
                            formula(job.fromColour.b, job.toColour.b, f), formula(job.fromColour.a, job.toColour.a, f)));
      }
      if (job.onUpdate.empty()) return true;
      receiver->SendMessage(job.onUpdate, value,
                            tween.reported ? SendMessageOptions::DontRequireReceiver
                                           : SendMessageOptions::RequireReceiver);
      tween.reported = true;
      return true;
    }
  }
  return true;
}

void TweenRunner::Update() {
  const float dt = Time::deltaTime();
  // Lets the check after Apply tell that a receiver's method destroyed this object, before a
  // member is read again.
  const Ref<TweenRunner> self(this);
  const std::uint64_t stops = stops_;
  updating_ = true;
  for (std::size_t i = 0; i < tweens_.size();) {
    // Copied out, so an update method that starts or stops tweens cannot move it.
    Running tween = tweens_[i];
    tween.elapsed += dt;
    bool done = false;
    bool alive = true;
    if (tween.elapsed >= 0.0f) {
      if (!tween.begun) Begin(tween);
      const float time = tween.job.time;
      // The negated test also catches NaN; such a tween ends in one step even when it loops.
      if (!(time > 0.0f)) {
        alive = Apply(tween, 1.0f);
        done = true;
      } else {
        // A long frame can span several runs: with time 1, elapsed 2.5 in ping-pong turns twice
        // and leaves 0.5, going forward.
        while (tween.elapsed >= time && !done) {
          if (tween.job.loop == TweenLoop::None) {
            done = true;
          } else {
            tween.elapsed -= time;
            if (tween.job.loop == TweenLoop::PingPong) tween.forward = !tween.forward;
          }
        }
        alive = Apply(tween, done ? 1.0f : tween.elapsed / time);
      }
    }
    // The object went away, or everything was stopped from inside the update.
    if (!self) return;
    // StopAll emptied the list, so slot i is gone. Breaking out instead of returning still clears
    // the updating flag and joins tweens started after the stop.
    if (stops_ != stops) break;
    if (done || !alive) {
      tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      tweens_[i] = std::move(tween);
      ++i;
    }
  }
  updating_ = false;
  // These first advance in the next Update.
  for (Running& tween : added_) tweens_.push_back(std::move(tween));
  added_.clear();
}

}  // namespace engine
