/*
 * Opens one of two fixed web pages through the engine; no instance state is involved.
 */
#include "screens/level/link_buttons.h"

#include "engine/application.h"
#include "screens/level/level_screen_names.h"

void LinkButtons::OpenFirstLink() { engine::Application::OpenURL(kFirstLinkAddress); }
void LinkButtons::OpenSecondLink() { engine::Application::OpenURL(kSecondLinkAddress); }
