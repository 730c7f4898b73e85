#pragma once
// Draws a frame's draw list (see draw_list.h) through OpenGL 3.3 core or OpenGL ES 3.0,
// with the software renderer's state: the same camera order, clears, depth test (less or
// equal; opaque queues write depth), alpha blending over an opaque screen, sprite clip
// areas, texture filtering and wrapping. Needs a current context; every call must be made
// with that context current.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/image.h"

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

  unsigned program_ = 0;
  unsigned vertexArray_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  unsigned blitFramebuffer_ = 0, blitTexture_ = 0;
  int uLocalToView_ = -1, uProjection_ = -1, uPerspective_ = -1, uUvTransform_ = -1, uTint_ = -1, uClip_ = -1,
      uClipArea_ = -1, uTextured_ = -1, uBlend_ = -1, uTexture_ = -1;
  std::unordered_map<int, TextureEntry> textures_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<std::uint32_t> commandFirstIndex_;
  std::unordered_map<const void*, std::uint32_t> meshBase_;
  std::uint64_t frame_ = 0;
  int drawCalls_ = 0;
};

}  // namespace engine
