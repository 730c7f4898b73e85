#pragma once
// A data asset of text records, from which a random record fitting a set of names is
// picked (journal wording, effect texts) or read by index (the achievement table).
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources.h"
#include "simulation/text_variant.h"

class TextVariantPool : public engine::ScriptableObject {
 public:
  int get_Count() const { return static_cast<int>(entries_.size()); }
  // Entry i, or null outside the pool. Valid while the pool lives and is not edited.
  const TextVariant* GetEntry(int i) const;
  // A uniformly random entry, or null when the pool is empty.
  const TextVariant* GetRandomEntry() const;

  // The key of a random entry that fits: with a non-empty single name, entries written
  // for one member that mention it; otherwise with the list (or, without one, the
  // array), entries written for as many members that mention every name up to the
  // first empty one. The empty text when nothing fits; localized when asked.
  std::u16string Pick(const std::vector<std::u16string>* names, std::u16string_view name,
                      const std::vector<std::u16string>* nameArray, bool localize);

  void AddEntry(TextVariant entry) { entries_.push_back(std::move(entry)); }

  bool ReadJson(const nlohmann::json& data, std::string& error) override;

 private:
  std::vector<TextVariant> entries_;
  std::vector<const TextVariant*> candidates_;
};
