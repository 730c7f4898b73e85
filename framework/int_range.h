#pragma once
// An inclusive integer range of tuning data, and a plain pair of ints.
#include <string>

class IntRange {
 public:
  IntRange() = default;
  IntRange(int min, int max) : min_(min), max_(max) {}

  int get_Min() const { return min_; }
  void set_Min(int value) { min_ = value; }
  int get_Max() const { return max_; }
  void set_Max(int value) { max_ = value; }

  // A uniform draw from min to max, both included.
  int GetRandom() const;
  // A range of 0 to 0 (or of negative bounds) counts as not set.
  bool IsSet() const { return min_ > 0 || max_ > 0; }
  // The texts shown side by side: one number when min equals max, else min, the
  // separator and max.
  void GetTexts(std::u16string& minText, std::u16string& separatorText, std::u16string& maxText) const;

  friend bool operator==(const IntRange&, const IntRange&) = default;

 private:
  int min_ = 0;
  int max_ = 0;
};

class IntPair {
 public:
  IntPair() = default;
  IntPair(int first, int second) : first_(first), second_(second) {}
  int get_First() const { return first_; }
  int get_Second() const { return second_; }
  friend bool operator==(const IntPair&, const IntPair&) = default;

 private:
  int first_ = 0;
  int second_ = 0;
};
