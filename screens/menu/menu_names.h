#pragma once
// Fixed texts of the front-end menu: sound names, localization keys, row names, formats
// and the line-break marker pair. The language table holds the keys' texts.
#include <string_view>

#include "framework/framework_names.h"
#include "simulation/session_names.h"
#include "simulation/simulation_names.h"

namespace menu_names {

// Sound library entries.
inline constexpr std::u16string_view kPageSound = u"menu_page";
inline constexpr std::u16string_view kConfirmSound = u"menu_confirm";
inline constexpr std::u16string_view kAmbientSound = u"menu_ambient";

// Authored texts write a line break as this marker.
inline constexpr std::u16string_view kLineBreakMarker = u"|";
inline constexpr std::u16string_view kLineBreakText = u"\n";
// The confirmation panel sets the first two starting items apart.
inline constexpr std::u16string_view kEmphasisPrefix = u"* ";
inline constexpr std::u16string_view kEmphasisSuffix = u" *";

// Start texts stored for the new game (localization keys of the story's first line).
inline constexpr std::u16string_view kModeOneStartText = u"START_TEXT_MODE1";
inline constexpr std::u16string_view kModeFourStartText = u"START_TEXT_MODE4";

// Difficulty title keys, easy to hard.
inline constexpr std::u16string_view kDifficultyKeys[3] = {u"DIFFICULTY_EASY", u"DIFFICULTY_NORMAL",
                                                           u"DIFFICULTY_HARD"};

// Language codes the layout depends on: A gets the largest subtitle, B the wider buttons
// and the second date format, C the second date format too.
inline constexpr std::u16string_view kLanguageCodeA = u"EN";
inline constexpr std::u16string_view kLanguageCodeB = u"DE";
inline constexpr std::u16string_view kLanguageCodeC = u"PL";

// Scenario details rows.
inline constexpr std::u16string_view kCountLabelKey = u"DETAILS_COUNT";
inline constexpr std::u16string_view kRangeFormat = u"{0} - {1}";
inline constexpr std::u16string_view kCountRowA = u"CountA";
inline constexpr std::u16string_view kCountRowB = u"CountB";
inline constexpr std::u16string_view kRangeRow1 = u"Range1";
inline constexpr std::u16string_view kRangeRow2 = u"Range2";
inline constexpr std::u16string_view kRangeRow3 = u"Range3";
// Text-variant row keys V1 to V6; the rows of the same names show them.
inline constexpr std::u16string_view kVariantKeys[6] = {u"Text1", u"Text2", u"Text3", u"Text4", u"Text5", u"Text6"};
inline constexpr std::u16string_view kUnlockedCaptionKey = u"DETAILS_UNLOCKED";
inline constexpr std::u16string_view kNoneCaptionKey = u"DETAILS_NONE_UNLOCKED";
inline constexpr std::u16string_view kUnlockPrefix = u"+ ";
inline constexpr std::u16string_view kUnknownRowBefore = u"StatRowsPanel: no row called '";
inline constexpr std::u16string_view kUnknownRowAfter = u"'";

// Variant icon sprites: A for variant 2, B otherwise.
inline constexpr std::string_view kVariantIconA = "variant_b";
inline constexpr std::string_view kVariantIconB = "variant_a";
// Shown on an achievement tile until it is unlocked.
inline constexpr std::string_view kLockedIcon = "locked";

// Challenge list record texts.
// Dates as {0} month, {1} day, {2} year (two-digit month and day).
inline constexpr std::u16string_view kDateFormatA = u"{0}/{1}/{2}";
inline constexpr std::u16string_view kDateFormatB = u"{1}.{0}.{2}";
inline constexpr std::u16string_view kDateTextFormat = u"{0}";
inline constexpr std::u16string_view kValueTextFormat = u"{0} {1}";
inline constexpr std::u16string_view kModeFiveNumberFormat = u"F2";
inline constexpr std::u16string_view kUnitKeyFive = u"UNIT_SECONDS";
inline constexpr std::u16string_view kUnitKeySix = u"UNIT_DAYS";

// Lifetime statistics: label keys L1..L19 and statistic keys S1..S18.
inline constexpr std::u16string_view kStatLabelKeys[19] = {
    u"STAT_L1",  u"STAT_L2",  u"STAT_L3",  u"STAT_L4",  u"STAT_L5",  u"STAT_L6",  u"STAT_L7",
    u"STAT_L8",  u"STAT_L9",  u"STAT_L10", u"STAT_L11", u"STAT_L12", u"STAT_L13", u"STAT_L14",
    u"STAT_L15", u"STAT_L16", u"STAT_L17", u"STAT_L18", u"STAT_L19"};
// Statistic keys S1..S18, each the key its writer uses.
inline constexpr std::u16string_view kStatKeys[18] = {
    framework_names::kLevelsInShelterStatKey,
    framework_names::kLevelsOtherStatKey,
    framework_names::kKitItemsTotalStatKey,
    framework_names::kKitItemsBestStatKey,
    session_names::kLifetimeDays,
    session_names::kBestDays,
    session_names::kWins,
    session_names::kLosses,
    sim_names::kExpeditionsKey,
    sim_names::kDeathCounterKeys[4],  // causes 8 and 9: lost away from the shelter
    sim_names::kDeathCounterKeys[0],  // causes 1 to 4
    sim_names::kDeathCounterKeys[1],
    sim_names::kDeathCounterKeys[2],
    sim_names::kDeathCounterKeys[3],
    session_names::kAbsentMembers,
    sim_names::kSupplyAConsumedKey,
    sim_names::kSupplyBConsumedKey,
    session_names::kEventsResolved};
inline constexpr std::u16string_view kNoValueKey = u"STAT_NO_VALUE";
inline constexpr std::u16string_view kPercentFormat = u"F0";

// The four web links of the link buttons, and the store page of the rate prompt.
inline constexpr std::string_view kLinkAddresses[4] = {
    "https://shelter.example.org/", "https://shelter.example.org/news", "https://shelter.example.org/help",
    "https://shelter.example.org/credits"};

// Named colours the text page's format fills in: three for the first text, one for the second.
inline constexpr std::u16string_view kTextPageColours[4] = {u"orange", u"yellow", u"cyan", u"grey"};

}  // namespace menu_names
