#pragma once
// The pause panel of a PauseMenu, on the toolkit: a title, the music, sound and camera
// sliders (named as the menu fills them; a move sets the setting, and the settings file
// is written as the panel closes), the feedback button with its page, resume and quit.
// Built hidden; the menu's pause shows it over its siblings and its resume hides it and
// the feedback page. The shelter and the level share it.
#include "engine/math/vector2.h"

class PauseMenu;
class dfAtlas;
class dfControl;
class dfFontBase;
class dfGUIManager;
class dfPanel;

struct PausePanelLook {
  dfAtlas* atlas = nullptr;
  dfFontBase* font = nullptr;
  // The control the panel is placed in; none places it under the manager's root.
  dfControl* parent = nullptr;
  // The panel's top-left corner in its parent, and the feedback page's on the screen.
  engine::Vector2 place{660.0f, 240.0f};
  engine::Vector2 feedbackPlace{640.0f, 220.0f};
};

inline constexpr float kPausePanelWidth = 600.0f;
inline constexpr float kPausePanelHeight = 560.0f;

dfPanel* BuildPausePanel(PauseMenu& menu, dfGUIManager* manager, const PausePanelLook& look);
