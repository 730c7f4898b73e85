/*
 * Lets data bindings read and write an image's sprite by name and its alpha, after Start has given
 * an empty proxy a matching component from the loaded scene.
 */
#include "screens/level/bindable_image.h"

#include "engine/game_object.h"
#include "engine/reflection.h"
#include "engine/text/utf16.h"

ENGINE_REFLECT(BindableImage, engine::Behaviour) {
  // Bindings look these properties up by string, so the names must match those used where the HUD
  // binds its slots.
  r.Property("SpriteName", &BindableImage::get_SpriteName, &BindableImage::set_SpriteName);
  r.Property("Alpha", &BindableImage::get_Alpha, &BindableImage::set_Alpha);
}

void BindableImage::Start() {
  if (!proxy_ || proxy_->get_HasData()) return;
  const engine::TypeInfo* dataType = proxy_->get_DataType();
  if (dataType == nullptr) return;
  engine::Object* found = nullptr;
  engine::detail::ForEachLoadedGameObject(false, [&found, dataType](engine::GameObject& object) {
    // The null test on found ends the scan at the first match, so a later component can't replace
    // it.
    for (std::size_t i = 0; i < object.componentCount() && found == nullptr; ++i) {
      engine::Component* component = object.GetComponentAt(i);
      const engine::TypeInfo* type = engine::Reflection::InstanceOf(component).type;
      if (type != nullptr && type->IsA(dataType->key())) found = component;
    }
    return found != nullptr;
  });
  if (found != nullptr) proxy_->set_Data(found);
}

std::u16string BindableImage::get_SpriteName() const {
  // A hidden image still holds its old sprite, so the blank name is reported instead.
  if (!blankSprite_.empty() && !image_->enabled()) return blankSprite_;
  const engine::ui::Sprite* sprite = image_->sprite();
  return sprite != nullptr ? engine::ToUtf16(sprite->name()) : std::u16string();
}

void BindableImage::set_SpriteName(std::u16string name) {
  // Must come before the blank test: with no blank name set, an empty name would equal it and hide
  // the image.
  if (name.empty()) return;
  if (name == blankSprite_) {
    image_->set_enabled(false);
    return;
  }
  if (!atlas_) return;
  if (engine::ui::Sprite* sprite = atlas_->GetSprite(engine::ToUtf8(name))) {
    image_->set_sprite(sprite);
    image_->set_enabled(true);
  }
}

float BindableImage::get_Alpha() const { return image_->color().a; }

void BindableImage::set_Alpha(float alpha) { image_->set_color(engine::Color(1.0f, 1.0f, 1.0f, alpha)); }
