// dfMarkupBorders::Parse lives with the markup parsers it reads sizes with, so the
// toolkit core stays free of the text layer.
#include <array>
#include <string>

#include "ui/core/df_markup_borders.h"
#include "ui/text/markup/df_markup_scanner.h"
#include "ui/text/markup/df_markup_style.h"

dfMarkupBorders dfMarkupBorders::Parse(std::u16string_view text) {
  // Every run of white space becomes one space, in a builder kept between layouts.
  static std::u16string& collapsed = *new std::u16string();
  dfMarkupScanner::CollapseWhitespace(text, collapsed);
  // Up to four pieces are read; a fifth makes the count one that reads nothing.
  constexpr std::size_t kMostPieces = 4;
  std::array<std::u16string_view, kMostPieces> pieces;
  std::size_t count = 0;
  const std::u16string_view all(collapsed);
  std::size_t start = 0;
  while (true) {
    const std::size_t space = all.find(u' ', start);
    if (count < kMostPieces) {
      pieces[count] = all.substr(start, space == std::u16string_view::npos ? std::u16string_view::npos : space - start);
    }
    ++count;
    if (space == std::u16string_view::npos) break;
    start = space + 1;
  }
  auto size = [&](std::size_t i) { return dfMarkupStyle::ParseSize(pieces[i], 0); };
  dfMarkupBorders b;
  switch (count) {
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
