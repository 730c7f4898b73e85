/*
 * Keeps a text key with the names its text is written for, fills it from code, a data asset or a
 * save stream, and tells whether a name is among them. Name slots and member count are held
 * separately and can differ: a record built with one name has three slots and a count of 1. Names
 * have to be packed from the front, because the lookup stops at the first empty slot.
 */
#include "simulation/text_variant.h"

#include <nlohmann/json.hpp>

#include "engine/binary_stream.h"
#include "engine/json_read.h"
#include "engine/text/utf16.h"

namespace {
// Bounds of one record in the save stream; a larger value means a damaged stream.
constexpr std::size_t kMaxTextUnits = 4096;
constexpr std::uint32_t kMaxNames = 64;
}  // namespace

TextVariant::TextVariant() : names_(3) {}

TextVariant::TextVariant(std::u16string key, const std::u16string* a, const std::u16string* b,
                         const std::u16string* c)
    : names_(3), key_(std::move(key)), memberCount_(0) {
  const std::u16string* given[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    if (given[i] == nullptr) continue;
    names_[i] = *given[i];
    ++memberCount_;
  }
}

const std::u16string* TextVariant::GetText(int i) const {
  if (i < 0 || i >= static_cast<int>(names_.size())) return nullptr;
  return &names_[static_cast<std::size_t>(i)];
}

// An empty name never matches, since an empty slot ends the walk before the comparison.
bool TextVariant::Mentions(std::u16string_view name) const {
  for (const std::u16string& entry : names_) {
    if (entry.empty()) return false;
    if (entry == name) return true;
  }
  return false;
}

void TextVariant::set_MemberCount(int n) {
  // Compares with the count, not the slots: on a record built with one name, 1 leaves three slots
  // and 2 cuts them to two.
  if (n < 0 || n == memberCount_) return;
  names_.resize(static_cast<std::size_t>(n));
  memberCount_ = n;
}

void TextVariant::Save(engine::BinaryWriter& writer) const {
  writer.WriteText(key_);
  writer.WriteInt32(static_cast<std::int32_t>(names_.size()));
  for (const std::u16string& name : names_) writer.WriteText(name);
}

bool TextVariant::Load(engine::BinaryReader& reader) {
  auto key = reader.ReadText(kMaxTextUnits);
  auto count = reader.ReadInt32();
  // Checked before the reserve, so a damaged count cannot ask for a huge allocation.
  if (!key || !count || *count < 0 || static_cast<std::uint32_t>(*count) > kMaxNames) return false;
  std::vector<std::u16string> names;
  names.reserve(static_cast<std::size_t>(*count));
  for (std::int32_t i = 0; i < *count; ++i) {
    auto name = reader.ReadText(kMaxTextUnits);
    if (!name) return false;
    names.push_back(std::move(name).value());
  }
  // The members change only here, after the last read that can fail.
  key_ = std::move(key).value();
  names_ = std::move(names);
  memberCount_ = *count;
  return true;
}

bool TextVariant::ReadJson(const nlohmann::json& data, std::string& error) {
  if (!data.is_object() || !data.contains("key") || !data["key"].is_string()) {
    error = "text variant without a key";
    return false;
  }
  key_ = engine::ToUtf16(data["key"].get<std::string>());
  names_.assign(3, std::u16string());
  // Stays 3 without a "memberCount" entry, however many names are listed.
  memberCount_ = 3;
  if (data.contains("names")) {
    const nlohmann::json& names = data["names"];
    if (!names.is_array()) {
      error = "text variant names must be a list";
      return false;
    }
    if (names.size() > names_.size()) names_.resize(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      // An item that is not a string leaves its slot empty, which hides the names after it from
      // Mentions.
      if (names[i].is_string()) names_[i] = engine::ToUtf16(names[i].get<std::string>());
    }
  }
  if (data.contains("memberCount")) {
    if (!engine::ReadInt(data["memberCount"], memberCount_)) {
      error = "text variant memberCount must be an integer";
      return false;
    }
  }
  return true;
}
