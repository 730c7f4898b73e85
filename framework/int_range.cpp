#include "framework/int_range.h"

#include <climits>

#include "engine/random.h"
#include "engine/text/number_text.h"

namespace {
constexpr std::u16string_view kRangeSeparator = u" - ";
}  // namespace

int IntRange::GetRandom() const {
  // The integer draw excludes its upper bound; shifted down by one so a max of INT_MAX
  // cannot overflow.
  if (max_ == INT_MAX && min_ > INT_MIN) return engine::Random::Range(min_ - 1, max_) + 1;
  return engine::Random::Range(min_, max_ + 1);
}

void IntRange::GetTexts(std::u16string& minText, std::u16string& separatorText, std::u16string& maxText) const {
  minText = engine::ToText16(min_);
  if (min_ == max_) {
    separatorText.clear();
    maxText.clear();
    return;
  }
  separatorText = kRangeSeparator;
  maxText = engine::ToText16(max_);
}
