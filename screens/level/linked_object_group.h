#pragma once
// A holder of scene links: an owner component, a second linked object and a list of
// entries. The HUD's four hand-slot icons are such a list as the carrier binds them: each
// entry's data proxy takes the carrier as its data object, so the icons read the
// carrier's slot sprite and opacity by name, and each entry's tween plays on its slot's
// event of the carrier.
#include <vector>

#include "engine/behaviour.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "ui/controls/binding/df_data_object_proxy.h"
#include "ui/tweens/df_tween_event_binding.h"

class LinkedObjectGroup : public engine::Behaviour {
 public:
  struct Entry {
    engine::Ref<dfDataObjectProxy> proxy;
    engine::Ref<dfTweenEventBinding> binding;
  };

  engine::Component* get_Owner() const { return owner_.get(); }
  engine::Object* get_Linked() const { return linked_.get(); }
  std::vector<Entry>& get_Entries() { return entries_; }

  // Scene data.
  void set_Owner(engine::Component* value) { owner_ = value; }
  void set_Linked(engine::Object* value) { linked_ = value; }
  void set_Entries(std::vector<Entry> entries) { entries_ = std::move(entries); }

 private:
  engine::Ref<engine::Component> owner_;
  engine::Ref<engine::Object> linked_;
  std::vector<Entry> entries_;
};
