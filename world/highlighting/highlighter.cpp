/*
 * Decides whether one object glows, in which colour and at which stage, and records its renderers
 * for drawing. The mode calls only set fields, and Update advances the fade. UpdateHighlighting
 * turns those fields into renderer records, a stage, depth and stencil values and a colour, and
 * returns true when the recorded commands no longer fit. FillBuffer relies on the highlighted flag
 * and stage left by UpdateHighlighting, so it has to run after it.
 */
#include "world/highlighting/highlighter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/math/mathf.h"
#include "engine/object.h"
#include "engine/render/renderer.h"
#include "engine/static_reset.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "world/highlighting/highlight_shader_ids.h"
#include "world/highlighting/highlight_shaders.h"
#include "world/highlighting/highlighter_registry.h"
#include "world/highlighting/highlighting_names.h"

namespace {

// Compares squared distance, so colours less than 0.00001 apart count as equal, far below one
// 8-bit step of about 0.004.
bool SameColor(const engine::Color& a, const engine::Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace

// A copy takes over modes and colours but not the running state: renderer records, opaque
// material, fade progress and the once mark keep their member defaults. The records couldn't be
// shared anyway, since HighlightedRenderer forbids copying.
Highlighter::Highlighter(const Highlighter& other)
    : engine::Behaviour(other),
      occluderColor_(other.occluderColor_),
      flashingFrequency_(other.flashingFrequency_),
      onceColor_(other.onceColor_),
      flashing_(other.flashing_),
      flashingFrom_(other.flashingFrom_),
      flashingTo_(other.flashingTo_),
      constant_(other.constant_),
      constantColor_(other.constantColor_),
      occluder_(other.occluder_),
      seeThrough_(other.seeThrough_) {}

engine::Shader* Highlighter::OpaqueShader() { return highlight_shaders::Opaque(); }
engine::Shader* Highlighter::AlphaTestedShader() { return highlight_shaders::AlphaTested(); }

// --- modes -------------------------------------------------------------------------

void Highlighter::HighlightOnce() { onceFrame_ = engine::Time::frameCount(); }
void Highlighter::HighlightOnce(const engine::Color& c) {
  onceColor_ = c;
  HighlightOnce();
}
// True only during the frame that was marked, so the highlight lapses by itself and a lasting one
// needs a HighlightOnce call in each frame.
bool Highlighter::get_OnceActive() const { return onceFrame_ == engine::Time::frameCount(); }
void Highlighter::set_OnceActive(bool v) { onceFrame_ = v ? engine::Time::frameCount() : 0; }

// Leaves flashing_ alone, so it can retune a running flash or prepare a later one.
void Highlighter::SetFlashingParameters(const engine::Color& from, const engine::Color& to, float frequency) {
  flashingFrom_ = from;
  flashingTo_ = to;
  flashingFrequency_ = frequency;
}
void Highlighter::StartFlashing(const engine::Color& from, const engine::Color& to) {
  flashingFrom_ = from;
  flashingTo_ = to;
  flashing_ = true;
}
void Highlighter::StartFlashing(const engine::Color& from, const engine::Color& to, float frequency) {
  SetFlashingParameters(from, to, frequency);
  flashing_ = true;
}
void Highlighter::StartFlashing(float frequency) {
  flashingFrequency_ = frequency;
  flashing_ = true;
}

// The fade continues from the present fadeValue_, so reversing a half-finished fade-out starts at
// 0.5 without a jump.
void Highlighter::FadeInConstant() {
  constant_ = true;
  fadeActive_ = true;
}
void Highlighter::FadeInConstant(const engine::Color& c) {
  constantColor_ = c;
  FadeInConstant();
}
// constant_ drops at once, but fadeActive_ keeps the object highlighted until Update has brought
// the fade down to 0.
void Highlighter::FadeOutConstant() {
  constant_ = false;
  fadeActive_ = true;
}
void Highlighter::ToggleConstantFaded() {
  constant_ = !constant_;
  fadeActive_ = true;
}
// Sets the fade to its end value as well, so a later fade-out starts from full strength.
void Highlighter::ShowConstant() {
  constant_ = true;
  fadeValue_ = 1.0f;
  fadeActive_ = false;
}
void Highlighter::ShowConstant(const engine::Color& c) {
  constantColor_ = c;
  ShowConstant();
}
void Highlighter::HideConstant() {
  constant_ = false;
  fadeValue_ = 0.0f;
  fadeActive_ = false;
}
void Highlighter::ToggleConstant() {
  constant_ = !constant_;
  fadeValue_ = constant_ ? 1.0f : 0.0f;
  fadeActive_ = false;
}

// Leaves occluder_ and seeThrough_ as they are, so an occluder goes on being drawn after its
// highlight is cleared.
void Highlighter::ClearHighlight() {
  onceFrame_ = 0;
  flashing_ = false;
  constant_ = false;
  fadeValue_ = 0.0f;
  fadeActive_ = false;
}

void Highlighter::DestroyHighlighter() { engine::Object::Destroy(this); }

// Built on first use with the current depth and stencil values. The records keep the plain
// pointer, so this material has to outlive them.
engine::Material* Highlighter::get_OpaqueMaterial() {
  if (opaqueMaterial_ == nullptr) {
    HighlightShaderIds::Initialize();
    opaqueMaterial_ = std::make_unique<engine::Material>(OpaqueShader());
    opaqueMaterial_->SetFloat(HighlightShaderIds::get_DepthTest(), get_DepthTestValue());
    opaqueMaterial_->SetFloat(HighlightShaderIds::get_Stencil(), get_StencilValue());
  }
  return opaqueMaterial_.get();
}

// --- engine messages -----------------------------------------------------------------

void Highlighter::Awake() {
  cachedTransform_ = transform();
  HighlightShaderIds::Initialize();
}

void Highlighter::OnEnable() {
  const std::vector<Highlighter*> all = gameObject()->GetComponents<Highlighter>();
  // Only the first Highlighter on an object may register. A later one switches itself off and
  // returns before reaching the registry, so the same renderers aren't drawn by two.
  if (all.size() >= 2 && all.front() != this) {
    set_enabled(false);
    engine::Debug::LogWarning(std::string(highlighting_names::kSecondHighlighterPrefix) + gameObject()->name() +
                              highlighting_names::kSecondHighlighterSuffix);
    return;
  }
  HighlighterRegistry::Add(this);
}

void Highlighter::OnDisable() { HighlighterRegistry::Remove(this); }

void Highlighter::OnDestroy() {
  HighlighterRegistry::Remove(this);
  ResetState();
}

void Highlighter::ResetState() {
  renderers_.clear();
  // Also covers colorValid_, which isn't touched here: the rebuild this flag triggers clears it,
  // so the next colour is pushed afresh.
  renderersDirty_ = true;
  highlighted_ = false;
  currentColor_ = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
  fadeActive_ = false;
  fadeValue_ = 0.0f;
  onceFrame_ = 0;
  flashing_ = false;
  constant_ = false;
  occluder_ = false;
  seeThrough_ = true;
}

void Highlighter::Update() {
  if (!fadeActive_) return;
  const float target = constant_ ? 1.0f : 0.0f;
  // Exact comparison works because Clamp01 ends on exactly 0 or 1. The flag falls one Update after
  // the end is reached, so a fade-out still counts as active at strength 0.
  if (fadeValue_ == target) {
    fadeActive_ = false;
    return;
  }
  const float scale = engine::Time::timeScale();
  if (scale == 0.0f) return;  // the fade holds while the game is paused
  // Takes the time scale out again, so slow motion doesn't slow the fade: a deltaTime of 0.01 at
  // scale 0.5 counts as 0.02. The return above also prevents a division by zero.
  const float step = engine::Time::deltaTime() / scale;
  const float speed = constant_ ? kFadeInSpeed : -kFadeOutSpeed;
  fadeValue_ = engine::Mathf::Clamp01(fadeValue_ + step * speed);
}

// --- per camera frame ------------------------------------------------------------------

bool Highlighter::UpdateHighlighting(bool depthShared) {
  // Read before UpdateRenderers, which clears highlighted_ on a rebuild; the return value needs
  // the earlier state.
  const bool wasHighlighted = highlighted_;
  bool changed = UpdateRenderers();
  int stage = 0;
  // A highlight goes to stage 2 when see-through and to stage 0 otherwise.
  if (get_OnceActive() || flashing_ || constant_ || fadeActive_) {
    highlighted_ = true;
    SetDepthTestAndStencil(seeThrough_, true);
    stage = seeThrough_ ? 2 : 0;
  } else {
    highlighted_ = false;
    // An occluder matters only while no highlight mode is on. It keeps the depth test and uses
    // stage 1 when see-through; otherwise it is drawn at stage 0, and only if depth isn't shared.
    if (occluder_ && (seeThrough_ || !depthShared)) {
      highlighted_ = true;
      SetDepthTestAndStencil(false, seeThrough_);
      stage = seeThrough_ ? 1 : 0;
    }
  }
  // FillBuffer draws at one stage only, so a move to another makes the recorded commands outdated.
  if (stage != renderStage_) {
    renderStage_ = stage;
    changed = true;
  }
  if (highlighted_) {
    // The call stands left of the || so that it runs even when changed is already true;
    // anyVisible_ below depends on it.
    changed = UpdateVisibility() || changed;
    if (anyVisible_) {
      UpdateColor();
    } else {
      // With nothing visible the highlight counts as off, which the comparison below reports if it
      // was on before.
      highlighted_ = false;
    }
  }
  return changed || highlighted_ != wasHighlighted;
}

void Highlighter::FillBuffer(engine::CommandBuffer& buffer, int stage) {
  if (!highlighted_ || stage != renderStage_) return;
  // Runs backwards so that erasing a record doesn't shift the ones still to be visited. The
  // drawing order is therefore the reverse of the collecting order.
  for (std::size_t i = renderers_.size(); i-- > 0;) {
    if (!renderers_[i]->FillBuffer(buffer)) renderers_.erase(renderers_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

bool Highlighter::UpdateRenderers() {
  if (renderersDirty_) {
    std::vector<engine::Renderer*> found;
    if (cachedTransform_ == nullptr) cachedTransform_ = transform();
    CollectRenderers(cachedTransform_, found);
    renderers_.clear();
    engine::Material* opaque = get_OpaqueMaterial();
    engine::Shader* alpha = AlphaTestedShader();
    for (engine::Renderer* r : found) {
      renderers_.push_back(std::make_unique<HighlightedRenderer>(r, opaque, get_DepthTestValue(), get_StencilValue(),
                                                                 alpha, kDefaultCutoff));
    }
    highlighted_ = false;
    renderersDirty_ = false;
    // New alpha-tested materials have no highlight colour yet, so ApplyColor must push even if the
    // colour is the same as before.
    colorValid_ = false;
    return true;
  }
  bool removed = false;
  for (std::size_t i = renderers_.size(); i-- > 0;) {
    if (renderers_[i]->IsDestroyed()) {
      renderers_.erase(renderers_.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    }
  }
  return removed;
}

void Highlighter::CollectRenderers(engine::Transform* at, std::vector<engine::Renderer*>& out) const {
  // Every renderer kind of the engine derives from Renderer: one type to collect.
  for (engine::Renderer* r : at->gameObject()->GetComponents<engine::Renderer>()) out.push_back(r);
  for (int i = 0; i < at->childCount(); ++i) {
    engine::Transform* child = at->GetChild(i);
    // A child with its own Highlighter is left out with its whole subtree, so its renderers belong
    // to that one alone.
    if (child->gameObject()->GetComponent<Highlighter>() != nullptr) continue;
    CollectRenderers(child, out);
  }
}

bool Highlighter::UpdateVisibility() {
  const int frame = engine::Time::frameCount();
  // Several calls in one frame, such as from two cameras, get the same answer. Without this the
  // second would find the flips already taken in and report no change.
  if (visibilityFrame_ == frame) return visibilityChanged_;
  visibilityFrame_ = frame;
  visibilityChanged_ = false;
  anyVisible_ = false;
  for (const auto& r : renderers_) {
    // The call comes first in the || so that each record is updated, even after one has reported a
    // change.
    visibilityChanged_ = r->UpdateVisibility() || visibilityChanged_;
    anyVisible_ = anyVisible_ || r->get_Visible();
  }
  return visibilityChanged_;
}

// The modes rank in this order: once, flashing, fade, constant, occluder. A once highlight thus
// covers a flash for its frame without stopping it.
void Highlighter::UpdateColor() {
  if (get_OnceActive()) {
    ApplyColor(onceColor_);
  } else if (flashing_) {
    // Maps the sine from -1..1 to 0..1: at frequency 2 and time 0.125 the angle is a quarter turn,
    // so t is 1 and the colour is flashingTo_. The frequency is in cycles per second.
    const float t = std::sin(engine::Time::realtimeSinceStartup() * flashingFrequency_ * 6.2831855f) * 0.5f + 0.5f;
    ApplyColor(engine::Color::Lerp(flashingFrom_, flashingTo_, t));
  } else if (fadeActive_) {
    engine::Color c = constantColor_;
    // Fading alpha dims the whole glow, because HighlightDrawState multiplies the colour by it:
    // alpha 0.8 at half fade becomes 0.4.
    c.a *= fadeValue_;
    ApplyColor(c);
  } else if (constant_) {
    ApplyColor(constantColor_);
  } else if (occluder_) {
    ApplyColor(occluderColor_);
  }
}

void Highlighter::ApplyColor(const engine::Color& c) {
  // An unchanged colour touches no material, unless a rebuild has cleared colorValid_.
  if (colorValid_ && SameColor(c, currentColor_)) return;
  currentColor_ = c;
  colorValid_ = true;
  ++colorPushes_;
  get_OpaqueMaterial()->SetColor(HighlightShaderIds::get_HighlightColor(), c);
  for (const auto& r : renderers_) r->SetColor(c);
}

// True for depthTest means drawing through whatever is in front: it gives 8, which
// HighlightDrawState takes as no test, while false gives 4. Each half writes to the materials only
// when its flag flips.
void Highlighter::SetDepthTestAndStencil(bool depthTest, bool stencil) {
  if (depthTest != depthTestAlways_) {
    depthTestAlways_ = depthTest;
    const float value = depthTest ? 8.0f : 4.0f;
    get_OpaqueMaterial()->SetFloat(HighlightShaderIds::get_DepthTest(), value);
    for (const auto& r : renderers_) r->SetDepthTest(value);
  }
  if (stencil != stencilOn_) {
    stencilOn_ = stencil;
    const float value = stencil ? 1.0f : 0.0f;
    get_OpaqueMaterial()->SetFloat(HighlightShaderIds::get_Stencil(), value);
    for (const auto& r : renderers_) r->SetStencil(value);
  }
}

// --- globals ----------------------------------------------------------------------

namespace {
// The comma expression registers ResetStatics during static initialisation and then yields true;
// the constant exists only for that effect.
const bool kHighlighterStaticsRegistered = (engine::StaticReset::Register(&Highlighter::ResetStatics), true);
}  // namespace

void Highlighter::ResetStatics() {
  (void)kHighlighterStaticsRegistered;
  globalDepthMode_ = -1.0f;
  // NaN equals nothing, itself included, so the first SetGlobalParamA or SetGlobalParamB after a
  // reset is published whatever its value.
  globalParamA_ = std::numeric_limits<float>::quiet_NaN();
  globalParamB_ = std::numeric_limits<float>::quiet_NaN();
}

void Highlighter::SetGlobalDepthMode(float v) {
  // Skips the shader call for a repeated value. This holds only while the property is written
  // through this method, since the cache doesn't see other writes.
  if (v == globalDepthMode_) return;
  globalDepthMode_ = v;
  HighlightShaderIds::Initialize();
  engine::Shader::SetGlobalFloat(HighlightShaderIds::get_DepthMode(), v);
}

void Highlighter::SetGlobalParamA(float v) {
  if (v == globalParamA_) return;
  globalParamA_ = v;
  HighlightShaderIds::Initialize();
  engine::Shader::SetGlobalFloat(HighlightShaderIds::get_ParamA(), v);
}

void Highlighter::SetGlobalParamB(float v) {
  if (v == globalParamB_) return;
  globalParamB_ = v;
  HighlightShaderIds::Initialize();
  engine::Shader::SetGlobalFloat(HighlightShaderIds::get_ParamB(), v);
}
