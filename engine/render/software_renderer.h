#pragma once
// A rasterizer on the CPU: draws a frame's draw list (see draw_list.h) into an Image, the
// way a graphics device would draw it. Used for screenshots, headless runs and tests, and
// by a window that has no OpenGL.
//
// What it draws: each command's sub-mesh (without the triangles facing away when the
// command culls back faces), textured (the material's main texture, point or bilinear by
// the texture's filter mode), multiplied by the vertex colours (the list's lit ones when
// the command has them) and the
// material colour, depth-tested (less or equal) and, for alpha-blended shaders, blended
// over what is there. Opaque materials also write depth. Pixel centres on an edge shared
// by two triangles belong to exactly one of them, so a quad of two blended triangles
// never blends its diagonal twice.
//
// How: the picture is cut into square tiles that worker threads share. Triangles are set
// up once (fixed-point edges, attribute planes) and binned to the tiles they touch; each
// tile then draws its triangles in order, a row span at a time. Every pixel is worked out
// from its own coordinates and the triangle's setup only, so any number of threads gives
// the same bytes as one. Colours are blended in integers; a tile that holds no depth
// since its last clear skips the depth test; orthographic triangles step their texture
// coordinates in fixed point, with no division per pixel.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/types.h>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"

namespace engine {

class SoftwareRenderer {
 public:
  static constexpr int kTileSize = 64;

  // Draws with `threads` threads sharing the tiles (the caller's among them); 0 picks
  // one per core.
  explicit SoftwareRenderer(int threads = 0);
  ~SoftwareRenderer();
  SoftwareRenderer(const SoftwareRenderer&) = delete;
  SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

  int threadCount() const { return threadCount_; }

  // Records what the cameras see (DrawList::RecordFrame) and draws it into `target`.
  void RenderFrame(Image& target);
  // Draws `list` into `target`, resized to the list's size and started opaque black.
  // After each camera pass it runs the camera's command buffers and image effects.
  void Render(const DrawList& list, Image& target);
  // Draws `list` over what `target` holds, testing and writing `depth` (target width x
  // height view distances, infinity where empty); neither is cleared first.
  void DrawOnto(const DrawList& list, Image& target, std::vector<float>& depth);

  // Counters of the Render calls since the last reset: sub-meshes drawn and their
  // triangles (before clipping).
  int drawCalls() const { return drawCalls_; }
  int trianglesDrawn() const { return trianglesDrawn_; }
  void ResetCounters() { drawCalls_ = trianglesDrawn_ = 0; }

 private:
  struct ViewVertex {
    Vector3 view;  // x right, y up, z distance in front of the camera
    Vector2 uv;
    Color color;
    Vector2 local;  // mesh-space x, y for the sprite shaders' clip area
  };
  // A triangle's shading, shared by the pieces its coverage may be cut into.
  struct Shading;
  // Coverage: fixed-point edges of one triangle (or of a piece of one).
  struct Coverage;

  void DrawPass(const DrawList& list, const RenderPass& pass, Image& target);
  void SetUpTargets(int width, int height);
  void RunCameraExtras(const RenderPass& pass, Image& target);
  void SetUpCommand(const RenderPass& pass, const DrawCommand& command, int commandIndex);
  void SetUpTriangle(const RenderPass& pass, const DrawCommand& command, int commandIndex, const ViewVertex& a,
                     const ViewVertex& b, const ViewVertex& c);
  void AddCoverage(const double (*points)[2], int shading);
  void DrawTile(const DrawList& list, const RenderPass& pass, int tile, Image& target);
  void DrawSpan(const DrawList& list, const Coverage& coverage, int py, int xl, int xr, bool depthClean,
                Image& target);

  // Runs job(0) .. job(count - 1) on the worker threads and the caller; returns when all
  // are done.
  void RunParallel(int count, const std::function<void(int)>& job);
  void WorkerLoop();

  int threadCount_ = 1;
  std::vector<std::thread> workers_;
  // The process that started the workers; a forked copy of the renderer has none.
  pid_t ownerProcess_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(int)>* job_ = nullptr;
  int jobCount_ = 0;
  int nextJob_ = 0;
  int jobsLeft_ = 0;
  std::uint64_t generation_ = 0;
  int parked_ = 0;  // workers that have reached their first wait
  bool stopping_ = false;

  // Per frame and pass.
  const DrawList* list_ = nullptr;  // the list being drawn (its lit vertex colours)
  int width_ = 0, height_ = 0;
  int tilesX_ = 0, tilesY_ = 0;
  int vx0_ = 0, vy0_ = 0, vx1_ = 0, vy1_ = 0;  // the pass's viewport in image pixels
  float nearPlane_ = 0.0f, farPlane_ = 0.0f;
  bool blackPending_ = false;  // the frame is still to be started black
  bool fillBlack_ = false;     // this pass's tiles start it
  std::vector<float> depth_;
  std::vector<std::uint8_t> depthClean_;  // per tile: holds no depth since its last clear
  std::vector<ViewVertex> viewVertices_;
  std::vector<Shading> shadings_;
  std::vector<Coverage> coverages_;
  std::vector<std::vector<std::uint32_t>> bins_;
  int drawCalls_ = 0;
  int trianglesDrawn_ = 0;
  // Rasterizes what cameras' command buffers draw, while this one is mid-frame.
  std::unique_ptr<SoftwareRenderer> offscreen_;
};

// Renders the current frame with a SoftwareRenderer and writes it to `path` as PNG
// (atomically; the old file stays on failure).
std::error_code WriteScreenshot(const std::filesystem::path& path);

}  // namespace engine
