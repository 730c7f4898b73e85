/*
 * Keeps the stocks of two supplies, books the rations planned against them and shows each stock as
 * scene objects. Planning only reserves amounts; the stock falls when EndDay passes the plans to
 * Consume, which also removes the matching items from the profile. A change of stock runs Refresh,
 * which brings the tracked lists of shown objects in line with the new amount. Save writes the
 * stocks, consumed totals and shown names in the order ReadSaved expects, and Load applies them
 * only once the whole block has been read.
 */
#include "simulation/supplies_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/game_object.h"
#include "engine/math/mathf.h"
#include "engine/random.h"
#include "engine/text/utf16.h"
#include "framework/achievement_store.h"
#include "framework/profile_store.h"
#include "framework/service_locator.h"
#include "framework/settings_manager.h"
#include "screens/journal/journal_view.h"
#include "simulation/character_stats.h"
#include "simulation/session_manager.h"
#include "simulation/simulation_names.h"
#include "world/character/item_catalogue.h"

namespace {
constexpr std::size_t kMaxObjectName = 256;

// Compares resolved pointers, so a search for null matches an entry whose object is gone.
bool Contains(const SuppliesManager::Objects& list, const engine::GameObject* object) {
  return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == object; });
}
}  // namespace

// Looks the session up again whenever the kept reference resolves to nothing. The result can still
// be null, so callers test it.
SessionManager* SuppliesManager::get_Session() const {
  if (SessionManager* session = session_.get()) return session;
  session_ = ServiceLocator::Get<SessionManager>();
  return session_.get();
}

// Unlike the design's unclamped addition, a stock stops at kMaxStock: two billion units
// added at once would otherwise leave a stock that freezes every display refresh.
void SuppliesManager::AddSupplies(int a, int b) {
  // The inner max leaves a stock that already exceeds kMaxStock as it is instead of pulling it
  // down to the limit.
  auto add = [](float stock, int units) {
    return std::min(stock + static_cast<float>(units), std::max(stock, kMaxStock));
  };
  if (a > 0) stockA_ = add(stockA_, a), RefreshDisplayA();
  if (b > 0) stockB_ = add(stockB_, b), RefreshDisplayB();
}

void SuppliesManager::ClearSupplies(bool clearA, bool clearB) {
  auto clear = [](float& stock, const Objects& display, Objects& shown) {
    stock = 0.0f;
    // Runs from the back because each call erases an entry from the list it walks. Entries whose
    // object is gone are erased too, matched as null.
    for (std::size_t i = shown.size(); i-- > 0;) SetDisplayObjectShown(display, shown, false, shown[i].get(), true);
  };
  if (clearA) clear(stockA_, displayA_, shownA_);
  if (clearB) clear(stockB_, displayB_, shownB_);
}

// Tests both supplies with what is already planned. With a stock of 1 and 0.75 planned, another
// 0.25 leaves 0 and passes, while 0.5 leaves -0.25 and is refused.
bool SuppliesManager::CanPlan(float deltaA, float deltaB) const {
  // Exactly covered is allowed; the test is exact on purpose.
  return !(stockA_ - (plannedA_ + deltaA) < 0.0f) && !(stockB_ - (plannedB_ + deltaB) < 0.0f);
}

// Books both supplies or neither: if one falls short, the other's plan stays unchanged too. With
// add false the same amounts are taken back.
bool SuppliesManager::PlanRations(int count, bool add) {
  float a = rationSizeA_ * static_cast<float>(count), b = rationSizeB_ * static_cast<float>(count);
  if (!add) a = -a, b = -b;
  if (!CanPlan(a, b)) return false;
  plannedA_ += a, plannedB_ += b;
  return true;
}

// Returns the amount moved, positive for taking back as well, or 0 when refused. The other supply
// gets a delta of 0 but is still tested by CanPlan.
float SuppliesManager::PlanRation(int count, bool forA, bool add) {
  const float amount = (forA ? rationSizeA_ : rationSizeB_) * static_cast<float>(count);
  const float delta = add ? amount : -amount;
  const float a = forA ? delta : 0.0f, b = forA ? 0.0f : delta;
  if (!CanPlan(a, b)) return 0.0f;
  plannedA_ += a, plannedB_ += b;
  return amount;
}

bool SuppliesManager::PlanAmounts(float a, float b) {
  if (!CanPlan(a, b)) return false;
  plannedA_ += a, plannedB_ += b;
  return true;
}

// Both stocks are tested before either changes, so a refusal removes no items and leaves both
// displays alone.
bool SuppliesManager::Consume(float a, float b) {
  if (stockA_ < a || stockB_ < b) return false;
  SessionManager* session = get_Session();
  ProfileStore* profile = session != nullptr ? session->get_Profile() : ProfileStore::Instance();
  // One supply item goes per started unit: ceil(a) removals, at least one.
  auto take = [&](float amount, std::u16string_view item) {
    int calls = 0;
    // For 1.25 the first removal leaves 1 < 1.25, so a second follows and the loop ends at 2.
    do {
      if (profile != nullptr) profile->RemoveItem(item, false);
      ++calls;
    } while (static_cast<float>(calls) < amount);
  };
  if (a > 0.0f) {
    take(a, sim_names::kSupplyAItemName);
    stockA_ = std::clamp(stockA_ - a, 0.0f, 100.0f);
    RefreshDisplayA();
  }
  if (b > 0.0f) {
    take(b, sim_names::kSupplyBItemName);
    stockB_ = std::clamp(stockB_ - b, 0.0f, 100.0f);
    RefreshDisplayB();
  }
  return true;
}

// The plans are read by every step down to the reset, so they must be zeroed only after the
// statistics, totals and event rolls have used them.
bool SuppliesManager::EndDay() {
  const bool result = Consume(plannedA_, plannedB_);
  SessionManager* session = get_Session();
  ProfileStore* profile = session != nullptr ? session->get_Profile() : ProfileStore::Instance();
  if (profile != nullptr) {
    profile->get_RunStatistics().AddSupplyARationed(plannedA_);
    profile->get_RunStatistics().AddSupplyBRationed(plannedB_);
  }
  if (SettingsManager* settings = SettingsManager::Instance()) {
    settings->get_Achievements().AddFloatStat(sim_names::kSupplyAConsumedKey, plannedA_);
    settings->get_Achievements().AddFloatStat(sim_names::kSupplyBConsumedKey, plannedB_);
  }
  const float oldConsumedA = consumedA_;
  consumedA_ += plannedA_;
  consumedB_ += plannedB_;
  ItemCatalogue* catalogue = session != nullptr ? session->get_ObjectRegistry() : nullptr;
  // Supply A rolls only when its running total passes a whole unit: 0.75 plus 0.5 gives 1.25 and
  // rolls, 0.25 plus 0.5 gives 0.75 and does not.
  if (!engine::Mathf::Approximately(plannedA_, 0.0f) &&
      !engine::Mathf::Approximately(std::floor(consumedA_) - std::floor(oldConsumedA), 0.0f)) {
    // The draw comes before the catalogue test, so a missing catalogue does not change the
    // sequence of random numbers.
    if (engine::Random::Range(0, 100) < eventChanceA_ && catalogue != nullptr)
      JournalView::SetChildControlsEnabled(catalogue->PickRandomFromFirst(), true);
  }
  // Supply B has no whole-unit test: any planned amount rolls.
  if (plannedB_ > 0.0f) {
    if (engine::Random::Range(0, 100) < eventChanceB_ && catalogue != nullptr)
      JournalView::SetChildControlsEnabled(catalogue->PickRandomFromSecond(), true);
  }
  plannedA_ = plannedB_ = 0.0f;
  // Clearing the pointer makes the cure happen once, at the cost of one reserved item.
  if (CharacterStats* c = pendingCharacter_) {
    c->SetAfflicted(false);
    c->SetStatAFull(true);
    pendingCharacter_ = nullptr;
    if (profile != nullptr) profile->RemoveItem(sim_names::kReservedItemName, true);
  }
  return result;
}

// A preferred object is returned without a draw. Otherwise one draw sets the start and the scan
// wraps round: with 4 objects and start 3 it tries 3, 0, 1, 2. A non-empty list costs that draw
// even if nothing is free, which Refresh counts on.
engine::GameObject* SuppliesManager::PickDisplayObject(const Objects& objects, const Objects& shown,
                                                       engine::GameObject* preferred) {
  if (preferred != nullptr) return preferred;
  const int count = static_cast<int>(objects.size());
  if (count == 0) return nullptr;
  const int start = engine::Random::Range(0, count);
  for (int i = 0; i < count; ++i) {
    engine::GameObject* o = objects[static_cast<std::size_t>((start + i) % count)].get();
    if (o != nullptr && !Contains(shown, o)) return o;
  }
  return nullptr;
}

// Showing with a null object picks a free one. With track false the shown list is left alone, as
// the partial object needs, since it does not stand for a whole unit.
void SuppliesManager::SetDisplayObjectShown(const Objects& objects, Objects& shown, bool show,
                                            engine::GameObject* object, bool track) {
  if (show) {
    object = PickDisplayObject(objects, shown, object);
    if (track && object != nullptr && !Contains(shown, object)) shown.emplace_back(object);
  } else if (track) {
    auto it = std::find_if(shown.begin(), shown.end(), [&](const auto& r) { return r.get() == object; });
    if (it != shown.end()) shown.erase(it);
  }
  if (object != nullptr) JournalView::SetChildControlsEnabled(object, show);
}

void SuppliesManager::Refresh(float stock, int overflowUnits, engine::GameObject* overflow, const Objects& display,
                              Objects& shown, engine::GameObject* partial) {
  float x = stock;
  SessionManager* session = get_Session();
  // With 10 overflow units, a stock of 11.5 shows the overflow object and leaves 1.5 for the
  // single ones; exactly 11 does not, and all 11 are shown singly.
  if (x > static_cast<float>(overflowUnits + 1)) {
    if (session != nullptr) session->SetObjectShown(overflow, true);
    x -= static_cast<float>(overflowUnits);
  } else if (session != nullptr) {
    session->SetObjectShown(overflow, false);
  }
  // One pass per started unit, as far as kMaxStock: a stock set beyond it (or infinite)
  // cannot run the 64-bit counter over or the loop forever.
  const double units = std::min(static_cast<double>(x), static_cast<double>(kMaxStock));
  const auto passes = units > 0.0 ? static_cast<std::int64_t>(std::ceil(units)) : std::int64_t{0};
  for (std::int64_t i = 0; i < passes; ++i) {
    // Units already shown keep their object, so a refresh does not reshuffle the display.
    const bool tracked = i < static_cast<std::int64_t>(shown.size());
    engine::GameObject* preferred = tracked ? shown[static_cast<std::size_t>(i)].get() : nullptr;
    engine::GameObject* object = PickDisplayObject(display, shown, preferred);
    if (object == nullptr && !tracked) {
      // Every display object is shown, and nothing that follows changes that: each
      // remaining unit would only make the two picks that find nothing. Their draws are
      // made all the same (the order of draws is behaviour), without the scans.
      if (!display.empty()) {
        // The 1 is this unit's second pick, its first having just been made. With 5 passes and i
        // at 2, that gives 1 + 2 * 2 = 5 draws.
        const std::int64_t draws = 1 + 2 * (passes - i - 1);
        for (std::int64_t d = 0; d < draws; ++d) engine::Random::Range(0, static_cast<int>(display.size()));
      }
      break;
    }
    SetDisplayObjectShown(display, shown, true, object, true);
  }
  // The loop above counts started units, this counts whole ones: at 2.5 three objects are shown,
  // then the last is hidden again and the fraction is left to the partial object.
  const std::size_t keep = units > 0.0 ? static_cast<std::size_t>(units) : 0;
  while (shown.size() > keep) SetDisplayObjectShown(display, shown, false, shown.back().get(), true);
  if (partial != nullptr) {
    const bool hasFraction = !engine::Mathf::Approximately(x - std::floor(x), 0.0f);
    SetDisplayObjectShown(display, shown, hasFraction, partial, false);
  }
}

void SuppliesManager::RefreshDisplayA() {
  Refresh(stockA_, overflowUnitsA_, overflowA_.get(), displayA_, shownA_, partialA_.get());
}

// Supply B has no partial object, so the null skips the fraction step.
void SuppliesManager::RefreshDisplayB() {
  Refresh(stockB_, overflowUnitsB_, overflowB_.get(), displayB_, shownB_, nullptr);
}

void SuppliesManager::Save(engine::BinaryWriter& w) const {
  w.WriteFloat(stockA_);
  w.WriteFloat(stockB_);
  w.WriteFloat(consumedA_);
  w.WriteFloat(consumedB_);
  for (const Objects* list : {&shownA_, &shownB_}) {
    // Objects that are gone have no name to write, so the count covers live ones only and matches
    // the names that follow.
    int live = 0;
    for (const auto& o : *list) live += o.get() != nullptr ? 1 : 0;
    w.WriteInt32(live);
    for (const auto& o : *list)
      if (engine::GameObject* g = o.get()) w.WriteText(engine::ToUtf16(g->name()));
  }
}

// Reads into a separate block first, so a failed read leaves the stocks and shown lists untouched.
bool SuppliesManager::Load(engine::BinaryReader& r) {
  SavedBlock block;
  if (!ReadSaved(r, block)) return false;
  ApplySaved(block);
  return true;
}

bool SuppliesManager::ReadSaved(engine::BinaryReader& r, SavedBlock& block) {
  float values[4];
  for (float& v : values) {
    auto f = r.ReadFloat();
    if (!f) return false;
    v = *f;
  }
  for (auto& list : block.shownNames) {
    auto count = r.ReadInt32();
    // The count is checked before the loop, so a damaged value cannot make it read on and on.
    if (!count || *count < 0 || *count > kMaxSavedObjects) return false;
    for (int i = 0; i < *count; ++i) {
      auto name = r.ReadText(kMaxObjectName);
      if (!name) return false;
      list.push_back(std::move(name).value());
    }
  }
  // Checksums prove a file whole, not sensible: a stock the game cannot hold rejects it.
  for (float stock : {values[0], values[1]})
    if (!std::isfinite(stock) || stock < 0.0f || stock > kMaxStock) return false;
  block.stockA = values[0], block.stockB = values[1], block.consumedA = values[2], block.consumedB = values[3];
  return true;
}

// Names that find no object are dropped. The found ones are only tracked here; the next Refresh
// prefers them and switches their controls on.
void SuppliesManager::ApplySaved(const SavedBlock& block) {
  stockA_ = block.stockA, stockB_ = block.stockB, consumedA_ = block.consumedA, consumedB_ = block.consumedB;
  for (int which = 0; which < 2; ++which)
    for (const std::u16string& name : block.shownNames[which])
      if (engine::GameObject* o = engine::GameObject::Find(engine::ToUtf8(name)))
        (which == 0 ? shownA_ : shownB_).emplace_back(o);
}
