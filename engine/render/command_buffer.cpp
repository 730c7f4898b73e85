#include "engine/render/command_buffer.h"

namespace engine {

void CommandBuffer::DrawRenderer(Renderer* renderer, Material* material, int subMeshIndex, int shaderPass) {
  // A draw of nothing, or of no material, draws nothing: it is not recorded.
  if (renderer == nullptr || material == nullptr) return;
  commands_.push_back(Command{Kind::DrawRenderer, Ref<Renderer>(renderer), Ref<Material>(material), subMeshIndex,
                              shaderPass});
}

}  // namespace engine
