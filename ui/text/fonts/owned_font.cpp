/*
 * Builds a dynamic font object: the face is loaded first, then the object and its owning component
 * are made, and the font comes last, taking its line height and baseline from that face.
 */
#include "ui/text/fonts/owned_font.h"

#include "engine/game_object.h"
#include "engine/render/shader.h"
#include "engine/render/system_fonts.h"

dfDynamicFont* OwnedFont::Create(engine::Transform* parent, const std::string& name, int size, std::string* error) {
  std::unique_ptr<engine::Font> face = engine::SystemFonts::Load(engine::SystemFontFamily::Sans, size, error);
  if (face == nullptr) return nullptr;
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  auto* owned = object->AddComponent<OwnedFont>();
  owned->face_ = std::move(face);
  owned->glyphs_ = std::make_unique<engine::Material>(engine::Shader::Find(engine::Shader::kUnlitTextName));
  auto* font = object->AddComponent<dfDynamicFont>();
  // The font receives raw pointers, so the face and material must already be stored in the owner.
  font->set_BaseFont(owned->face_.get());
  font->set_Material(owned->glyphs_.get());
  font->set_FontSize(size);
  font->set_LineHeight(owned->face_->lineHeight());
  font->set_Baseline(owned->face_->ascent());
  return font;
}
