/*
 * Sets up the GUI camera; event bits for layers it does not draw keep their values.
 */
#include "ui/core/df_gui_camera.h"

#include "engine/render/camera.h"

void dfGUICamera::setUp() {
  engine::Camera* camera = GetComponent<engine::Camera>();
  if (camera == nullptr) return;
  camera->set_transparencySortMode(engine::TransparencySortMode::Orthographic);
  camera->set_useOcclusionCulling(false);
  camera->set_eventMask(camera->eventMask() & ~camera->cullingMask());
}
