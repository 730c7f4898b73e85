#pragma once
// The description of a toolkit class, for editor tooling. A class declares it as
// `static inline const dfClassDescriptionAttribute kDescription{"..."};`; it has no
// effect at run time.
#include <string>
#include <utility>

class dfClassDescriptionAttribute {
 public:
  explicit dfClassDescriptionAttribute(std::string description) : Description(std::move(description)) {}
  const std::string& get_Description() const { return Description; }
  void set_Description(std::string description) { Description = std::move(description); }

  std::string Description;
};
