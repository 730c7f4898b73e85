/*
 * Keeps one paragraph as a record that can be refilled, picks its breaks by the kind that follows,
 * and writes it out as text, newline, spacers and breaks.
 */
#include "screens/journal/journal_line.h"

#include "screens/journal/journal_view.h"

void JournalLine::Set(std::u16string_view text, int kind, int breaks, int spacers) {
  text_.assign(text.begin(), text.end());
  kind_ = kind;
  breaks_ = breaks;
  spacers_ = spacers;
}

void JournalLine::Clear() {
  text_.clear();
  kind_ = breaks_ = spacers_ = 0;
}

// Pairs not listed keep the breaks they were given: kind 5 before a 6 gets 1, before an 8 gets 2,
// before another 5 stays as it was. The previous kind has no influence.
void JournalLine::LinkTo(int /*previousKind*/, int nextKind) {
  switch (kind_) {
    case 5:
    case 7:
      if (nextKind == 6) {
        breaks_ = 1;
      } else if (nextKind == 8 || nextKind == 12) {
        breaks_ = 2;
      }
      break;
    case 6:
      if (nextKind != 6) breaks_ = 3;
      break;
    case 12:
      if (nextKind == 6) breaks_ = 1;
      break;
    case 14:
      if (nextKind == 6) {
        breaks_ = 1;
      } else if (nextKind == 8) {
        breaks_ = 2;
      }
      break;
    default:
      break;
  }
}

bool JournalLine::ApplyBreakForNext12(int nextKind) {
  if (nextKind != 12) return false;
  breaks_ = 2;
  return true;
}

bool JournalLine::ApplyBreakForNext6(int nextKind) {
  if (nextKind != 6) return false;
  breaks_ = 1;
  return true;
}

bool JournalLine::ApplyBreakForNext8(int nextKind) {
  if (nextKind != 8 || kind_ == 8) return false;
  breaks_ = 2;
  return true;
}

void JournalLine::AppendTo(std::u16string& builder) const {
  // An empty text writes no newline, though its spacers and breaks still go out; a cleared record
  // has neither and adds nothing.
  if (!text_.empty()) {
    builder += text_;
    builder += u'\n';
  }
  for (int i = 0; i < spacers_; ++i) builder += kSpacer;
  for (int i = 0; i < breaks_; ++i) builder += JournalView::kLineBreak;
}
