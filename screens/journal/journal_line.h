#pragma once
// One paragraph of a journal day: its text, its kind and what follows it (line breaks
// and spacers). Records are reused from day to day; kind 0 marks a cleared record and
// kind 1 matches every kind.

#include <string>
#include <string_view>

class JournalLine {
 public:
  // Written after the paragraph's newline, once per spacer, so it would start the next
  // paragraph: it takes no room, or every line of a list after the first would stand
  // indented by the spacers of the line before it.
  static constexpr std::u16string_view kSpacer = u"";

  JournalLine() = default;
  JournalLine(std::u16string_view text, int kind, int breaks, int spacers) { Set(text, kind, breaks, spacers); }

  void Set(std::u16string_view text, int kind, int breaks, int spacers);
  void Clear();

  bool MatchesKind(int kind) const { return kind_ == kind || kind == 1 || kind_ == 1; }
  bool Matches(const JournalLine& other) const { return MatchesKind(other.kind_); }
  // Sets the breaks after this record from its own kind and the next record's kind.
  void LinkTo(int previousKind, int nextKind);
  bool ApplyBreakForNext12(int nextKind);
  bool ApplyBreakForNext6(int nextKind);
  bool ApplyBreakForNext8(int nextKind);

  void AppendTo(std::u16string& builder) const;
  bool IsEmpty() const { return text_.empty() && spacers_ == 0 && breaks_ == 0; }

  const std::u16string& get_Text() const { return text_; }
  int get_Kind() const { return kind_; }
  int get_Breaks() const { return breaks_; }
  void set_Breaks(int value) { breaks_ = value; }
  int get_Spacers() const { return spacers_; }
  void set_Spacers(int value) { spacers_ = value; }

 private:
  std::u16string text_;
  int kind_ = 0;
  int breaks_ = 0;
  int spacers_ = 0;
};
