/*
 * Converts between language codes and their upper-case texts through one constant table, scanned
 * from the front in both directions. Code to text matches the enumerator, while text to code
 * ignores letter case, so a parsed "en" comes back out as "EN". The unset code has no row in the
 * table: it turns into an empty text, and only the parser knows a word for it.
 */
#include "ui/text/df_language_code.h"

#include <array>
#include <utility>

#include "engine/text/text_util.h"

namespace {

using Entry = std::pair<dfLanguageCode, std::u16string_view>;

// A code added to the enumeration needs a row here too. Without one its name is empty, and the
// language manager loads no texts for it.
constexpr std::array kNames = {
    Entry{dfLanguageCode::AF, u"AF"}, Entry{dfLanguageCode::AR, u"AR"}, Entry{dfLanguageCode::EU, u"EU"},
    Entry{dfLanguageCode::BE, u"BE"}, Entry{dfLanguageCode::BG, u"BG"}, Entry{dfLanguageCode::CA, u"CA"},
    Entry{dfLanguageCode::ZH, u"ZH"}, Entry{dfLanguageCode::CS, u"CS"}, Entry{dfLanguageCode::DA, u"DA"},
    Entry{dfLanguageCode::NL, u"NL"}, Entry{dfLanguageCode::EN, u"EN"}, Entry{dfLanguageCode::ET, u"ET"},
    Entry{dfLanguageCode::FO, u"FO"}, Entry{dfLanguageCode::FI, u"FI"}, Entry{dfLanguageCode::FR, u"FR"},
    Entry{dfLanguageCode::DE, u"DE"}, Entry{dfLanguageCode::EL, u"EL"}, Entry{dfLanguageCode::HE, u"HE"},
    Entry{dfLanguageCode::HU, u"HU"}, Entry{dfLanguageCode::IS, u"IS"}, Entry{dfLanguageCode::ID, u"ID"},
    Entry{dfLanguageCode::IT, u"IT"}, Entry{dfLanguageCode::JA, u"JA"}, Entry{dfLanguageCode::KO, u"KO"},
    Entry{dfLanguageCode::LV, u"LV"}, Entry{dfLanguageCode::LT, u"LT"}, Entry{dfLanguageCode::NO, u"NO"},
    Entry{dfLanguageCode::PL, u"PL"}, Entry{dfLanguageCode::PT, u"PT"}, Entry{dfLanguageCode::RO, u"RO"},
    Entry{dfLanguageCode::RU, u"RU"}, Entry{dfLanguageCode::SH, u"SH"}, Entry{dfLanguageCode::SK, u"SK"},
    Entry{dfLanguageCode::SL, u"SL"}, Entry{dfLanguageCode::ES, u"ES"}, Entry{dfLanguageCode::SV, u"SV"},
    Entry{dfLanguageCode::TH, u"TH"}, Entry{dfLanguageCode::TR, u"TR"}, Entry{dfLanguageCode::UK, u"UK"},
    Entry{dfLanguageCode::VI, u"VI"},
};

bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b) {
  return engine::Equals(a, b, engine::StringComparison::OrdinalIgnoreCase);
}

}  // namespace

std::u16string_view dfLanguageCodeName(dfLanguageCode code) {
  for (const Entry& entry : kNames) {
    if (entry.first == code) return entry.second;
  }
  return {};
}

// An empty optional means an unknown name and differs from None, which is the result for "none".
// Digits are not read as an enumerator's value, so "37" gives nothing.
std::optional<dfLanguageCode> dfLanguageCodeParse(std::u16string_view name) {
  // "None" names the unset value, as an enumeration parse would accept it.
  if (EqualsIgnoreCase(name, u"NONE")) return dfLanguageCode::None;
  for (const Entry& entry : kNames) {
    if (EqualsIgnoreCase(name, entry.second)) return entry.first;
  }
  return std::nullopt;
}
