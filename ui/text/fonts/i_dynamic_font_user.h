#pragma once
// A text control that draws with a dynamic font: when the font tracker lists its font as
// changed (and its text is not empty) it queues its text again with the font's
// AddCharacterRequest, at its effective size, in the normal style.
class IDynamicFontUser {
 public:
  virtual void UpdateFontInfo() = 0;

 protected:
  ~IDynamicFontUser() = default;
};
