/*
 * Turns a tween call and its options table into a job for the TweenRunner on the target object. A
 * shared step copies the timing options, the starter adds the amount or end values of its kind,
 * and a second shared step finds or adds the runner and queues the job. Stop and Count only look
 * for a runner and never add one.
 */
#include "engine/tween/tween.h"

#include "engine/debug.h"
#include "engine/transform.h"
#include "engine/tween/tween_runner.h"

namespace engine {
namespace {

TweenRunner::Job JobFrom(const TweenArgs& args, TweenRunner::Kind kind) {
  TweenRunner::Job job;
  job.kind = kind;
  job.time = args.time();
  job.delay = args.delay();
  job.ease = args.ease();
  job.loop = args.loop();
  return job;
}

// A null or destroyed target is ignored without a log, so starters that don't read the target
// first need no check of their own.
void Start(GameObject* target, const TweenRunner::Job& job) {
  if (target == nullptr || target->isDestroyed()) return;
  TweenRunner* runner = target->GetComponent<TweenRunner>();
  if (runner == nullptr) runner = target->AddComponent<TweenRunner>();
  runner->Add(job);
}

}  // namespace

void Tween::ScaleTo(GameObject* target, const TweenArgs& args) {
  // Checked here because the fallback below reads the target's transform.
  if (target == nullptr) return;
  TweenRunner::Job job = JobFrom(args, TweenRunner::Kind::ScaleTo);
  // Axes left out keep the scale held at this call, not the one after the delay: from (2, 2, 2), x
  // = 3 alone gives (3, 2, 2).
  job.amount = args.Amount(target->transform()->localScale());
  Start(target, job);
}

void Tween::ScaleBy(GameObject* target, const TweenArgs& args) {
  TweenRunner::Job job = JobFrom(args, TweenRunner::Kind::ScaleBy);
  // One is neutral for a factor: x = 2 alone gives (2, 1, 1).
  job.amount = args.Amount(Vector3(1.0f, 1.0f, 1.0f));
  Start(target, job);
}

void Tween::RotateBy(GameObject* target, const TweenArgs& args) {
  TweenRunner::Job job = JobFrom(args, TweenRunner::Kind::RotateBy);
  job.amount = args.Amount(Vector3());
  Start(target, job);
}

void Tween::MoveBy(GameObject* target, const TweenArgs& args) {
  TweenRunner::Job job = JobFrom(args, TweenRunner::Kind::MoveBy);
  job.amount = args.Amount(Vector3());
  Start(target, job);
}

void Tween::ShakePosition(GameObject* target, const TweenArgs& args) {
  TweenRunner::Job job = JobFrom(args, TweenRunner::Kind::Shake);
  job.amount = args.Amount(Vector3());
  // A shake settles where it started; it neither eases nor repeats.
  job.ease = 0;
  job.loop = TweenLoop::None;
  Start(target, job);
}

void Tween::ValueTo(GameObject* target, const TweenArgs& args) {
  if (target == nullptr) return;
  TweenRunner::Job job = JobFrom(args, TweenRunner::Kind::Number);
  const auto fromColour = args.Colour(TweenOption::kFrom);
  const auto toColour = args.Colour(TweenOption::kTo);
  // Colours count only as a pair; a colour with a number goes to the other branch and is refused
  // there.
  if (fromColour && toColour) {
    job.kind = TweenRunner::Kind::Colour;
    job.fromColour = *fromColour;
    job.toColour = *toColour;
  } else {
    const auto from = args.Number(TweenOption::kFrom);
    const auto to = args.Number(TweenOption::kTo);
    if (!from || !to) {
      Debug::LogWarning("Value tween on " + target->name() + " needs two numbers or two colours; none started");
      return;
    }
    job.fromNumber = *from;
    job.toNumber = *to;
  }
  // An absent name becomes empty, which the runner takes as no method to call.
  job.onUpdate = args.Name(TweenOption::kOnUpdate).value_or(std::string());
  job.updateTarget = target;
  // A receiver that isn't a game object leaves the tweened object as the target.
  if (const Value* receiver = args.Find(TweenOption::kOnUpdateTarget); receiver != nullptr) {
    if (auto* object = dynamic_cast<GameObject*>(receiver->AsObject().get())) job.updateTarget = object;
  }
  Start(target, job);
}

void Tween::Stop(GameObject* target) {
  if (target == nullptr) return;
  if (TweenRunner* runner = target->GetComponent<TweenRunner>()) runner->StopAll();
}

int Tween::Count(const GameObject* target) {
  if (target == nullptr) return 0;
  const TweenRunner* runner = target->GetComponent<TweenRunner>();
  return runner != nullptr ? runner->count() : 0;
}

}  // namespace engine
