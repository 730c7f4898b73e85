#pragma once
// One configured reaction of a tappable shelter object: it may play a sound, write the
// popup's title and body, show or hide a scene object, start an ambience routine, or
// pick a random text. Each effect counts its runs, limits them per day and in total,
// and waits a cooldown between runs. A plain record held in its owner's list.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ref.h"

class SessionManager;
class TextVariantPool;

enum class EventEffectType : int {
  PlaySound = 0,
  PlayNamedSound = 1,
  ShowObject = 2,
  StockAText = 3,
  StockBText = 4,
  CharacterStatusText = 5,
  Flicker = 6,
  ToggleOpen = 7,
  ForwardClick = 8,
  DaySound = 9,
  StopActivatorSound = 10,
  RandomText = 11,
  CharacterVariant = 12,
  None = 13,
};

class EventEffect {
 public:
  // Fixed texts of the effects.
  static constexpr std::u16string_view kStockTitleFormat = u"{0}";
  static constexpr std::u16string_view kStockBodyFormat = u"{1} ({0:F1})\n";
  static constexpr std::u16string_view kStatusLineFormat = u"{0}\n";
  static constexpr std::u16string_view kDaySoundCounterKey = u"DaySoundsHeard";
  static constexpr std::u16string_view kDaySoundAchievement = u"ACH_ALL_DAY_SOUNDS";
  // One decimal digit a day-sound triple in the counter: more would overflow it.
  static constexpr int kMaxDaySoundFlags = 9;
  static constexpr std::size_t kMaxDaySoundArguments = 9999;
  // Status keys, severe then mild, by line (the last two lines have one key).
  static constexpr std::u16string_view kStatusKeys[7][2] = {
      {u"status_critical_severe", u"status_critical_mild"}, {u"status_c_severe", u"status_c_mild"},
      {u"status_low_a_severe", u"status_low_a_mild"},       {u"status_afflicted_severe", u"status_afflicted_mild"},
      {u"status_low_d_severe", u"status_low_d_mild"},       {u"status_low_b", u""},
      {u"status_day_limit", u""}};

  // Scene data.
  EventEffectType _type = EventEffectType::None;
  std::vector<std::u16string> _arguments;
  bool _appendResult = true;
  bool _enabled = true;
  bool _onPrimary = true;
  int _perDayLimit = 0;
  int _totalLimit = 0;
  engine::Ref<TextVariantPool> _textPool;

  // May the effect run now for this kind of interaction (primary or secondary).
  bool CanRun(bool primary) const;
  // Runs the effect once; title and body are the owner's popup builders (not cleared).
  void Execute(std::u16string& title, std::u16string& body);

  float get_Cooldown() const { return cooldown_; }
  void set_Cooldown(float v) { cooldown_ = v; }
  int get_RunCount() const { return runCount_; }
  int get_RunsToday() const { return runsToday_; }
  TextVariantPool* get_TextPool() const;
  const std::u16string& get_LastText() const { return lastText_; }
  bool get_OnPrimary() const { return _onPrimary; }

  // The session of the scene, looked up again once the cached one is gone.
  static SessionManager* get_Session();

 private:
  static int Today();
  std::u16string Perform(std::u16string& title, std::u16string& body);
  void AppendStockText(std::u16string& title, std::u16string& body, bool stockA) const;
  void AppendStatusLines(std::u16string& body) const;
  void PlayDaySound();
  std::u16string PickRandomText() const;

  float cooldown_ = 0.0f;
  std::u16string lastText_;
  float nextTime_ = 0.0f;
  int runCount_ = 0;
  int lastDay_ = 0;
  int runsToday_ = 0;
};
