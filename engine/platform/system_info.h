#pragma once
// What the game asks of the device: its language and a description of the machine
// for reports. There is no phone here: the language comes from a setting
// (SHELTER_LANGUAGE, a language name such as "French" or an ISO code such as "fr"),
// else from the process locale (LANG), and tests may set it directly.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Device languages, numbered as the game's data expects them.
enum class SystemLanguage : int {
  Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6, Czech = 7,
  Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13, French = 14, German = 15,
  Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19, Indonesian = 20, Italian = 21, Japanese = 22,
  Korean = 23, Latvian = 24, Lithuanian = 25, Norwegian = 26, Polish = 27, Portuguese = 28, Romanian = 29,
  Russian = 30, SerboCroatian = 31, Slovak = 32, Slovenian = 33, Spanish = 34, Swedish = 35, Thai = 36,
  Turkish = 37, Ukrainian = 38, Vietnamese = 39, ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 42,
};

class SystemInfo {
 public:
  // The device language: an override set by SetSystemLanguage, else SHELTER_LANGUAGE,
  // else LANG, else Unknown.
  static SystemLanguage systemLanguage();
  // Pins the device language (tests, command line); nothing clears the pin but
  // ClearSystemLanguage.
  static void SetSystemLanguage(SystemLanguage language);
  static void ClearSystemLanguage();

  // A language from its English name ("French") or ISO 639-1 code ("fr", "fr_FR.UTF-8"),
  // ignoring letter case; nothing for an unknown text.
  static std::optional<SystemLanguage> ParseLanguage(std::string_view text);

  // Machine description for device reports.
  static std::string operatingSystem();
  static std::string deviceModel();
  static std::string deviceName();
  static int systemMemorySize();  // megabytes
  static int graphicsMemorySize();  // megabytes; 0 without a graphics device
  static bool graphicsMultiThreaded();
  static std::string graphicsDeviceVendor();
  static std::string graphicsDeviceName();
  static std::string graphicsDeviceVersion();
  static std::string graphicsDeviceType();
  static int maxTextureSize();
  static int graphicsShaderLevel();
  // The software renderer runs image effects and draws into render textures of 32-bit
  // colour and of depth.
  static bool supportsImageEffects() { return true; }
  static bool SupportsRenderTextureFormat(int format) { return format == 0 || format == 1; }
};

}  // namespace engine
