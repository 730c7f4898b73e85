// Which journal lines a day gets, in which order and with which line attributes. The
// texts come from the event manager's pools, chosen by the keys decided here.
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/random.h"
#include "engine/text/format.h"
#include "engine/value.h"
#include "framework/game_definition.h"
#include "framework/localization_table.h"
#include "framework/profile_store.h"
#include "simulation/event_asset.h"
#include "simulation/session_manager.h"
#include "simulation/session_names.h"
#include "simulation/simulation_names.h"
#include "world/character/item_catalogue.h"
#include "world/character/item_data.h"

namespace {

// "<indent><bullet> <count> <name>" as the item line format composes it: every line of
// a list carries its own indent, so the first lines up with the rest.
std::u16string ItemLine(std::u16string_view name) {
  // The count is the literal 1, because callers add one such line for an item, or one for a whole
  // supply. With the name "Axe" the text after the indent and bullet reads "1 Axe".
  return engine::Format(u"{0}{1} {2} {3}", std::u16string(session_names::kItemBulletPrefix),
                        std::u16string(session_names::kItemBullet), 1, std::u16string(name))
      .text;
}

// Unlike ItemLine, the wording comes from the localization table and takes just the name. The
// indent is put in front here, so the localized sentence does not have to contain it.
std::u16string LostItemLine(std::u16string_view name) {
  return std::u16string(session_names::kItemBulletPrefix) +
         engine::Format(LocalizationTable::Lookup(u"journal_lost_item"), std::u16string(name)).text;
}

// Length of the indent in UTF-16 units, handed to the presenter with the item lines. It is
// computed from the prefix itself, so changing the indent text changes this number too.
constexpr int kBulletSpacers = static_cast<int>(session_names::kItemBulletPrefix.size());

}  // namespace

// Builds a day's lines in one of three ways. From day 2 on it reports the members and then warns
// about scarce supplies; on day one, mode 1 gets a single opening line, and other modes get the
// arrivals, the items brought in, the state of both stocks and a verdict on the haul. keyList_ is
// scratch space shared with ComposeMemberLines, so it has to be refilled before each pick.
void SessionManager::ComposeDayLines() {
  keyList_.clear();
  ProfileStore* profile = get_Profile();
  // A continued day gets no new lines. DaySetupRoutine clears this flag as its very last step, so
  // the test still sees it here.
  if (profile == nullptr || profile->get_ContinueSaved()) return;
  const int day = profile->get_Day();
  if (day >= 2) {
    for (std::u16string_view name : {sim_names::kCharacterName4, sim_names::kCharacterName3, sim_names::kCharacterName2,
                                     sim_names::kCharacterName1}) {
      // The result is ignored: a member without a report simply leaves no line. With both flags
      // false, living members are reported as well and a fresh death goes to the front of the
      // journal.
      ComposeMemberLines(name, false, false, 0);
    }
    // Speaks up at or below the threshold. With a threshold of 3, a stock of 3.25 stays silent, 3
    // picks the low key and 0 picks the empty key.
    auto warn = [&](float stock, int threshold, std::u16string_view emptyKey, std::u16string_view lowKey) {
      if (stock > static_cast<float>(threshold)) return;
      // Stocks are floats, so a tiny remainder left by subtraction counts as empty instead of low.
      keyList_.assign({std::u16string(engine::Mathf::Approximately(stock, 0.0f) ? emptyKey : lowKey)});
      presenter_.AddLine(events_.PickJournalText(keyList_, true), 9, 0, 0, false);
    };
    warn(supplies_.get_StockA(), supplies_.get_LowThresholdA(), session_names::kSupplyAEmptyKey,
         session_names::kSupplyALowKey);
    warn(supplies_.get_StockB(), supplies_.get_LowThresholdB(), session_names::kSupplyBEmptyKey,
         session_names::kSupplyBLowKey);
    // Everything below belongs to day one and must not be repeated on later days.
    return;
  }
  if (GetModeType() == 1) {
    keyList_.assign({std::u16string(session_names::kModeOneOpeningKey)});
    presenter_.AddLine(events_.PickSummaryText(keyList_), 3, 0, 0, false);
    return;
  }
  // Who reached the shelter.
  keyList_.clear();
  // Absent and dead members are left out. The list that results chooses both the summary line and
  // the history entry, so the two describe the same group.
  for (std::u16string_view name : {sim_names::kCharacterName1, sim_names::kCharacterName2, sim_names::kCharacterName4,
                                   sim_names::kCharacterName3}) {
    const CharacterStats* c = registry_.FindByName(name, false);
    if (c != nullptr && !c->get_IsDead()) keyList_.emplace_back(name);
  }
  presenter_.AddLine(events_.PickSummaryText(keyList_), 3, 2, 0, false);
  events_.AddHistoryEntry(events_.PickHistoryKey(keyList_), 1, 100);
  keyList_.clear();

  // What was brought in.
  ItemCatalogue* catalogue = get_ObjectRegistry();
  // Adds a heading and then one line for each ordinary item; an empty list adds nothing, not even
  // the heading. Supplies are merely noted during the loop and written last. For supply A, a known
  // item, supply A again, the result is the heading, the item and a single supply A line.
  auto listItems = [&](const std::vector<std::u16string>& names, std::u16string_view tag) {
    if (names.empty()) return;
    presenter_.AddLine(events_.PickJournalTextByTag(tag, true), 3, 1, 0, false);
    bool anyA = false, anyB = false;
    for (const auto& name : names) {
      if (name == sim_names::kSupplyAItemName) {
        anyA = true;
      } else if (name == sim_names::kSupplyBItemName) {
        // A name the catalogue does not know is skipped, and so is any ordinary item when there is
        // no catalogue.
        anyB = true;
      } else if (const ItemData* item = catalogue != nullptr ? catalogue->FindByName(name) : nullptr) {
        presenter_.AddLine(ItemLine(LocalizationTable::Lookup(item->get_Name())), 6, 0, kBulletSpacers, false);
      }
    }
    // One line per supply, whatever the count.
    if (anyA) presenter_.AddLine(ItemLine(LocalizationTable::Lookup(session_names::kSupplyALabelKey)), 6, 0, kBulletSpacers, false);
    if (anyB) presenter_.AddLine(ItemLine(LocalizationTable::Lookup(session_names::kSupplyBLabelKey)), 6, 0, kBulletSpacers, false);
  };
  listItems(profile->get_DrawnItemsFirst(), session_names::kFirstItemsTag);
  listItems(profile->get_DrawnItemsSecond(), session_names::kSecondItemsTag);

  // Day one states the condition of a stock even when it is fine, so there are three outcomes. The
  // comparison with the threshold is strict here: with a threshold of 3, a stock of 2.75 is low
  // while 3 already picks the ok key.
  auto status = [&](float stock, int threshold, std::u16string_view emptyKey, std::u16string_view lowKey,
                    std::u16string_view okKey) {
    const std::u16string_view key = engine::Mathf::Approximately(stock, 0.0f)      ? emptyKey
                                    : stock < static_cast<float>(threshold) ? lowKey
                                                                            : okKey;
    keyList_.assign({std::u16string(key)});
    presenter_.AddLine(events_.PickSummaryText(keyList_), 3, 2, 0, false);
  };
  status(supplies_.get_StockA(), supplies_.get_LowThresholdA(), session_names::kSupplyAEmptyKey,
         session_names::kSupplyALowKey, session_names::kSupplyAOkKey);
  status(supplies_.get_StockB(), supplies_.get_LowThresholdB(), session_names::kSupplyBEmptyKey,
         session_names::kSupplyBLowKey, session_names::kSupplyBOkKey);

  // What the run delivered (the kit's slots), against the catalogue's limits; the
  // starting grant, already in the inventory, is not the run's haul.
  const int collected = profile->get_KitLength();
  // The upper limit is exclusive and the lower one inclusive. With limits of 10 and 4, a haul of
  // 11 is high, 5 to 10 is mid, and 4 or fewer is low.
  const std::u16string_view countKey = collected > catalogue->get_Int40()    ? session_names::kItemCountHighKey
                                       : collected <= catalogue->get_Int44() ? session_names::kItemCountLowKey
                                                                             : session_names::kItemCountMidKey;
  keyList_.assign({std::u16string(countKey)});
  presenter_.AddLine(events_.PickSummaryText(keyList_), 3, 2, 0, false);
}

// Writes the report for one member and returns true once it has run to its end. It returns false
// for an unknown name, a death already reported, a member told to skip, or, with
// onlyIfDeathPending, a member without a fresh death. ComposeStatus may have several things to
// tell, so the loop adds one line per pass until it reports nothing further.
bool SessionManager::ComposeMemberLines(std::u16string_view name, bool onlyIfDeathPending, bool force, int textMode) {
  CharacterStats* character = registry_.FindByName(name, false);
  if (character == nullptr) return false;
  if (character->get_IsDead() && !character->get_ChangedDead()) return false;
  // The skip request is good for one report. The change markers are cleared with it, so what was
  // passed over here is not left marked for the next report.
  if (character->get_SkipStatusLine()) {
    character->set_SkipStatusLine(false);
    character->ClearChangeMarkers();
    return false;
  }
  int passes = 0;
  bool another = true;
  while (another) {
    // Rebuilt on each pass, so keys from the previous pass cannot influence the next text.
    keyList_.assign({std::u16string(name)});
    if (character->get_IsDead() && character->get_ChangedDead()) {
      // Counting the death as a pass keeps the small-talk branch below from adding a condition key
      // to a death report.
      ++passes;
    } else if (onlyIfDeathPending) {
      // Leaves the whole method, so the item report further down is skipped as well.
      return false;
    }
    another = character->ComposeStatus(keyList_, true);
    if (another) {
      // Reached when there was no news at all. Low D and low A are drawn separately and may both
      // be added; afflicted or fine comes in only if neither was. A member who is just low D and
      // draws 70 therefore gets the fine key.
      ++passes;
    } else if (passes == 0 && CharacterRegistry::IsActive(character)) {
      bool lowD = false;
      if (character->get_IsLowD() && engine::Random::Range(0, 100) < 50) {
        keyList_.emplace_back(session_names::kMemberLowDKey);
        lowD = true;
      }
      if (character->get_IsLowA() && engine::Random::Range(0, 100) < 50) {
        keyList_.emplace_back(session_names::kMemberLowAKey);
      } else if (!lowD) {
        if (character->get_IsAfflicted() && engine::Random::Range(0, 100) < 50) {
          keyList_.emplace_back(session_names::kMemberAfflictedKey);
        } else {
          keyList_.emplace_back(session_names::kMemberFineKey);
        }
      }
    }
    const std::u16string text = events_.PickJournalText(keyList_, textMode != 0);
    // With force, a death is appended like any other line. EndRoutine relies on this to keep the
    // closing page in the order in which it names the members.
    if (force || !character->get_IsDead()) {
      presenter_.AddLine(text, 8, 1, 0, false);
    } else {
      // A death report opens the journal.
      presenter_.InsertLineBetween(text, 8, 2, 0, 0, 1, false);
    }
  }
  // The same carried list serves gains and losses. A gain empties it after the report, a loss
  // leaves it as it is, and the pending flag is dropped in both cases so the report appears once.
  if (character->get_ItemReportPending()) {
    const bool gained = character->get_ItemsGained();
    if (!gained) presenter_.InsertLineBetween(LocalizationTable::Lookup(session_names::kLostItemsHeaderKey), 13, 1, 0, 11, 1, false);
    ItemCatalogue* catalogue = get_ObjectRegistry();
    for (const auto& id : character->get_CarriedItems()) {
      const ItemData* item = catalogue != nullptr ? catalogue->FindByName(id) : nullptr;
      // An item missing from the catalogue is still reported, under its raw id.
      const std::u16string display = item != nullptr ? LocalizationTable::Lookup(item->get_Name()) : id;
      if (gained) {
        presenter_.InsertLineBetween(ItemLine(display), 6, 0, kBulletSpacers, 12, 1, false);
      } else {
        presenter_.InsertLineBetween(LostItemLine(display), 6, 0, kBulletSpacers, 13, 1, false);
      }
    }
    if (gained) character->ClearCarriedItems();
    character->set_ItemReportPending(false);
  }
  presenter_.SetLastLineBreaks(2);
  return true;
}

void SessionManager::SetMemberTexts() {
  // C++ does not fix the order in which these arguments are evaluated, so none of the calls may
  // rely on the effect of another.
  presenter_.SetEventTexts(ComposeChoiceText(), events_.GetCharacterStatusText(sim_names::kCharacterName1),
                           events_.GetCharacterStatusText(sim_names::kCharacterName2),
                           events_.GetCharacterStatusText(sim_names::kCharacterName4),
                           events_.GetCharacterStatusText(sim_names::kCharacterName3));
}

// Appends to the presenter's builder and returns all of it, so a second call on the same day would
// repeat the text. NextDayRoutine empties the builder between days.
std::u16string SessionManager::ComposeChoiceText() {
  const ProfileStore* profile = get_Profile();
  presenter_.get_ChoiceBuilder() += events_.GetDayStatusText(profile != nullptr ? profile->get_Day() : 1);
  return presenter_.get_ChoiceBuilder();
}

// Must run after the day's event is settled, because both the entry panel and the text come from
// it. The text is appended to a builder, so calling this twice doubles it.
std::u16string SessionManager::ComposeCaption() {
  // The day's event shows one of its entry panels (none for an event without entry names).
  if (const EventAsset* current = events_.get_CurrentEvent()) presenter_.ShowEntryByName(current->PickEntryName());
  events_.AppendEventText(presenter_.get_SecondExtraBuilder());
  presenter_.SetCaption(presenter_.get_SecondExtraBuilder());
  return presenter_.get_CaptionText();
}

// Appends as well: the returned text includes whatever the builder already held.
std::u16string SessionManager::ComposeSupplyText() {
  events_.AppendSupplyLines(presenter_.get_FirstExtraBuilder());
  return presenter_.get_FirstExtraBuilder();
}

// Takes the place of ComposeDayLines once the game has ended.
void SessionManager::ComposeEndLines() { events_.ComposeOpeningLines(); }

// Brings the visible objects in line with the profile. The general prop refresh goes first, and
// the objects named by the profile are then switched on over its result.
void SessionManager::RefreshShelterItems() {
  registry_.RefreshAllProps(false);
  ProfileStore* profile = get_Profile();
  if (profile != nullptr) {
    for (const auto& name : profile->get_Items()) SetObjectShownByName(name, true, nullptr);
    ItemCatalogue* catalogue = get_ObjectRegistry();
    for (const auto& name : profile->get_UsedItems()) {
      const ItemData* item = catalogue != nullptr ? catalogue->FindByName(name) : nullptr;
      // The used-up object appears only when no such item is held. An item that was used and later
      // found again shows its normal object alone.
      if (item != nullptr && !profile->HasItem(item->get_Id(), false) && !item->get_UsedObjectName().empty()) {
        SetObjectShownByName(item->get_UsedObjectName(), true, nullptr);
      }
    }
  }
  supplies_.RefreshDisplayA();
  supplies_.RefreshDisplayB();
}
