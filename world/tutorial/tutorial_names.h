#pragma once
// Fixed texts of the guided first level: page and instruction keys (content of the
// language tables), the names of the level's zone and item objects, the message sound
// and the two buttons that skip a page.
#include <string_view>

namespace tutorial_names {

// Zones the character walks into.
inline constexpr std::string_view kZoneStep2 = "TutorialZoneHall";
inline constexpr std::string_view kZoneStep3 = "TutorialZoneKitchen";
inline constexpr std::string_view kZoneStep4 = "TutorialZoneStairs";
inline constexpr std::string_view kZoneStep9 = "TutorialZoneDropOff";
// Objects whose items are picked in steps 6 and 7.
inline constexpr std::string_view kObjectStep6 = "TutorialSoup";
inline constexpr std::string_view kObjectStep7 = "TutorialWater";
// Item ids: picked in steps 5 and 11; step 10 waits for the delivery of its three (the
// last is step 5's); the reward item of steps 12 and of the end.
inline constexpr std::u16string_view kItemStep5 = u"flashlight";
inline constexpr std::u16string_view kItemStep11 = u"radio";
inline constexpr std::u16string_view kItemsStep10[] = {u"soup", u"water", u"flashlight"};
inline constexpr std::u16string_view kRewardItem = u"map";

// Instruction keys of the steps that wait (10 and 13 share one).
inline constexpr std::u16string_view kInstructionStep2 = u"tutorial_do_walk_hall";
inline constexpr std::u16string_view kInstructionStep3 = u"tutorial_do_walk_kitchen";
inline constexpr std::u16string_view kInstructionStep4 = u"tutorial_do_walk_stairs";
inline constexpr std::u16string_view kInstructionStep5 = u"tutorial_do_pick_flashlight";
inline constexpr std::u16string_view kInstructionStep6 = u"tutorial_do_pick_soup";
inline constexpr std::u16string_view kInstructionStep7 = u"tutorial_do_pick_water";
inline constexpr std::u16string_view kInstructionStep9 = u"tutorial_do_walk_dropoff";
inline constexpr std::u16string_view kInstructionStep10 = u"tutorial_do_deliver";
inline constexpr std::u16string_view kInstructionStep11 = u"tutorial_do_pick_radio";
inline constexpr std::u16string_view kInstructionStep12 = u"tutorial_do_pick_reward";
inline constexpr std::u16string_view kInstructionStep14 = u"tutorial_do_collect";

inline constexpr std::u16string_view kMessageSound = u"tutorial_message";
// Held on two polls in a row, either skips the page shown.
inline constexpr std::string_view kSkipButtonA = "Submit";
inline constexpr std::string_view kSkipButtonB = "Fire1";

}  // namespace tutorial_names
