#pragma once
// Runs what a camera adds to its frame on the CPU, once a renderer has drawn the
// camera's own pass (the software renderer into its picture, the OpenGL one into a
// picture and depth read back): its command buffers (in event order) and then its image
// effects. It is the one place recorded commands are carried out.
// The camera's target is its viewport of the frame, with the frame's depth; draws into
// render textures are rasterized by a renderer of their own with the camera's view.
#include <map>
#include <memory>
#include <vector>

#include "engine/render/command_buffer.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/render_texture.h"

namespace engine {

class Camera;
class SoftwareRenderer;

class CommandBufferRunner {
 public:
  // `frame` and `frameDepth` (frame width x height) hold the camera's drawn pass.
  CommandBufferRunner(const Camera& camera, const RenderPass& pass, Image& frame, std::vector<float>& frameDepth,
                      SoftwareRenderer& rasterizer);
  ~CommandBufferRunner();
  CommandBufferRunner(const CommandBufferRunner&) = delete;
  CommandBufferRunner& operator=(const CommandBufferRunner&) = delete;

  // Whether `camera` adds anything to its frame.
  static bool HasWork(const Camera& camera);

  // The camera's buffers, then its image effects; the result is written back into the
  // camera's viewport of the frame.
  void RunAll();
  void Run(const CommandBuffer& buffer);
  void RunImageEffects();

  // The camera's own target as a texture (its viewport's picture and depth).
  RenderTexture& cameraTarget() { return *cameraTarget_; }

 private:
  RenderTexture* Resolve(const RenderTargetIdentifier& id);
  void Draw(const CommandBuffer::Command& command);
  void Flush();

  const Camera& camera_;
  RenderPass pass_;
  Image& frame_;
  std::vector<float>& frameDepth_;
  SoftwareRenderer& rasterizer_;
  int x0_ = 0, y0_ = 0, width_ = 0, height_ = 0;  // the viewport in frame pixels (top row 0)
  std::unique_ptr<RenderTexture> cameraTarget_;
  std::map<int, RenderTexture*> temporaries_;
  RenderTexture* colorTarget_ = nullptr;
  RenderTexture* depthTarget_ = nullptr;
  // Draws waiting to be rasterized into the current target.
  DrawList pending_;
  bool pendingAny_ = false;
  std::vector<float> scratchDepth_;
};

}  // namespace engine
