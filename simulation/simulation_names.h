#pragma once
// Fixed texts of the shelter simulation: character, item and event names, text keys,
// preference keys and resource folders. Everything that compares against one of these
// does so with ordinal equality, so the data files must use exactly these texts.

#include <array>
#include <string_view>

namespace sim_names {

// [SECTION] Characters
// The four family members (main list) and the three outsiders (second list).
inline constexpr std::u16string_view kCharacterName1 = u"Ted";
inline constexpr std::u16string_view kCharacterName2 = u"Dolores";
inline constexpr std::u16string_view kCharacterName3 = u"Mary Jane";
inline constexpr std::u16string_view kCharacterName4 = u"Timmy";
inline constexpr std::array<std::u16string_view, 4> kFamilyNames = {kCharacterName1, kCharacterName2,
                                                                    kCharacterName3, kCharacterName4};
inline constexpr std::u16string_view kOutsiderName1 = u"Stranger";
inline constexpr std::u16string_view kOutsiderName2 = u"Soldier";
inline constexpr std::u16string_view kOutsiderName3 = u"Survivor";
inline constexpr std::array<std::u16string_view, 3> kOutsiderNames = {kOutsiderName1, kOutsiderName2,
                                                                      kOutsiderName3};
// A character's scene object is this prefix joined with its name.
inline constexpr std::u16string_view kCharacterObjectPrefix = u"Character_";
inline constexpr std::u16string_view kLockedStateKey = u"locked";

// [SECTION] Items
inline constexpr std::u16string_view kSupplyAItemName = u"soup";
inline constexpr std::u16string_view kSupplyBItemName = u"water";
inline constexpr std::u16string_view kReservedItemName = u"medkit";
// Carried on an expedition it prevents injuries on the way back.
inline constexpr std::u16string_view kGuardItemName = u"gas_mask";
// Held in the shelter it keeps the night event away.
inline constexpr std::u16string_view kNightGuardItemName = u"padlock";
// Packed in a character's first slot it opens the other slots.
inline constexpr std::u16string_view kSlotUnlockItemName = u"backpack";
// Packed in any slot it raises the supplies' special-item flag.
inline constexpr std::u16string_view kSpecialSupplyItemName = u"map";

// [SECTION] Target keywords of conditions and actions
inline constexpr std::u16string_view kAwayMemberKeyword = u"$away";
inline constexpr std::u16string_view kAnyMemberKeyword = u"$any";
inline constexpr std::u16string_view kAllMembersKeyword = u"$all";

// [SECTION] Event ids
inline constexpr std::u16string_view kSpecialEventA = u"special_a";
inline constexpr std::u16string_view kSpecialEventB = u"special_b";
inline constexpr std::u16string_view kOpeningEvent = u"opening";
inline constexpr std::u16string_view kOpeningStoryEvent1 = u"story_radio";
inline constexpr std::u16string_view kOpeningStoryEvent2 = u"story_knock";
inline constexpr std::u16string_view kCountdownEvent = u"rescue_countdown";
inline constexpr std::u16string_view kFixedEvent = u"fixed_broadcast";
inline constexpr std::u16string_view kReturnEvent = u"member_return";
// The low-D event of each family member, in the order of kFamilyNames.
inline constexpr std::array<std::u16string_view, 4> kLowDEvents = {u"lowd_ted", u"lowd_dolores", u"lowd_maryjane",
                                                                   u"lowd_timmy"};
// Session value key parts of the trade offers: <event id><infix><offer index>.
inline constexpr std::u16string_view kTradeRewardInfix = u"#reward#";
inline constexpr std::u16string_view kTradeWantedInfix = u"#wanted#";

// [SECTION] Resource folders (under assets/)
inline constexpr std::string_view kKeyedEventsFolder = "events/keyed";
inline constexpr std::string_view kMainEventsFolder = "events/main";
inline constexpr std::string_view kExpeditionEventsFolder = "events/expedition";
inline constexpr std::string_view kFillerEventsFolder = "events/filler";
inline constexpr std::string_view kNightEventsFolder = "events/night";
// The shipped scenario: a mode that plays it sets this as the progress store's extra folder.
inline constexpr std::u16string_view kScenarioEventsFolder = u"events/scenario";
inline constexpr std::string_view kItemsFolder = "items";
inline constexpr std::string_view kNamedEntriesFolder = "entries";

// [SECTION] Journal text keys
inline constexpr std::u16string_view kKeyAbsent = u"status_absent";
inline constexpr std::u16string_view kKeyGoodChance = u"status_good_chance";
inline constexpr std::u16string_view kKeyPoorChance = u"status_poor_chance";
inline constexpr std::u16string_view kKeyDeath = u"status_death";
inline constexpr std::u16string_view kKeyCCritical = u"status_c_critical";
inline constexpr std::u16string_view kKeyCBelowHalfway = u"status_c_below_halfway";
inline constexpr std::u16string_view kKeyCNormal = u"status_c_normal";
inline constexpr std::u16string_view kKeyCriticalNearLimit = u"status_critical_near";
inline constexpr std::u16string_view kKeyCriticalHalfway = u"status_critical_halfway";
inline constexpr std::u16string_view kKeyCriticalEased = u"status_critical_eased";
inline constexpr std::u16string_view kKeyLowAWarning = u"status_low_a_warning";
inline constexpr std::u16string_view kKeyLowA = u"status_low_a";
inline constexpr std::u16string_view kKeyLowAOver = u"status_low_a_over";
inline constexpr std::u16string_view kKeyLowD = u"status_low_d";
inline constexpr std::u16string_view kKeyLowDWarning = u"status_low_d_warning";
inline constexpr std::u16string_view kKeyLowDOver = u"status_low_d_over";
inline constexpr std::u16string_view kKeyDayLimit = u"status_day_limit";
inline constexpr std::u16string_view kKeyDayLimitCleared = u"status_day_limit_cleared";
inline constexpr std::u16string_view kKeyAfflictionWarning = u"status_afflicted_warning";
inline constexpr std::u16string_view kKeyAffliction = u"status_afflicted";
inline constexpr std::u16string_view kKeyAfflictionHealed = u"status_afflicted_healed";
inline constexpr std::u16string_view kKeyLowB = u"status_low_b";
inline constexpr std::u16string_view kKeyLowBOver = u"status_low_b_over";
inline constexpr std::u16string_view kKeyDeathE1 = u"death_event";
inline constexpr std::u16string_view kKeyDeathE2 = u"death_event_violent";
inline constexpr std::u16string_view kKeyDeathE3 = u"death_event_lost";
inline constexpr std::u16string_view kKeyDeathE4 = u"death_danger";
// Shared by the away status line, death causes 8 and 9 and the return texts.
inline constexpr std::u16string_view kKeyAway = u"status_away";
inline constexpr std::u16string_view kKeyReturn = u"return_line";
inline constexpr std::u16string_view kKeyCountdown = u"return_countdown";
inline constexpr std::u16string_view kKeyFallback = u"return_nothing";
inline constexpr std::u16string_view kKeyGuardA = u"return_guard";
inline constexpr std::u16string_view kKeyGuardB = u"return_guard_lost";
inline constexpr std::u16string_view kKeyLostItem = u"return_lost_item";
// A member text equal to this is never shown.
inline constexpr std::u16string_view kSilentMemberText = u"-";

// [SECTION] Outcome lines
// {0} sign, {1} amount, {2} name.
inline constexpr std::u16string_view kOutcomeFormat = u"{0}{1} {2}";
inline constexpr std::u16string_view kPlusText = u"+";
inline constexpr std::u16string_view kMinusText = u"-";
inline constexpr std::u16string_view kOutcomeSeparator = u"  ";
inline constexpr std::u16string_view kSupplyADisplayKey = u"supply_a_name";
inline constexpr std::u16string_view kSupplyBDisplayKey = u"supply_b_name";

// [SECTION] Sounds
inline constexpr std::u16string_view kDepartureSound = u"door_close";
inline constexpr std::u16string_view kReturnSound = u"door_open";

// [SECTION] Preference keys and achievements
inline constexpr std::array<std::u16string_view, 6> kDeathCounterKeys = {
    u"deaths_starved", u"deaths_thirst", u"deaths_weak", u"deaths_sick", u"deaths_expedition", u"deaths_despair"};
inline constexpr std::u16string_view kExpeditionsKey = u"expeditions";
// Lifetime totals of the rations booked against supplies A and B.
inline constexpr std::u16string_view kSupplyAConsumedKey = u"supply_a_consumed";
inline constexpr std::u16string_view kSupplyBConsumedKey = u"supply_b_consumed";
inline constexpr std::array<std::u16string_view, 4> kExpeditionKeys = {u"expeditions_ted", u"expeditions_dolores",
                                                                       u"expeditions_maryjane", u"expeditions_timmy"};
inline constexpr std::u16string_view kLockedAchievement = u"ach_locked";
inline constexpr std::u16string_view kVariantAchievement = u"ach_variant";
inline constexpr std::u16string_view kProgressNameA = u"progress_radio";
inline constexpr std::u16string_view kProgressNameB = u"progress_trader";

// [SECTION] Error messages of authored data
inline constexpr std::string_view kBadIntValue = "Event action: session value is not an integer";
inline constexpr std::string_view kBadFloatValue = "Event action: session value is not a number";

}  // namespace sim_names
