#pragma once
// The toolkit's translation store: the texts of one language, read from a
// comma-separated language table, answering lookups by key. Loading a language makes
// the toolkit controls below the manager apply their texts again.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/behaviour.h"
#include "engine/resources.h"
#include "engine/platform/system_info.h"
#include "ui/text/df_language_code.h"

class dfLanguageManager : public engine::Behaviour {
 public:
  // Written as two characters in a table, it stands for a line break in a text.
  static constexpr std::u16string_view kLineBreakLiteral = u"\\n";

  dfLanguageCode get_CurrentLanguage() const { return currentLanguage_; }

  const std::shared_ptr<engine::TextAsset>& get_DataFile() const { return dataFile_; }
  // A different asset is stored and the current language loaded again; the same asset
  // changes nothing.
  void set_DataFile(std::shared_ptr<engine::TextAsset> file);

  // Makes the code current, reads its texts from the data file (none without one) and
  // has the active controls below this object apply their texts again.
  void LoadLanguage(dfLanguageCode language);

  // The text stored for the key (an empty text included), else the key itself.
  std::u16string GetValue(std::u16string_view key) const;

  // Loads the current language, or the device's when none is set yet.
  void Start() override;

  // The toolkit code of a device language. Every device language has one: both Chinese
  // scripts read the Chinese table, and a language the table does not list reads English.
  static dfLanguageCode SystemLanguageToLanguageCode(engine::SystemLanguage language);

  // Reads one row of a language table from `start` into `cells`; returns where the next
  // row starts (the text's length at its end).
  static std::size_t ParseLine(std::u16string_view text, std::vector<std::u16string>& cells, std::size_t start);
  // The table text as parsed: line-break literals turned into line feeds, white space
  // trimmed from both ends.
  static std::u16string PrepareText(std::u16string_view raw);

  // Number of texts of the current language (diagnostics and tests).
  std::size_t StringCount() const { return strings_.size(); }

 private:
  void ParseDataFile();

  dfLanguageCode currentLanguage_ = dfLanguageCode::None;
  std::shared_ptr<engine::TextAsset> dataFile_;
  // Looked up by view, so a lookup never copies its key.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view key) const { return std::hash<std::u16string_view>{}(key); }
  };
  std::unordered_map<std::u16string, std::u16string, KeyHash, std::equal_to<>> strings_;
};
