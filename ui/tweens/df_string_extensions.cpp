/*
 * Cuts a text down to the part that starts at a marker, and tests whether one text occurs in
 * another.
 */
#include "ui/tweens/df_string_extensions.h"

#include "engine/text/text_util.h"
#include "ui/core/df_exceptions.h"

std::u16string dfStringExtensions::FromMarker(std::u16string_view text) {
  if (text.empty()) return {};
  const std::size_t at = engine::IndexOf(text, kMarker, 0, engine::StringComparison::OrdinalIgnoreCase);
  if (at == engine::kNotFound) throw ArgumentOutOfRangeException("startIndex");
  // The marker stays in the result, cased as in the text: "x/assets/a.png" gives "assets/a.png".
  return std::u16string(text.substr(at));
}

bool dfStringExtensions::Contains(std::u16string_view text, std::u16string_view pattern, bool ignoreCase) {
  const auto comparison = ignoreCase ? engine::StringComparison::OrdinalIgnoreCase : engine::StringComparison::Ordinal;
  return engine::IndexOf(text, pattern, 0, comparison) != engine::kNotFound;
}
