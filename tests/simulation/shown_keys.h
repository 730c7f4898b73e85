#pragma once
// The words of a shown text that look like keys: a run of letters, digits and
// underscores holding an underscore (no text of the game's languages has one), so a text
// that fell back to its key is caught wherever it shows.

#include <string>
#include <string_view>
#include <vector>

namespace session_test {

inline std::vector<std::string> KeysShown(std::u16string_view text) {
  std::vector<std::string> found;
  std::string word;
  auto flush = [&] {
    if (word.find('_') != std::string::npos) found.push_back(word);
    word.clear();
  };
  for (char16_t c : text) {
    const bool part = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    if (part) {
      word += static_cast<char>(c);
    } else {
      flush();
    }
  }
  flush();
  return found;
}

}  // namespace session_test
