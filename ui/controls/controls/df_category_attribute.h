#pragma once
// dfCategoryAttribute: the group a control class is listed under by editor tooling. Pure
// metadata; nothing at run time reads it.
#include <string>
#include <utility>

class dfCategoryAttribute {
 public:
  static constexpr const char* kBasicControls = "Basic Controls";

  explicit dfCategoryAttribute(std::string category) : Category(std::move(category)) {}
  const std::string& get_Category() const { return Category; }
  void set_Category(std::string value) { Category = std::move(value); }

 private:
  std::string Category;
};
