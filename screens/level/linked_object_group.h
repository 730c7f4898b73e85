#pragma once
// The HUD's four hand-slot icons as the carrier binds them: each entry's data proxy
// takes the carrier as its data object, so the icons read the carrier's slot sprite and
// opacity by name, and each entry's tween plays on its slot's event of the carrier.
#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "ui/controls/binding/df_data_object_proxy.h"
#include "ui/tweens/df_tween_event_binding.h"

class LinkedObjectGroup : public engine::Behaviour {
 public:
  struct Entry {
    engine::Ref<dfDataObjectProxy> proxy;
    engine::Ref<dfTweenEventBinding> binding;
  };

  std::vector<Entry>& get_Entries() { return entries_; }
  void set_Entries(std::vector<Entry> entries) { entries_ = std::move(entries); }

 private:
  std::vector<Entry> entries_;
};
