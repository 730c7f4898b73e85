#include "screens/journal/journal_page_turn.h"

#include <algorithm>

#include "engine/time.h"
#include "ui/controls/animation/df_easing_functions.h"
#include "ui/core/df_control.h"

namespace {

constexpr std::string_view kStarted = "TweenStarted";
constexpr std::string_view kStopped = "TweenStopped";
constexpr std::string_view kCompleted = "TweenCompleted";

dfTweenNotification& NoListeners() {
  // The turn has no events of its own; its messages still reach the leaf's components.
  static dfTweenNotification none;
  return none;
}

}  // namespace

void JournalPageTurn::Configure(dfControl* rightLeaf, dfControl* leftLeaf, bool forward, float seconds) {
  rightLeaf_ = rightLeaf;
  leftLeaf_ = leftLeaf;
  if (rightLeaf != nullptr) rightRest_ = {rightLeaf->get_RelativePosition(), rightLeaf->get_Size()};
  if (leftLeaf != nullptr) leftRest_ = {leftLeaf->get_RelativePosition(), leftLeaf->get_Size()};
  forward_ = forward;
  seconds_ = seconds;
}

void JournalPageTurn::Play() {
  // At rest the leaves lie where the layout put them last.
  if (!playing_) Configure(rightLeaf_.get(), leftLeaf_.get(), forward_, seconds_);
  elapsed_ = 0.0f;
  playing_ = true;
  Apply(0.0f);
  Notify(kStarted, NoListeners());
}

void JournalPageTurn::Stop() {
  if (!playing_) return;
  playing_ = false;
  Apply(1.0f);
  Notify(kStopped, NoListeners());
}

void JournalPageTurn::Update() {
  if (!playing_) return;
  elapsed_ += engine::Time::unscaledDeltaTime();
  const float t = seconds_ > 0.0f ? std::min(1.0f, elapsed_ / seconds_) : 1.0f;
  Apply(t);
  if (t >= 1.0f) {
    playing_ = false;
    Notify(kCompleted, NoListeners());
  }
}

void JournalPageTurn::Apply(float t) {
  dfControl* right = rightLeaf_.get();
  dfControl* left = leftLeaf_.get();
  if (right == nullptr || left == nullptr) return;
  // The leaf that lifts first, and the one it is laid down as over the other page.
  dfControl* lifted = forward_ ? right : left;
  dfControl* laid = forward_ ? left : right;
  const Rest& liftedRest = forward_ ? rightRest_ : leftRest_;
  const Rest& laidRest = forward_ ? leftRest_ : rightRest_;
  if (t >= 1.0f) {
    // At rest again: both leaves back in place and out of sight.
    for (auto [leaf, rest] : {std::pair{right, rightRest_}, std::pair{left, leftRest_}}) {
      leaf->Hide();
      leaf->set_Size(rest.size);
      leaf->set_RelativePosition(rest.position);
    }
    return;
  }
  // Each leaf keeps its spine edge where it is: the right leaf's left edge, the left
  // leaf's right edge.
  const auto place = [](dfControl* leaf, const Rest& rest, bool spineOnLeft, float share) {
    const float width = rest.size.x * share;
    const float x = spineOnLeft ? rest.position.x : rest.position.x + rest.size.x - width;
    leaf->set_Size(engine::Vector2(width, rest.size.y));
    leaf->set_RelativePosition(engine::Vector3(x, rest.position.y, rest.position.z));
  };
  if (t < 0.5f) {
    // Rising onto the spine: quicker as it goes.
    place(lifted, liftedRest, lifted == right, dfEasingFunctions::CubicEaseIn(1.0f, 0.0f, t * 2.0f));
    lifted->Show();
    laid->Hide();
  } else {
    // Coming down over the other page: slower as it lands.
    place(laid, laidRest, laid == right, dfEasingFunctions::CubicEaseOut(0.0f, 1.0f, t * 2.0f - 1.0f));
    laid->Show();
    lifted->Hide();
  }
}
