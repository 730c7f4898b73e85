#include "app/scenes.h"

#include "framework/startup.h"
#include "simulation/shelter_scene.h"

void RegisterScenes() {
  // The first scene wakes the persistent managers, which survive every later load.
  RegisterStartupScene();
  InstallShelter();
}
