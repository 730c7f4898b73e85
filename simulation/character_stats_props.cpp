// CharacterStats: the character's props in the shelter scene, filed by kind and chosen
// anew on each refresh by the character's flags, check count and dead or locked state.
#include <algorithm>

#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/text/utf16.h"
#include "framework/named_entry.h"
#include "screens/journal/journal_view.h"
#include "simulation/character_stats.h"
#include "simulation/session_manager.h"

namespace {

constexpr int kKindCount = 7;
// An ordinary low score is -10, five flag mismatches at -1 each plus kStageShort, so the first
// candidate scored replaces this starting value.
constexpr int kNoScore = -999;
// Flags give -5 to 5 and the stage part is 5, -5 or the prop's own minimum stage, so with small
// stage numbers a group match outweighs everything else.
constexpr int kGroupBonus = 100;
constexpr int kStageMatch = 5;
constexpr int kStageShort = -5;
constexpr std::size_t kMaxMatchingProps = 99;

// Gives get_Props something lasting to return by reference when the kind is out of range.
const CharacterStats::PropList kNoProps;

}  // namespace

// Kinds count from 1 and slots from 0, so kind 3 goes to slot 2. A null prop or a kind outside 1
// to 7 is dropped without notice.
void CharacterStats::FileProp(std::shared_ptr<CharacterPropRecord> prop) {
  if (!prop) return;
  const int kind = prop->get_Kind();
  if (kind < 1 || kind > kKindCount) return;
  props_[static_cast<std::size_t>(kind - 1)].push_back(std::move(prop));
}

const CharacterStats::PropList& CharacterStats::get_Props(int kind) const {
  return kind >= 1 && kind <= kKindCount ? props_[static_cast<std::size_t>(kind - 1)] : kNoProps;
}

void CharacterStats::ShowProp(const std::shared_ptr<CharacterPropRecord>& prop) {
  // A prop whose object is not found still counts as shown.
  if (SessionManager* session = get_Session()) session->SetObjectShownByName(prop->get_Name(), true, sceneRoot_.get());
  shownProps_.push_back(prop);
}

// Undoes by name what ShowProp recorded, so it has to run before shownProps_ is filled again. The
// list is emptied even when there is no session.
void CharacterStats::HideProps() {
  SessionManager* session = get_Session();
  for (const auto& prop : shownProps_) {
    if (session != nullptr) session->SetObjectShownByName(prop->get_Name(), false, sceneRoot_.get());
  }
  shownProps_.clear();
}

void CharacterStats::RefreshProps() {
  // The root is kept once found; a failed lookup is tried again on the next refresh.
  if (!sceneRoot_) sceneRoot_ = engine::GameObject::Find(engine::ToUtf8(name_));
  HideProps();
  if (isInactive_ || isAway_) return;
  // Those lost outside (causes 6 to 10) or who never joined alive have no body to show.
  if (isDead_ && (!joinedAlive_ || (deathCause_ >= 6 && deathCause_ <= 10))) return;
  // An overlay takes the place of the main look, base look, flash and detail, which are then
  // skipped.
  const bool overlay = ShowWeightedProp(get_Props(CharacterPropRecord::kOverlay));
  if (isDead_) {
    // The group plays no part here, because ShowBestProp picks for the dead by get_DeadOnly
    // without scoring.
    ShowBestProp(get_Props(CharacterPropRecord::kVariantSprite), 0);
    ApplyVariant();
    return;
  }
  int group = 0;
  if (overlay) {
    ShowBestProp(get_Props(CharacterPropRecord::kVariantExtra), 0);
  } else {
    // Group -1 switches off the group bonus, so flags and stage alone choose the main look. Its
    // group then steers the later picks: a main look of group 2 gives base looks of group 2 their
    // extra 100.
    ShowBestProp(get_Props(CharacterPropRecord::kMainLook), -1);
    const CharacterPropRecord* last = nullptr;
    if (shownProps_.empty()) {
      ShowBestProp(get_Props(CharacterPropRecord::kBaseLook), 0);
    } else {
      // This points at the record, not at a slot of shownProps_, so it stays valid when the next
      // ShowProp makes the vector grow.
      last = shownProps_.back().get();
      ShowBestProp(get_Props(CharacterPropRecord::kBaseLook), last->get_Group());
    }
    group = last != nullptr ? last->get_Group() : 0;
    ShowBestProp(get_Props(CharacterPropRecord::kFlash), group);
    // Has to follow the flash pick, since it searches shownProps_ for it. The target is hidden but
    // the record stays listed, so FindShownProp can still return it.
    SetKind5TargetHidden(true);
    ShowMatchingProps(get_Props(CharacterPropRecord::kDetail), group);
    ShowBestProp(get_Props(CharacterPropRecord::kVariantExtra), group);
  }
  ShowBestProp(get_Props(CharacterPropRecord::kVariantSprite), group);
  ApplyVariant();
}

// With all five flags equal (5) and check count 3, a minimum stage of 3 scores 10, one of 2 scores
// 7 and one of 4 scores 0. A matching group adds 100; a negative group never matches.
int CharacterStats::ScoreProp(const CharacterPropRecord& prop, int group) const {
  const std::pair<bool, bool> pairs[] = {{isLowA_, prop.get_WhenLowA()},
                                         {isAfflicted_, prop.get_WhenAfflicted()},
                                         {isLowB_, prop.get_WhenLowB()},
                                         {isPastDayLimit_, prop.get_WhenPastDayLimit()},
                                         {isLowD_, prop.get_WhenLowD()}};
  int score = 0;
  for (const auto& [mine, its] : pairs) score += mine == its ? 1 : -1;
  if (checkCount_ == prop.get_MinStage()) {
    score += kStageMatch;
  } else if (checkCount_ > prop.get_MinStage()) {
    score += prop.get_MinStage();
  } else {
    score += kStageShort;
  }
  if (group >= 0 && prop.get_Group() == group) score += kGroupBonus;
  return score;
}

// Works in three modes, tested in this order: a dead character takes the last dead-only prop, a
// locked one the last prop with its state key, and otherwise the highest score wins. Returns null,
// showing nothing, when no prop qualifies.
const CharacterPropRecord* CharacterStats::ShowBestProp(const PropList& list, int group) {
  std::shared_ptr<CharacterPropRecord> best;
  int bestScore = kNoScore;
  for (const auto& prop : list) {
    if (!prop) continue;
    if (isDead_) {
      if (prop->get_DeadOnly()) best = prop;
      continue;
    }
    if (isLocked_) {
      if (prop->get_StateKey() == stateKey_) best = prop;
      continue;
    }
    if (prop->get_DeadOnly() || !prop->get_StateKey().empty()) continue;
    const int score = ScoreProp(*prop, group);
    if (score > bestScore) {
      best = prop;
      bestScore = score;
    } else if (score == bestScore) {
      // A tie goes to a prop made for the low-A state while the character is in it, else to a coin.
      if ((prop->get_WhenLowA() && isLowA_) || engine::Random::Range(0, 2) == 0) best = prop;
    }
  }
  if (!best) return nullptr;
  ShowProp(best);
  return best.get();
}

// List order matters: the first prop to pass both its weight draw and the state test is shown and
// ends the search. Props that are not dead-only need a character who is locked and alive.
bool CharacterStats::ShowWeightedProp(const PropList& list) {
  for (const auto& prop : list) {
    if (!prop) continue;
    const float draw = engine::Random::Range(0.0f, 1.0f);
    if (draw > prop->get_Weight()) continue;
    if (!prop->get_DeadOnly()) {
      if (!isLocked_ || isDead_) continue;
    } else {
      if (!isDead_) continue;
      // The weight changes in the shared record, so it lasts beyond this refresh, and later draws
      // above 0 reject the prop. Coming after the dead test, it is not spent on a living
      // character.
      if (prop->get_Name() == kOnceOnlyPropName) prop->set_Weight(0.0f);
    }
    ShowProp(prop);
    return true;
  }
  return false;
}

// The signs are reversed on purpose of order: a negative result means a has the higher fit, which
// puts the best fit first.
int CharacterStats::CompareFit(const CharacterPropRecord& a, const CharacterPropRecord& b) {
  if (a.get_Fit() < b.get_Fit()) return 1;
  if (a.get_Fit() > b.get_Fit()) return -1;
  return 0;
}

bool CharacterStats::ShowMatchingProps(const PropList& list, int group) {
  propScratch_.clear();
  const bool mine[] = {isLowA_, isAfflicted_, isLowB_, isPastDayLimit_, isLowD_};
  for (const auto& prop : list) {
    if (!prop) continue;
    if (group >= 0 && prop->get_Group() != group) continue;
    const bool its[] = {prop->get_WhenLowA(), prop->get_WhenAfflicted(), prop->get_WhenLowB(),
                        prop->get_WhenPastDayLimit(), prop->get_WhenLowD()};
    int fit = 0;
    bool excluded = false;
    // A character with low A and low B against a prop made only for low A gets four matches and
    // one mismatch, a fit of 3.
    for (std::size_t i = 0; i < std::size(mine) && !excluded; ++i) {
      // A prop made for a state the character is not in does not fit at all.
      if (!mine[i] && its[i]) excluded = true;
      fit += mine[i] == its[i] ? 1 : -1;
    }
    if (excluded) continue;
    // The fit is kept on the record because the sort below reads it there; each call overwrites
    // it.
    prop->set_Fit(fit);
    propScratch_.push_back(prop);
  }
  if (propScratch_.empty()) return false;
  // Being stable, the sort leaves props of equal fit in their filed order.
  std::stable_sort(propScratch_.begin(), propScratch_.end(),
                   [](const auto& a, const auto& b) { return CompareFit(*a, *b) < 0; });
  for (std::size_t i = 0; i < propScratch_.size() && i < kMaxMatchingProps; ++i) ShowProp(propScratch_[i]);
  return true;
}

void CharacterStats::ApplyVariant() {
  const NamedEntry* entry = variantId_.empty() ? nullptr : GetSelectedVariant();
  if (entry == nullptr) {
    variantExtrasVisible_ = true;
  } else {
    // Starting from the current value means an entry without this key leaves the visibility as it
    // was.
    bool visible = variantExtrasVisible_;
    if (entry->TryGetBool(kVariantExtrasKey, visible)) variantExtrasVisible_ = visible;
  }
  SetShownTargetsVisible(CharacterPropRecord::kVariantExtra, variantExtrasVisible_);
  if (SessionManager* session = get_Session()) {
    session->get_Presenter()->ApplyVariantSprites(!variantId_.empty(), get_Props(CharacterPropRecord::kVariantSprite),
                                                  entry, name_);
  }
}

const CharacterPropRecord* CharacterStats::FindShownProp(int kind) const {
  for (const auto& prop : shownProps_) {
    if (prop->get_Kind() == kind) return prop.get();
  }
  return nullptr;
}

std::vector<const CharacterPropRecord*> CharacterStats::GetShownProps(int kind) const {
  std::vector<const CharacterPropRecord*> found;
  for (const auto& prop : shownProps_) {
    if (prop->get_Kind() == kind) found.push_back(prop.get());
  }
  return found;
}

// Switches the targets only; the props remain in shownProps_.
void CharacterStats::SetShownTargetsVisible(int kind, bool visible) {
  SessionManager* session = get_Session();
  if (session == nullptr) return;
  for (const auto& prop : shownProps_) {
    if (prop->get_Kind() == kind) session->SetObjectShown(prop->get_Target(), visible);
  }
}

void CharacterStats::SetKind5TargetHidden(bool hide) {
  SessionManager* session = get_Session();
  if (session == nullptr) return;
  for (const auto& prop : shownProps_) {
    if (prop->get_Kind() == CharacterPropRecord::kFlash) {
      session->SetObjectShown(prop->get_Target(), !hide);
      return;
    }
  }
}
