#pragma once
// One prop of a character in the shelter scene: a scene object made for some state of
// the character (its flags, check count, dead or locked state), filed by kind into the
// character's lists and shown by name when it fits best.
#include <string>
#include <string_view>

#include "engine/game_object.h"
#include "engine/ref.h"

class CharacterPropRecord {
 public:
  // The seven kinds, by the role the refresh gives them.
  static constexpr int kBaseLook = 1, kMainLook = 2, kDetail = 3, kOverlay = 4, kFlash = 5, kVariantSprite = 6,
                       kVariantExtra = 7;

  engine::GameObject* get_Target() const { return target_.get(); }
  void set_Target(engine::GameObject* v) { target_ = v; }
  const std::u16string& get_Name() const { return name_; }
  void set_Name(std::u16string_view v) { name_.assign(v.begin(), v.end()); }
  int get_Kind() const { return kind_; }
  void set_Kind(int v) { kind_ = v; }
  int get_FlagSummary() const { return flagSummary_; }
  void set_FlagSummary(int v) { flagSummary_ = v; }
  int get_Fit() const { return fit_; }
  void set_Fit(int v) { fit_ = v; }
  int get_Group() const { return group_; }
  void set_Group(int v) { group_ = v; }
  int get_MinStage() const { return minStage_; }
  void set_MinStage(int v) { minStage_ = v; }
  bool get_WhenLowA() const { return whenLowA_; }
  void set_WhenLowA(bool v) { whenLowA_ = v; }
  bool get_WhenLowB() const { return whenLowB_; }
  void set_WhenLowB(bool v) { whenLowB_ = v; }
  bool get_WhenPastDayLimit() const { return whenPastDayLimit_; }
  void set_WhenPastDayLimit(bool v) { whenPastDayLimit_ = v; }
  bool get_WhenAfflicted() const { return whenAfflicted_; }
  void set_WhenAfflicted(bool v) { whenAfflicted_ = v; }
  bool get_WhenLowD() const { return whenLowD_; }
  void set_WhenLowD(bool v) { whenLowD_ = v; }
  bool get_DeadOnly() const { return deadOnly_; }
  void set_DeadOnly(bool v) { deadOnly_ = v; }
  const std::u16string& get_StateKey() const { return stateKey_; }
  void set_StateKey(std::u16string_view v) { stateKey_.assign(v.begin(), v.end()); }
  const std::u16string& get_Extra() const { return extra_; }
  void set_Extra(std::u16string_view v) { extra_.assign(v.begin(), v.end()); }
  float get_Weight() const { return weight_; }
  void set_Weight(float v) { weight_ = v; }

 private:
  engine::Ref<engine::GameObject> target_;
  std::u16string name_;
  int kind_ = 0;
  int flagSummary_ = 0;
  int fit_ = 0;
  int group_ = 0;
  int minStage_ = 0;
  bool whenLowA_ = false;
  bool whenLowB_ = false;
  bool whenPastDayLimit_ = false;
  bool whenAfflicted_ = false;
  bool whenLowD_ = false;
  bool deadOnly_ = false;
  std::u16string stateKey_;
  std::u16string extra_;
  float weight_ = 1.0f;
};
