#pragma once
// Two buttons that open the game's web pages in the system browser; a third button
// entry opens the second page too.
#include "engine/behaviour.h"

class LinkButtons : public engine::Behaviour {
 public:
  static void OpenFirstLink();
  static void OpenSecondLink();
  void OnLinkClicked() { OpenSecondLink(); }
};
