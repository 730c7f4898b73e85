#pragma once
// A component that carries no data and does nothing: scenes keep it where an object
// needs a behaviour of its own to be found or enabled.
#include <string>

#include "engine/behaviour.h"

class PlaceholderBehaviour : public engine::Behaviour {
 public:
  void Start() override {}
};

// A plain class with one fixed text.
class FixedText {
 public:
  static constexpr const char16_t* kText = u"Shelter";
  std::u16string GetText() const { return kText; }
};
