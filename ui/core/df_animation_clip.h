#pragma once
// An ordered list of sprite names that the sprite animator plays in list order.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"

class dfAnimationClip : public engine::Behaviour {
 public:
  // The object the clip was authored for; kept with the clip, read by nothing here.
  engine::Object* get_LinkedObject() const { return linkedObject_.get(); }
  void set_LinkedObject(engine::Object* value) { linkedObject_ = value; }

  // The list itself, so the authoring code and the animator edit it in place.
  std::vector<std::string>& get_Sprites() { return sprites_; }
  const std::vector<std::string>& get_Sprites() const { return sprites_; }

 private:
  engine::Ref<engine::Object> linkedObject_;
  std::vector<std::string> sprites_;
};
