#pragma once
// The toolkit's language codes. Outside the language manager a language is named by
// its code's text (the header cells of language tables, the codes in the game's
// settings), so every member has a fixed name.
#include <optional>
#include <string>
#include <string_view>

enum class dfLanguageCode : int {
  None = 0,
  AF = 3,    // Afrikaans
  AR = 6,    // Arabic
  EU = 14,   // Basque
  BE = 15,   // Belarusian
  BG = 21,   // Bulgarian
  CA = 23,   // Catalan
  ZH = 26,   // Chinese
  CS = 32,   // Czech
  DA = 33,   // Danish
  NL = 35,   // Dutch
  EN = 37,   // English
  ET = 39,   // Estonian
  FO = 40,   // Faroese
  FI = 42,   // Finnish
  FR = 43,   // French
  DE = 47,   // German
  EL = 48,   // Greek
  HE = 53,   // Hebrew
  HU = 57,   // Hungarian
  IS = 58,   // Icelandic
  ID = 60,   // Indonesian
  IT = 66,   // Italian
  JA = 67,   // Japanese
  KO = 78,   // Korean
  LV = 83,   // Latvian
  LT = 86,   // Lithuanian
  NO = 106,  // Norwegian
  PL = 117,  // Polish
  PT = 118,  // Portuguese
  RO = 122,  // Romanian
  RU = 124,  // Russian
  SH = 129,  // Serbo-Croatian
  SK = 135,  // Slovak
  SL = 136,  // Slovenian
  ES = 139,  // Spanish
  SV = 143,  // Swedish
  TH = 150,  // Thai
  TR = 156,  // Turkish
  UK = 160,  // Ukrainian
  VI = 163,  // Vietnamese
};

// The code's name ("EN", "DE" ...); the empty text for None or a value outside the list.
std::u16string_view dfLanguageCodeName(dfLanguageCode code);

// The member whose name equals the text, ignoring letter case; nothing for an unknown
// name (callers decide how to report it).
std::optional<dfLanguageCode> dfLanguageCodeParse(std::u16string_view name);
