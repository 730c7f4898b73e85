#pragma once
// A text record: a localization key and the names (characters, items) the text is
// written for. Journal entries, achievement texts and random texts are kept this way.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class BinaryReader;
class BinaryWriter;
}  // namespace engine

class TextVariant {
 public:
  // Three empty names, written for three members.
  TextVariant();
  // Names that are not given stay empty; the member count is the number given.
  TextVariant(std::u16string key, const std::u16string* a = nullptr, const std::u16string* b = nullptr,
              const std::u16string* c = nullptr);

  const std::u16string& get_Key() const { return key_; }
  // Name i, or null when i lies outside the names. Valid until the record changes.
  const std::u16string* GetText(int i) const;
  // Walks the names in order; an empty name ends the walk.
  bool Mentions(std::u16string_view name) const;
  int get_MemberCount() const { return memberCount_; }
  // Resizes the names (keeping the first ones); negative or unchanged counts are ignored.
  void set_MemberCount(int n);

  // The record's block of the save stream: key, name count, each name.
  void Save(engine::BinaryWriter& writer) const;
  // False (record unchanged) when the stream does not hold a whole record.
  bool Load(engine::BinaryReader& reader);

  // Reads {"key", "names": [...], "memberCount"} of a data asset; false on a bad entry.
  bool ReadJson(const nlohmann::json& data, std::string& error);

 private:
  std::vector<std::u16string> names_;
  std::u16string key_;
  int memberCount_ = 3;
};
