/*
 * Runs one configured effect and keeps its run limits. CanRun has to be asked before Execute,
 * which does not check the limits itself; Execute updates the counters and the next allowed time,
 * then Perform switches on the type. Text effects write straight to the caller's title and body,
 * except RandomText, whose result Execute appends. Several sound types store the clip length in
 * cooldown_, which later runs use.
 */
#include "simulation/event_effect.h"

#include <string>

#include "engine/random.h"
#include "engine/text/format.h"
#include "engine/text/number_text.h"
#include "engine/time.h"
#include "framework/achievement_store.h"
#include "framework/audio_manager.h"
#include "framework/profile_store.h"
#include "framework/scene_utils.h"
#include "framework/service_locator.h"
#include "framework/settings_manager.h"
#include "framework/sound_entry.h"
#include "screens/journal/journal_view.h"
#include "simulation/character_registry.h"
#include "simulation/character_stats.h"
#include "simulation/session_manager.h"
#include "simulation/text_variant.h"
#include "simulation/text_variant_pool.h"
#include "world/scene/random_child_activator.h"

namespace {

// The session cached by every effect; looked up again once the cached one is gone.
engine::Ref<SessionManager> gSession;

std::u16string Localized(std::u16string_view key) {
  const SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? settings->get_Localization().GetText(key) : std::u16string(key);
}

// The clip length of a source that played, for the cooldown of the next run.
void TakeClipLength(const engine::AudioSource* source, float& cooldown) {
  if (source != nullptr && source->clip()) cooldown = source->clip()->length();
}

}  // namespace

TextVariantPool* EventEffect::get_TextPool() const { return _textPool.get(); }

SessionManager* EventEffect::get_Session() { return ServiceLocator::GetCached(gSession); }

// Only a missing session falls back to the global profile; a session without a profile gives day
// 0.
int EventEffect::Today() {
  SessionManager* session = get_Session();
  ProfileStore* profile = session != nullptr ? session->get_Profile() : ProfileStore::Instance();
  return profile != nullptr ? profile->get_Day() : 0;
}

// A limit of 0 or less means unlimited. runsToday_ counts only while lastDay_ is today, so an old
// count needs no reset: with _perDayLimit 2, two runs on day 4 block the rest of day 4 but not day
// 5.
bool EventEffect::CanRun(bool primary) const {
  if (_onPrimary != primary) return false;
  if (_perDayLimit > 0 && lastDay_ == Today() && runsToday_ >= _perDayLimit) return false;
  if (_totalLimit > 0 && runCount_ >= _totalLimit) return false;
  if (!_enabled) return false;
  return engine::Time::time() >= nextTime_;
}

// The next allowed time is set before Perform may change cooldown_, so a clip length takes effect
// one run later: with cooldown_ 0, a 4 second clip started at time 10 leaves nextTime_ at 10, and
// the next run at 15 sets it to 19.
void EventEffect::Execute(std::u16string& title, std::u16string& body) {
  // The run counts, and the cooldown from before it restarts, whatever the type does.
  nextTime_ = engine::Time::time() + cooldown_;
  ++runCount_;
  // Counted before Perform because PlayDaySound compares runsToday_ with the wanted run, where the
  // first run of a day is 1.
  const int today = Today();
  if (lastDay_ == today) {
    ++runsToday_;
  } else {
    lastDay_ = today;
    runsToday_ = 1;
  }
  const std::u16string result = Perform(title, body);
  // Only RandomText returns text; the other types leave lastText_ untouched and ignore
  // _appendResult.
  if (result.empty()) return;
  lastText_ = result;
  if (_appendResult) body += result;
}

// A wrong number of arguments, or no session for a type that needs one, makes the type do nothing
// silently, yet Execute has already counted the run.
std::u16string EventEffect::Perform(std::u16string& title, std::u16string& body) {
  const std::size_t count = _arguments.size();
  SessionManager* session = get_Session();
  switch (_type) {
    case EventEffectType::PlaySound:
      if (count == 1) {
        if (AudioManager* audio = AudioManager::Instance()) {
          const SoundEntry* entry = audio->GetSound(_arguments[0]);
          if (SceneUtils::PlaySound(entry, false, nullptr, 0.0f) != nullptr && entry->get_Clip()) {
            cooldown_ = entry->get_Clip()->length();
          }
        }
      }
      break;
    case EventEffectType::PlayNamedSound:
      if (count == 1) TakeClipLength(SceneUtils::PlaySoundByName(_arguments[0], false, nullptr, 0.0f), cooldown_);
      break;
    case EventEffectType::ShowObject:
      if (count == 2 && session != nullptr) {
        const std::optional<bool> visible = engine::TryParseBool(_arguments[1]);
        if (visible) {
          session->SetObjectShownByName(_arguments[0], *visible, nullptr);
        } else {
          SceneUtils::LogError(u"EventEffect: \"" + _arguments[1] + u"\" is neither true nor false");
        }
      }
      break;
    case EventEffectType::StockAText:
    case EventEffectType::StockBText:
      if (count == 2 && session != nullptr) AppendStockText(title, body, _type == EventEffectType::StockAText);
      break;
    case EventEffectType::CharacterStatusText:
      if (count == 1) AppendStatusLines(body);
      break;
    case EventEffectType::Flicker:
      if (session != nullptr) session->StartPulse();
      break;
    case EventEffectType::ToggleOpen:
      if (session != nullptr) session->ToggleOpen();
      break;
    case EventEffectType::ForwardClick:
      if (session != nullptr) session->get_Presenter()->PlacePointerMarker();
      break;
    case EventEffectType::DaySound:
      // PlayDaySound reads the first argument unchecked and relies on this lower bound.
      if (count >= 1 && count <= kMaxDaySoundArguments) PlayDaySound();
      break;
    case EventEffectType::StopActivatorSound:
      if (auto* activator = engine::Object::FindObjectOfType<RandomChildActivator>()) activator->PlaySound();
      break;
    case EventEffectType::RandomText:
      return PickRandomText();
    case EventEffectType::CharacterVariant:
      if ((count == 1 || count == 2) && session != nullptr) {
        CharacterStats* character = session->get_Registry().FindByName(_arguments[0], false);
        // The count is tested last so that the variant is advanced with one argument too; the
        // second argument only adds a sound.
        if (character != nullptr && character->SelectNextVariant({}) && count == 2) {
          SceneUtils::PlaySoundByName(_arguments[1], false, nullptr, 0.0f);
        }
      }
      break;
    case EventEffectType::None:
      break;
  }
  return {};
}

// The caller has checked for a session and exactly two arguments, a title key and a body key. A
// stock of 2.5 with the body text Left adds "Left (2.5)" and a line break.
void EventEffect::AppendStockText(std::u16string& title, std::u16string& body, bool stockA) const {
  const SuppliesManager& supplies = get_Session()->get_Supplies();
  const float stock = stockA ? supplies.GetStockAAfterRations() : supplies.GetStockBAfterRations();
  title += engine::FormatOrRaw(kStockTitleFormat, Localized(_arguments[0]));
  body += engine::FormatOrRaw(kStockBodyFormat, stock, Localized(_arguments[1]));
}

void EventEffect::AppendStatusLines(std::u16string& body) const {
  SessionManager* session = get_Session();
  if (session == nullptr) return;
  const CharacterRegistry& registry = session->get_Registry();
  const CharacterStats* c = registry.FindByName(_arguments[0], false);
  if (c == nullptr || c->get_IsDead()) return;
  // For a member who is not locked, a limit of 5 makes a count of 4 severe, as one more reaches
  // the limit, and 2 or 3 mild, because 5 / 2 is 2.
  const int limit = registry.get_CriticalLimit();
  // The mild bound lies halfway between the threshold and 100: for 40 it is 40 + 60 / 2, or 70.
  const int threshold = c->get_ThresholdC();
  // Per line: the severe test, then the mild one.
  const bool tests[7][2] = {
      {!c->get_IsLocked() && c->get_CriticalCount() + 1 >= limit, !c->get_IsLocked() && c->get_CriticalCount() >= limit / 2},
      {c->IsStatCCritical(), c->get_StatC() < threshold + (100 - threshold) / 2},
      {c->IsLowAWarning(), c->get_IsLowA()},
      {c->IsAfflictedWarning(), c->get_IsAfflicted()},
      {c->IsLowDWarning(), c->get_IsLowD()},
      {c->get_IsLowB(), false},
      {c->get_IsPastDayLimit(), false},
  };
  // Rows match kStatusKeys by index, so both tables must keep the same order. Severe hides mild,
  // so a row adds at most one text.
  for (std::size_t line = 0; line < std::size(tests); ++line) {
    std::u16string_view key;
    if (tests[line][0]) {
      key = kStatusKeys[line][0];
    } else if (tests[line][1]) {
      key = kStatusKeys[line][1];
    }
    if (!key.empty()) body += engine::FormatOrRaw(kStatusLineFormat, Localized(key));
  }
}

// The first argument is the default sound, followed by triples of sound, day divisor and run of
// the day; the first matching triple wins. With arguments a, b, 2, 1 the first run on day 4 plays
// b, while day 5 or a second run plays a.
void EventEffect::PlayDaySound() {
  const std::size_t count = _arguments.size();
  std::u16string sound = _arguments[0];
  const int today = Today();
  for (std::size_t run = 3, triple = 0; run < count; run += 3, ++triple) {
    const std::optional<int> divisor = engine::TryParseInt(_arguments[run - 1]);
    const std::optional<int> wanted = engine::TryParseInt(_arguments[run]);
    // Rejecting a divisor below 1 before taking the remainder prevents a division by zero. A
    // number that does not parse skips its triple.
    if (!divisor || *divisor < 1 || today % *divisor != 0 || !wanted || *wanted != runsToday_) continue;
    sound = _arguments[run - 2];
    AchievementStore* store = SettingsManager::Instance() != nullptr ? &SettingsManager::Instance()->get_Achievements()
                                                                      : nullptr;
    const int flag = static_cast<int>(triple);
    // Flags past the ninth do not fit the counter's decimal digits: such sounds play unrecorded.
    if (store != nullptr && flag < kMaxDaySoundFlags && !store->IsDigitFlagSet(kDaySoundCounterKey, flag)) {
      store->SetDigitFlag(kDaySoundCounterKey, flag);
      const std::size_t triples = count / 3;
      if (triples <= static_cast<std::size_t>(kMaxDaySoundFlags)) {
        // Builds the counter value with one digit set per triple: three triples give 1, 11, then
        // 111. Nine give 111111111, which fits a 32-bit int.
        int allHeard = 0;
        for (std::size_t i = 0; i < triples; ++i) allHeard = allHeard * 10 + 1;
        if (store->PrefEquals(kDaySoundCounterKey, allHeard)) store->UnlockAchievement(kDaySoundAchievement);
      }
    }
    break;
  }
  if (!sound.empty()) TakeClipLength(SceneUtils::PlaySoundByName(sound, false, nullptr, 0.0f), cooldown_);
}

// Compares localized texts, not keys, so two entries that read the same count as a repeat. Null
// entries are passed over. Execute stores the returned text in lastText_ for the next pick.
std::u16string EventEffect::PickRandomText() const {
  const TextVariantPool* pool = _textPool.get();
  if (pool == nullptr || pool->get_Count() == 0) return {};
  // A pool that can only repeat the last text gives it again without drawing, so the
  // redraw below always ends.
  bool canDiffer = false;
  for (int i = 0; i < pool->get_Count() && !canDiffer; ++i) {
    const TextVariant* entry = pool->GetEntry(i);
    canDiffer = entry != nullptr && Localized(entry->get_Key()) != lastText_;
  }
  if (!canDiffer) return lastText_;
  for (;;) {
    const TextVariant* entry = pool->GetRandomEntry();
    if (entry == nullptr) continue;
    std::u16string text = Localized(entry->get_Key());
    if (text != lastText_) return text;
  }
}
