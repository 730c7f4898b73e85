/*
 * Decides whether one authored condition holds for the running session, and reads conditions from
 * JSON. Evaluate rolls the chance first, then calls Test and turns its answer around when negate_
 * is set. Test settles a few kinds from the caller's arguments alone, sends character kinds
 * through FormOf and TestCharacter, and answers the remaining ones from the session's managers and
 * profile. Evaluation changes no field of the condition.
 */
#include "simulation/event_condition.h"

#include <nlohmann/json.hpp>

#include "engine/json_read.h"
#include "engine/random.h"
#include "engine/text/number_text.h"
#include "engine/text/utf16.h"
#include "framework/profile_store.h"
#include "framework/service_locator.h"
#include "simulation/character_registry.h"
#include "simulation/event_asset.h"
#include "simulation/event_manager.h"
#include "simulation/session_manager.h"
#include "simulation/simulation_names.h"

namespace {

// Indexed by the numeric value of the kind, so the order must follow the enum: entry 11 is "Dead"
// because K::Dead is 11. The assertion below compares only the number of entries and would not
// notice two names swapped.
constexpr std::u16string_view kKindNames[] = {
    u"None",          u"Always",           u"EventOutcomePositive", u"EventOutcomeNotPositive", u"EventInHistory",
    u"StockBEquals",  u"StockAEquals",     u"StockBAbove",          u"StockBBelow",             u"StockAAbove",
    u"StockABelow",   u"Dead",             u"LowA",                 u"LowB",                    u"PastDayLimit",
    u"LowD",          u"Afflicted",        u"StatCBelowHalfway",    u"Away",                    u"HasBeenAway",
    u"JoinedAlive",   u"HasItemOrCarried", u"ItemUsed",             u"ControlVisible",          u"ControlNotVisible",
    u"TextEquals",    u"CountdownActive",  u"FinaleA",              u"FinaleB",                 u"HasAwayMember",
    u"CriticalHalfway", u"Locked",         u"CheckCountAbove",      u"CheckCountBelow",         u"ActiveCountAbove",
    u"ActiveCountBelow", u"Active",        u"DayBelow",             u"DayAbove",                u"SessionFlagSet",
    u"ItemCountAbove", u"ItemCountBelow",  u"AnySlotActive",        u"CallerFlag",              u"EventScheduled",
    u"DifficultyEasy", u"DifficultyNormal", u"DifficultyHard",      u"AwayMemberCarries",       u"Inactive",
    u"CountdownOver", u"CounterPositive",  u"StatCCritical",        u"CriticalNearLimit",       u"YesCountAbove",
    u"NoCountAbove",  u"HasItem",          u"HasEventItems",        u"InSecondList",            u"IsReturnedMember",
    u"SetupSoundQueued", u"SequenceSoundQueued"};
static_assert(std::size(kKindNames) == kLastConditionKind + 1);

// How a kind treats its subject when it names a character.
enum class CharacterForm { NotCharacter, NamedOrAny, NamedOnly };

// Chooses the lookup Test uses for a kind. NamedOrAny kinds accept the any-member keyword as
// subject; NamedOnly kinds look that keyword up like an ordinary name. A new character kind needs
// a case both here and in TestCharacter, or it always tests false.
CharacterForm FormOf(EventConditionKind kind) {
  using K = EventConditionKind;
  switch (kind) {
    case K::Dead: case K::LowA: case K::LowB: case K::PastDayLimit: case K::LowD: case K::Afflicted:
    case K::StatCBelowHalfway: case K::HasBeenAway: case K::CriticalHalfway: case K::Locked: case K::Active:
    case K::Inactive: case K::StatCCritical: case K::CriticalNearLimit:
      return CharacterForm::NamedOrAny;
    case K::Away: case K::JoinedAlive: case K::CheckCountAbove: case K::CheckCountBelow:
      return CharacterForm::NamedOnly;
    default:
      return CharacterForm::NotCharacter;
  }
}

// Applies one character kind to one member. The two count tests are strict: with operand 3, a
// count of 4 passes CheckCountAbove, 2 passes CheckCountBelow and 3 passes neither. The other
// kinds ignore the operand.
bool TestCharacter(EventConditionKind kind, const CharacterStats& c, int operand) {
  using K = EventConditionKind;
  switch (kind) {
    case K::Dead: return c.get_IsDead();
    case K::LowA: return c.get_IsLowA();
    case K::LowB: return c.get_IsLowB();
    case K::PastDayLimit: return c.get_IsPastDayLimit();
    case K::LowD: return c.get_IsLowD();
    case K::Afflicted: return c.get_IsAfflicted();
    case K::StatCBelowHalfway: return c.IsStatCBelowHalfway();
    case K::Away: return c.get_IsAway();
    case K::HasBeenAway: return c.get_ExpeditionCount() > 0;
    case K::JoinedAlive: return c.get_JoinedAlive();
    case K::CriticalHalfway: return c.IsCriticalHalfway();
    case K::Locked: return c.get_IsLocked();
    case K::CheckCountAbove: return operand < c.get_CheckCount();
    case K::CheckCountBelow: return c.get_CheckCount() < operand;
    case K::Active: return CharacterRegistry::IsActive(&c);
    case K::Inactive: return c.get_IsInactive();
    case K::StatCCritical: return c.IsStatCCritical();
    case K::CriticalNearLimit: return c.IsCriticalNearLimit();
    default: return false;
  }
}

}  // namespace

// Both bounds are checked because a kind cast from authored data may hold any integer, negative
// ones included, and would otherwise index outside the table. Kind 70 becomes the text 70.
std::u16string ConditionKindName(EventConditionKind kind) {
  const int k = static_cast<int>(kind);
  if (k >= 0 && k <= kLastConditionKind) return std::u16string(kKindNames[k]);
  return engine::ToText16(k);
}

// One cached reference serves all conditions, since it is static to the function. The result can
// be null, so Test checks it before use.
SessionManager* EventCondition::get_Session() {
  static engine::Ref<SessionManager> cache;
  return ServiceLocator::GetCached(cache);
}

// Copies all six fields; a null source leaves this condition as it was.
void EventCondition::CopyFrom(const EventCondition* other) {
  if (other != nullptr) *this = *other;
}

// g++ 12 warns falsely (-Wrestrict) about libstdc++'s own copy inside std::string
// concatenation once it is inlined here (GCC bug 105329); the code is correct.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
std::u16string EventCondition::Describe() const {
  return u"[" + engine::ToText16(required_) + u"] " + subject_ + u" " + ConditionKindName(kind_) + u" negate=" +
         engine::ToText16(negate_) + u" operand=" + engine::ToText16(operand_) + u" chance=" +
         engine::ToText16(chance_);
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// required_ has no influence on the result. With chance_ 30 a draw of 29 goes on to the test and a
// draw of 30 fails; from 100 upward no number is drawn at all.
bool EventCondition::Evaluate(const EventAsset* context, std::u16string_view text, bool flag) const {
  // A failed chance is final: negation only turns the test around.
  if (chance_ <= 99 && engine::Random::Range(0, 100) >= chance_) return false;
  // A false from Test is turned around whatever its cause, be it a missing session, an unknown
  // kind number or a name that is not found: a negated Dead test on an unknown name holds.
  return Test(context, text, flag) != negate_;
}

// Always, TextEquals and CallerFlag must be settled before the session lookup, or they would fail
// wherever no session exists.
bool EventCondition::Test(const EventAsset* context, std::u16string_view text, bool flag) const {
  using K = EventConditionKind;
  const int k = static_cast<int>(kind_);
  if (k < 1 || k > kLastConditionKind) return false;
  if (kind_ == K::Always) return true;
  // An empty subject matches nothing, not even an empty text.
  if (kind_ == K::TextEquals) return !subject_.empty() && text == subject_;
  if (kind_ == K::CallerFlag) return flag;

  SessionManager* session = get_Session();
  if (session == nullptr) return false;
  CharacterRegistry& registry = session->get_Registry();
  EventManager& events = session->get_Events();
  ProfileStore* profile = session->get_Profile();
  const SuppliesManager& supplies = session->get_Supplies();

  const CharacterForm form = FormOf(kind_);
  if (form != CharacterForm::NotCharacter) {
    // One passing member is enough, and an empty list gives false. Together with negate_ this
    // reads as nobody: Dead with the keyword and negate_ set holds when no listed member is dead.
    if (form == CharacterForm::NamedOrAny && subject_ == sim_names::kAnyMemberKeyword) {
      // Nobody is filtered out: dead, away and inactive members are tested like the rest.
      for (const CharacterStats* c : registry.GetList(false)) {
        const bool pass = kind_ == K::Active ? registry.IsActiveByName(c->get_Name()) : TestCharacter(kind_, *c, operand_);
        if (pass) return true;
      }
      return false;
    }
    const CharacterStats* c = registry.FindByName(subject_, false);
    return c != nullptr && TestCharacter(kind_, *c, operand_);
  }

  // Stocks are floats while the operand is a whole number, and the Equals kinds compare exactly: a
  // stock of 2.5 equals neither 2 nor 3, but passes StockAAbove with operand 2.
  const float a = supplies.get_StockA(), b = supplies.get_StockB();
  const float operand = static_cast<float>(operand_);
  // Without a profile the day and difficulty count as 0: DayBelow with operand 5 then holds,
  // DayAbove with operand 0 does not, and the three difficulty kinds fail.
  const int day = profile != nullptr ? profile->get_Day() : 0;
  const int difficulty = profile != nullptr ? profile->get_Difficulty() : 0;
  switch (kind_) {
    case K::EventOutcomePositive: return events.GetHistoryOutcome(subject_);
    case K::EventOutcomeNotPositive: return !events.GetHistoryOutcome(subject_);
    case K::EventInHistory: return events.IsInHistory(subject_);
    case K::StockBEquals: return b == operand;
    case K::StockAEquals: return a == operand;
    case K::StockBAbove: return b > operand;
    case K::StockBBelow: return b < operand;
    case K::StockAAbove: return a > operand;
    case K::StockABelow: return a < operand;
    case K::HasItemOrCarried: return profile != nullptr && profile->HasItem(subject_, true);
    case K::ItemUsed: return profile != nullptr && profile->IsUsedItem(subject_);
    case K::ControlVisible: return session->IsNamedControlVisible(subject_);
    case K::ControlNotVisible: return !session->IsNamedControlVisible(subject_);
    case K::CountdownActive: return events.get_CountdownActive();
    case K::FinaleA: return events.get_FinaleA();
    case K::FinaleB: return events.get_FinaleB();
    case K::HasAwayMember: return events.HasAwayMember();
    case K::ActiveCountAbove: return operand_ < session->CountPresentMembers();
    case K::ActiveCountBelow: return session->CountPresentMembers() < operand_;
    case K::DayBelow: return day < operand_;
    case K::DayAbove: return operand_ < day;
    case K::SessionFlagSet: {
      // A stored value of another type is not a set flag.
      const engine::Value* v = events.get_SessionVariables().Find(subject_);
      return v != nullptr && v->Is<bool>() && v->AsBool();
    }
    case K::ItemCountAbove: return profile != nullptr && operand_ < profile->CountItems(true);
    case K::ItemCountBelow: return profile != nullptr && profile->CountItems(true) < operand_;
    case K::AnySlotActive: return registry.AnySlotActive();
    case K::EventScheduled: return events.IsScheduled(subject_);
    case K::DifficultyEasy: return difficulty == 1;
    case K::DifficultyNormal: return difficulty == 2;
    case K::DifficultyHard: return difficulty == 3;
    case K::AwayMemberCarries: {
      const CharacterStats* away = events.get_AwayMember();
      return away != nullptr && away->HasCarriedItem(subject_);
    }
    case K::CountdownOver: return events.IsCountdownOver();
    case K::CounterPositive: return events.get_Counter() > 0;
    case K::YesCountAbove: return operand_ < events.get_YesCount();
    case K::NoCountAbove: return operand_ < events.get_NoCount();
    case K::HasItem: return profile != nullptr && profile->HasItem(subject_, false);
    // Counts the event's items that are held in the requested amount and passes once operand_ of
    // them are. With operand 2 the first such item takes n to 1 and the second to 0, which returns
    // true. Operand 0 or less acts like 1, and an event without items fails.
    case K::HasEventItems: {
      if (context == nullptr || profile == nullptr) return false;
      int n = operand_;
      for (int i = 0; i < context->get_ItemCount(); ++i) {
        const std::u16string* name = context->GetItem(i);
        // The decrement must stay last in the chain, so that null names and items held in too
        // small a number do not use up n.
        if (name != nullptr && profile->CountItem(*name) >= context->GetRequestedCount(*name) && --n <= 0) return true;
      }
      return false;
    }
    case K::InSecondList: return registry.IsAliveInSecond(subject_);
    case K::IsReturnedMember: {
      const CharacterStats* returned = events.get_ReturnedMember();
      if (returned == nullptr) return false;
      if (subject_ == sim_names::kAnyMemberKeyword) return registry.IsActiveByName(returned->get_Name());
      const CharacterStats* c = registry.FindByName(subject_, false);
      return c != nullptr && c->get_Name() == returned->get_Name();
    }
    case K::SetupSoundQueued: return session->HasCueB();
    case K::SequenceSoundQueued: return session->HasCueA();
    default: return false;
  }
}

// Merges into the current values: an absent key, or a required, subject or negate of another type,
// leaves its field alone, and anything but an object changes nothing.
void EventCondition::ReadJson(const nlohmann::json& json) {
  if (!json.is_object()) return;
  if (auto it = json.find("required"); it != json.end() && it->is_boolean()) required_ = it->get<bool>();
  if (auto it = json.find("subject"); it != json.end() && it->is_string())
    subject_ = engine::ToUtf16(it->get<std::string>());
  if (auto it = json.find("kind"); it != json.end()) {
    int kind = 0;
    // The number is stored without a range check; the enum's fixed 32-bit base can hold it, and
    // Test and ConditionKindName check it on use.
    if (engine::ReadInt(*it, kind)) kind_ = static_cast<EventConditionKind>(kind);
  }
  if (auto it = json.find("negate"); it != json.end() && it->is_boolean()) negate_ = it->get<bool>();
  if (auto it = json.find("operand"); it != json.end()) engine::ReadInt(*it, operand_);
  if (auto it = json.find("chance"); it != json.end()) engine::ReadInt(*it, chance_);
}
