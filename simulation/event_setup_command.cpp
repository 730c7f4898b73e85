/*
 * Turns a command's text arguments into trade offers on an event: a count, a text key and
 * candidate item names become pairs, each written as a requested item, a conditional reward action
 * and an intro line. A new draw also stores each pair in the session variables, and a resumed game
 * reads them back instead of drawing. Both paths end in AddOffer, and the lines they gather are
 * added to the intro in one step at the end.
 */
#include "simulation/event_setup_command.h"

#include <nlohmann/json.hpp>

#include "engine/json_read.h"
#include "engine/random.h"
#include "engine/text/format.h"
#include "engine/text/number_text.h"
#include "engine/text/utf16.h"
#include "framework/localization_table.h"
#include "framework/profile_store.h"
#include "framework/service_locator.h"
#include "simulation/event_asset.h"
#include "simulation/event_manager.h"
#include "simulation/session_manager.h"
#include "simulation/simulation_names.h"
#include "world/character/item_catalogue.h"

namespace {

// Id "e", infix "x" and number 2 give "ex2". Drawing and resuming both build their keys here, so a
// changed format would leave offers stored earlier unfound.
std::u16string OfferKey(const EventAsset& asset, std::u16string_view infix, int j) {
  return asset.get_Id() + std::u16string(infix) + engine::ToText16(j);
}

}  // namespace

SessionManager* EventSetupCommand::get_Session() {
  static engine::Ref<SessionManager> cache;
  return ServiceLocator::GetCached(cache);
}

void EventSetupCommand::Run(EventAsset& asset) const {
  if (kind_ == kTradeOffers) ApplyTradeOffers(asset);
}

// Argument 0 is the count, 1 the key of the line format, and the rest are item names. False means
// the command could not run; true does not promise that an offer was made, since a count of 0 also
// gives true.
bool EventSetupCommand::ApplyTradeOffers(EventAsset& asset) const {
  if (arguments_.size() < 3) return false;
  SessionManager* session = get_Session();
  if (session == nullptr) return false;
  const std::optional<int> count = engine::TryParseInt(arguments_[0]);
  if (!count) return false;
  // A count of 20 becomes 16 and -1 becomes 0.
  const int n = std::clamp(*count, 0, kMaxOffers);
  const std::u16string lineFormat = LocalizationTable::Lookup(arguments_[1]);
  std::u16string lines;
  ProfileStore* profile = session->get_Profile();
  ItemCatalogue* catalogue = session->get_ObjectRegistry();
  if (catalogue == nullptr) return false;
  EventManager::SessionValues& values = session->get_Events().get_SessionVariables();

  if (profile != nullptr && profile->get_ContinueSaved()) {
    // A resumed game rebuilds the offers it drew before; nothing is drawn.
    for (int j = 0; j < n; ++j) {
      const engine::Value* reward = values.Find(OfferKey(asset, sim_names::kTradeRewardInfix, j));
      const engine::Value* wanted = values.Find(OfferKey(asset, sim_names::kTradeWantedInfix, j));
      if (reward == nullptr || wanted == nullptr || !reward->Is<std::u16string>() || !wanted->Is<std::u16string>())
        continue;
      if (reward->AsText().empty() || wanted->AsText().empty()) continue;
      AddOffer(asset, catalogue->FindByName(reward->AsText()), catalogue->FindByName(wanted->AsText()), lines,
               lineFormat);
    }
  } else {
    std::vector<ItemData*> candidates;
    for (std::size_t i = 2; i < arguments_.size(); ++i)
      if (ItemData* item = catalogue->FindByName(arguments_[i])) candidates.push_back(item);
    // Each pass uses up to two candidates, so the list can end the draw before n does. With five
    // candidates that the player lacks and n = 3, two passes leave one; the third takes it as
    // reward, finds nothing to ask for and stops, giving two offers.
    for (int j = 0; j < n && !candidates.empty(); ++j) {
      const int count0 = static_cast<int>(candidates.size());
      const int start = engine::Random::Range(0, count0);
      ItemData* reward = nullptr;
      bool last = false;
      // Tries every candidate once from a random start, wrapping round: with four candidates and
      // start 3 the order is 3, 0, 1, 2.
      for (int k = 0; k < count0; ++k) {
        const std::size_t index = static_cast<std::size_t>((start + k) % count0);
        if (profile == nullptr || !profile->HasItem(candidates[index]->get_Id(), true)) {
          reward = candidates[index];
          candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
          break;
        }
      }
      // The player already has every remaining candidate, so supply B is the reward. Later passes
      // would end in the same fallback, hence this offer is the last.
      if (reward == nullptr) {
        reward = catalogue->FindByName(sim_names::kSupplyBItemName);
        last = true;
      }
      if (candidates.empty()) break;
      const std::size_t w = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())));
      ItemData* wanted = candidates[w];
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(w));
      if (reward == nullptr) break;
      values.insert_or_assign(OfferKey(asset, sim_names::kTradeRewardInfix, j), engine::Value(reward->get_Id()));
      values.insert_or_assign(OfferKey(asset, sim_names::kTradeWantedInfix, j), engine::Value(wanted->get_Id()));
      AddOffer(asset, reward, wanted, lines, lineFormat);
      if (last) break;
    }
  }
  if (!lines.empty()) AppendToIntro(asset, lines, true, false);
  return true;
}

void EventSetupCommand::AddOffer(EventAsset& asset, const ItemData* reward, const ItemData* wanted,
                                 std::u16string& lines, std::u16string_view lineFormat) {
  if (reward == nullptr || wanted == nullptr) return;
  asset.AddRequestedItem(wanted);
  EventAction& action = AddAction(asset, true);
  if (reward->get_Id() == sim_names::kSupplyBItemName) {
    action.set_Kind(EventActionKind::AddStockB);
    action.set_Amount(1);
  } else {
    action.set_Kind(EventActionKind::GainItem);
    action.set_Target(reward->get_Id());
  }
  // Ties the reward to its own wanted item, so that with several offers handing over one item does
  // not pay out the others.
  EventCondition& condition = action.AddCondition();
  condition.set_Kind(EventConditionKind::TextEquals);
  condition.set_Subject(wanted->get_Id());
  lines += engine::FormatOrRaw(lineFormat, reward->get_Name(), wanted->get_Name());
}

void EventSetupCommand::AppendToIntro(EventAsset& asset, std::u16string_view text, bool all, bool force) {
  std::vector<std::u16string>& intro = asset.IntroWork();
  if (intro.empty() || force) {
    intro.emplace_back(text);
    return;
  }
  for (std::size_t i = 0; i < intro.size(); ++i) {
    if (i > 0 && !all) break;
    // The entry is resolved before the text is added, because a key with text behind it would no
    // longer match the table.
    intro[i] = LocalizationTable::Lookup(intro[i]) + std::u16string(text);
  }
}

EventAction& EventSetupCommand::AddAction(EventAsset& asset, bool positive) {
  return positive ? asset.AddAction(asset.PositiveWork()) : asset.AddAction(asset.NegativeActions());
}

void EventSetupCommand::ReadJson(const nlohmann::json& json) {
  if (!json.is_object()) return;
  if (auto it = json.find("kind"); it != json.end()) engine::ReadInt(*it, kind_);
  // Entries that are not strings are dropped and the later ones move up, so the count must be
  // written as "3", not 3.
  if (auto it = json.find("arguments"); it != json.end() && it->is_array())
    for (const auto& a : *it)
      if (a.is_string()) arguments_.push_back(engine::ToUtf16(a.get<std::string>()));
}
