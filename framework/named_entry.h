#pragma once
// A small data asset with an id, a kind, texts, names and named text values, plus a
// run-time unlocked flag: unlockable entries of the achievement store and the visual
// variants characters may take.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources.h"

struct SNamedValue {
  SNamedValue() = default;
  SNamedValue(std::u16string key, std::u16string value) : _key(std::move(key)), _value(std::move(value)) {}
  std::u16string _key;
  std::u16string _value;
};

class NamedEntry : public engine::ScriptableObject {
 public:
  const std::u16string& get_Id() const { return id_; }
  int get_Kind() const { return kind_; }
  const std::u16string& get_TitleKey() const { return titleKey_; }
  const std::u16string& get_SecondText() const { return secondText_; }
  const std::u16string& get_ThirdText() const { return thirdText_; }
  const std::vector<std::u16string>& get_Names() const { return names_; }
  const std::vector<SNamedValue>& get_Properties() const { return properties_; }
  bool get_Unlocked() const { return unlocked_; }
  void set_Unlocked(bool v) { unlocked_ = v; }

  bool Contains(std::u16string_view name) const;
  std::optional<std::u16string> GetFirstName() const;
  // The names as a new array; none for an empty list.
  std::optional<std::vector<std::u16string>> GetNamesArray() const;
  // The value of the first property with that key, or none.
  std::optional<std::u16string> FindValue(std::u16string_view key) const;
  // False (value untouched) for a missing or empty value; a value that is neither true
  // nor false is a data error: logged, and false.
  bool TryGetBool(std::u16string_view key, bool& value) const;
  bool TryGetInt(std::u16string_view key, int& value) const;

  // For entries built in code (tests, scene set-up).
  void Set(std::u16string id, int kind, std::vector<std::u16string> names, std::vector<SNamedValue> properties = {});

  // {"id", "kind", "titleKey", "secondText", "names", "thirdText", "properties": {key: value}}
  bool ReadJson(const nlohmann::json& data, std::string& error) override;

 private:
  std::u16string id_;
  int kind_ = 0;
  std::u16string titleKey_;
  std::u16string secondText_;
  std::vector<std::u16string> names_;
  std::u16string thirdText_;
  std::vector<SNamedValue> properties_;
  bool unlocked_ = false;
};
