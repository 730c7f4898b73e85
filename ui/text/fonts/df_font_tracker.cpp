#include "ui/text/fonts/df_font_tracker.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "ui/core/df_control.h"
#include "ui/text/fonts/df_dynamic_font.h"
#include "ui/text/fonts/i_dynamic_font_user.h"

namespace {

bool Holds(const std::vector<engine::Ref<dfDynamicFont>>& list, const dfDynamicFont* font) {
  return std::any_of(list.begin(), list.end(), [font](const engine::Ref<dfDynamicFont>& f) { return f.get() == font; });
}

// Where a control's font-user interface lies, by the control's dynamic type: the cast is
// worked out once per type, so a flush over many controls costs one type lookup each.
IDynamicFontUser* AsFontUser(dfControl* control) {
  struct Entry {
    const std::type_info* type;
    std::ptrdiff_t offset;  // kNone when the type is no font user
  };
  constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
  static auto* cache = new std::vector<Entry>();
  const std::type_info* type = &typeid(*control);
  for (const Entry& entry : *cache) {
    if (*entry.type != *type) continue;
    if (entry.offset == kNone) return nullptr;
    return reinterpret_cast<IDynamicFontUser*>(reinterpret_cast<char*>(control) + entry.offset);
  }
  auto* user = dynamic_cast<IDynamicFontUser*>(control);
  cache->push_back({type, user != nullptr ? reinterpret_cast<char*>(user) - reinterpret_cast<char*>(control) : kNone});
  return user;
}

// The font users among the active controls, in list order, with their places in the
// list; good while the list's version is the one they were found at.
struct FontUsers {
  struct Entry {
    IDynamicFontUser* user;
    int index;
  };
  std::vector<Entry> entries;
  std::uint64_t version = 0;
  bool known = false;
};

FontUsers& Users() {
  static auto* users = new FontUsers();
  return *users;
}

// Walks the active controls from `index` on as the list stands now.
void UpdateFromIndex(const dfList<dfControl*>& controls, int index) {
  // By index: reading the count each time keeps a control that changes the list from
  // sending the walk off its end.
  for (int i = index; i < controls.Count(); ++i) {
    if (IDynamicFontUser* user = AsFontUser(controls[i])) user->UpdateFontInfo();
  }
}

void AddOnce(std::vector<engine::Ref<dfDynamicFont>>& list, dfFontBase* font) {
  auto* dynamic = dynamic_cast<dfDynamicFont*>(font);
  if (dynamic == nullptr || Holds(list, dynamic)) return;
  list.emplace_back(dynamic);
}

}  // namespace

std::vector<engine::Ref<dfDynamicFont>>& dfFontTracker::Changed() {
  static auto* list = new std::vector<engine::Ref<dfDynamicFont>>();
  return *list;
}

std::vector<engine::Ref<dfDynamicFont>>& dfFontTracker::Pending() {
  static auto* list = new std::vector<engine::Ref<dfDynamicFont>>();
  return *list;
}

void dfFontTracker::Invalidate(dfFontBase* font) { AddOnce(Changed(), font); }

bool dfFontTracker::IsInvalid(const dfFontBase* font) {
  if (Changed().empty()) return false;
  const auto* dynamic = dynamic_cast<const dfDynamicFont*>(font);
  return dynamic != nullptr && Holds(Changed(), dynamic);
}

void dfFontTracker::RegisterChanged(dfFontBase* font) { AddOnce(Pending(), font); }

bool dfFontTracker::Flush() {
  std::vector<engine::Ref<dfDynamicFont>>& pending = Pending();
  pending.clear();
  const dfList<dfControl*>& controls = dfControl::ActiveInstances();
  // Only the font users are visited; which controls they are is worked out again only
  // after the active list changed, so a frame costs a call per font user.
  FontUsers& users = Users();
  const std::uint64_t version = dfControl::ActiveInstancesVersion();
  if (!users.known || users.version != version) {
    users.entries.clear();
    for (int i = 0; i < controls.Count(); ++i) {
      if (IDynamicFontUser* user = AsFontUser(controls[i])) users.entries.push_back({user, i});
    }
    users.version = version;
    users.known = true;
  }
  for (std::size_t k = 0; k < users.entries.size(); ++k) {
    const FontUsers::Entry entry = users.entries[k];
    entry.user->UpdateFontInfo();
    if (dfControl::ActiveInstancesVersion() != version) {
      // The call enabled, disabled or destroyed controls: the rest of the walk reads the
      // list as it now stands, from the place after the caller.
      UpdateFromIndex(controls, entry.index + 1);
      break;
    }
  }
  const std::size_t count = pending.size();
  for (std::size_t i = 0; i < pending.size(); ++i) {
    // Fonts destroyed since they were marked are skipped.
    if (dfDynamicFont* font = pending[i].get()) font->FlushCharacterRequests();
  }
  pending.clear();
  Changed().clear();
  return count > 0;
}

int dfFontTracker::ChangedCount() { return static_cast<int>(Changed().size()); }
int dfFontTracker::PendingCount() { return static_cast<int>(Pending().size()); }
