/*
 * Fills a map from key to text out of one column of a comma-separated table. The first row names
 * the languages, and in later rows the first cell is the key. Start and a change of data file both
 * end in LoadLanguage, which empties the map, parses the file and only then has the controls
 * localize, so they do not pick up texts of the previous language. If the language has no column,
 * the map stays empty and lookups answer with the keys.
 */
#include "ui/text/df_language_manager.h"

#include <array>
#include <utility>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/text/text_util.h"
#include "ui/core/df_control.h"

namespace {
// A cell rarely outgrows this; reserving it keeps parsing to one allocation per cell.
constexpr std::size_t kCellReserve = 256;
}  // namespace

void dfLanguageManager::set_DataFile(std::shared_ptr<engine::TextAsset> file) {
  if (file == dataFile_) return;
  dataFile_ = std::move(file);
  // While no language is set this loads None, which leaves the map empty until Start picks the
  // device's language.
  LoadLanguage(currentLanguage_);
}

void dfLanguageManager::LoadLanguage(dfLanguageCode language) {
  // Set first, because ParseDataFile picks its column by this field.
  currentLanguage_ = language;
  strings_.clear();
  if (dataFile_ != nullptr) ParseDataFile();
  // Also without a data file, so the controls then show their keys.
  for (dfControl* control : gameObject()->GetComponentsInChildren<dfControl>()) control->Localize();
}

std::u16string dfLanguageManager::GetValue(std::u16string_view key) const {
  const auto found = strings_.find(key);
  if (found != strings_.end()) return found->second;
  return std::u16string(key);
}

void dfLanguageManager::Start() {
  if (currentLanguage_ != dfLanguageCode::None) {
    LoadLanguage(currentLanguage_);
    return;
  }
  LoadLanguage(SystemLanguageToLanguageCode(engine::SystemInfo::systemLanguage()));
}

dfLanguageCode dfLanguageManager::SystemLanguageToLanguageCode(engine::SystemLanguage language) {
  using L = engine::SystemLanguage;
  using C = dfLanguageCode;
  // The size must equal the number of rows: a larger one would still compile and add zero-filled
  // rows.
  static constexpr std::array<std::pair<L, C>, 43> kTable = {{
      {L::Afrikaans, C::AF}, {L::Arabic, C::AR},     {L::Basque, C::EU},     {L::Belarusian, C::BE},
      {L::Bulgarian, C::BG}, {L::Catalan, C::CA},    {L::Chinese, C::ZH},    {L::Czech, C::CS},
      {L::Danish, C::DA},    {L::Dutch, C::NL},      {L::English, C::EN},    {L::Estonian, C::ET},
      {L::Faroese, C::FO},   {L::Finnish, C::FI},    {L::French, C::FR},     {L::German, C::DE},
      {L::Greek, C::EL},     {L::Hebrew, C::HE},     {L::Hungarian, C::HU},  {L::Icelandic, C::IS},
      {L::Indonesian, C::ID}, {L::Italian, C::IT},   {L::Japanese, C::JA},   {L::Korean, C::KO},
      {L::Latvian, C::LV},   {L::Lithuanian, C::LT}, {L::Norwegian, C::NO},  {L::Polish, C::PL},
      {L::Portuguese, C::PT}, {L::Romanian, C::RO},  {L::Russian, C::RU},    {L::SerboCroatian, C::SH},
      {L::Slovak, C::SK},    {L::Slovenian, C::SL},  {L::Spanish, C::ES},    {L::Swedish, C::SV},
      {L::Thai, C::TH},      {L::Turkish, C::TR},    {L::Ukrainian, C::UK},  {L::Vietnamese, C::VI},
      {L::ChineseSimplified, C::ZH}, {L::ChineseTraditional, C::ZH}, {L::Unknown, C::EN},
  }};
  for (const auto& [device, code] : kTable) {
    if (device == language) return code;
  }
  return C::EN;
}

// Literals are replaced before the table is split, so ParseLine already sees real line feeds and
// ends the row at one unless the cell is quoted.
std::u16string dfLanguageManager::PrepareText(std::u16string_view raw) {
  const std::u16string replaced = engine::Replace(raw, kLineBreakLiteral, u"\n");
  return std::u16string(engine::Trim(replaced));
}

// One flag tracks being inside quotes, where commas and line feeds are plain content and a doubled
// quote stands for one. The row k,"a,""b""" gives the cells k and a,"b". An unclosed quote runs to
// the end of the text.
std::size_t dfLanguageManager::ParseLine(std::u16string_view text, std::vector<std::u16string>& cells,
                                         std::size_t start) {
  cells.clear();
  std::u16string cell;
  cell.reserve(kCellReserve);
  bool quoted = false;
  std::size_t i = start;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\n') {
      if (!quoted) {
        // An empty last cell is dropped, so a,b, gives two cells and a blank line none.
        if (!cell.empty()) cells.push_back(std::move(cell));
        return i + 1;
      }
      cell.push_back(c);
    } else if (c == u',') {
      if (quoted) {
        cell.push_back(c);
      } else {
        cells.push_back(std::move(cell));
        cell.clear();
        cell.reserve(kCellReserve);
      }
    } else if (c == u'"') {
      if (!quoted) {
        quoted = true;
      } else if (i + 1 < text.size() && text[i + 1] == u'"') {
        cell.push_back(u'"');
        ++i;
      } else {
        quoted = false;
      }
    } else {
      cell.push_back(c);
    }
  }
  if (!cell.empty()) cells.push_back(std::move(cell));
  return text.size();
}

void dfLanguageManager::ParseDataFile() {
  const std::u16string text = PrepareText(dataFile_->text());
  std::vector<std::u16string> cells;
  std::size_t position = ParseLine(text, cells, 0);
  const std::u16string_view name = dfLanguageCodeName(currentLanguage_);
  // An unset or unknown language has no name, and must not take an empty header cell.
  if (name.empty()) return;
  std::size_t column = cells.size();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Letter case counts here: a header cell "en" is not found for EN.
    if (cells[i] == name) {
      column = i;
      break;
    }
  }
  if (column == cells.size()) return;
  while (position < text.size()) {
    position = ParseLine(text, cells, position);
    if (cells.empty()) continue;
    // A row can be shorter than the header because of a dropped empty cell; an empty text is then
    // stored. The value is copied before the key is moved out of the row, and a repeated key keeps
    // its last text.
    std::u16string value = column < cells.size() ? cells[column] : std::u16string();
    strings_.insert_or_assign(std::move(cells[0]), std::move(value));
  }
}
