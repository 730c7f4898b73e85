#pragma once
// dfMarkupEntity: the character entities of the rich text label's markup and their
// replacement. The table is applied entry by entry, so "&amp;lt;" becomes "<" in one
// pass (the ampersand entry comes before the less-than entry); a text element's words are
// replaced once more when they are split, which the markup keeps.
#include <span>
#include <string>
#include <string_view>

class dfMarkupEntity {
 public:
  dfMarkupEntity(std::u16string_view entity, std::u16string_view replacement)
      : Entity(entity), Replacement(replacement) {}

  // The nine entries in replacement order.
  static std::span<const dfMarkupEntity> Table();
  // `text` with every entity of the table replaced, entry by entry.
  static std::u16string Replace(std::u16string_view text);
  // The same written into `out`, whose storage is reused (`text` must not lie in `out`).
  static void Replace(std::u16string_view text, std::u16string& out);

  std::u16string_view Entity;
  std::u16string_view Replacement;
};
