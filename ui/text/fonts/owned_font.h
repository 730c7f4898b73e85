#pragma once
// A screen's dynamic font together with what it draws with: the system's face and the
// glyph material. The toolkit's font only refers to the two, so they are kept by a
// component on the font's own object: they live as long as the font does, whichever
// other component or parent goes first, and go with it.
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/transform.h"
#include "ui/text/fonts/df_dynamic_font.h"

class OwnedFont final : public engine::Behaviour {
 public:
  // Makes the object `name` under `parent` with a dynamic font of the system's sans face
  // at `size` and its resources. Null, with `error` saying why, when the face cannot be
  // loaded (nothing is made then).
  static dfDynamicFont* Create(engine::Transform* parent, const std::string& name, int size, std::string* error);

  engine::Font* get_Face() const { return face_.get(); }
  engine::Material* get_Glyphs() const { return glyphs_.get(); }

 private:
  std::unique_ptr<engine::Font> face_;
  std::unique_ptr<engine::Material> glyphs_;
};
