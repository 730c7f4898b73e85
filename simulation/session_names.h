#pragma once
// Fixed texts of the shelter session's own flow: sounds, text keys and tags of the
// journal lines, achievement and preference keys, scene names. Compared ordinally.

#include <string_view>

namespace session_names {

// [SECTION] Sounds
inline constexpr std::u16string_view kPageSound = u"page_turn";
inline constexpr std::u16string_view kClickSound = u"button_click";
inline constexpr std::u16string_view kOpenStateSound = u"radio_loop";
inline constexpr std::u16string_view kPulseSound = u"light_flicker";

// [SECTION] Journal text keys and tags
inline constexpr std::u16string_view kDayTitleKey = u"journal_day_title";
inline constexpr std::u16string_view kEndTitleKey = u"journal_end_title";
inline constexpr std::u16string_view kSupplyAEmptyKey = u"journal_supply_a_empty";
inline constexpr std::u16string_view kSupplyALowKey = u"journal_supply_a_low";
inline constexpr std::u16string_view kSupplyAOkKey = u"journal_supply_a_ok";
inline constexpr std::u16string_view kSupplyBEmptyKey = u"journal_supply_b_empty";
inline constexpr std::u16string_view kSupplyBLowKey = u"journal_supply_b_low";
inline constexpr std::u16string_view kSupplyBOkKey = u"journal_supply_b_ok";
inline constexpr std::u16string_view kMemberLowDKey = u"journal_member_low_d";
inline constexpr std::u16string_view kMemberLowAKey = u"journal_member_low_a";
inline constexpr std::u16string_view kMemberAfflictedKey = u"journal_member_afflicted";
inline constexpr std::u16string_view kMemberFineKey = u"journal_member_fine";
inline constexpr std::u16string_view kFirstItemsTag = u"start_items_first";
inline constexpr std::u16string_view kSecondItemsTag = u"start_items_second";
inline constexpr std::u16string_view kItemBullet = u"-";
// The item lines' indent, written at the start of each item line (a line's spacers
// come after its newline and take no room); its length is their spacer count.
inline constexpr std::u16string_view kItemBulletPrefix = u"  ";
inline constexpr std::u16string_view kSupplyALabelKey = u"supply_a_name";
inline constexpr std::u16string_view kSupplyBLabelKey = u"supply_b_name";
inline constexpr std::u16string_view kLostItemsHeaderKey = u"journal_lost_items";
inline constexpr std::u16string_view kItemCountHighKey = u"journal_items_many";
inline constexpr std::u16string_view kItemCountMidKey = u"journal_items_some";
inline constexpr std::u16string_view kItemCountLowKey = u"journal_items_few";
inline constexpr std::u16string_view kModeOneOpeningKey = u"journal_mode1_opening";

// [SECTION] Tags of the event manager's text pools
inline constexpr std::u16string_view kOpeningAllGoneTag = u"opening_all_gone";
inline constexpr std::u16string_view kOpeningAloneTag = u"opening_alone";
inline constexpr std::u16string_view kEndingATag = u"ending_a";
inline constexpr std::u16string_view kEndingBTag = u"ending_b";
// A rescue tells what the group did on the way there: let the stranger in (the first
// event it asks after) or saw the sick child through (the second); an overrun on the day
// the countdown ran out says help was due.
inline constexpr std::u16string_view kOutcomeEventA = u"story_knock";
inline constexpr std::u16string_view kOutcomeEventB = u"sick_child";
inline constexpr std::u16string_view kOutcomeATag = u"outcome_stranger";
inline constexpr std::u16string_view kOutcomeBTag = u"outcome_medicine";
inline constexpr std::u16string_view kStateEndTag = u"state_end";
inline constexpr std::u16string_view kModeOneTag = u"mode_1";
inline constexpr std::u16string_view kModeThreeTag = u"mode_3";
inline constexpr std::u16string_view kDayHeadingTag = u"day_heading";
// A session value that an event sets (its follow-up key) once it has told the day's
// opening itself: the opening line is then left out.
inline constexpr std::u16string_view kOpeningToldKey = u"opening_told";
inline constexpr std::u16string_view kDefaultHistoryKey = u"history_default";
inline constexpr std::u16string_view kHistoryLabelKey = u"history_label";
inline constexpr std::u16string_view kHistoryDayKey = u"history_day";
inline constexpr std::u16string_view kStateOverTag = u"state_over";
inline constexpr std::u16string_view kAfterWindowTag = u"after_window";
inline constexpr std::u16string_view kWithinWindowTag = u"within_window";
inline constexpr std::u16string_view kDayStatusTag = u"day_status";
inline constexpr std::u16string_view kEmptyATag = u"supply_a_empty";
inline constexpr std::u16string_view kLowATag = u"supply_a_low";
inline constexpr std::u16string_view kEmptyBTag = u"supply_b_empty";
inline constexpr std::u16string_view kLowBTag = u"supply_b_low";
inline constexpr std::u16string_view kMemberTag = u"member_low_c";
inline constexpr std::u16string_view kAllWellTag = u"all_well";
inline constexpr std::u16string_view kDefaultEventTag = u"default_event";

// [SECTION] Achievements and statistics
inline constexpr std::u16string_view kStartStatS1 = u"stat_start_dolores";
inline constexpr std::u16string_view kStartStatS2 = u"stat_start_maryjane";
inline constexpr std::u16string_view kStartStatS3 = u"stat_start_timmy";
inline constexpr std::u16string_view kStartStatS4 = u"stat_start_alone";
inline constexpr std::u16string_view kFullHouse = u"ach_full_house";
// Progress achievements moved on by event actions; the second counts within one game.
inline constexpr std::u16string_view kProgressAchievementA = u"ach_radio_progress";
inline constexpr std::u16string_view kProgressAchievementB = u"ach_trader_progress";
inline constexpr std::u16string_view kProgressStatA = u"progress_radio_count";
inline constexpr std::u16string_view kProgressStatB = u"progress_trader_count";
// Stocked by the supplies the game started with, ten units each.
inline constexpr std::u16string_view kSupplyAAchievement = u"ach_supply_a";
inline constexpr std::u16string_view kSupplyAStat = u"stat_supply_a_started";
inline constexpr std::u16string_view kSupplyBAchievement = u"ach_supply_b";
inline constexpr std::u16string_view kSupplyBStat = u"stat_supply_b_started";
inline constexpr int kSupplyStartTarget = 10;
// A game of mode 2 begun with no supplies and nothing but these two in the shelter.
inline constexpr std::u16string_view kEmptyHanded = u"ach_empty_handed";
inline constexpr std::u16string_view kEmptyHandedItems[] = {u"backpack", u"flashlight"};
// Catalogue items that have once been in the shelter at a game's start.
inline constexpr std::u16string_view kCollector = u"ach_collector";
inline constexpr std::u16string_view kCollectorStat = u"stat_collector";
inline constexpr int kCollectorTarget = 14;
// A game begun with both of these in the shelter.
inline constexpr std::u16string_view kTwoItems = u"ach_two_items";
inline constexpr std::u16string_view kTwoItemsNames[] = {u"radio", u"map"};
inline constexpr std::u16string_view kDay5 = u"ach_day_5";
inline constexpr std::u16string_view kDay10 = u"ach_day_10";
inline constexpr std::u16string_view kDay20 = u"ach_day_20";
inline constexpr std::u16string_view kDay40 = u"ach_day_40";
inline constexpr std::u16string_view kDay111 = u"ach_day_111";
inline constexpr std::u16string_view kUsedOne = u"ach_used_1";
inline constexpr std::u16string_view kUsedSix = u"ach_used_6";
inline constexpr std::u16string_view kAllLow = u"ach_all_low";
inline constexpr std::u16string_view kAllDead = u"ach_all_dead";
inline constexpr std::u16string_view kModeOneDone = u"ach_mode_1";
inline constexpr std::u16string_view kModeFiveDone = u"ach_mode_5";
// Unlocked once each of the three events ended well.
inline constexpr std::u16string_view kThreeEvents = u"ach_three_events";
inline constexpr std::u16string_view kThreeEventIds[] = {u"radio_tune", u"trader", u"sick_child"};
inline constexpr std::u16string_view kGamesStarted = u"stat_games_started";
inline constexpr std::u16string_view kLosses = u"stat_losses";
inline constexpr std::u16string_view kWins = u"stat_wins";
inline constexpr std::u16string_view kLifetimeDays = u"stat_lifetime_days";
inline constexpr std::u16string_view kBestDays = u"stat_best_days";
inline constexpr std::u16string_view kAbsentMembers = u"stat_members_not_in_shelter";
// Counts the day's events the session resolved.
inline constexpr std::u16string_view kEventsResolved = u"stat_events_resolved";
inline constexpr std::u16string_view kEndStateValueKey = u"end_state_value";

// [SECTION] Scene objects
// The idle overlay of a character: a child of its scene object.
inline constexpr std::string_view kOverlayChildName = "Overlay";

// The camera whose clear mode the session switches a second after waking.
inline constexpr std::string_view kJournalCameraTag = "JournalCamera";

// [SECTION] Scenes
inline constexpr std::string_view kShelterSceneName = "Shelter";
inline constexpr std::string_view kRunSummarySceneName = "RunSummary";

}  // namespace session_names
