#pragma once
// Fixed texts of the game framework: file, folder, scene, tag, key and log texts.
// Compared with ordinal equality wherever they are looked up.
#include <string_view>

namespace framework_names {

// [SECTION] Settings file
inline constexpr std::string_view kSettingsFileName = "settings.txt";
inline constexpr std::string_view kReportFolderName = "reports";
// The ten keys of the settings file, by key number.
inline constexpr std::u16string_view kSettingsKeys[10] = {
    u"Language",          u"Option1",  u"EffectsVolume", u"MusicVolume", u"SkipIntro",
    u"Option5",           u"CameraSensitivity", u"Option7", u"Option8",  u"Option9",
};
inline constexpr std::u16string_view kLanguageNameKeyPrefix = u"LANGUAGE_";
inline constexpr std::u16string_view kSettingsDisplayText = u"v1.2.14";

// [SECTION] Language codes (each names a toolkit language code)
inline constexpr std::u16string_view kDefaultLanguageCode = u"EN";
inline constexpr std::u16string_view kPolishCode = u"PL";
inline constexpr std::u16string_view kGermanCode = u"DE";
inline constexpr std::u16string_view kSpanishCode = u"ES";
inline constexpr std::u16string_view kRussianCode = u"RU";
inline constexpr std::u16string_view kJapaneseCode = u"JA";
inline constexpr std::u16string_view kItalianCode = u"IT";
inline constexpr std::u16string_view kPortugueseCode = u"PT";
inline constexpr std::u16string_view kFrenchCode = u"FR";
inline constexpr std::u16string_view kChineseCode = u"ZH";
// A further language written without spaces between words.
inline constexpr std::u16string_view kExtraCharacterWrapCode = u"TH";
// Names accepted by SettingsManager::SelectLanguageByName, in table order.
inline constexpr std::u16string_view kLanguageNames[9] = {
    u"English", u"Polish", u"German", u"Spanish", u"Russian", u"Japanese", u"Italian", u"Portuguese", u"French",
};
// The languages the start-up scene offers (the shipped language table's columns).
inline constexpr std::u16string_view kShippedLanguageCodes[2] = {u"EN", u"DE"};

// [SECTION] Scenes, tags and assets
inline constexpr std::string_view kStartupSceneName = "Startup";
inline constexpr std::string_view kMenuSceneName = "Menu";
inline constexpr std::string_view kLoadingSceneName = "Loading";
inline constexpr std::string_view kLoadingControlTag = "LoadingControl";
inline constexpr std::string_view kContinueControlTag = "ContinueControl";
inline constexpr std::string_view kManagersTag = "Managers";
inline constexpr std::string_view kControllerTag = "Controller";
inline constexpr std::string_view kOrthographicCameraTag = "OrthoCamera";
inline constexpr std::string_view kAspectBackgroundCameraName = "AspectBackgroundCamera";
inline constexpr std::string_view kAspectCameraMissing = "AspectRatioCamera: no camera to fit";
inline constexpr std::string_view kOverlayParentTag = "OverlayParent";
inline constexpr std::string_view kOverlayName = "DebugOverlay";
inline constexpr std::string_view kPersistentObjectName = "PersistentManagers";
inline constexpr std::string_view kLanguageTableAsset = "localization/language_table";
inline constexpr std::string_view kSoundLibraryAsset = "sounds/sound_library";
inline constexpr std::string_view kAchievementTableAsset = "achievements/achievement_table";

// [SECTION] Audio log texts
inline constexpr std::string_view kNoLibraryForSound = "AudioManager: no sound library for ";
inline constexpr std::string_view kNoFreeSource = "AudioManager: every audio source is busy; sound dropped";
inline constexpr std::string_view kMissingLibrary = "AudioManager: SetLibrary without a library";

// [SECTION] Achievement store
inline constexpr std::u16string_view kGoalSetKeys[3] = {u"GoalSetEasy", u"GoalSetNormal", u"GoalSetHard"};
inline constexpr std::u16string_view kGoalSetAchievements[3] = {u"ACH_GOALS_EASY", u"ACH_GOALS_NORMAL",
                                                               u"ACH_GOALS_HARD"};
inline constexpr std::u16string_view kRecordCountSuffix = u"_count";
inline constexpr std::u16string_view kRecordBestSuffix = u"_best";
inline constexpr std::u16string_view kRecordDateSuffix = u"_date";
// The two leaderboards whose ids are exchanged when a float record is reported.
inline constexpr std::u16string_view kSwappedBoardA = u"board_time_a";
inline constexpr std::u16string_view kSwappedBoardB = u"board_time_b";
inline constexpr std::u16string_view kAnalyticsProgressKey = u"progress";
// Preference keys of the variant choice of the four family members (in family order)
// and of the first outsider.
inline constexpr std::u16string_view kChoiceKeys[5] = {u"ChoiceFamily1", u"ChoiceFamily2", u"ChoiceFamily3",
                                                      u"ChoiceFamily4", u"ChoiceOutsider"};
inline constexpr std::string_view kScreenshotPattern = ".png";
inline constexpr std::string_view kProgressReportedLog = "Achievement progress reported: ";
inline constexpr std::string_view kScoreReportedLog = "Score reported: ";
inline constexpr std::string_view kSyncCountLog = "Synchronising ";
inline constexpr std::string_view kSyncCountLogEnd = " achievements";
inline constexpr std::string_view kSyncNoneLog = "No achievements to synchronise";
inline constexpr std::string_view kScoreReportFailed = "Score report failed: ";

// [SECTION] Log buffer
inline constexpr std::u16string_view kProgressEntryKind = u"progress";
inline constexpr std::u16string_view kReadyEntryKind = u"ready";
inline constexpr std::u16string_view kLogEntryFormat = u"[{0}] {1} {2} {3}";
inline constexpr std::u16string_view kLogHeader = u"Trace:\n";
inline constexpr std::u16string_view kLogLineFormat = u"{0}\n";
inline constexpr std::u16string_view kDefaultFirstText = u"no subject";
inline constexpr std::u16string_view kDefaultSecondText = u"no message";
// The report key the receiver knows; none is built in, and without it no report is sent.
inline constexpr std::string_view kReportKeySetting = "SHELTER_REPORT_KEY";
inline constexpr std::string_view kReportKeyMissing = "LogBuffer: no report key set (SHELTER_REPORT_KEY); report not sent";
// Where device reports are posted; no address is built in.
inline constexpr std::string_view kReportAddressSetting = "SHELTER_REPORT_ADDRESS";
// Text line filter: parts are lines; a part with the marker (a declaration) is skipped.
inline constexpr std::u16string_view kTextLineSeparator = u"\n";
inline constexpr std::u16string_view kTextLineSkipMarker = u"<?xml";
inline constexpr std::string_view kReportResponseLog = "Report response: ";
inline constexpr std::string_view kSceneLoadTimingLog = "Scene load took ms: ";

// [SECTION] Scene flow
inline constexpr std::string_view kIntroSceneName = "Intro";
inline constexpr std::string_view kLoadRefusedLog = "SceneLoadingManager: a load is running; refused to load ";
inline constexpr std::string_view kUnknownSceneLog = "SceneLoadingManager: no scene is called ";
inline constexpr std::string_view kSceneLoaderLog = "SceneLoader: first scene requested";
inline constexpr std::u16string_view kSceneLoaderLabel = u"Loading...";
// The fader's game object, found by name when no fader component is active.
inline constexpr std::string_view kScreenFaderName = "ScreenFader";
inline constexpr std::string_view kNoFaderLog = ": no screen fader to fade with";
// The state a random animation trigger cross-fades to.
inline constexpr std::string_view kRandomAnimationState = "Idle2";
// [SECTION] Diagnostics
inline constexpr std::u16string_view kPlayTimeKey = u"PlayTime";
inline constexpr std::string_view kRecordExtension = ".trace";
inline constexpr std::string_view kUploadKindField = "kind";
inline constexpr std::string_view kUploadKindValue = "trace";
inline constexpr std::string_view kUploadFileField = "file";
inline constexpr std::string_view kUploadContentType = "text/plain";
// Where records are posted (https; plain http only to this machine); no address is built in.
inline constexpr std::string_view kDiagnosticsAddressSetting = "SHELTER_DIAGNOSTICS_ADDRESS";
inline constexpr std::string_view kDiagnosticsAddressRefused = "DiagnosticsUploader: refused upload address ";

// Key bindings: group prefix and the one separator character after it.
inline constexpr std::u16string_view kKeyBindingPrefix = u"Keys";

// [SECTION] Scripted first level
// The one-time hint's key: this prefix, the game mode, the settings' display text.
inline constexpr std::u16string_view kHintKeyPrefix = u"hint_shown_";
inline constexpr const char16_t* kCollectionStartSound = u"collection_start";

// [SECTION] Game manager of a level
// Tags of the level's placeholders: the character's spawn spot and the items' spots.
inline constexpr std::string_view kSpawnTag = "Respawn";
inline constexpr std::string_view kItemPlaceholderTag = "ItemSpot";
// Tags of the end sequence's camera holders (their first child is the camera moved).
inline constexpr std::string_view kEndSuccessTag = "EndCameraInside";
inline constexpr std::string_view kEndFailureTag = "EndCameraOutside";
// The HUD tweens the intro binds, and the manager's events they start on.
inline constexpr std::u16string_view kIntroTweenName = u"HudIntro";
inline constexpr std::u16string_view kIntroTweenEvent = u"Event3";
inline constexpr std::u16string_view kHudInfoTweenEvent = u"Event2";
// Player preferences of the collection phase.
inline constexpr std::u16string_view kReturnsCounterKey = u"stat_level_returns";
inline constexpr std::u16string_view kMissesCounterKey = u"stat_level_misses";
inline constexpr std::u16string_view kDeliveredTotalKey = u"stat_items_delivered";
inline constexpr std::u16string_view kBestHaulKey = u"stat_best_haul";
inline constexpr std::u16string_view kBestHaulBoard = u"board_best_haul";
// Lifetime statistics of the level's end (the records page shows them): levels that
// ended with the character in the shelter, levels that ended otherwise, the items of
// every level's kit together, and the most items one level's kit held.
inline constexpr std::u16string_view kLevelsInShelterStatKey = u"stat_levels_new";
inline constexpr std::u16string_view kLevelsOtherStatKey = u"stat_levels_other";
inline constexpr std::u16string_view kKitItemsTotalStatKey = u"stat_items_total";
inline constexpr std::u16string_view kKitItemsBestStatKey = u"stat_items_best";
// Achievements of the end of a level: back inside, back inside as the second
// character, left outside.
inline constexpr std::u16string_view kEndInsideAchievement = u"ACH_BACK_INSIDE";
inline constexpr std::u16string_view kEndInsideSecondAchievement = u"ACH_BACK_INSIDE_MARY";
inline constexpr std::u16string_view kEndOutsideAchievement = u"ACH_LEFT_OUTSIDE";
inline constexpr std::u16string_view kRunFinishedEvent = u"level_finished";
inline constexpr std::u16string_view kRunFinishedCountParameter = u"delivered";
// Sounds of the level: the collection's start and the end sequence's.
inline constexpr std::u16string_view kEndSequenceSound = u"item_change";
// Log lines.
inline constexpr std::string_view kIntroEventRaisedLog = "GameManager: intro over, Event3 raised";
inline constexpr std::string_view kIntroEventUnheardLog = "GameManager: intro over, nobody listens to Event3";
inline constexpr std::string_view kLevelFlagLog = "GameManager flag {0}: {1}";

}  // namespace framework_names
