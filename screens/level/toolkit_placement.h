#pragma once
// Screens built in code place each toolkit control the same way: a new object under the
// parent control (or under the manager for a root control), at a position relative to
// the parent's top-left corner, in design pixels. Pictures and clicks are set up the
// same way too.
#include <string>
#include <string_view>

#include "engine/game_object.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/transform.h"
#include "ui/controls/df_sprite.h"
#include "ui/core/df_control.h"
#include "ui/core/df_control_event_args.h"
#include "ui/core/df_gui_manager.h"

template <class T>
T* PlaceControl(dfGUIManager* manager, dfControl* parent, std::string_view name, float x, float y, float w, float h) {
  engine::Transform* under = parent != nullptr ? parent->transform() : manager->transform();
  engine::GameObject* object = engine::GameObject::Create(std::string(name), under);
  T* control = object->AddComponent<T>();
  control->set_Size(engine::Vector2(w, h));
  control->set_RelativePosition(engine::Vector3(x, y, 0.0f));
  return control;
}

// A picture from the atlas that takes no input.
inline dfSprite* PlaceSprite(dfGUIManager* manager, dfControl* parent, std::string_view name, dfAtlas* atlas,
                             std::string_view sprite, float x, float y, float w, float h) {
  auto* control = PlaceControl<dfSprite>(manager, parent, name, x, y, w, h);
  control->set_Atlas(atlas);
  control->set_SpriteName(std::string(sprite));
  control->set_IsInteractive(false);
  return control;
}

// A click handled here goes no further: the control under it does not take it as well.
template <class F>
void OnClick(dfControl* control, F action) {
  control->Click.AddListener([action](dfControl*, dfMouseEventArgs* args) {
    action();
    if (args != nullptr) args->Used = true;
  });
}
