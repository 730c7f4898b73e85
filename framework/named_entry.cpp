/*
 * Answers lookups on an entry's names and text properties, and fills the entry either from JSON or
 * from code. TryGetBool and TryGetInt both go through FindValue and then parse the text, logging
 * the entry's id when it does not parse. ReadJson adds to the lists already held, while Set
 * replaces them.
 */
#include "framework/named_entry.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/debug.h"
#include "engine/json_read.h"
#include "engine/text/number_text.h"
#include "engine/text/utf16.h"

bool NamedEntry::Contains(std::u16string_view name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

std::optional<std::u16string> NamedEntry::GetFirstName() const {
  if (names_.empty()) return std::nullopt;
  return names_.front();
}

std::optional<std::vector<std::u16string>> NamedEntry::GetNamesArray() const {
  if (names_.empty()) return std::nullopt;
  return names_;
}

// Scans in list order, so with duplicate keys the earliest wins. A present but empty value is
// returned as an empty text, not as none.
std::optional<std::u16string> NamedEntry::FindValue(std::u16string_view key) const {
  for (const SNamedValue& p : properties_)
    if (p._key == key) return p._value;
  return std::nullopt;
}

bool NamedEntry::TryGetBool(std::u16string_view key, bool& value) const {
  const std::optional<std::u16string> text = FindValue(key);
  // Missing and empty are both silent, so a caller can put its default in value beforehand and
  // ignore the result.
  if (!text || text->empty()) return false;
  const std::optional<bool> parsed = engine::TryParseBool(*text);
  if (!parsed) {
    engine::Debug::LogError(u"Named entry " + id_ + u": value of " + std::u16string(key) + u" is not a bool");
    return false;
  }
  value = *parsed;
  return true;
}

bool NamedEntry::TryGetInt(std::u16string_view key, int& value) const {
  const std::optional<std::u16string> text = FindValue(key);
  if (!text || text->empty()) return false;
  const std::optional<int> parsed = engine::TryParseInt(*text);
  if (!parsed) {
    engine::Debug::LogError(u"Named entry " + id_ + u": value of " + std::u16string(key) + u" is not an integer");
    return false;
  }
  value = *parsed;
  return true;
}

// The title key, the second and third texts and the unlocked flag keep their values.
void NamedEntry::Set(std::u16string id, int kind, std::vector<std::u16string> names,
                     std::vector<SNamedValue> properties) {
  id_ = std::move(id);
  kind_ = kind;
  names_ = std::move(names);
  properties_ = std::move(properties);
}

// g++ 12 warns falsely (-Wmaybe-uninitialized) about libstdc++'s std::u16string move
// once it is inlined here (GCC bug 105593); the code is correct.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// A missing key or a value of the wrong type leaves its member unchanged, and list elements that
// are not strings are skipped.
bool NamedEntry::ReadJson(const nlohmann::json& data, std::string& error) {
  if (!data.is_object()) {
    error = "a named entry is a JSON object";
    return false;
  }
  auto text = [&](const char* key, std::u16string& out) {
    if (auto it = data.find(key); it != data.end() && it->is_string()) out = engine::ToUtf16(it->get<std::string>());
  };
  text("id", id_);
  if (auto it = data.find("kind"); it != data.end()) engine::ReadInt(*it, kind_);
  text("titleKey", titleKey_);
  text("secondText", secondText_);
  text("thirdText", thirdText_);
  if (auto it = data.find("names"); it != data.end() && it->is_array())
    for (const auto& n : *it)
      if (n.is_string()) names_.push_back(engine::ToUtf16(n.get<std::string>()));
  if (auto it = data.find("properties"); it != data.end() && it->is_object())
    for (auto p = it->begin(); p != it->end(); ++p)
      if (p->is_string()) properties_.emplace_back(engine::ToUtf16(p.key()), engine::ToUtf16(p->get<std::string>()));
  // Checked last, so on this failure the other members have already been filled. An id held before
  // the call also satisfies the check.
  if (id_.empty()) {
    error = "a named entry needs an id";
    return false;
  }
  return true;
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
