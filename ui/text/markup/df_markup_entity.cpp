#include "ui/text/markup/df_markup_entity.h"

#include <array>

std::span<const dfMarkupEntity> dfMarkupEntity::Table() {
  static const std::array<dfMarkupEntity, 9> table = {{
      {u"&nbsp;", u" "},
      {u"&quot;", u"\""},
      {u"&amp;", u"&"},
      {u"&lt;", u"<"},
      {u"&gt;", u">"},
      {u"&apos;", u"'"},
      {u"&copy;", u"\u00A9"},
      {u"&reg;", u"\u00AE"},
      {u"&#160;", u" "},
  }};
  return table;
}

std::u16string dfMarkupEntity::Replace(std::u16string_view text) {
  std::u16string result;
  Replace(text, result);
  return result;
}

void dfMarkupEntity::Replace(std::u16string_view text, std::u16string& out) {
  out.assign(text);
  // Every entity starts with '&': a text without one is already done.
  if (out.find(u'&') == std::u16string::npos) return;
  // The shared builder: replacing allocates nothing once it has grown to the longest text.
  static std::u16string& next = *new std::u16string();
  for (const dfMarkupEntity& entry : Table()) {
    std::size_t at = out.find(entry.Entity);
    if (at == std::u16string::npos) continue;
    // One pass per entry, copying between the matches: linear however many there are.
    next.clear();
    std::size_t from = 0;
    while (at != std::u16string::npos) {
      next.append(out, from, at - from);
      next.append(entry.Replacement);
      from = at + entry.Entity.size();
      at = out.find(entry.Entity, from);
    }
    next.append(out, from, std::u16string::npos);
    out.assign(next);
  }
}
