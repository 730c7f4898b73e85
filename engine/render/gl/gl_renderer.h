#pragma once
// Draws a frame's draw list (see draw_list.h) through OpenGL 3.3 core or OpenGL ES 3.0,
// with the software renderer's state: the same camera order, clears, depth test (less or
// equal, or none for see-through draws; opaque queues write depth), alpha blending over
// an opaque screen, sprite clip areas, texture filtering and wrapping, the list's lit
// vertex colours and its back-face culling (the triangles FacesAway drops are left out
// of the index buffer). After a camera pass whose camera adds work (command buffers,
// image effects) it reads the pass's picture and depth back, runs that work with the
// software renderer's CommandBufferRunner, the one code that executes recorded
// commands, and writes the picture (and any depth the work changed) back; OpenGL ES
// reads no depth back, so there the work sees an empty depth. Needs a current context;
// every call must be made with that context current.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/software_renderer.h"

namespace engine {

class GlRenderer {
 public:
  // Sets up in the current context; `es` says it is an OpenGL ES one. Null, with the
  // reason in `error`, when the context cannot run the renderer's shaders.
  static std::unique_ptr<GlRenderer> Create(bool es, std::string* error = nullptr);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws `list` into `framebuffer` (0: the window's), which is list.width() x height().
  void Render(const DrawList& list, unsigned framebuffer);
  // The pixels of `framebuffer` (width x height from its bottom-left corner), top row
  // first.
  void ReadPixels(unsigned framebuffer, int width, int height, Image& out) const;
  // Shows `frame` stretched over the width x height `framebuffer`.
  void DrawImage(const Image& frame, unsigned framebuffer, int width, int height);

  // Sub-meshes drawn by the Render calls so far.
  int drawCalls() const { return drawCalls_; }
  // Camera passes whose added work the Render calls ran so far.
  int cameraExtrasRun() const { return cameraExtrasRun_; }

 private:
  struct TextureEntry {
    unsigned name = 0;
    std::uint32_t version = 0;
    int width = 0, height = 0;
    int filter = -1, wrap = -1;
    std::uint64_t lastUsed = 0;
  };
  struct Vertex {
    float x, y, z, u, v;
    std::uint8_t r, g, b, a;
  };

  GlRenderer() = default;
  bool Build(bool es, std::string* error);
  unsigned TextureFor(const class Texture2D& texture);
  void DropUnusedTextures();
  // Puts `frame` (top row first) into the blit texture.
  void UploadBlitTexture(const Image& frame);
  // Runs the work `pass`'s camera adds over what the pass drew into `framebuffer`; true
  // when it changed the depth, which is then written back.
  bool RunCameraExtras(const DrawList& list, const RenderPass& pass, unsigned framebuffer);
  // Writes view distances (top row first, infinity where empty) into the depth of the
  // pixels x0..x1, y0..y1 (from the bottom-left corner) of `framebuffer`.
  void WriteDepth(const std::vector<float>& distances, const RenderPass& pass, int width, int height, int x0, int y0,
                  int x1, int y1, unsigned framebuffer);

  struct Program {
    unsigned name = 0;
    int uLocalToView = -1, uProjection = -1, uPerspective = -1, uUvTransform = -1, uTint = -1, uClipArea = -1,
        uTexture = -1;
  };
  struct MeshRange {
    std::uint32_t base;  // first vertex in the frame's buffer
    bool white;          // every vertex colour is opaque white
  };
  // The program for a set of features, built the first time it is asked for.
  const Program* ProgramFor(int features, std::string* error);

  bool es_ = false;
  std::vector<Program> programs_;
  unsigned vertexArray_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  unsigned blitFramebuffer_ = 0, blitTexture_ = 0;
  // The camera work's round trip: its picture and depth as the software renderer keeps
  // them, what the depth was before the work, the rasterizer of its draws, and the
  // program, empty vertex array and texture that write depth back.
  Image extrasFrame_;
  std::vector<float> extrasDepth_, extrasDepthBefore_, readDepth_;
  std::unique_ptr<SoftwareRenderer> extrasRasterizer_;
  unsigned depthProgram_ = 0, depthArray_ = 0, depthTexture_ = 0;
  int uDepthOrigin_ = -1;
  int cameraExtrasRun_ = 0;
  std::unordered_map<int, TextureEntry> textures_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<std::uint32_t> commandFirstIndex_;
  std::vector<std::uint8_t> commandWhite_;
  // A mesh's vertices once per colour source: its own colours, one lit set, or white.
  struct VertexSource {
    const void* mesh;
    int colours;  // -1 the mesh's own, -2 white, else an offset into the list's lit colours
    friend bool operator==(const VertexSource&, const VertexSource&) = default;
  };
  struct VertexSourceHash {
    std::size_t operator()(const VertexSource& s) const {
      return std::hash<const void*>()(s.mesh) ^ (std::hash<int>()(s.colours) * 1000003u);
    }
  };
  std::unordered_map<VertexSource, MeshRange, VertexSourceHash> meshBase_;
  std::uint64_t frame_ = 0;
  int drawCalls_ = 0;
};

}  // namespace engine
