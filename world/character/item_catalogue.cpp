/*
 * Reads the item files into ItemData components on inactive template objects, one set shared by
 * the whole program, and answers lookups and grants from them. LoadTemplates fills that shared
 * state and LoadItems copies its references into one catalogue; FindByName and
 * GrantRandomMissingItem search only that copy, so they find nothing until LoadItems or set_Items
 * has run. The session link is separate: the session is cached together with a listener that has
 * to be removed before this record dies or is assigned over.
 */
#include "world/character/item_catalogue.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/static_reset.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "framework/profile_store.h"
#include "framework/service_locator.h"
#include "simulation/session_manager.h"
#include "simulation/simulation_names.h"

namespace {

constexpr const char* kTemplatesHolderName = "ItemTemplates";

struct Templates {
  engine::Ref<engine::GameObject> holder;
  ItemCatalogue::Items items;
  bool loaded = false;
};

Templates& State() {
  static Templates state;
  return state;
}

// Clears loaded together with the references, so the next LoadTemplates reads the files afresh.
void ResetTemplates() { State() = Templates{}; }

// Inactive, so templates never start; kept across scene loads.
engine::GameObject* Holder() {
  Templates& state = State();
  if (engine::GameObject* live = state.holder.get()) return live;
  engine::StaticReset::Register(&ResetTemplates);
  engine::GameObject* holder = engine::GameObject::Create(kTemplatesHolderName);
  holder->SetActive(false);
  engine::Object::DontDestroyOnLoad(holder);
  state.holder = holder;
  return holder;
}

}  // namespace

ItemData* ItemCatalogue::CreateTemplate(std::u16string_view id, std::u16string_view displayName, bool pickable,
                                        int characterNumber, std::u16string_view usedObjectName) {
  engine::GameObject* object = engine::GameObject::Create(engine::ToUtf8(std::u16string(id)), Holder()->transform());
  return object->AddComponent<ItemData>(id, displayName, pickable, characterNumber, usedObjectName);
}

// The result refers to the shared list itself, so a later reload changes what a caller sees
// through it.
const ItemCatalogue::Items& ItemCatalogue::LoadTemplates() {
  Templates& state = State();
  // One dead reference is enough to reload the whole set. all_of is true for an empty list, so
  // loaded has to be tested as well.
  const bool intact =
      state.loaded && std::all_of(state.items.begin(), state.items.end(), [](const auto& i) { return i.get() != nullptr; });
  if (intact) return state.items;
  state.items.clear();
  for (const auto& asset : engine::Resources::LoadAll<engine::TextAsset>(sim_names::kItemsFolder)) {
    const nlohmann::json data = nlohmann::json::parse(asset->bytes(), nullptr, /*allow_exceptions=*/false);
    // ReadJson fills an existing component, so the template is made first, without an id, and has
    // to be destroyed again when reading fails.
    ItemData* item = CreateTemplate(u"", u"");
    std::string error;
    bool read = false;
    // With exceptions off, malformed text gives a discarded value instead of throwing. The try
    // block is for JSON errors raised while the fields are read.
    if (!data.is_discarded()) {
      try {
        read = item->ReadJson(data, error);
      } catch (const nlohmann::json::exception& e) {
        error = e.what();
      }
    } else {
      error = "not JSON";
    }
    if (!read) {
      engine::Debug::LogError("item " + asset->name() + ": " + error);
      engine::Object::DestroyImmediate(item->gameObject());
      continue;
    }
    item->gameObject()->set_name(engine::ToUtf8(item->get_Id()));
    state.items.emplace_back(item);
  }
  // A folder that gave no item is a failed load, not an empty catalogue: it is reported
  // and read again on the next call.
  state.loaded = !state.items.empty();
  if (!state.loaded) engine::Debug::LogError("no item could be read from " + std::string(sim_names::kItemsFolder));
  return state.items;
}

void ItemCatalogue::LoadItems() { items_ = LoadTemplates(); }

// Exact, case-sensitive match in list order: of two items with one id the first wins, and entries
// whose template has gone are skipped.
ItemData* ItemCatalogue::FindByName(std::u16string_view id) const {
  for (const auto& item : items_)
    if (item.get() != nullptr && item->get_Id() == id) return item.get();
  return nullptr;
}

ItemData* ItemCatalogue::GrantRandomMissingItem(bool recordGained, bool includeCarried) {
  ProfileStore* profile = ProfileStore::Instance();
  const int count = static_cast<int>(items_.size());
  if (profile == nullptr || count == 0) return nullptr;
  int index = engine::Random::Range(0, count);
  // Visits each entry at most once, wrapping at the end: with 5 items and a start at 3 the order
  // is 3, 4, 0, 1, 2. An item that follows a run of held ones is therefore likelier to be granted
  // than others.
  for (int tried = 0; tried < count; ++tried, index = (index + 1) % count) {
    ItemData* item = items_[static_cast<std::size_t>(index)].get();
    // A family member is never an item the profile holds, so drawing one would waste
    // the grant and be drawn again and again.
    if (item == nullptr || item->get_CharacterNumber() != 0 || profile->HasItem(item->get_Id(), includeCarried))
      continue;
    profile->AddItem(item->get_Id(), 1, false);
    // Without a session the grant still stands; only the pending entry is left out.
    if (recordGained)
      if (SessionManager* session = profile->get_Session()) session->get_Events().AddPendingItem(item);
    return item;
  }
  return nullptr;
}

// The session and the token stay at their defaults: the listener captured the other record's
// address, and its token is that record's to remove.
ItemCatalogue::ItemCatalogue(const ItemCatalogue& other)
    : items_(other.items_),
      firstList_(other.firstList_),
      secondList_(other.secondList_),
      upperThreshold_(other.upperThreshold_),
      lowerThreshold_(other.lowerThreshold_) {}

ItemCatalogue& ItemCatalogue::operator=(const ItemCatalogue& other) {
  // Self-assignment returns before the unsubscribe below, so it keeps its session and listener.
  if (this == &other) return *this;
  OnSessionReleased();
  items_ = other.items_;
  firstList_ = other.firstList_;
  secondList_ = other.secondList_;
  upperThreshold_ = other.upperThreshold_;
  lowerThreshold_ = other.lowerThreshold_;
  return *this;
}

// The subscription holds this record: it goes with it.
ItemCatalogue::~ItemCatalogue() { OnSessionReleased(); }

// A failed lookup is not cached, so the next call tries again. While the cached session lives, no
// second listener is added.
SessionManager* ItemCatalogue::get_SessionManager() {
  if (SessionManager* cached = session_.get()) return cached;
  SessionManager* session = ServiceLocator::Get<SessionManager>();
  if (session == nullptr) return nullptr;
  session_ = session;
  releasedToken_ = session->add_Event36([this] { OnSessionReleased(); });
  return session;
}

void ItemCatalogue::OnSessionReleased() {
  // Also called by assignment and the destructor, so it must bear repeating: a zero token or a
  // dead session leaves nothing to remove. The removal needs session_, which is why it is cleared
  // last.
  if (SessionManager* session = session_.get(); session != nullptr && releasedToken_ != 0)
    session->get_Released().RemoveListener(releasedToken_);
  releasedToken_ = 0;
  session_ = nullptr;
}

engine::GameObject* ItemCatalogue::PickRandom(const std::vector<engine::Ref<engine::GameObject>>& list) {
  // An empty list has no valid index to draw. A drawn object that has since been destroyed also
  // comes back as null.
  if (list.empty()) return nullptr;
  return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))].get();
}
