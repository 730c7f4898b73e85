#pragma once
// dfRenderGroup: takes a control and its subtree out of the GUI manager's shared mesh and
// draws them with a mesh of its own on the group's object, rebuilt only when something
// in the subtree changed. It clips the subtree with triangle clipping regions, or (clip
// mode Shader) hands the clip area to the sprite shaders through the materials.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/ref.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "ui/core/df_list.h"
#include "ui/core/df_render_data.h"

class dfControl;
class dfTriangleClippingRegion;

enum class dfRenderGroupClipMode : int { Triangles = 0, Shader = 1 };

// Offset and size of the shader clip area in pixels; empty when both are zero.
struct dfRenderGroupBounds {
  engine::Vector2 offset{};
  engine::Vector2 size{};
  bool IsEmpty() const;
};

class dfRenderGroup : public engine::Behaviour {
 public:
  dfRenderGroup();
  ~dfRenderGroup() override;

  dfRenderGroupClipMode get_ClipMode() const { return clipMode_; }
  void set_ClipMode(dfRenderGroupClipMode value);

  // The first enabled group that draws `control`: attached to it, or (unless
  // directlyAttachedOnly) above it. Null when none.
  static dfRenderGroup* GetRenderGroupForControl(dfControl* control, bool directlyAttachedOnly = false);
  // Marks every group containing the control dirty.
  static void InvalidateGroupForControl(dfControl* control);
  // Whether any group is enabled: with none, the render and Invalidate of every control
  // need not ask the two searches above.
  static bool AnyActive() { return activeCount_ != 0; }

  // Draws the control's subtree into the group's mesh when dirty and appends the group's
  // hit rectangles and controls to the caller's lists.
  void Render(engine::Camera* renderCamera, dfControl* control, dfList<engine::Rect>& occluders,
              dfList<engine::Ref<dfControl>>& controls, std::uint32_t checksum, float opacity);
  // Gives the group's renderer one material per draw buffer, numbering render queues on.
  void gatherMaterials(int& renderQueue);

  bool isDirty() const { return isDirty_; }
  int bufferCount() const { return bufferCount_; }
  engine::Mesh* mesh() const { return renderMesh_.get(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void initialize();
  void renderControl(dfRenderData*& buffer, dfControl* control, std::uint32_t checksum, float opacity);
  bool processRenderData(dfRenderData*& buffer, dfRenderData* data, const engine::Bounds& bounds,
                         const engine::Rect& screen, std::uint32_t checksum, dfTriangleClippingRegion* clip);
  void computeClipBounds(dfControl* control, const engine::Rect& screen);
  dfRenderData* compileBuffers();
  void releaseBuffers();
  dfRenderData* newBuffer(engine::Material* material);
  static engine::Rect getHotZone(const engine::Rect& screen, dfControl* control);
  static bool shadersMatch(const engine::Shader* a, const engine::Shader* b);

  inline static std::size_t activeCount_ = 0;
  dfRenderGroupClipMode clipMode_ = dfRenderGroupClipMode::Triangles;
  std::unique_ptr<engine::Mesh> renderMesh_;
  engine::Ref<engine::MeshFilter> renderFilter_;
  engine::Ref<engine::MeshRenderer> meshRenderer_;
  engine::Ref<engine::Camera> renderCamera_;
  engine::Ref<dfControl> attachedControl_;
  std::vector<dfRenderData*> buffers_;
  std::vector<int> submeshStarts_;
  std::vector<dfTriangleClippingRegion*> clipStack_;
  dfList<engine::Rect>* occluders_;
  dfList<engine::Ref<dfControl>>* renderedControls_;
  std::vector<engine::Ref<dfRenderGroup>> childGroups_;
  std::vector<engine::Material*> materials_;
  dfRenderGroupBounds clipBounds_;
  engine::Rect clipRect_{};
  int bufferCount_ = 0;
  bool isDirty_ = true;
};
