#pragma once
// The lines of a rich text layout as the reader sees them: the line boxes that hold text,
// top to bottom, and the text each one shows.
#include <string>
#include <vector>

#include "ui/text/markup/df_markup_box.h"
#include "ui/text/markup/df_markup_text_box.h"

namespace uitest {

inline void CollectLines(const dfMarkupBox* box, std::vector<const dfMarkupBox*>& lines) {
  for (const dfMarkupBox* child : box->Children) {
    if (!child->Children.empty() && dynamic_cast<const dfMarkupTextBox*>(child->Children.front()) != nullptr) {
      lines.push_back(child);
    } else {
      CollectLines(child, lines);
    }
  }
}

inline std::vector<const dfMarkupBox*> LinesOf(const dfMarkupBox* root) {
  std::vector<const dfMarkupBox*> lines;
  if (root != nullptr) CollectLines(root, lines);
  return lines;
}

// The texts of a line's text boxes, joined.
inline std::u16string LineText(const dfMarkupBox* line) {
  std::u16string text;
  for (const dfMarkupBox* child : line->Children) {
    if (const auto* box = dynamic_cast<const dfMarkupTextBox*>(child)) text += box->get_Text();
  }
  return text;
}

}  // namespace uitest
