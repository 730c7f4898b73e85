/*
 * Holds the records read from an asset and draws one at random, by index or by the names it has to
 * mention. Pick gathers pointers to the fitting records in a scratch list, draws from that list
 * and returns the key or its localized text.
 */
#include "simulation/text_variant_pool.h"

#include <nlohmann/json.hpp>

#include "engine/random.h"
#include "framework/localization_table.h"
#include "framework/settings_manager.h"

const TextVariant* TextVariantPool::GetEntry(int i) const {
  if (i < 0 || i >= get_Count()) return nullptr;
  return &entries_[static_cast<std::size_t>(i)];
}

const TextVariant* TextVariantPool::GetRandomEntry() const {
  // An empty pool has no valid index to draw.
  if (entries_.empty()) return nullptr;
  return &entries_[static_cast<std::size_t>(engine::Random::Range(0, get_Count()))];
}

std::u16string TextVariantPool::Pick(const std::vector<std::u16string>* names, std::u16string_view name,
                                     const std::vector<std::u16string>* nameArray, bool localize) {
  candidates_.clear();
  // A non-empty name takes priority over both lists; with no selector at all, the list branch
  // would dereference a null nameArray.
  const bool hasSelector = !name.empty() || names != nullptr || nameArray != nullptr;
  if (!entries_.empty() && hasSelector) {
    if (!name.empty()) {
      for (const TextVariant& entry : entries_) {
        if (entry.get_MemberCount() == 1 && entry.Mentions(name)) candidates_.push_back(&entry);
      }
    } else {
      const std::vector<std::u16string>& wanted = names != nullptr ? *names : *nameArray;
      // Empty entries count towards the size: {"A", ""} needs a record with member count 2, yet
      // only "A" has to be mentioned. Order does not matter.
      const int n = static_cast<int>(wanted.size());
      for (const TextVariant& entry : entries_) {
        if (entry.get_MemberCount() != n) continue;
        bool fits = true;
        for (const std::u16string& member : wanted) {
          if (member.empty()) break;  // the rest of the list is unused
          if (!entry.Mentions(member)) {
            fits = false;
            break;
          }
        }
        if (fits) candidates_.push_back(&entry);
      }
    }
  }
  // Nothing is drawn when nothing fits, so the random sequence does not advance.
  if (candidates_.empty()) return {};
  const TextVariant* chosen =
      candidates_[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates_.size())))];
  // The pointers lead into entries_ and would dangle once it reallocates, so none are kept between
  // calls; chosen stays valid until the return.
  candidates_.clear();
  if (!localize) return chosen->get_Key();
  SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? settings->get_Localization().GetText(chosen->get_Key()) : chosen->get_Key();
}

bool TextVariantPool::ReadJson(const nlohmann::json& data, std::string& error) {
  entries_.clear();
  if (!data.is_object() || !data.contains("entries") || !data["entries"].is_array()) {
    error = "text variant pool needs an \"entries\" list";
    return false;
  }
  for (const nlohmann::json& item : data["entries"]) {
    TextVariant entry;
    // Records read before the bad one stay in the pool.
    if (!entry.ReadJson(item, error)) return false;
    entries_.push_back(std::move(entry));
  }
  return true;
}
