#pragma once
// The camera component that turns the registered highlighters into a glow outline.
// Before the camera renders it keeps its screen-sized highlight buffer up to date, lets
// every highlighter update, and, only when something structural changed, re-records one
// command buffer (attached before the opaque image effects) that draws the highlighted
// renderers into the buffer, blurs a down-sampled copy and cuts the shapes out of the
// glow. After the camera has rendered, the buffer is laid over the picture.
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/camera.h"
#include "engine/render/command_buffer.h"
#include "engine/render/image_effect.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"

class HighlightEffectBase : public engine::Behaviour, public engine::ImageEffect {
 public:
  HighlightEffectBase() = default;
  // A copy keeps the settings; it makes its own buffers when enabled.
  HighlightEffectBase(const HighlightEffectBase& other);
  ~HighlightEffectBase() override;

  // Tuning values for the highlight shaders, published every frame.
  float paramA = 0.0f;
  float paramB = 0.0f;

  int get_downsampleFactor() const { return downsampleFactor_; }
  // Refused with a warning unless exactly one bit is set.
  void set_downsampleFactor(int value);
  int get_iterations() const { return iterations_; }
  void set_iterations(int value);
  float get_blurMinSpread() const { return blurMinSpread_; }
  void set_blurMinSpread(float value);
  float get_blurSpread() const { return blurSpread_; }
  void set_blurSpread(float value);
  float get_blurIntensity() const { return blurIntensity_; }
  // Takes effect at once, without re-recording.
  void set_blurIntensity(float value);

  // Read back (tests and diagnostics).
  bool get_isSupported() const { return isSupported_; }
  bool get_isDirty() const { return isDirty_; }
  bool get_depthShared() const { return depthShared_; }
  const engine::CommandBuffer* get_commandBuffer() const { return commandBuffer_.get(); }
  engine::RenderTexture* get_highlightBuffer() const { return highlightBuffer_.get(); }
  engine::Material* get_blurMaterial() const { return blurMaterial_.get(); }
  // How often the command buffer was recorded.
  int get_rebuildCount() const { return rebuildCount_; }

  static engine::Mesh* get_quad() { return quad_.get(); }
  static bool get_flippedDevice() { return flippedDevice_; }
  static engine::Material* get_cutMaterial() { return cutMaterial_; }
  static engine::Material* get_compositeMaterial() { return compositeMaterial_; }
  static void ResetShared();

  void OnEnable() override;
  void OnDisable() override;
  void OnPreRender() override;
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

 protected:
  virtual int GetAntiAliasing() const;
  virtual void PrepareBuffer();
  virtual bool CheckSingleInstance();
  virtual bool CheckSupport();
  virtual bool UpdateHighlighters();
  virtual void RebuildCommandBuffer();
  virtual void FillBuffer(engine::CommandBuffer& buffer, int stage);

 private:
  static void InitializeShared();
  static void CreateQuad();

  engine::CommandBuffer* ownBuffer() { return commandBuffer_.get(); }

  std::unique_ptr<engine::CommandBuffer> commandBuffer_;
  bool isDirty_ = true;
  int cachedWidth_ = -1;
  int cachedHeight_ = -1;
  int cachedAntiAliasing_ = -1;
  int downsampleFactor_ = 4;
  int iterations_ = 2;
  float blurMinSpread_ = 0.65f;
  float blurSpread_ = 0.25f;
  float blurIntensity_ = 0.3f;
  engine::RenderTargetIdentifier bufferTarget_;
  std::unique_ptr<engine::RenderTexture> highlightBuffer_;
  engine::Camera* camera_ = nullptr;
  bool isSupported_ = false;
  bool depthShared_ = true;
  std::unique_ptr<engine::Material> blurMaterial_;
  int rebuildCount_ = 0;
  // The camera the command buffer is attached to.
  engine::Ref<engine::Camera> attachedTo_;

  inline static const engine::Color clearColor_{0.0f, 0.0f, 0.0f, 0.0f};
  inline static std::unique_ptr<engine::Mesh> quad_;
  inline static bool flippedDevice_ = false;
  inline static engine::Shader* shaders_[3] = {nullptr, nullptr, nullptr};
  inline static std::unique_ptr<engine::Material> materials_[3];
  inline static engine::Material* cutMaterial_ = nullptr;
  inline static engine::Material* compositeMaterial_ = nullptr;
  inline static bool initialized_ = false;
};
