/*
 * Works out the user's language and describes the machine for reports. The language is taken from
 * a pinned value if there is one, else from environment variables whose text is matched against a
 * table of names and codes. The environment is read at each query, so nothing but the pin is
 * remembered. The machine description comes from system calls, each with a fallback when the call
 * fails, while the graphics answers are constants.
 */
#include "engine/platform/system_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

// One row of the language table. Both texts are lower case because ParseLanguage lowers its input
// before comparing; an empty iso means the language can be found by name only.
struct LanguageName {
  SystemLanguage language;
  std::string_view name;
  std::string_view iso;
};

// The array's size is deduced from the rows. The two specific Chinese rows have no code, so
// "zh_TW" gives plain Chinese, and only "ChineseTraditional" written out reaches that row.
constexpr std::array kLanguages = {
    LanguageName{SystemLanguage::Afrikaans, "afrikaans", "af"},
    LanguageName{SystemLanguage::Arabic, "arabic", "ar"},
    LanguageName{SystemLanguage::Basque, "basque", "eu"},
    LanguageName{SystemLanguage::Belarusian, "belarusian", "be"},
    LanguageName{SystemLanguage::Bulgarian, "bulgarian", "bg"},
    LanguageName{SystemLanguage::Catalan, "catalan", "ca"},
    LanguageName{SystemLanguage::Chinese, "chinese", "zh"},
    LanguageName{SystemLanguage::Czech, "czech", "cs"},
    LanguageName{SystemLanguage::Danish, "danish", "da"},
    LanguageName{SystemLanguage::Dutch, "dutch", "nl"},
    LanguageName{SystemLanguage::English, "english", "en"},
    LanguageName{SystemLanguage::Estonian, "estonian", "et"},
    LanguageName{SystemLanguage::Faroese, "faroese", "fo"},
    LanguageName{SystemLanguage::Finnish, "finnish", "fi"},
    LanguageName{SystemLanguage::French, "french", "fr"},
    LanguageName{SystemLanguage::German, "german", "de"},
    LanguageName{SystemLanguage::Greek, "greek", "el"},
    LanguageName{SystemLanguage::Hebrew, "hebrew", "he"},
    LanguageName{SystemLanguage::Hungarian, "hungarian", "hu"},
    LanguageName{SystemLanguage::Icelandic, "icelandic", "is"},
    LanguageName{SystemLanguage::Indonesian, "indonesian", "id"},
    LanguageName{SystemLanguage::Italian, "italian", "it"},
    LanguageName{SystemLanguage::Japanese, "japanese", "ja"},
    LanguageName{SystemLanguage::Korean, "korean", "ko"},
    LanguageName{SystemLanguage::Latvian, "latvian", "lv"},
    LanguageName{SystemLanguage::Lithuanian, "lithuanian", "lt"},
    LanguageName{SystemLanguage::Norwegian, "norwegian", "no"},
    LanguageName{SystemLanguage::Polish, "polish", "pl"},
    LanguageName{SystemLanguage::Portuguese, "portuguese", "pt"},
    LanguageName{SystemLanguage::Romanian, "romanian", "ro"},
    LanguageName{SystemLanguage::Russian, "russian", "ru"},
    LanguageName{SystemLanguage::SerboCroatian, "serbocroatian", "sh"},
    LanguageName{SystemLanguage::Slovak, "slovak", "sk"},
    LanguageName{SystemLanguage::Slovenian, "slovenian", "sl"},
    LanguageName{SystemLanguage::Spanish, "spanish", "es"},
    LanguageName{SystemLanguage::Swedish, "swedish", "sv"},
    LanguageName{SystemLanguage::Thai, "thai", "th"},
    LanguageName{SystemLanguage::Turkish, "turkish", "tr"},
    LanguageName{SystemLanguage::Ukrainian, "ukrainian", "uk"},
    LanguageName{SystemLanguage::Vietnamese, "vietnamese", "vi"},
    LanguageName{SystemLanguage::ChineseSimplified, "chinesesimplified", ""},
    LanguageName{SystemLanguage::ChineseTraditional, "chinesetraditional", ""},
    LanguageName{SystemLanguage::Unknown, "unknown", ""},
};

// The pin is the optional's presence, not its value: pinning Unknown still stops the environment
// from being consulted.
std::optional<SystemLanguage>& PinnedLanguage() {
  static std::optional<SystemLanguage> pinned;
  return pinned;
}

std::string Lower(std::string_view text) {
  std::string result(text);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 are where char is signed.
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

}  // namespace

// Tries the whole text as a language name first, then only its leading code. "fr_FR.UTF-8" is
// lowered to "fr_fr.utf-8", matches no name, is cut at "_" to "fr" and gives French. "C.UTF-8" is
// cut to "c", which is in no row, so nothing is returned.
std::optional<SystemLanguage> SystemInfo::ParseLanguage(std::string_view text) {
  const std::string lower = Lower(text);
  for (const LanguageName& entry : kLanguages) {
    if (lower == entry.name) return entry.language;
  }
  // A locale text: the language code before any territory or encoding ("fr_FR.UTF-8").
  const std::string code = lower.substr(0, lower.find_first_of("_-.@"));
  // Text that begins with a separator, such as "_US", leaves no code to look up.
  if (code.empty()) return std::nullopt;
  for (const LanguageName& entry : kLanguages) {
    if (!entry.iso.empty() && code == entry.iso) return entry.language;
  }
  return std::nullopt;
}

SystemLanguage SystemInfo::systemLanguage() {
  if (PinnedLanguage()) return *PinnedLanguage();
  for (const char* variable : {"SHELTER_LANGUAGE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    // A value that cannot be parsed does not end the search: an unknown word in SHELTER_LANGUAGE
    // with LANG set to "de_DE" gives German.
    if (auto language = ParseLanguage(value)) return *language;
  }
  return SystemLanguage::Unknown;
}

void SystemInfo::SetSystemLanguage(SystemLanguage language) { PinnedLanguage() = language; }
void SystemInfo::ClearSystemLanguage() { PinnedLanguage().reset(); }

std::string SystemInfo::operatingSystem() {
  utsname info{};
  if (::uname(&info) != 0) return "Linux";
  // System name and kernel release, in the form "Linux 6.1.0".
  return std::string(info.sysname) + " " + info.release;
}

std::string SystemInfo::deviceModel() {
  utsname info{};
  if (::uname(&info) != 0) return "PC";
  // The hardware name the kernel reports, such as "x86_64", not a product name.
  return info.machine;
}

std::string SystemInfo::deviceName() {
  std::array<char, 256> host{};
  // One byte less than the buffer is offered, so the last zero stays in place and ends the text
  // even if a long name is cut.
  if (::gethostname(host.data(), host.size() - 1) != 0) return "localhost";
  return host.data();
}

int SystemInfo::systemMemorySize() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  // sysconf returns -1 when it cannot tell; the size is then reported as 0.
  if (pages <= 0 || pageSize <= 0) return 0;
  // The product is formed in long long, as bytes can exceed a 32-bit long. With 4194304 pages of
  // 4096 bytes it is 17179869184, which gives 16384 megabytes.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

// The default renderer is software: no graphics memory, a fixed texture limit.
int SystemInfo::graphicsMemorySize() { return 0; }
bool SystemInfo::graphicsMultiThreaded() { return false; }
std::string SystemInfo::graphicsDeviceVendor() { return "shelter"; }
std::string SystemInfo::graphicsDeviceName() { return "software renderer"; }
std::string SystemInfo::graphicsDeviceVersion() { return "1.0"; }
std::string SystemInfo::graphicsDeviceType() { return "Null"; }
int SystemInfo::maxTextureSize() { return 8192; }
int SystemInfo::graphicsShaderLevel() { return 0; }

}  // namespace engine
