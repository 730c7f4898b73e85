#pragma once
// The leaf that turns over the book's spine while the journal moves to another page. A
// forward turn lifts the right page's leaf, narrows it onto the spine and lays it down
// over the left page; a back turn goes the other way. The two leaves are the page
// sprites as they lie at rest (hidden between turns); each half of the turn moves one of
// them. It measures real time, like the toolkit's playables, so a turn finishes while
// the game is paused.
#include <string>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"
#include "ui/tweens/df_playable_base.h"

class dfControl;

class JournalPageTurn final : public dfPlayableBase {
 public:
  const std::u16string& get_TweenName() const override { return tweenName_; }
  void set_TweenName(std::u16string value) override { tweenName_ = std::move(value); }
  bool get_IsPlaying() const override { return playing_; }
  // Starts the turn from its beginning (a turn still running starts over).
  void Play() override;
  void Run() override { Play(); }
  // Both end the turn at once with the leaves hidden at rest.
  void Stop() override;
  void Reset() override { Stop(); }

  void Update() override;

  // Scene data: the leaves at rest on the right and the left page, the direction, and
  // the length of the whole turn in seconds.
  void Configure(dfControl* rightLeaf, dfControl* leftLeaf, bool forward, float seconds);
  bool get_Forward() const { return forward_; }
  float get_Length() const { return seconds_; }

 private:
  struct Rest {
    engine::Vector3 position;
    engine::Vector2 size;
  };
  // Lays the leaves out for the turn's progress t (0 to 1).
  void Apply(float t);

  std::u16string tweenName_;
  engine::Ref<dfControl> rightLeaf_;
  engine::Ref<dfControl> leftLeaf_;
  Rest rightRest_;
  Rest leftRest_;
  bool forward_ = true;
  float seconds_ = 0.5f;
  float elapsed_ = 0.0f;
  bool playing_ = false;
};
