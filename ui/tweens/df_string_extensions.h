#pragma once
// Text helpers of the toolkit.
#include <string>
#include <string_view>

class dfStringExtensions {
 public:
  // What FromMarker cuts a text down to.
  static constexpr std::u16string_view kMarker = u"Assets/";

  // The tail of the text from the first occurrence of the marker (any case); the empty
  // text for an empty one. A text without the marker raises ArgumentOutOfRangeException.
  static std::u16string FromMarker(std::u16string_view text);
  static bool Contains(std::u16string_view text, std::u16string_view pattern, bool ignoreCase);
};
