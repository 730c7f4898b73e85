#pragma once
// The sampled component of ordinary scene objects: their renderers stay off until a
// sampling ray hits the object; then one of up to three detail levels (children named
// in visibility_names) shows by the hit's distance; some frames after the samples stop
// it re-checks and hides again. Hidden objects near enough to cast shadows into the
// view can stay drawn with the replacement shader. In levelsOnly mode the object is
// never hidden, only dropped to its farthest level when unseen.
#include <vector>

#include "engine/math/ray.h"
#include "engine/math/vector3.h"
#include "engine/physics/raycast_hit.h"
#include "engine/ref.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "world/visibility/sampled_behaviour.h"
#include "world/visibility/visibility_sampler.h"

class SampledRenderer : public SampledBehaviour {
 public:
  bool occlusionCheck = false;
  float level1Distance = 0.0f;
  float level2Distance = 0.0f;
  float distanceChange = 0.0f;
  bool levelsOnly = false;

  void Awake() override { Init(); }
  void Init() override;
  void Start() override;
  void Update() override;
  void OnSampled(const engine::RaycastHit& hit) override;
  void ApplyDefaults();
  void Activate();

  // Read back (tests and the overlay).
  bool get_hidden() const { return hidden_; }
  int get_currentLevel() const { return currentLevel_; }
  int get_levelCount() const { return levelCount_; }
  int get_lastSampledFrame() const { return lastSampledFrame_; }
  float get_level1Limit() const { return level1Limit_; }
  float get_level2Limit() const { return level2Limit_; }
  float get_shadowLimit() const { return shadowLimit_; }
  bool get_droppedToFar() const { return droppedToFar_; }
  engine::Shader* get_replacementShader() const { return replacementShader_; }

  // Registers the replacement shader (an asset of the game): it draws nothing visible.
  static engine::Shader* RegisterReplacementShader();

 private:
  using RendererList = std::vector<engine::Ref<engine::Renderer>>;
  using ShaderTable = std::vector<std::vector<engine::Shader*>>;

  void SetLevel(float distance);
  void Hide();
  void HideAll();
  void TimeoutTest();
  void ShadowTest();
  RendererList Collect(engine::Transform* root, ShaderTable* shaders) const;
  const RendererList& CurrentList() const;
  static bool FirstEnabled(const RendererList& list);
  static void Enable(const RendererList& list, bool on);
  static void Restore(const RendererList& list, const ShaderTable& shaders);
  void Swap(const RendererList& list) const;

  int ownLayer_ = 0;
  engine::Vector3 sampledPoint_;
  float level1Limit_ = 0.0f;
  float level2Limit_ = 0.0f;
  float changeLimit_ = 0.0f;
  bool swapShader_ = false;
  engine::Ref<VisibilitySampler> sampler_;
  int lastSampledFrame_ = 0;
  RendererList level0Renderers_, level1Renderers_, level2Renderers_, allRenderers_;
  bool hidden_ = false;
  int currentLevel_ = 0;
  float lastDistance_ = 0.0f;
  float distanceDelta_ = 0.0f;
  int levelCount_ = 0;
  float sampleGap_ = 0.0f;
  float lastSampleTime_ = 0.0f;
  bool droppedToFar_ = true;
  engine::Shader* replacementShader_ = nullptr;
  ShaderTable allShaders_, level0Shaders_;
  float cameraDistance_ = 0.0f;
  float shadowLimit_ = 0.0f;
  int framePhase_ = 0;
  engine::RaycastHit checkHit_;
  engine::Ray checkRay_;
  bool rendererVisible_ = false;
  engine::Vector3 checkPoint_;
};
