#pragma once
// Placed beside an engine UI text: at start it replaces the text by its localized form,
// looked up by its key (or, without one, by the text itself in lower case).
#include <string>

#include "engine/behaviour.h"
#include "engine/ref.h"

namespace engine::ui {
class Text;
}

class LocalizedText : public engine::Behaviour {
 public:
  // Scene data.
  engine::Ref<engine::ui::Text> text;
  bool localize = true;
  std::u16string key;

 protected:
  void Start() override;
};
