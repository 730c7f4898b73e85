#pragma once
// An engine image whose sprite (by name from an atlas) and alpha are properties, so the
// toolkit's data bindings can drive it.
#include <string>
#include <utility>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "ui/controls/binding/df_data_object_proxy.h"

class BindableImage : public engine::Behaviour {
 public:
  // Gives an empty proxy the scene's first object of the proxy's data type.
  void Start() override;

  std::u16string get_SpriteName() const;
  // An empty name, or one the atlas does not have, keeps the current sprite. The blank
  // name hides the image, so what lies under it shows.
  void set_SpriteName(std::u16string name);
  float get_Alpha() const;
  // The image turns white with that alpha.
  void set_Alpha(float alpha);

  // Scene data.
  void set_Image(engine::ui::Image* value) { image_ = value; }
  void set_Atlas(engine::ui::SpriteAtlas* value) { atlas_ = value; }
  void set_Proxy(dfDataObjectProxy* value) { proxy_ = value; }
  // The sprite name that stands for no picture (none by default).
  void set_BlankSprite(std::u16string value) { blankSprite_ = std::move(value); }

 private:
  engine::Ref<engine::ui::Image> image_;
  engine::Ref<engine::ui::SpriteAtlas> atlas_;
  engine::Ref<dfDataObjectProxy> proxy_;
  std::u16string blankSprite_;
};
