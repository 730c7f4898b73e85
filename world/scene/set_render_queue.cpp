/*
 * Writes the configured queue values into the renderer's materials once at start; a missing
 * renderer is logged and nothing changes.
 */
#include "world/scene/set_render_queue.h"

#include "engine/game_object.h"
#include "engine/render/renderer.h"
#include "framework/scene_utils.h"

void SetRenderQueue::Start() {
  engine::Renderer* renderer = gameObject()->GetComponent<engine::Renderer>();
  if (renderer == nullptr) {
    SceneUtils::LogError("SetRenderQueue: no renderer on " + gameObject()->name());
    return;
  }
  const std::vector<engine::Material*> materials = renderer->materials();
  // With three materials and two values, the third material keeps its queue.
  for (std::size_t i = 0; i < materials.size() && i < queues_.size(); ++i)
    if (materials[i] != nullptr) materials[i]->set_renderQueue(queues_[i]);
}
