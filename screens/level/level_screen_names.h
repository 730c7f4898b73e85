#pragma once
// Fixed texts of the level and end-of-game screens.
#include <string>
#include <string_view>

#include "framework/framework_names.h"
#include "simulation/simulation_names.h"

// [SECTION] Canvas match by aspect: scenes whose canvases keep their own match.
inline constexpr std::string_view kCanvasMatchExcludedScenes[] = {framework_names::kStartupSceneName, framework_names::kMenuSceneName,
    framework_names::kLoadingSceneName, framework_names::kIntroSceneName};

// [SECTION] Marker tween: the ease of the show, hide and pulse scaling, and of the spin.
inline constexpr std::u16string_view kMarkerScaleEase = u"sineeaseinout";
inline constexpr std::u16string_view kMarkerSpinEase = u"linear";

// [SECTION] Start-up nudge: its ease.
inline constexpr std::u16string_view kNudgeEase = u"expoeaseinout";

// [SECTION] Performance read-out.
inline constexpr std::u16string_view kOverlaySizeFormat = u"{0}x{1}";
inline constexpr std::u16string_view kOverlayFormat = u"{0}  draw calls {1}  triangles {2}  memory {3:F1} MB  {4:F1} FPS";
inline constexpr std::string_view kOverlayNoLabelError = "PerformanceOverlay needs a dfLabel on its object";

// [SECTION] Hold-to-confirm button: the press sound.
inline constexpr std::u16string_view kHoldPressSound = u"button_hold";

// [SECTION] Collection HUD: the tick and end sounds.
inline constexpr std::u16string_view kHudTickSound = u"hud_tick";
inline constexpr std::u16string_view kHudEndSound = u"hud_time_up";

// [SECTION] Link buttons: the two web pages.
inline constexpr std::string_view kFirstLinkAddress = "https://shelter.example.org/";
inline constexpr std::string_view kSecondLinkAddress = "https://shelter.example.org/help";

// [SECTION] Interactive prompts: the object holding the prompts' container control, the
// tag of the camera they follow with, and the name of a prompt's hide tween.
inline constexpr std::string_view kPromptContainerName = "PromptContainer";
inline constexpr std::string_view kPromptCameraTag = "MainCamera";
inline constexpr std::u16string_view kPromptHideTweenName = u"Hide";

// [SECTION] Run summary: keys, names and sounds of the end-of-game screen.
namespace run_summary_names {
inline constexpr std::u16string_view kLineEnd = u"\n";
// Languages whose longer labels need the wide column layout; the first also a larger font.
inline constexpr std::u16string_view kWideLanguageA = framework_names::kRussianCode;
inline constexpr std::u16string_view kWideLanguageB = framework_names::kGermanCode;
// The statistics lines' format keys.
inline constexpr std::u16string_view kLineDays = u"summary_days";
inline constexpr std::u16string_view kLineFirstAmount = u"summary_supply_b";
inline constexpr std::u16string_view kLineSecondAmount = u"summary_supply_a";
inline constexpr std::u16string_view kLineEndValue = u"summary_end_value";
inline constexpr std::u16string_view kLineAccepted = u"summary_accepted";
inline constexpr std::u16string_view kLineDeclined = u"summary_declined";
inline constexpr std::u16string_view kLineTrips = u"summary_trips";
inline constexpr std::u16string_view kLineActions = u"summary_actions";
// The two outsiders whose survival earns a badge.
inline constexpr std::u16string_view kFirstName = sim_names::kOutsiderName1;
inline constexpr std::u16string_view kSecondName = sim_names::kOutsiderName2;
// Ending keys and mode keys of the ending texts.
inline constexpr std::u16string_view kEndingA = u"ending_a";
inline constexpr std::u16string_view kEndingB = u"ending_b";
inline constexpr std::u16string_view kEndingC = u"ending_c";
inline constexpr std::u16string_view kEndingD = u"ending_d";
inline constexpr std::u16string_view kEndingE = u"ending_e";
inline constexpr std::u16string_view kModeKey0 = u"mode_0";
inline constexpr std::u16string_view kModeKey3 = u"mode_3";
inline constexpr std::u16string_view kModeKey4 = u"mode_4";
inline constexpr std::u16string_view kModeKey56 = u"mode_56";
// Ending sounds.
inline constexpr std::u16string_view kSoundLost = u"ending_lost";
inline constexpr std::u16string_view kSoundA = u"ending_a";
inline constexpr std::u16string_view kSoundB = u"ending_b";
inline constexpr std::u16string_view kSoundWon = u"ending_won";
inline constexpr std::u16string_view kSoundByKind[] = {u"ending_kind_2", u"ending_kind_3", u"ending_kind_4",
                                                        u"ending_kind_5", u"ending_kind_6"};
// What the screen waits for, shown under the badges.
inline constexpr std::u16string_view kContinuePromptKey = u"summary_continue";
// The ending texts' asset.
inline constexpr std::string_view kEndingTextsAsset = "summary/ending_texts";
}  // namespace run_summary_names

// The pause panel's texts.
namespace pause_names {
inline constexpr std::u16string_view kTitleKey = u"pause_title";
inline constexpr std::u16string_view kMusicKey = u"pause_music";
inline constexpr std::u16string_view kSoundKey = u"pause_sound";
inline constexpr std::u16string_view kCameraKey = u"pause_camera";
inline constexpr std::u16string_view kResumeKey = u"pause_resume";
inline constexpr std::u16string_view kQuitKey = u"pause_quit";
}  // namespace pause_names

// [SECTION] Feedback mail: the environment variables of its settings, the status text's
// key and the log line of a failed send.
namespace feedback_names {
inline constexpr std::string_view kFromSetting = "SHELTER_FEEDBACK_FROM";
inline constexpr std::string_view kRecipientsSetting = "SHELTER_FEEDBACK_TO";
inline constexpr std::string_view kSubjectSetting = "SHELTER_FEEDBACK_SUBJECT";
inline constexpr std::string_view kTagSettings[] = {"SHELTER_FEEDBACK_TAG1", "SHELTER_FEEDBACK_TAG2",
                                                    "SHELTER_FEEDBACK_TAG3", "SHELTER_FEEDBACK_TAG4"};
inline constexpr std::string_view kHostSetting = "SHELTER_FEEDBACK_SMTP_HOST";
inline constexpr std::string_view kPortSetting = "SHELTER_FEEDBACK_SMTP_PORT";
inline constexpr std::string_view kUserSetting = "SHELTER_FEEDBACK_SMTP_USER";
inline constexpr std::string_view kPasswordSetting = "SHELTER_FEEDBACK_SMTP_PASSWORD";
inline constexpr std::string_view kCaFileSetting = "SHELTER_FEEDBACK_CA_FILE";
inline constexpr std::u16string_view kNotSentKey = u"feedback_not_sent";
inline constexpr std::string_view kNotSentLog = "Feedback mail not sent: ";
// The page's texts and sprites (the journal atlas's).
inline constexpr std::u16string_view kTitleKey = u"feedback_title";
inline constexpr std::u16string_view kOptionKeys[] = {u"feedback_option_1", u"feedback_option_2", u"feedback_option_3",
                                                      u"feedback_option_4"};
inline constexpr std::u16string_view kMessageKey = u"feedback_message";
inline constexpr std::u16string_view kSendKey = u"feedback_send";
inline constexpr std::u16string_view kCloseKey = u"feedback_close";
inline constexpr std::u16string_view kOpenKey = u"feedback_open";
inline constexpr std::string_view kPageBackground = "pause_panel";
inline constexpr std::string_view kBoxSprite = "item_slot";
inline constexpr std::string_view kCheckSprite = "choice_yes";
inline constexpr std::string_view kFieldSprite = "white";
inline constexpr std::string_view kSendSprite = "button_option";
inline constexpr std::string_view kCloseSprite = "button_menu";
}  // namespace feedback_names
