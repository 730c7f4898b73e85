#pragma once
// The address of a control class's documentation page, for editor tooling. A class
// declares it as `static inline const dfHelpLinkAttribute kHelpLink{"..."};`; it has no
// effect at run time.
#include <string>
#include <utility>

class dfHelpLinkAttribute {
 public:
  explicit dfHelpLinkAttribute(std::string link) : Link(std::move(link)) {}
  const std::string& get_Link() const { return Link; }
  void set_Link(std::string link) { Link = std::move(link); }

  std::string Link;
};
