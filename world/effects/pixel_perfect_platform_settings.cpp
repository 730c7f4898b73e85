/*
 * Picks one of two flags by where the game runs and writes it once, at start, to the GUI manager
 * beside it.
 */
#include "world/effects/pixel_perfect_platform_settings.h"

#include <stdexcept>

#include "engine/application.h"
#include "ui/core/df_gui_manager.h"
#include "world/effects/effects_names.h"

void PixelPerfectPlatformSettings::Start() {
  dfGUIManager* manager = GetComponent<dfGUIManager>();
  if (manager == nullptr) throw std::logic_error(effects_names::kMissingGuiManager);
  manager->set_PixelPerfectMode(engine::Application::isEditor() ? pixelPerfectInEditor : pixelPerfectOnDevice);
}
