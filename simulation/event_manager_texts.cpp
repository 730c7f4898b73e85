// The event manager's texts: tags turned into journal texts through its seven pools,
// the closing journal with the history recap, and the supply, status and event lines.
#include <string>

#include "engine/math/mathf.h"
#include "engine/text/format.h"
#include "engine/text/number_text.h"
#include "framework/game_definition.h"
#include "framework/localization_table.h"
#include "framework/profile_store.h"
#include "framework/session_variables.h"
#include "simulation/character_registry.h"
#include "simulation/character_stats.h"
#include "simulation/event_asset.h"
#include "simulation/event_manager.h"
#include "simulation/session_manager.h"
#include "simulation/session_names.h"
#include "simulation/simulation_names.h"
#include "simulation/text_variant_pool.h"

// Turns names and tags into journal texts and writes the opening, recap, supply and event lines.
// Requests for pool texts end in PickText, which gives an empty text when the pool is missing or
// destroyed, so callers need no check of their own. ComposeOpeningLines gathers keys from the
// run's state, uses them for the opening line and then for a history entry, and lists the history
// in the journal. The supply and event functions append to the caller's builder and end each line
// with a line break.
std::u16string EventManager::PickText(const std::vector<std::u16string>* names, TextVariantPool* pool,
                                      std::u16string_view tag, const std::vector<std::u16string>* tags,
                                      bool localize) {
  if (pool == nullptr || pool->isDestroyed()) return {};
  return pool->Pick(names, tag, tags, localize);
}

// The enum value is the index into textPools_. The pointer stays owned by the manager and may be
// null, which PickText handles.
TextVariantPool* EventManager::TextPoolOf(TextPool which) const {
  return textPools_[static_cast<std::size_t>(which)].get();
}

std::u16string EventManager::PickSummaryText(const std::vector<std::u16string>& names) const {
  return PickText(&names, TextPoolOf(TextPool::Line), {}, nullptr, true);
}
// Asks for no localization, so the caller gets a key that can be stored and looked up when it is
// shown.
std::u16string EventManager::PickHistoryKey(const std::vector<std::u16string>& names) const {
  return PickText(&names, TextPoolOf(TextPool::History), {}, nullptr, false);
}
std::u16string EventManager::PickJournalText(const std::vector<std::u16string>& names, bool localize) const {
  return PickText(&names, TextPoolOf(TextPool::Journal), {}, nullptr, localize);
}
std::u16string EventManager::PickJournalTextByTag(std::u16string_view tag, bool localize) const {
  return PickText(nullptr, TextPoolOf(TextPool::Journal), tag, nullptr, localize);
}
std::u16string EventManager::PickStatusTextByTags(const std::vector<std::u16string>& tags, bool localize) const {
  return PickText(nullptr, TextPoolOf(TextPool::Status), {}, &tags, localize);
}

void EventManager::AddHistoryEntry(std::u16string_view key, int day, int weight) { AddTextEntry(key, day, weight); }

// Has two parts that share one list of keys. The opening line is left out if an event has already
// told it, and the recap starts on day 2. If the opening is skipped, the history entry is picked
// from the marked names alone.
void EventManager::ComposeOpeningLines() {
  SessionManager* session = get_Session();
  if (session == nullptr) return;
  ProfileStore* profile = session->get_Profile();
  JournalView& journal = *session->get_Presenter();
  std::vector<std::u16string> keys;
  if (profile != nullptr) keys = profile->get_RunStatistics().get_MarkedNames();
  // An event that has told the opening itself leaves no line to compose here; the
  // history below still gets its entry from the run's own tags.
  if (!SessionVariables::GetValue<bool>(sessionVariables_, session_names::kOpeningToldKey)) {
    // Inside the shelter a tag is added only if AllActiveMatch(true) holds. A player outside, or a
    // missing profile, gets the alone tag instead.
    if (profile != nullptr && profile->get_PlayerInShelter()) {
      if (session->get_Registry().AllActiveMatch(true)) keys.emplace_back(session_names::kOpeningAllGoneTag);
    } else {
      keys.emplace_back(session_names::kOpeningAloneTag);
    }
    // Ending A hides ending B if both flags are set. In the same way outcome event A is asked
    // first, and B counts only when A gives false.
    if (finaleA_) {
      keys.emplace_back(session_names::kEndingATag);
      if (GetHistoryOutcome(session_names::kOutcomeEventA)) {
        keys.emplace_back(session_names::kOutcomeATag);
      } else if (GetHistoryOutcome(session_names::kOutcomeEventB)) {
        keys.emplace_back(session_names::kOutcomeBTag);
      }
    } else if (finaleB_) {
      keys.emplace_back(session_names::kEndingBTag);
      // The end tag needs a countdown that is active and has reached 0; a 0 in an inactive
      // countdown does not count.
      if (countdownActive_ && countdown_ == 0) keys.emplace_back(session_names::kStateEndTag);
    }
    const int mode = session->GetModeType();
    if (mode == 1) keys.emplace_back(session_names::kModeOneTag);
    if (mode == 3) keys.emplace_back(session_names::kModeThreeTag);
    journal.AddLine(PickText(&keys, TextPoolOf(TextPool::Opening), {}, nullptr, true), 4, 2, 0, false);
  }

  const int day = profile != nullptr ? profile->get_Day() : 1;
  // A missing profile counts as day 1, so it also ends here, before any history is added.
  if (day < 2) return;
  std::u16string key = PickText(&keys, TextPoolOf(TextPool::History), {}, nullptr, false);
  if (key.empty()) key = LocalizationTable::Lookup(session_names::kDefaultHistoryKey);
  // Added before the entries are fetched below, so that today's line can be part of the recap.
  AddHistoryEntry(key, day, 100);
  keys.clear();
  const std::vector<TextVariant> entries = GetTextEntries(0, false, true);
  const std::u16string heading = PickText(nullptr, TextPoolOf(TextPool::Opening), session_names::kDayHeadingTag, nullptr, true);
  journal.AddLine(engine::Format(heading, day).text, 16, 2, 0, false);
  const std::u16string label = LocalizationTable::Lookup(session_names::kHistoryLabelKey);
  for (const TextVariant& entry : entries) {
    if (entry.get_Key().empty()) continue;
    // The entry's text at index 1 serves as its day and may be missing; the label is then
    // formatted with an empty day.
    const std::u16string* entryDay = entry.GetText(1);
    const std::u16string dayLabel =
        engine::Format(LocalizationTable::Lookup(session_names::kHistoryDayKey), entryDay != nullptr ? *entryDay : std::u16string()).text;
    journal.AddLine(dayLabel + u" " + label + u" " + LocalizationTable::Lookup(entry.get_Key()), 16, 1, 0, false);
  }
}

// The character supplies its own tags, and the pool picks a text that suits them. Without a
// session or a character of that name the result is empty.
std::u16string EventManager::GetCharacterStatusText(std::u16string_view name) {
  SessionManager* session = get_Session();
  if (session == nullptr) return {};
  const CharacterStats* character = session->get_Registry().FindByName(name, false);
  if (character == nullptr) return {};
  std::vector<std::u16string> tags;
  character->AddStatusLine(tags);
  return PickText(&tags, TextPoolOf(TextPool::Status), {}, nullptr, true);
}

// Tested in order of precedence: a finished countdown wins over the day. With fixedEventDay_ at
// 20, day 20 is still within the window and day 21 is after it.
std::u16string EventManager::GetDayStatusText(int day) {
  std::vector<std::u16string> tags;
  if (IsCountdownOver()) {
    tags = {std::u16string(session_names::kStateOverTag), std::u16string(session_names::kDayStatusTag)};
  } else if (fixedEventDay_ < day) {
    tags = {std::u16string(session_names::kAfterWindowTag), std::u16string(session_names::kDayStatusTag)};
  } else {
    tags = {std::u16string(session_names::kWithinWindowTag), std::u16string(session_names::kDayStatusTag)};
  }
  return PickText(nullptr, TextPoolOf(TextPool::Status), {}, &tags, true);
}

// Without a session the builder is left untouched. Otherwise at least one line is added, because
// the member part ends in the all-well line when no member line was written.
void EventManager::AppendSupplyLines(std::u16string& builder) {
  SessionManager* session = get_Session();
  if (session == nullptr) return;
  auto line = [&](std::u16string_view tag) {
    builder += PickText(nullptr, TextPoolOf(TextPool::Supply), tag, nullptr, true);
    builder += u'\n';
  };
  // Each stock gives at most one line, since empty is tested before low. A stock of 2.5 gives the
  // low line and 3.0 gives none. The comparison with zero allows for float rounding.
  const SuppliesManager& supplies = session->get_Supplies();
  // A fixed limit of 3 here, whatever the supplies' own low thresholds are.
  if (engine::Mathf::Approximately(supplies.get_StockA(), 0.0f)) {
    line(session_names::kEmptyATag);
  } else if (supplies.get_StockA() < 3.0f) {
    line(session_names::kLowATag);
  }
  if (engine::Mathf::Approximately(supplies.get_StockB(), 0.0f)) {
    line(session_names::kEmptyBTag);
  } else if (supplies.get_StockB() < 3.0f) {
    line(session_names::kLowBTag);
  }
  bool any = false;
  for (std::u16string_view name : {sim_names::kCharacterName1, sim_names::kCharacterName2, sim_names::kCharacterName3,
                                   sim_names::kCharacterName4}) {
    const CharacterStats* character = session->get_Registry().FindByName(name, false);
    // A member who is missing from the registry is passed over just like one whose value is not
    // low.
    if (character == nullptr || !character->IsStatCLow()) continue;
    // Both tags go in together, so the text can be specific to this member.
    const std::vector<std::u16string> tags = {std::u16string(name), std::u16string(session_names::kMemberTag)};
    builder += PickText(nullptr, TextPoolOf(TextPool::Supply), {}, &tags, true);
    builder += u'\n';
    any = true;
  }
  // Depends on the members only, so it can follow a line about a low or empty stock.
  if (!any) line(session_names::kAllWellTag);
}

// A day without a current event still gets a line, from the pool's default tag. An event supplies
// its own text and bypasses the pool here.
void EventManager::AppendEventText(std::u16string& builder) {
  if (currentEvent_ == nullptr) {
    builder += PickText(nullptr, TextPoolOf(TextPool::Event), session_names::kDefaultEventTag, nullptr, true);
  } else {
    builder += currentEvent_->PickText(true);
  }
  builder += u'\n';
}
