/*
 * Shows and hides a scene object's renderers according to the sampling rays that hit it. Start
 * gathers the renderers and their shaders, and Activate sets the first state. OnSampled then shows
 * a level through SetLevel, while Update spreads two tests over a cycle of four frames:
 * TimeoutTest hides what has gone unsampled, and ShadowTest keeps near hidden objects drawn with
 * the replacement shader. These steps share hidden_ and currentLevel_, and they take the first
 * renderer of a list as the sign for the whole list, so a list has to be switched as one.
 */
#include "world/visibility/sampled_renderer.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/render/draw_list.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/quality_settings.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "world/visibility/visibility_names.h"
#include "world/visibility/visibility_sampler.h"

namespace {
constexpr float kFarLevelDistance = 3000.0f;
}  // namespace

engine::Shader* SampledRenderer::RegisterReplacementShader() {
  if (engine::Shader* found = engine::Shader::Find(visibility_names::kReplacementShaderName)) return found;
  engine::Shader* shader =
      engine::Shader::Register(visibility_names::kReplacementShaderName, engine::Shader::kGeometryQueue, true);
  // Only the shadow would show, and neither renderer draws shadows: nothing is drawn.
  shader->set_drawState([](const engine::Material&, engine::DrawMaterial& state) {
    // Alpha 0 with blending leaves the background as it was, and without depth writes the object
    // does not block what is drawn behind it.
    state.blend = true;
    state.writeDepth = false;
    state.tint.a = 0.0f;
  });
  return shader;
}

void SampledRenderer::Init() {
  sampler_ = FindSampler();
  shadowLimit_ = engine::QualitySettings::shadowDistance() * 2.0f;
  ownLayer_ = gameObject()->layer();
  lastDistance_ = 0.0f;
  lastSampleTime_ = engine::Time::time();
  droppedToFar_ = true;
  checkHit_ = engine::RaycastHit{};
  set_enabled(static_cast<bool>(sampler_));
}

// A distance of 0 on the object takes the sampler's value. The results are copies, so a later
// change in the sampler needs another call to take effect here.
void SampledRenderer::ApplyDefaults() {
  if (!sampler_) return;
  level1Limit_ = level1Distance == 0.0f ? sampler_->level1Distance : level1Distance;
  level2Limit_ = level2Distance == 0.0f ? sampler_->level2Distance : level2Distance;
  changeLimit_ = distanceChange == 0.0f ? sampler_->distanceChange : distanceChange;
  swapShader_ = sampler_->shadowShaderSwap;
}

SampledRenderer::RendererList SampledRenderer::Collect(engine::Transform* root, ShaderTable* shaders) const {
  RendererList list;
  for (engine::Renderer* r : root->GetComponentsInChildren<engine::Renderer>()) {
    // Objects with a Light are left out, which covers the MeshRenderer that SampledLight adds: the
    // light reads its visibility, so it must not be switched here.
    if (r->GetComponent<engine::Light>() != nullptr) continue;
    list.emplace_back(r);
    std::vector<engine::Shader*> row;
    // A null material still gets an entry, so that row positions match material positions in
    // Restore.
    for (engine::Material* m : r->sharedMaterials()) row.push_back(m != nullptr ? m->shader() : nullptr);
    if (shaders != nullptr) shaders->push_back(std::move(row));
  }
  return list;
}

void SampledRenderer::Start() {
  ApplyDefaults();
  levelCount_ = 0;
  RendererList* lists[3] = {&level0Renderers_, &level1Renderers_, &level2Renderers_};
  for (int i = 0; i < 3; ++i) {
    engine::Transform* child = transform()->Find(visibility_names::kLevelNames[i]);
    // Levels count without gaps: if the second child is missing, the third is not looked for and
    // levelCount_ is 1.
    if (child == nullptr) break;
    levelCount_ = i + 1;
    *lists[i] = Collect(child, i == 0 ? &level0Shaders_ : nullptr);
  }
  allRenderers_ = Collect(transform(), &allShaders_);
  RegisterReplacementShader();
  replacementShader_ = engine::Shader::Find(visibility_names::kReplacementShaderName);
  Activate();
}

// The sampler needs its final enabled state before this call. When it is off, no samples will come
// to show the object, so it takes the level for distance 1 and stops updating.
void SampledRenderer::Activate() {
  if (sampler_ && sampler_->enabled()) {
    HideAll();
  } else {
    set_enabled(false);
    SetLevel(1.0f);
  }
  gameObject()->set_layer(ownLayer_);
}

// [SECTION] Switching renderers
bool SampledRenderer::FirstEnabled(const RendererList& list) { return !list.empty() && list.front() && list.front()->enabled(); }

void SampledRenderer::Enable(const RendererList& list, bool on) {
  for (const auto& r : list) {
    if (r) r->set_enabled(on);
  }
}

void SampledRenderer::Restore(const RendererList& list, const ShaderTable& shaders) {
  for (std::size_t i = 0; i < list.size() && i < shaders.size(); ++i) {
    if (!list[i]) continue;
    const std::vector<engine::Material*> own = list[i]->materials();
    for (std::size_t j = 0; j < own.size() && j < shaders[i].size(); ++j) {
      if (own[j] != nullptr && shaders[i][j] != nullptr) own[j]->set_shader(shaders[i][j]);
    }
  }
}

void SampledRenderer::Swap(const RendererList& list) const {
  // Without the replacement shader there is nothing to swap to: the renderer keeps its own.
  if (replacementShader_ == nullptr) return;
  for (const auto& r : list) {
    if (!r) continue;
    for (engine::Material* m : r->materials()) {
      if (m != nullptr) m->set_shader(replacementShader_);
    }
  }
}

void SampledRenderer::HideAll() {
  if (levelsOnly) {
    // Setting the time back by 3 seconds makes the next sample's gap exceed 1 second, so OnSampled
    // picks a level even if the distance has hardly changed.
    lastSampleTime_ -= 3.0f;
    SetLevel(kFarLevelDistance);
    return;
  }
  hidden_ = true;
  if (levelCount_ > 0) {
    Enable(level0Renderers_, false);
    if (swapShader_) Restore(level0Renderers_, level0Shaders_);
    Enable(level1Renderers_, false);
    Enable(level2Renderers_, false);
  } else {
    Enable(allRenderers_, false);
    if (swapShader_) Restore(allRenderers_, allShaders_);
  }
}

void SampledRenderer::SetLevel(float d) {
  switch (levelCount_) {
    case 3:
      // With limits of 50 and 100, a distance of 30 gives level 0, 70 gives level 1 and 120 gives
      // level 2.
      currentLevel_ = d < level1Limit_ ? 0 : (d > level1Limit_ && d < level2Limit_ ? 1 : 2);
      break;
    case 2:
      currentLevel_ = d < level1Limit_ ? 0 : 1;
      break;
    case 0:
      currentLevel_ = -1;
      break;
    default:
      break;
  }
  const bool restoreOnDrop = !levelsOnly && swapShader_;
  switch (currentLevel_) {
    case -1:
      // If the first renderer is already enabled, the list may be on with the replacement shader,
      // so its own shaders are put back; otherwise enabling the list is enough.
      if (!levelsOnly && FirstEnabled(allRenderers_)) {
        Restore(allRenderers_, allShaders_);
      } else {
        Enable(allRenderers_, true);
      }
      break;
    case 0:
      if (!levelsOnly && FirstEnabled(level0Renderers_)) {
        Restore(level0Renderers_, level0Shaders_);
      } else {
        Enable(level0Renderers_, true);
      }
      Enable(level1Renderers_, false);
      if (levelCount_ == 3) Enable(level2Renderers_, false);
      break;
    case 1:
    case 2:
      Enable(currentLevel_ == 1 ? level1Renderers_ : level2Renderers_, true);
      Enable(level0Renderers_, false);
      // Level 0 may have been drawn with the replacement shader while the object was hidden, so it
      // gets its own shaders back as it goes off.
      if (restoreOnDrop) Restore(level0Renderers_, level0Shaders_);
      if (currentLevel_ == 1 && levelCount_ == 3) Enable(level2Renderers_, false);
      if (currentLevel_ == 2) Enable(level1Renderers_, false);
      break;
    default:
      break;
  }
}

void SampledRenderer::Hide() {
  hidden_ = true;
  // cameraDistance_ comes from the last ShadowTest. Up to the limit the list stays enabled and
  // changes its shader; beyond it the list is turned off.
  const bool near = swapShader_ && !(cameraDistance_ > shadowLimit_);
  switch (currentLevel_) {
    case 0:
      near ? Swap(level0Renderers_) : Enable(level0Renderers_, false);
      break;
    case 1:
      // Levels 1 and 2 go off even when near; if shader swapping is on, the next ShadowTest brings
      // in level 0 with the replacement shader.
      Enable(level1Renderers_, false);
      break;
    case 2:
      Enable(level2Renderers_, false);
      break;
    case -1:
      near ? Swap(allRenderers_) : Enable(allRenderers_, false);
      break;
    default:
      break;
  }
  if (occlusionCheck) gameObject()->set_layer(ownLayer_);
}

// [SECTION] Samples and frames
void SampledRenderer::OnSampled(const engine::RaycastHit& hit) {
  lastSampledFrame_ = engine::Time::frameCount();
  sampledPoint_ = transform()->InverseTransformPoint(hit.point);
  if (hidden_) {
    hidden_ = false;
    SetLevel(hit.distance);
  } else {
    if (levelCount_ < 1) return;
    distanceDelta_ = lastDistance_ - hit.distance;
    sampleGap_ = engine::Time::time() - lastSampleTime_;
    lastSampleTime_ = engine::Time::time();
    // With a change limit of 10 and the last level set at 40, a hit at 47 returns here and one at
    // 51 goes on. lastDistance_ stays at 40 in between, so small steps add up.
    if (!(std::fabs(distanceDelta_) > changeLimit_ || sampleGap_ > 1.0f)) return;
    SetLevel(hit.distance);
    lastDistance_ = hit.distance;
    droppedToFar_ = false;
  }
  if (occlusionCheck && sampler_) gameObject()->set_layer(sampler_->visibleLayer);
}

void SampledRenderer::Update() {
  framePhase_ = engine::Time::frameCount() % 4;
  if (framePhase_ == 0) TimeoutTest();
  if (framePhase_ == 2) ShadowTest();
}

const SampledRenderer::RendererList& SampledRenderer::CurrentList() const {
  switch (currentLevel_) {
    case 2:
      return level2Renderers_;
    case 1:
      return level1Renderers_;
    case 0:
      return level0Renderers_;
    default:
      return allRenderers_;
  }
}

void SampledRenderer::TimeoutTest() {
  if (!sampler_) return;
  const bool timedOut = engine::Time::frameCount() - lastSampledFrame_ > sampler_->timeoutFrames;
  if (levelsOnly) {
    if (droppedToFar_ || !timedOut) return;
    if (!occlusionCheck) {
      SetLevel(kFarLevelDistance);
      droppedToFar_ = true;
      return;
    }
    gameObject()->set_layer(ownLayer_);
    // Other results leave droppedToFar_ false, so the re-check comes again in a later cycle.
    if (CastRecheck(*sampler_, sampledPoint_, checkPoint_, checkRay_, checkHit_) == Recheck::Occluded) {
      SetLevel(kFarLevelDistance);
      droppedToFar_ = true;
    }
    return;
  }
  if (hidden_ || !timedOut) return;
  const RendererList& list = CurrentList();
  // The first renderer of the current level speaks for all of them; if it is not visible, Hide
  // runs without casting a ray.
  rendererVisible_ = !list.empty() && list.front() && list.front()->isVisible();
  if (rendererVisible_ && (occlusionCheck || sampler_->occlusionCheck)) {
    switch (CastRecheck(*sampler_, sampledPoint_, checkPoint_, checkRay_, checkHit_)) {
      case Recheck::Nothing:
        break;
      case Recheck::Seen:
        lastSampledFrame_ = engine::Time::frameCount();
        if (occlusionCheck && levelCount_ >= 1) SetLevel(checkHit_.distance);
        break;
      case Recheck::Occluded:
        Hide();
        break;
    }
    return;
  }
  Hide();
}

void SampledRenderer::ShadowTest() {
  if (!swapShader_ || !sampler_) return;
  // Measured before the hidden_ test, because Hide needs the distance while the object is still
  // shown.
  cameraDistance_ = (transform()->position() - sampler_->transform()->position()).magnitude();
  if (!hidden_) return;
  const bool levels = levelCount_ > 0;
  const RendererList& list = levels ? level0Renderers_ : allRenderers_;
  const ShaderTable& shaders = levels ? level0Shaders_ : allShaders_;
  if (!(cameraDistance_ > shadowLimit_)) {
    if (FirstEnabled(list)) return;
    Swap(list);
    Enable(list, true);
  } else if (FirstEnabled(list)) {
    Enable(list, false);
    Restore(list, shaders);
  }
}
