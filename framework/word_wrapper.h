#pragma once
// Line breaking for texts whose units are marked by a separator character (languages
// written without spaces carry a backquote between the units at which a line may
// break). Greedy or balanced (minimum raggedness) layout; one shared instance.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class WordWrapper {
 public:
  static constexpr int kModeGreedy = 0;
  static constexpr int kModeBalanced = 1;

  // The shared wrapper, created on first use. Main thread only: its work arrays are
  // reused by every call and the calls are not reentrant.
  static WordWrapper& get_Instance();

  bool get_WeightNarrowCharacters() const { return weightNarrowCharacters_; }
  void set_WeightNarrowCharacters(bool value) { weightNarrowCharacters_ = value; }
  const std::u16string& get_JoinText() const { return joinText_; }
  // Defined out of line: inlined with a literal, g++ 12 misreads the string assignment
  // as overlapping copies (a -Wrestrict false positive in every caller).
  void set_JoinText(std::u16string_view value);
  char16_t get_Separator() const { return separator_; }
  void SetSeparator(char16_t separator);

  // Wraps at the current separator.
  std::u16string Wrap(std::u16string_view text, int maxLineLength, int mode);
  // A text without the separator comes back unchanged; a short one comes back on one
  // line with its separators removed; otherwise lines are built in the given mode
  // (any mode but greedy or balanced gives the empty text).
  std::u16string WrapWithSeparator(std::u16string_view text, int maxLineLength, char16_t separator, int mode);

  std::u16string WrapGreedy(const std::vector<std::u16string_view>& words, int maxLineLength) const;
  std::u16string WrapBalanced(const std::vector<std::u16string_view>& words, int maxLineLength);

  // Removes every separator of the current kind.
  void StripSeparators(std::u16string& builder) const;
  std::u16string StripSeparators(std::u16string_view text) const;

  // Cells of a triangular table of word pairs: entry (i, j), 0 <= i <= j < n, row by row.
  // The balanced mode no longer builds such a table (see EnsureBuffers); the layout stays
  // for code that compares against one.
  static std::size_t TriangleIndex(std::size_t i, std::size_t j, std::size_t n) { return j + n * i - i * (i + 1) / 2; }
  static std::size_t TriangleSize(std::size_t n) { return n * (n + 1) / 2; }

  // A space or a Latin letter a to z (after lower-casing).
  static bool IsNarrow(char16_t c);

  // Capacity of the reused work arrays, for checks that they grow only when needed.
  std::size_t WorkCapacity() const { return widths_.size(); }

 private:
  // A line start still in the running while the balanced mode walks the line ends, with
  // the threshold from which it beats the start before it.
  struct Candidate {
    int index;
    int kind;
    long long num;
    long long den;
  };

  // The balanced mode keeps no table of every pair of words, and does not try every
  // earlier start for every line end. A line's slack comes from the running widths; only
  // starts that still fit are considered, and of those only the ones that can still be
  // the earliest cheapest (FindBreaksByCandidates); the plain scan of the starts that fit
  // remains for lines so long that the squared costs reach their cap. Either way the
  // lines are the ones the full search gives, the work grows linearly with the words
  // (the walk takes each start in and out once; the scan tries the starts one line
  // holds), and the arrays hold n + 1 entries instead of two triangles of n(n + 1) / 2:
  // 2,000 words took 16 MB and milliseconds that way.
  void EnsureBuffers(std::size_t n);
  // minima_ and breaks_ for the line ends 1 .. n - 1 (the last line is free and chosen
  // apart); room is the line length plus one join text.
  void FindBreaksByScan(std::size_t n, long long room);
  template <class Product>
  void FindBreaksByCandidates(std::size_t n, long long room);
  void ClearBuffers(std::size_t n);
  void AppendLines(const std::vector<std::u16string_view>& words, std::size_t count, std::u16string& out);

  bool weightNarrowCharacters_ = false;
  std::u16string joinText_ = u" ";
  char16_t separator_ = u' ';
  std::u16string separatorText_ = u" ";
  // widths_[k]: the width of words 0 .. k-1, each followed by the join text.
  std::vector<long long> widths_;
  // minima_[k]: the least cost of laying out words 0 .. k-1; afterwards reused by
  // AppendLines for the line starts.
  std::vector<int> minima_;
  // breaks_[k]: one more than the first word of the line that ends with word k-1.
  std::vector<int> breaks_;
  // The starts still in the running, in order (each written before it is read).
  std::vector<Candidate> candidates_;
};
