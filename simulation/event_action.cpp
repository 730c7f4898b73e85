/*
 * Carries out a single authored event action, from its JSON record to its effect on characters,
 * supplies, items, events or session variables. Execute turns the authored target into
 * resolvedTarget_, checks the target's state, exclusivity and chance, and then hands over to
 * ApplyEffect, which passes the per-character kinds on to ApplyToCharacter. The boolean result
 * travels back the same way, and the follow-up key is set only on success. Conditions are not
 * tested by Execute; ConditionsMet answers for them separately. The roll is shared state:
 * PrepareRoll draws it, and both event scheduling and ShowText read it.
 */
#include "simulation/event_action.h"

#include <algorithm>
#include <climits>

#include <nlohmann/json.hpp>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/json_read.h"
#include "engine/random.h"
#include "engine/text/number_text.h"
#include "engine/text/utf16.h"
#include "framework/achievement_store.h"
#include "framework/profile_store.h"
#include "framework/service_locator.h"
#include "framework/settings_manager.h"
#include "screens/journal/journal_view.h"
#include "simulation/character_registry.h"
#include "simulation/event_asset.h"
#include "simulation/event_manager.h"
#include "simulation/session_manager.h"
#include "simulation/simulation_names.h"
#include "world/character/item_catalogue.h"

namespace {

using K = EventActionKind;

// Decides two things: whether Execute accepts the all-members keyword, and whether ApplyEffect
// routes the kind through ApplyToCharacter. The range compares enum numbers, so renumbering the
// kinds changes the answer.
bool IsAllMembersKind(K kind) {
  const int k = static_cast<int>(kind);
  return (k >= 9 && k <= 20) || kind == K::SetInactive || kind == K::ResetCritical;
}

// Character kinds that change one flag to the wanted value and fail when it is already so.
bool IsFlagKind(K kind) {
  switch (kind) {
    case K::SetLowB: case K::SetLowD: case K::SetLowA: case K::SetAfflicted: case K::SetPastDayLimit:
    case K::SetLocked: case K::SetInactive:
      return true;
    default:
      return false;
  }
}

// Has to cover the same kinds as IsFlagKind. A kind listed there but not here would read as false,
// and a named request to clear it would be refused as already done.
bool FlagOf(K kind, const CharacterStats& c) {
  switch (kind) {
    case K::SetLowB: return c.get_IsLowB();
    case K::SetLowD: return c.get_IsLowD();
    case K::SetLowA: return c.get_IsLowA();
    case K::SetAfflicted: return c.get_IsAfflicted();
    case K::SetPastDayLimit: return c.get_IsPastDayLimit();
    case K::SetLocked: return c.get_IsLocked();
    case K::SetInactive: return c.get_IsInactive();
    default: return false;
  }
}

}  // namespace

// For these kinds Execute goes on even if the target names neither a scene object nor a keyword.
// The target may still carry an event id, a variable name or a sound.
bool IsNoTargetKind(EventActionKind kind) {
  switch (kind) {
    case K::AddStockA: case K::TakeStockA: case K::AddStockB: case K::TakeStockB: case K::StartCountdown:
    case K::QueueSequenceSoundA: case K::QueueSequenceSoundB: case K::ChooseFinaleA: case K::ChooseFinaleB:
    case K::NoEffect: case K::ScheduleEvent: case K::UnscheduleEvent: case K::SetSessionFlag: case K::LoseEverything:
    case K::LoseRandomItems: case K::UnlockAchievement: case K::SetReportNumber: case K::GainMissingItem:
    case K::AddCounter: case K::UseCounter: case K::ResolveEventNow: case K::AddAchievementProgress:
    case K::SetSessionInt: case K::SetSessionText: case K::SetSessionFloat: case K::IncrementSessionInt:
    case K::DecrementSessionInt:
      return true;
    default: {
      // Kinds from 53 to kLastActionKind need no listing above. A number beyond that last kind
      // does need a target.
      const int k = static_cast<int>(kind);
      return k >= 53 && k <= kLastActionKind;
    }
  }
}

// The static reference is shared by all actions, not held per instance.
SessionManager* EventAction::get_Session() {
  static engine::Ref<SessionManager> cache;
  return ServiceLocator::GetCached(cache);
}

// The roll is copied too, so a copy keeps a number already drawn. Conditions are added to those
// already present rather than replacing them. The resolved target and scene object are left out,
// as Execute works them out anew.
void EventAction::CopyFrom(const EventAction* other) {
  if (other == nullptr) return;
  target_ = other->target_;
  kind_ = other->kind_;
  amount_ = other->amount_;
  value_ = other->value_;
  chance_ = other->chance_;
  exclusive_ = other->exclusive_;
  text_ = other->text_;
  noteKey_ = other->noteKey_;
  followUpKey_ = other->followUpKey_;
  allowAway_ = other->allowAway_;
  noTarget_ = other->noTarget_;
  rollMin_ = other->rollMin_;
  rollMax_ = other->rollMax_;
  roll_ = other->roll_;
  for (const EventCondition& c : other->conditions_) AddCondition().CopyFrom(&c);
}

EventCondition& EventAction::AddCondition() { return conditions_.emplace_back(); }

void EventAction::RemoveLastCondition() {
  if (!conditions_.empty()) conditions_.pop_back();
}

// An empty list passes. Each required condition must hold, and once one does, the optional ones no
// longer matter; with optional ones alone, at least one must hold. So optional false then required
// true passes, while a lone optional false fails.
bool EventAction::ConditionsMet(const EventAsset* context, std::u16string_view text, bool flag) const {
  int result = -1;  // unset
  for (const EventCondition& c : conditions_) {
    const bool b = c.Evaluate(context, text, flag);
    // The first condition seeds the result, which lets a lone failing optional condition end at 0
    // instead of staying unset.
    if (result < 0) result = b ? 1 : 0;
    if (c.get_Required()) {
      if (!b) return false;
      result = 1;
    } else if (b) {
      result = 1;
    }
  }
  return result != 0;
}

// A positive roll is kept, so repeated calls give the same number. A drawn 0 counts as not rolled
// and is drawn again next time.
void EventAction::PrepareRoll() {
  if (roll_ <= 0 && rollMin_ >= 0 && rollMax_ >= 1) roll_ = engine::Random::Range(rollMin_, rollMax_);
}

// Needs a positive roll as well as a text, so PrepareRoll or the record must have supplied one
// first.
void EventAction::ShowText() const {
  if (roll_ <= 0 || text_.empty()) return;
  if (SessionManager* session = get_Session())
    if (JournalView* presenter = session->get_Presenter()) presenter->AddLine(text_, 7, 2, 0, false);
}

// Each gate returns false before anything in the game has changed; only the roll and the resolved
// target may have been set. The caller can therefore take true to mean that the action counts as
// done.
bool EventAction::Execute(bool earlierDone, bool protectMembers) {
  if (kind_ == K::None) return false;
  PrepareRoll();
  noTarget_ = IsNoTargetKind(kind_);
  targetObject_ = engine::GameObject::Find(engine::ToUtf8(target_));
  // The keyword stays in the authored record; this execution works on what it names.
  resolvedTarget_ = target_;
  // A local copy, because the away-member keyword lifts the limit for this run only and must not
  // alter the authored setting.
  bool allowAway = allowAway_;
  bool allMembers = false;

  SessionManager* session = get_Session();
  if (session == nullptr) return false;
  CharacterRegistry& registry = session->get_Registry();
  EventManager& events = session->get_Events();

  if (targetObject_.get() == nullptr && !noTarget_) {
    if (target_ == sim_names::kAwayMemberKeyword) {
      CharacterStats* away = events.get_AwayMember();
      if (away == nullptr) return false;
      resolvedTarget_ = away->get_Name();
      // The member found this way is away, so without this the state check further down would
      // refuse them.
      allowAway = true;
    } else if (target_ == sim_names::kAnyMemberKeyword) {
      CharacterStats* member = registry.PickRandomMember(true);
      if (member == nullptr) return false;
      resolvedTarget_ = member->get_Name();
    } else if (target_ == sim_names::kAllMembersKeyword) {
      // Kinds that cannot be spread over the whole group are refused here, before any chance is
      // drawn.
      if (!IsAllMembersKind(kind_)) return false;
      allMembers = true;
    } else {
      return false;
    }
  }

  if (!allMembers) {
    // A name that belongs to no character, such as an item, skips these checks. Revive needs a
    // dead character, showing and hiding a control ignore the state, and other kinds need someone
    // alive and either present or allowed to be away.
    if (const CharacterStats* c = registry.FindByName(resolvedTarget_, false)) {
      if (kind_ == K::Revive) {
        if (!c->get_IsDead()) return false;
      } else if (kind_ != K::ShowControl && kind_ != K::HideControl) {
        if (c->get_IsDead() || (c->get_IsAway() && !allowAway)) return false;
      }
    }
  }
  // Comes before the chance, so an excluded action uses up no random draw.
  if (exclusive_ && earlierDone) return false;
  // With a chance of 30, a draw of 29 passes and 30 fails. At 100 or more there is no draw.
  if (chance_ <= 99 && engine::Random::Range(0, 100) >= chance_) return false;
  if (!ApplyEffect(protectMembers, allMembers)) return false;
  // Placed last so that the variable records an action that succeeded, not merely one that was
  // tried.
  if (!followUpKey_.empty()) events.get_SessionVariables().insert_or_assign(followUpKey_, engine::Value(true));
  return true;
}

// The named form reports failure when the flag already has the wanted value; the group form passes
// over such a member, as its caller ignores the result. Setting low A on someone already low A
// thus fails by name but does not stop the group pass.
bool EventAction::ApplyToCharacter(CharacterStats& c, bool named, bool protectMembers) {
  // Any nonzero amount asks for true, negative ones included.
  const bool v = amount_ != 0;
  if (named && IsFlagKind(kind_) && FlagOf(kind_, c) == v) return false;
  switch (kind_) {
    // For a named character the check above has already ruled out an equal value, so this test
    // matters in the group pass.
    case K::SetLowB: if (c.get_IsLowB() != v) c.SetLowBByStat(v, true, true); return true;
    case K::SetLowD: if (c.get_IsLowD() != v) c.SetLowDByStat(v, true, true); return true;
    case K::SetLowA: if (c.get_IsLowA() != v) c.SetLowAByStat(v, true, true); return true;
    case K::SetAfflicted: c.SetAfflicted(v); return true;
    case K::SetPastDayLimit: c.set_IsPastDayLimit(v); return true;
    case K::SetCheckCount: c.set_CheckCount(amount_); return true;
    case K::SetLocked: if (c.get_IsLocked() != v) c.set_IsLocked(v); return true;
    case K::AddStatB: c.AddStatB(amount_); return true;
    case K::AddStatA: c.AddStatA(amount_); return true;
    case K::AddStatC: c.AddStatC(amount_); return true;
    case K::AddStatD: c.AddStatD(amount_); return true;
    case K::SetInactive:
      // A dead or away character fails the named form, while the group form below leaves them
      // alone and carries on.
      if (named && (c.get_IsDead() || c.get_IsAway())) return false;
      if (!named && (c.get_IsDead() || c.get_IsInactive() || c.get_IsAway())) return true;
      c.set_IsInactive(v);
      return true;
    case K::ResetCritical: c.set_CriticalCount(0); return true;
    default: return false;
  }
  (void)protectMembers;
}

// Relies on Execute having found a session and set resolvedTarget_ and targetObject_. Returning
// false tells Execute not to set the follow-up key.
bool EventAction::ApplyEffect(bool protectMembers, bool allMembers) {
  SessionManager* session = get_Session();
  CharacterRegistry& registry = session->get_Registry();
  EventManager& events = session->get_Events();
  SuppliesManager& supplies = session->get_Supplies();
  ProfileStore* profile = session->get_Profile();
  ItemCatalogue* catalogue = session->get_ObjectRegistry();
  SettingsManager* settings = SettingsManager::Instance();
  AchievementStore* achievements = settings != nullptr ? &settings->get_Achievements() : nullptr;
  const std::u16string& target = resolvedTarget_;
  // Without a profile the day counts as 1.
  const int today = profile != nullptr ? profile->get_Day() : 1;

  if (kind_ == K::SetInactive && protectMembers && amount_ == 0) return false;
  // Killing has no all-members form.
  if (kind_ == K::Kill && allMembers) return false;
  // Kill is kept out of this path because its own case below also heeds protectMembers and picks a
  // cause.
  if (IsAllMembersKind(kind_) && kind_ != K::Kill) {
    if (allMembers) {
      // The group form counts as done even if no member changed.
      for (CharacterStats* c : registry.GetList(false)) ApplyToCharacter(*c, false, protectMembers);
      return true;
    }
    CharacterStats* c = registry.FindByName(target, false);
    return c != nullptr && ApplyToCharacter(*c, true, protectMembers);
  }

  switch (kind_) {
    case K::ShowControl:
      // Showing what is already shown fails, and hiding works the same way, so success means the
      // control really changed.
      if (session->IsObjectShown(targetObject_.get())) return false;
      session->SetObjectShown(targetObject_.get(), true);
      return true;
    case K::HideControl:
      if (!session->IsObjectShown(targetObject_.get())) return false;
      session->SetObjectShown(targetObject_.get(), false);
      return true;
    case K::AddStockA:
    case K::AddStockB:
      // One call serves both kinds by passing 0 for the stock that is not meant.
      supplies.AddSupplies(kind_ == K::AddStockA ? amount_ : 0, kind_ == K::AddStockB ? amount_ : 0);
      // Supplies gained while an event is current are left out of this statistic.
      if (events.get_CurrentEvent() == nullptr && profile != nullptr)
        profile->get_RunStatistics().AddActionCount(amount_);
      return true;
    case K::TakeStockA: return supplies.Consume(static_cast<float>(amount_), 0.0f);
    case K::TakeStockB: return supplies.Consume(0.0f, static_cast<float>(amount_));
    // UseItem and RemoveItem differ only in this flag. MarkItemUsed depends on the true form to
    // leave the item recorded as used.
    case K::UseItem: return profile != nullptr && profile->RemoveItem(target, true);
    case K::RemoveItem: return profile != nullptr && profile->RemoveItem(target, false);
    case K::Kill: {
      if (protectMembers) return false;
      CharacterStats* c = registry.FindByName(target, false);
      // An amount of 0 or less passes 5 to Kill, while an amount of 7 passes 7. The status line is
      // skipped only once Kill has succeeded.
      if (c == nullptr || c->get_IsDead() || !c->Kill(amount_ <= 0 ? 5 : amount_)) return false;
      c->set_SkipStatusLine(true);
      return true;
    }
    case K::StartCountdown:
      if (events.get_CountdownActive()) return false;
      events.StartCountdown();
      return true;
    case K::QueueSequenceSoundA: return session->QueueCueAExact(target, 0);
    case K::QueueSequenceSoundB: return session->QueueCueAVariant(target, 0);
    case K::ChooseFinaleA: return events.SetFinaleA(amount_);
    case K::ChooseFinaleB: return events.SetFinaleB(amount_);
    case K::NoEffect: return true;
    case K::GainItem:
      // An item already held is not added twice; the action fails instead.
      if (profile == nullptr || profile->HasItem(target, true)) return false;
      if (events.get_CurrentEvent() == nullptr) profile->get_RunStatistics().AddActionCount(1);
      profile->AddItem(target, 1, false);
      return true;
    case K::SendAway: {
      CharacterStats* c = registry.FindByName(target, false);
      EventAsset* current = events.get_CurrentEvent();
      // Only one member can be away at a time, and the length and flags of the trip come from the
      // current event, so there must be one.
      if (events.HasAwayMember() || c == nullptr || current == nullptr) return false;
      const int d = current->get_ExpeditionDays();
      c->SendAway(d, d, current->get_ExpeditionFlagA(), current->get_ExpeditionFlagB(), true);
      return true;
    }
    case K::MarkItemUsed:
      if (profile == nullptr || profile->HasItem(target, false) || profile->IsUsedItem(target)) return false;
      // Adding the item and using it up at once marks as used something the player never held. The
      // test above refuses items that are held or already used.
      profile->AddItem(target, 1, false);
      profile->RemoveItem(target, true);
      return true;
    case K::ScheduleEvent: {
      if (target.empty() || events.IsScheduled(target)) return false;
      // With amount 2 and roll 3 the event is set 5 days after today. The sum is made in 64 bits
      // so that two large ints cannot overflow before DayAfter gets it.
      return events.ScheduleById(target, EventManager::DayAfter(today, static_cast<long long>(amount_) + roll_));
    }
    case K::UnscheduleEvent:
      if (!target.empty()) events.Unschedule(target);
      return true;
    case K::RestoreUsedItem:
      if (profile == nullptr || profile->HasItem(target, false) || !profile->IsUsedItem(target)) return false;
      return profile->ClearUsedItem(target);
    case K::SetSessionFlag: {
      // With no variable name nothing is stored, yet the action counts as done; the int and float
      // kinds do the same.
      if (target.empty()) return true;
      bool v = amount_ != 0;
      // Text in value_ decides over amount_, which is used only when the text is empty.
      if (!value_.empty()) {
        const std::optional<bool> parsed = engine::TryParseBool(value_);
        // Neither true nor false: authored data error, treated like the number kinds.
        if (!parsed) {
          engine::Debug::LogError(std::string(sim_names::kBadIntValue));
          return false;
        }
        v = *parsed;
      }
      events.get_SessionVariables().insert_or_assign(target, engine::Value(v));
      return true;
    }
    case K::LoseEverything: {
      if (profile != nullptr) {
        // The items and stocks have to be noted before the clearing calls below, which would leave
        // nothing to read. A stock of 12 is recorded as a change of -12.
        for (const std::u16string& name : profile->get_Items())
          if (ItemData* item = catalogue != nullptr ? catalogue->FindByName(name) : nullptr) events.AddLostItem(item);
      }
      events.AddSupplyADelta(-supplies.get_StockA());
      events.AddSupplyBDelta(-supplies.get_StockB());
      if (profile != nullptr) profile->ClearItems();
      supplies.ClearSupplies(true, true);
      return true;
    }
    case K::Revive: {
      CharacterStats* c = registry.FindByName(target, false);
      if (c == nullptr || !c->get_IsDead()) return false;
      c->ResetForNewStart(50, 50, 50, 0);
      return true;
    }
    case K::LoseRandomItems: {
      if (profile == nullptr) return false;
      int removed = 0;
      for (int i = 0; i < amount_; ++i) {
        std::optional<std::u16string> name = profile->RemoveRandomItem();
        // Running out of items ends the loop early. If amount is 5 and the fourth draw gives no
        // name, three are lost and the action still succeeds; with none removed it fails.
        if (!name || name->empty()) break;
        ++removed;
        if (ItemData* item = catalogue != nullptr ? catalogue->FindByName(*name) : nullptr) events.AddLostItem(item);
      }
      return removed > 0;
    }
    case K::UnlockAchievement:
      // A missing store is no failure: the action still counts as done.
      if (achievements != nullptr) achievements->UnlockAchievement(target);
      return true;
    case K::SetReportNumber: events.set_ReportNumber(amount_); return true;
    case K::GainMissingItem: return catalogue != nullptr && catalogue->GrantRandomMissingItem(true, true) != nullptr;
    case K::AddCounter: events.AddToCounter(amount_); return true;
    case K::UseCounter: return events.TakeCounter(true);
    case K::ResolveEventNow: {
      if (target.empty()) return false;
      EventAsset* event = events.FindEvent(target);
      // An unknown event fails, and so does one whose resolving returns 0 or less.
      return event != nullptr && events.ResolveEvent(event, today, false, false, true) > 0;
    }
    case K::AddAchievementProgress: session->AddAchievementProgress(target, amount_); return true;
    case K::SetSessionInt: {
      if (target.empty()) return true;
      const std::optional<int> v = engine::TryParseInt(value_);
      // A value that is not a number is logged and leaves the variable as it was; the false result
      // also keeps the follow-up key unset.
      if (!v) {
        engine::Debug::LogError(std::string(sim_names::kBadIntValue));
        return false;
      }
      events.get_SessionVariables().insert_or_assign(target, engine::Value(*v));
      return true;
    }
    case K::SetSessionText:
      // An empty text is not written, so this kind cannot blank a variable, though it still
      // reports success.
      if (!target.empty() && !value_.empty())
        events.get_SessionVariables().insert_or_assign(target, engine::Value(value_));
      return true;
    case K::SetSessionFloat: {
      if (target.empty()) return true;
      const std::optional<float> v = engine::TryParseFloat(value_);
      if (!v) {
        engine::Debug::LogError(std::string(sim_names::kBadFloatValue));
        return false;
      }
      events.get_SessionVariables().insert_or_assign(target, engine::Value(*v));
      return true;
    }
    case K::IncrementSessionInt:
      if (!target.empty()) events.IncrementVariable(target);
      return true;
    case K::DecrementSessionInt:
      if (!target.empty()) events.DecrementVariable(target);
      return true;
    case K::ReviveSecondList: {
      // Execute looks characters up with false and this kind with true, so the dead check is made
      // again here on the character actually found.
      CharacterStats* c = registry.FindByName(target, true);
      if (c == nullptr || !c->get_IsDead()) return false;
      c->ResetForNewStart(50, 50, 50, 0);
      return true;
    }
    case K::KillSecondList: {
      CharacterStats* c = registry.FindByName(target, true);
      // Passes 0 in place of amount_, which this kind does not read.
      if (c == nullptr || c->get_IsDead() || !c->Kill(0)) return false;
      c->set_SkipStatusLine(true);
      return true;
    }
    case K::SetMemberTextA: events.set_MemberTextA(target); return true;
    case K::SetEndText1:
      if (!target.empty() && profile != nullptr) profile->get_RunStatistics().set_EndText1(target);
      return true;
    case K::AddMarkedName:
      if (!target.empty() && profile != nullptr) profile->get_RunStatistics().AddMarkedName(target);
      return true;
    case K::SetMemberTextB: events.set_MemberTextB(target); return true;
    // Only a positive amount hides the panel; a negative one shows it, unlike the flag kinds,
    // where any nonzero amount means true.
    case K::SetSidePanelHidden: session->SetSidePanelHidden(amount_ > 0); return true;
    case K::SetEndText2:
      if (!target.empty() && profile != nullptr) profile->get_RunStatistics().set_EndText2(target);
      return true;
    case K::QueueSetupSoundA: return session->QueueCueBExact(target, amount_);
    case K::QueueSetupSoundB: return session->QueueCueBVariant(target, amount_);
    case K::SetHint:
      if (!target.empty())
        if (JournalView* presenter = session->get_Presenter()) presenter->set_HintKey(target);
      return true;
    case K::RecallMember: events.set_RecallRequested(true); return true;
    // A kind within the table that has no case of its own ends here with false, so a new kind
    // needs a case before it can succeed.
    default:
      // Kinds beyond the table change nothing and still count as done.
      return static_cast<int>(kind_) > kLastActionKind;
  }
}

// A missing key, or a text or boolean of the wrong type, leaves its field unchanged, so values set
// beforehand serve as defaults.
void EventAction::ReadJson(const nlohmann::json& json) {
  if (!json.is_object()) return;
  auto text = [&](const char* key, std::u16string& out) {
    if (auto it = json.find(key); it != json.end() && it->is_string()) out = engine::ToUtf16(it->get<std::string>());
  };
  auto integer = [&](const char* key, int& out) {
    if (auto it = json.find(key); it != json.end()) engine::ReadInt(*it, out);
  };
  auto boolean = [&](const char* key, bool& out) {
    if (auto it = json.find(key); it != json.end() && it->is_boolean()) out = it->get<bool>();
  };
  text("target", target_);
  // The kind is the exception: a missing key gives 0 instead of keeping the earlier kind. The
  // number is not checked against the table here.
  int kind = 0;
  integer("kind", kind);
  kind_ = static_cast<EventActionKind>(kind);
  integer("amount", amount_);
  text("value", value_);
  integer("chance", chance_);
  boolean("exclusive", exclusive_);
  text("text", text_);
  text("noteKey", noteKey_);
  text("followUpKey", followUpKey_);
  boolean("allowAway", allowAway_);
  integer("rollMin", rollMin_);
  integer("rollMax", rollMax_);
  integer("roll", roll_);
  // Conditions are appended in array order, so reading a second record into the same action would
  // add to the first one's list.
  if (auto it = json.find("conditions"); it != json.end() && it->is_array())
    for (const nlohmann::json& c : *it) AddCondition().ReadJson(c);
}
