/*
 * Fills an item's fields from its JSON definition and drives its highlight and animation trigger
 * in the scene. Start collects the highlighters and turns the idle highlight on; the later
 * highlight calls go through the same list and do nothing for an item that is not pickable. Two
 * flags carry the state between calls: idleHighlightOn_ is the wanted idle state, and
 * highlightShown_ keeps ShowHighlight and HideHighlight from repeating themselves. The colours
 * come from the one PlayerController that all items share.
 */
#include "world/character/item_data.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/json_read.h"
#include "engine/object.h"
#include "engine/reflection.h"
#include "engine/text/text_util.h"
#include "engine/text/utf16.h"
#include "engine/time.h"
#include "framework/scene_utils.h"
#include "framework/settings_manager.h"
#include "world/character/player_controller.h"
#include "world/highlighting/highlighter.h"

namespace {

// All items share one controller, found once and again when it has gone.
engine::Ref<PlayerController>& SharedController() {
  static engine::Ref<PlayerController> controller;
  return controller;
}

}  // namespace

ItemData::ItemData(std::u16string_view id, std::u16string_view displayName, bool pickable, int characterNumber,
                   std::u16string_view usedObjectName)
    : displayName_(displayName), id_(id), usedObjectName_(usedObjectName), pickable_(pickable),
      characterNumber_(characterNumber) {
  set_name(engine::ToUtf8(id_));
}

// "Gas Mask" becomes "item_gas_mask". Each space gives its own underscore, so two spaces in a row
// give two.
std::u16string ItemData::IconName(std::u16string_view id) {
  std::u16string name(kIconPrefix);
  for (const char16_t c : engine::ToLowerInvariant(id)) name += c == u' ' ? u'_' : c;
  return name;
}

std::string ItemData::get_MeshName() const { return engine::ToUtf8(get_IconName()); }

// Only the id and the size can reject an item; a text or boolean member of the wrong type is
// ignored and the field keeps its value. The size is tested after the fields are written, so on
// false the component may be half filled and the caller has to discard it, as LoadTemplates does.
bool ItemData::ReadJson(const nlohmann::json& data, std::string& error) {
  if (!data.is_object() || !data.contains("id") || !data["id"].is_string()) {
    error = "an item needs a text id";
    return false;
  }
  auto text = [&](const char* key, std::u16string& out) {
    if (auto it = data.find(key); it != data.end() && it->is_string()) out = engine::ToUtf16(it->get<std::string>());
  };
  auto integer = [&](const char* key, int& out) {
    // A number beyond an int is left out, not wrapped round into another size or place.
    if (auto it = data.find(key); it != data.end()) engine::ReadInt(*it, out);
  };
  id_ = engine::ToUtf16(data["id"].get<std::string>());
  // Set before "name" is read, so an item without a name goes by its id.
  displayName_ = id_;
  text("name", displayName_);
  text("usedObject", usedObjectName_);
  text("displayNameKey", displayNameKey_);
  text("messageKey", messageKey_);
  // Item files list the items that may be drawn into a kit; unlisted means not.
  pickable_ = false;
  if (auto it = data.find("pickable"); it != data.end() && it->is_boolean()) pickable_ = it->get<bool>();
  if (auto it = data.find("flag"); it != data.end() && it->is_boolean()) flag_ = it->get<bool>();
  integer("character", characterNumber_);
  integer("size", size_);
  integer("placement", placement_);
  // Beyond float's range a plain conversion is undefined; such a cooldown is left out.
  if (auto it = data.find("triggerCooldown"); it != data.end()) engine::ReadFloat(*it, triggerCooldown_);
  // A file without a size keeps the default 1 and passes; 0 or a negative number is rejected.
  if (size_ < 1) {
    error = "an item takes at least one hand slot";
    return false;
  }
  set_name(engine::ToUtf8(id_));
  return true;
}

std::u16string ItemData::GetLocalizedName() const {
  if (SettingsManager* settings = SettingsManager::Instance()) return settings->get_Localization().GetText(displayNameKey_);
  return displayNameKey_;
}

PlayerController* ItemData::FindController() {
  engine::Ref<PlayerController>& shared = SharedController();
  // While the scene has no controller, nothing is remembered and each call searches again.
  if (shared.get() == nullptr) shared = engine::Object::FindObjectOfType<PlayerController>();
  return shared.get();
}

// Skips highlighters that have been destroyed but leaves their entries in highlighters_. The raw
// pointers are for use at once, not for keeping.
std::vector<Highlighter*> ItemData::get_Highlighters() const {
  std::vector<Highlighter*> live;
  for (const auto& h : highlighters_)
    if (Highlighter* p = h.get()) live.push_back(p);
  return live;
}

// A list set before Start replaces the search there; an empty one leaves Start to search.
void ItemData::set_Highlighters(std::vector<Highlighter*> highlighters) {
  highlighters_.clear();
  for (Highlighter* h : highlighters) highlighters_.emplace_back(h);
}

void ItemData::Start() {
  // Counts from the clock's zero, not from this call: with a cooldown of 5 the first trigger is
  // possible once the time reads 5.
  nextTriggerTime_ += triggerCooldown_;
  if (highlighters_.empty()) {
    // Children first, as the search returns them, then the object's own when missed.
    for (Highlighter* h : gameObject()->GetComponentsInChildren<Highlighter>(true)) highlighters_.emplace_back(h);
    if (Highlighter* own = gameObject()->GetComponent<Highlighter>()) {
      // The object's own highlighter may already be among those found; a second entry would fade
      // it twice on each change.
      const bool listed =
          std::any_of(highlighters_.begin(), highlighters_.end(), [&](const auto& h) { return h.get() == own; });
      if (!listed) highlighters_.emplace_back(own);
    }
  }
  SetIdleHighlight(true, true);
}

// With remember false the highlight changes but the wanted state does not, so ShowHighlight can
// bring it back. For an item that is not pickable even the wanted state stays as it was.
void ItemData::SetIdleHighlight(bool on, bool remember) {
  if (!pickable_) return;
  if (remember) idleHighlightOn_ = on;
  // Fading out needs no colour, so the scene search is spared then.
  PlayerController* controller = on ? FindController() : nullptr;
  const engine::Color idle = controller != nullptr ? controller->GetIdleColour() : PlayerController::kDefaultIdleColour;
  for (Highlighter* h : get_Highlighters()) {
    if (on) {
      h->FadeInConstant(idle);
    } else {
      h->FadeOutConstant();
    }
  }
}

// Off does not darken the item but returns it to the idle colour. On picks one of two colours by
// whether the controller can carry the item now, so the colour is only as fresh as the last call.
// Without a controller both cases use the default idle colour.
void ItemData::SetTargetHighlight(bool on) {
  if (!pickable_) return;
  PlayerController* controller = FindController();
  engine::Color colour = PlayerController::kDefaultIdleColour;
  if (controller != nullptr) {
    if (!on) {
      colour = controller->GetIdleColour();
    } else {
      colour = controller->CanCarry(this) ? controller->GetTargetFitsColour() : controller->GetTargetTooBigColour();
    }
  }
  for (Highlighter* h : get_Highlighters()) {
    h->HideConstant();
    h->FadeInConstant(colour);
  }
}

void ItemData::ShowHighlight() {
  if (highlightShown_) return;
  // Passes the remembered state, so an item whose idle highlight was switched off for good stays
  // dark.
  SetIdleHighlight(idleHighlightOn_, true);
  highlightShown_ = true;
}

void ItemData::HideHighlight() {
  if (!highlightShown_) return;
  SetIdleHighlight(false, false);
  highlightShown_ = false;
}

// Only tests the time; DelayTrigger is what starts a cooldown. After DelayTrigger at time 12 with
// a cooldown of 5, calls before 17 do nothing and one at exactly 17 fires.
void ItemData::PlayTrigger() {
  engine::Animator* animator = gameObject() != nullptr ? gameObject()->GetComponent<engine::Animator>() : nullptr;
  if (animator != nullptr && engine::Time::time() >= nextTriggerTime_) animator->SetTrigger(kTriggerParameter);
}

void ItemData::DelayTrigger() {
  engine::Animator* animator = gameObject() != nullptr ? gameObject()->GetComponent<engine::Animator>() : nullptr;
  if (animator != nullptr) nextTriggerTime_ = engine::Time::time() + triggerCooldown_;
}

void ItemData::PlaySound(std::u16string_view soundName) { SceneUtils::PlaySoundByName(soundName, false, nullptr, 0.0f); }

// Callers by name depend on these strings, so a renamed method has to keep its string here.
ENGINE_REFLECT(ItemData, engine::Behaviour) {
  r.Method("PlaySound", &ItemData::PlaySound);
  r.Method("PlayTrigger", &ItemData::PlayTrigger);
  r.Method("DelayTrigger", &ItemData::DelayTrigger);
}
