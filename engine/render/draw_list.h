#pragma once
// What a frame draws, recorded once and handed to whichever renderer turns it into pixels
// (the software rasterizer or the OpenGL one), so both draw the same things in the same
// order with the same state.
//
// A frame is a list of passes drawn in order. A camera pass is one camera's view: its
// viewport, its clear, its projection and the sub-meshes it sees, sorted the way they
// must draw (render queue, then sorting order, then opaque near to far and transparent
// far to near, then scene order). Overlay passes are screen-space passes drawn after
// every camera (a canvas over the screen records one: an orthographic pass over the
// whole screen, one world unit a pixel, that clears nothing).
//
// Commands point at the meshes and textures they draw: a list is valid until those
// change, which is the frame it was recorded in.
#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/color32.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"
#include "engine/math/vector2.h"
#include "engine/render/image.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class MeshRenderer;
class Texture2D;

// The part of a material a draw needs.
struct DrawMaterial {
  const Texture2D* texture = nullptr;  // null draws white
  Color tint{1.0f, 1.0f, 1.0f, 1.0f};
  bool blend = true;        // alpha-blended over what is there, else opaque
  bool writeDepth = false;  // opaque queues write depth; every draw tests it
  // Sprite shaders: a point p of the mesh is drawn when |p.xy * clipScale + clipOffset|
  // is at most 1 on both axes.
  bool clipArea = false;
  Vector2 clipScale{1.0f, 1.0f}, clipOffset{0.0f, 0.0f};
  // Other shaders: uv * uvScale + uvOffset.
  bool uvTransform = false;
  Vector2 uvScale{1.0f, 1.0f}, uvOffset{0.0f, 0.0f};
  // False draws whatever lies in front (a see-through draw).
  bool depthTest = true;
  // False draws the texture times the tint alone, as if every vertex were white.
  bool vertexColors = true;

  // The state the renderer draws `material` with, as its shader says (its draw-state
  // hook last).
  static DrawMaterial From(const Material& material);
};

struct DrawCommand {
  const Mesh* mesh = nullptr;
  int subMesh = 0;
  // Mesh space to the pass's view space: x right, y up, z the distance in front.
  Matrix4x4 localToView;
  DrawMaterial material;
  // Lit draws (the lit shader on a mesh with normals): the vertex colours with the
  // scene's lights applied, DrawList::litColors()[litColorsOffset, + vertex count), used
  // in place of the mesh's; -1 for the mesh's own colours.
  int litColorsOffset = -1;
  // Triangles facing away from the camera (counter-clockwise as seen) are not drawn.
  bool cullBack = false;
};

enum class PassKind { Camera, Overlay };

struct RenderPass {
  PassKind kind = PassKind::Camera;
  // The viewport in screen pixels, origin at the bottom-left corner.
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
  bool clearColor = false;
  bool clearDepth = false;
  Rgba8 background{0, 0, 0, 255};
  // View space to the viewport's -1..1: x * scaleX, y * scaleY, divided by z when the
  // pass is a perspective one.
  bool orthographic = true;
  float scaleX = 1.0f, scaleY = 1.0f;
  float nearPlane = 0.0f, farPlane = 1.0f;
  // The pass's commands: DrawList::commands()[firstCommand, firstCommand + commandCount).
  int firstCommand = 0;
  int commandCount = 0;
  // A camera pass's camera, for its command buffers and image effects; valid in the
  // frame the list was recorded in.
  const Camera* camera = nullptr;
};

// Whether a triangle, given by its view-space corners, faces away from the eye: front
// faces wind clockwise as seen. Both renderers cull with this one test.
bool FacesAway(const Vector3& a, const Vector3& b, const Vector3& c, bool orthographic);

class DrawList {
 public:
  // Render queues from here on are transparent: they write no depth and sort far to near.
  static constexpr int kTransparentQueueStart = 2500;

  // Starts an empty frame of width x height pixels (at least 1 x 1).
  void Begin(int width, int height);
  // Begin at the screen's size, then a pass for every enabled camera that draws to the
  // screen, in increasing camera depth, then the canvases' overlay passes and the
  // immediate-mode GUI's.
  void RecordFrame();
  // Adds the pass of one camera: its clear and every visible sub-mesh, sorted.
  void RecordCamera(const Camera& camera);

  // The pass of `camera` without commands: false when its viewport is empty.
  static bool CameraPass(const Camera& camera, RenderPass& pass);
  // World space to the camera's view axes (x right, y up, z forward).
  static Matrix4x4 WorldToView(const Camera& camera);
  // Whether the lit path draws `material` on `mesh` (lit vertex colours, back faces culled).
  static bool IsLit(const Material& material, const Mesh& mesh);

  // For passes that are not a camera's: the pass, then its commands in drawing order.
  RenderPass& AddPass(const RenderPass& pass);
  void AddCommand(const DrawCommand& command);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<RenderPass>& passes() const { return passes_; }
  const std::vector<DrawCommand>& commands() const { return commands_; }
  const std::vector<Color32>& litColors() const { return litColors_; }

  // The light every lit surface gets from all around, before the scene's lights.
  static Color ambientLight() { return ambientLight_; }
  static void set_ambientLight(const Color& value) { ambientLight_ = value; }
  static void ResetLighting();

  // Appends the lit vertex colours of `mesh` placed by `localToWorld`; their offset.
  int LightVertices(const Mesh& mesh, const Matrix4x4& localToWorld);

 private:
  struct SortItem {
    const MeshRenderer* renderer;
    const Mesh* mesh;
    int queue;
    int sortingOrder;
    float distance;
    int sequence;
  };

  struct PlacedRenderer {
    const MeshRenderer* renderer;
    std::size_t pathStart;
    std::size_t pathLength;
  };
  // The enabled renderers of the loaded scenes, in the order a walk of the scenes meets
  // them (objects depth first, components in order): the order draws tie in.
  void GatherRenderers();

  int width_ = 1;
  int height_ = 1;
  std::vector<RenderPass> passes_;
  std::vector<DrawCommand> commands_;
  std::vector<SortItem> sortScratch_;
  // Kept from frame to frame so that recording allocates nothing once warm.
  std::vector<const Camera*> cameraScratch_;
  std::vector<PlacedRenderer> rendererScratch_;
  std::vector<int> pathScratch_;
  std::vector<Color32> litColors_;
  inline static Color ambientLight_{0.35f, 0.35f, 0.38f, 1.0f};
};

}  // namespace engine
