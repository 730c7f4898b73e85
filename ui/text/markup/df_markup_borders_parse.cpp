// dfMarkupBorders::Parse lives with the markup parsers it reads sizes with, so the
// toolkit core stays free of the text layer.
#include <vector>

#include "ui/core/df_markup_borders.h"
#include "ui/text/markup/df_markup_scanner.h"
#include "ui/text/markup/df_markup_style.h"

dfMarkupBorders dfMarkupBorders::Parse(std::u16string_view text) {
  const std::u16string collapsed = dfMarkupScanner::CollapseWhitespace(text);
  std::vector<std::u16string_view> pieces;
  const std::u16string_view all(collapsed);
  std::size_t start = 0;
  while (true) {
    const std::size_t space = all.find(u' ', start);
    pieces.push_back(all.substr(start, space == std::u16string_view::npos ? std::u16string_view::npos : space - start));
    if (space == std::u16string_view::npos) break;
    start = space + 1;
  }
  auto size = [&](std::size_t i) { return dfMarkupStyle::ParseSize(pieces[i], 0); };
  dfMarkupBorders b;
  switch (pieces.size()) {
    case 1:
      // The whole text is read, so a text with surrounding blanks splits into more pieces.
      b.left = b.top = b.right = b.bottom = dfMarkupStyle::ParseSize(collapsed, 0);
      break;
    case 2:
      b.top = b.bottom = size(0);
      b.left = b.right = size(1);
      break;
    case 3:
      b.top = size(0);
      b.left = b.right = size(1);
      b.bottom = size(2);
      break;
    case 4:
      b.top = size(0);
      b.right = size(1);
      b.bottom = size(2);
      b.left = size(3);
      break;
    default:
      break;
  }
  return b;
}
