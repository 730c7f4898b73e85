#pragma once
// A rasterizer on the CPU: draws what the cameras of the loaded scenes see into an
// Image, the way a graphics device would draw the frame. Used for screenshots and for
// tests that check where things appear.
//
// What it draws: every enabled MeshRenderer on an active object whose layer is in a
// camera's culling mask, each sub-mesh with its material; cameras in increasing depth,
// each into its viewport after its clear. Triangles are textured (the material's main
// texture, point or bilinear by the texture's filter mode), multiplied by the vertex
// colours and the material colour, depth-tested (less or equal) and, for alpha-blended
// shaders, blended over what is there. Opaque materials (render queue below 2500) also
// write depth; they draw front to back, transparent ones back to front within a queue.
// Sprite shaders (names beginning "Unlit/") read the main texture scale and offset as
// a clip area in the mesh's own space: a point p is drawn when |p.xy * scale + offset|
// is at most 1 on both axes; a zero scale, or the untouched (1, 1) and (0, 0), means no
// clip. Other shaders apply scale and offset to the texture coordinates.
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/image.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class Texture2D;

class SoftwareRenderer {
 public:
  static constexpr int kTransparentQueueStart = 2500;

  // Draws the frame into `target`, resized to the screen (Screen::width x height) and
  // started opaque black. Cameras that draw into a target texture are left out.
  void RenderFrame(Image& target);
  // Draws one camera's view into its viewport of `target` (clear included). The depth
  // buffer is this renderer's and is sized to `target`.
  void RenderCamera(const Camera& camera, Image& target);

  // Counters of the last RenderFrame / RenderCamera calls since the last reset.
  int drawCalls() const { return drawCalls_; }
  int trianglesDrawn() const { return trianglesDrawn_; }
  void ResetCounters() { drawCalls_ = trianglesDrawn_ = 0; }

 private:
  struct Vertex {
    Vector3 view;   // x right, y up, z distance in front of the camera
    Vector2 uv;
    Color color;
    Vector2 local;  // mesh-space x, y for the sprite shaders' clip area
  };
  struct DrawState {
    const Camera* camera = nullptr;
    const Material* material = nullptr;
    const Texture2D* texture = nullptr;
    Color tint;
    bool blend = true;
    bool writeDepth = false;
    bool clipArea = false;
    Vector2 clipScale, clipOffset;
    bool uvTransform = false;
    Vector2 uvScale, uvOffset;
    float nearPlane = 0.0f, farPlane = 0.0f;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // viewport in image pixels, y from the top
    float vx = 0.0f, vy = 0.0f, vw = 0.0f, vh = 0.0f;  // viewport in screen pixels
    int imageHeight = 0;
  };

  void DrawSubMesh(DrawState& state, const Mesh& mesh, int subMesh, Image& target);
  void DrawTriangle(const DrawState& state, const Vertex* v, Image& target);
  void Rasterize(const DrawState& state, const Vertex& a, const Vertex& b, const Vertex& c, Image& target);
  Color Sample(const DrawState& state, Vector2 uv) const;

  std::vector<float> depth_;
  int depthWidth_ = 0;
  std::vector<Vertex> scratch_;
  int drawCalls_ = 0;
  int trianglesDrawn_ = 0;
};

// Renders the current frame with a SoftwareRenderer and writes it to `path` as PNG
// (atomically; the old file stays on failure).
std::error_code WriteScreenshot(const std::filesystem::path& path);

}  // namespace engine
