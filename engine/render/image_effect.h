#pragma once
// An image effect: a behaviour on a camera's object that also derives from this gets the
// camera's finished picture (source) and writes what the screen shows (destination),
// after the camera's command buffers have run. Several effects on one object run in
// component order, each one's destination the next one's source. Both renderers run
// them (through CommandBufferRunner) when they draw the frame.
namespace engine {

class RenderTexture;

class ImageEffect {
 public:
  virtual ~ImageEffect() = default;
  virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;
};

}  // namespace engine
