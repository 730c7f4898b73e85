/*
 * Draws the highlighters into an offscreen buffer, blurs a smaller copy, cuts the original and
 * composites the result over the camera's image. OnEnable builds the shared shaders, materials and
 * quad if needed, checks support, then makes this instance's own blur material, command buffer and
 * target. OnPreRender updates the target and the highlighters each frame but records the commands
 * again only when something is dirty. The camera runs those commands before OnRenderImage
 * composites. The shared parts are static, so one reset drops them for every instance.
 */
#include "world/highlighting/highlight_effect_base.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <typeinfo>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/platform/system_info.h"
#include "engine/render/graphics.h"
#include "engine/render/quality_settings.h"
#include "engine/render/shader.h"
#include "engine/static_reset.h"
#include "world/highlighting/highlight_shader_ids.h"
#include "world/highlighting/highlight_shaders.h"
#include "world/highlighting/highlighter.h"
#include "world/highlighting/highlighter_registry.h"
#include "world/highlighting/highlighting_names.h"

namespace {

namespace names = highlighting_names;

constexpr engine::CameraEvent kEvent = engine::CameraEvent::BeforeImageEffectsOpaque;
const char* const kShaderNames[3] = {names::kBlurShaderName, names::kCutShaderName, names::kCompositeShaderName};

// The pattern's two {} in turn.
std::string Fill(std::string pattern, const std::string& first, const std::string& second) {
  for (const std::string* value : {&first, &second}) {
    const std::size_t at = pattern.find("{}");
    if (at == std::string::npos) break;
    pattern.replace(at, 2, *value);
  }
  return pattern;
}

bool Supported(const engine::Shader* shader) { return shader != nullptr && shader->isSupported(); }

}  // namespace

// Only settings are copied. The command buffer, target and camera link belong to one instance, so
// the copy starts with their defaults and makes its own when enabled.
HighlightEffectBase::HighlightEffectBase(const HighlightEffectBase& other)
    : engine::Behaviour(other),
      engine::ImageEffect(other),
      paramA(other.paramA),
      paramB(other.paramB),
      downsampleFactor_(other.downsampleFactor_),
      iterations_(other.iterations_),
      blurMinSpread_(other.blurMinSpread_),
      blurSpread_(other.blurSpread_),
      blurIntensity_(other.blurIntensity_) {}

HighlightEffectBase::~HighlightEffectBase() {
  // The camera was given a raw pointer, so the commands are detached before the member that owns
  // them is freed.
  if (commandBuffer_ != nullptr && attachedTo_) attachedTo_->RemoveCommandBuffer(kEvent, commandBuffer_.get());
}

void HighlightEffectBase::ResetShared() {
  quad_.reset();
  for (auto& material : materials_) material.reset();
  for (auto& shader : shaders_) shader = nullptr;
  // These two point into materials_ and would dangle once its entries are reset. Clearing
  // initialized_ below lets the next enable build everything again.
  cutMaterial_ = compositeMaterial_ = nullptr;
  flippedDevice_ = false;
  initialized_ = false;
}

// [SECTION] Settings
void HighlightEffectBase::set_downsampleFactor(int value) {
  if (value == downsampleFactor_) return;
  // A power of two has a single bit set, so value & (value - 1) is 0: 4 & 3 gives 0 and passes,
  // while 6 & 5 gives 4 and is refused. A refused value leaves the old factor in place.
  if (value <= 0 || (value & (value - 1)) != 0) {
    engine::Debug::LogWarning(names::kBadDownsample);
    return;
  }
  downsampleFactor_ = value;
  isDirty_ = true;
}

// The number of passes is fixed when the commands are recorded, so a change has to mark them
// dirty. The same holds for both spread settings.
void HighlightEffectBase::set_iterations(int value) {
  if (value == iterations_) return;
  iterations_ = value;
  isDirty_ = true;
}

void HighlightEffectBase::set_blurMinSpread(float value) {
  if (value == blurMinSpread_) return;
  blurMinSpread_ = value;
  isDirty_ = true;
}

void HighlightEffectBase::set_blurSpread(float value) {
  if (value == blurSpread_) return;
  blurSpread_ = value;
  isDirty_ = true;
}

// Intensity lives in the blur material and not in the recorded commands, so nothing is marked
// dirty. Set before the material exists, the value is only stored, and OnEnable passes it on.
void HighlightEffectBase::set_blurIntensity(float value) {
  if (value == blurIntensity_) return;
  blurIntensity_ = value;
  if (engine::Application::isPlaying() && blurMaterial_ != nullptr) {
    blurMaterial_->SetFloat(HighlightShaderIds::get_Intensity(), blurIntensity_);
  }
}

// [SECTION] Shared set-up
void HighlightEffectBase::InitializeShared() {
  if (initialized_) return;
  engine::StaticReset::Register(&HighlightEffectBase::ResetShared);
  std::string device = engine::SystemInfo::graphicsDeviceVersion();
  // Lower case makes the search independent of how the driver writes its name. The parameter is
  // unsigned because tolower is undefined for negative character values.
  std::transform(device.begin(), device.end(), device.begin(), [](unsigned char c) { return std::tolower(c); });
  flippedDevice_ =
      device.find(names::kFlippedDevice1) != std::string::npos || device.find(names::kFlippedDevice2) != std::string::npos;
  HighlightShaderIds::Initialize();
  // The shaders are the game's own: registered before they are looked up by name.
  highlight_shaders::Blur();
  highlight_shaders::Cut();
  highlight_shaders::Composite();
  for (int i = 0; i < 3; ++i) {
    shaders_[i] = engine::Shader::Find(kShaderNames[i]);
    materials_[i] = std::make_unique<engine::Material>(shaders_[i], kShaderNames[i]);
  }
  // The indexes follow kShaderNames: 0 is blur, 1 cut, 2 composite. The blur material gets no
  // shortcut here because each instance copies it.
  cutMaterial_ = materials_[1].get();
  compositeMaterial_ = materials_[2].get();
  // The quad's corners depend on flippedDevice_, so the device test has to come first.
  CreateQuad();
  initialized_ = true;
}

void HighlightEffectBase::CreateQuad() {
  if (quad_ == nullptr) {
    quad_ = std::make_unique<engine::Mesh>("HighlightQuad");
  } else {
    quad_->Clear();
  }
  // A flipped device swaps the two y values while the texture coordinates stay, which turns the
  // picture over: the corner with v = 0 sits at y = 1 instead of -1.
  const float a = flippedDevice_ ? 1.0f : -1.0f;
  const float b = flippedDevice_ ? -1.0f : 1.0f;
  const engine::Vector3 vertices[] = {{-1.0f, a, 0.0f}, {-1.0f, b, 0.0f}, {1.0f, b, 0.0f}, {1.0f, a, 0.0f}};
  const engine::Vector2 uvs[] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
  const engine::Color32 clear = static_cast<engine::Color32>(clearColor_);
  const engine::Color32 colours[] = {clear, clear, clear, clear};
  const int triangles[] = {0, 1, 2, 2, 3, 0};
  quad_->SetVertices(vertices);
  quad_->SetUVs(uvs);
  quad_->SetColors32(colours);
  quad_->SetTriangles(triangles, 0);
}

// [SECTION] Enable and disable
bool HighlightEffectBase::CheckSingleInstance() {
  const engine::GameObject* object = gameObject();
  const engine::Component* first = nullptr;
  int count = 0;
  for (std::size_t i = 0; i < object->componentCount(); ++i) {
    const engine::Component* c = object->GetComponentAt(i);
    // The exact dynamic type is compared, so a different effect class on the same object does not
    // count. Among equals the first in component order stays on, and a later one turns itself off.
    if (typeid(*c) != typeid(*this)) continue;
    if (first == nullptr) first = c;
    ++count;
  }
  if (count >= 2 && first != this) {
    set_enabled(false);
    engine::Debug::LogWarning(Fill(names::kSecondEffectFormat, typeid(*this).name(), object->name()));
    return false;
  }
  return true;
}

bool HighlightEffectBase::CheckSupport() {
  if (!engine::SystemInfo::supportsImageEffects()) {
    engine::Debug::LogError(names::kNoImageEffects);
    return false;
  }
  if (!engine::SystemInfo::SupportsRenderTextureFormat(static_cast<int>(engine::RenderTextureFormat::ARGB32))) {
    engine::Debug::LogError(names::kNoColourTextures);
    return false;
  }
  if (!Supported(engine::Shader::Find(names::kOpaqueShaderName))) {
    engine::Debug::LogError(names::kOpaqueUnsupported);
    return false;
  }
  if (!Supported(engine::Shader::Find(names::kAlphaTestedShaderName))) {
    engine::Debug::LogError(names::kAlphaTestedUnsupported);
    return false;
  }
  // InitializeShared must have filled shaders_ before this. A shader that was not found is null
  // and counts as unsupported.
  for (int i = 0; i < 3; ++i) {
    if (!Supported(shaders_[i])) {
      engine::Debug::LogError(std::string(names::kShaderUnsupportedPrefix) + kShaderNames[i] +
                              names::kShaderUnsupportedSuffix);
      return false;
    }
  }
  return true;
}

void HighlightEffectBase::OnEnable() {
  // A duplicate stops here, before it touches shared state or makes anything of its own.
  if (!CheckSingleInstance()) return;
  InitializeShared();
  // The highlighters' shaders are assets of the game: present before the check asks.
  highlight_shaders::Opaque();
  highlight_shaders::AlphaTested();
  isSupported_ = CheckSupport();
  if (!isSupported_) {
    set_enabled(false);
    return;
  }
  // Each instance blurs with its own copy, so cameras can differ in intensity without changing the
  // shared material.
  blurMaterial_ = std::make_unique<engine::Material>(*materials_[0]);
  blurMaterial_->SetFloat(HighlightShaderIds::get_Intensity(), blurIntensity_);
  commandBuffer_ = std::make_unique<engine::CommandBuffer>(names::kCommandBufferName);
  camera_ = GetComponent<engine::Camera>();
  // Without a camera the component stays enabled but idle, as OnPreRender returns at once.
  if (camera_ == nullptr) return;
  PrepareBuffer();
  // The new command buffer is empty, so the first frame has to record it even if no highlighter
  // has changed.
  isDirty_ = true;
  camera_->AddCommandBuffer(kEvent, commandBuffer_.get());
  // Remembers which camera holds the commands, so that later removal goes to that same one.
  attachedTo_ = camera_;
}

void HighlightEffectBase::OnDisable() {
  // Enabling can stop early, so each resource is tested before it is undone.
  if (commandBuffer_ != nullptr) {
    if (attachedTo_) attachedTo_->RemoveCommandBuffer(kEvent, commandBuffer_.get());
    commandBuffer_.reset();
  }
  attachedTo_ = nullptr;
  if (highlightBuffer_ != nullptr) {
    if (highlightBuffer_->IsCreated()) highlightBuffer_->Release();
    highlightBuffer_.reset();
  }
}

// [SECTION] Buffer
int HighlightEffectBase::GetAntiAliasing() const {
  if (camera_ != nullptr) {
    const engine::RenderingPath path = camera_->actualRenderingPath();
    // Deferred rendering does not use hardware multisampling, so the quality setting is ignored
    // there.
    if (path == engine::RenderingPath::DeferredLighting || path == engine::RenderingPath::DeferredShading) return 1;
  }
  const int aa = engine::QualitySettings::antiAliasing();
  // The quality setting uses 0 for off, while a texture's sample count starts at 1.
  return aa == 0 ? 1 : aa;
}

void HighlightEffectBase::PrepareBuffer() {
  if (camera_ == nullptr) return;
  const int aa = GetAntiAliasing();
  const int width = camera_->pixelWidth(), height = camera_->pixelHeight();
  // A buffer released by a disable is made again even when the size has not changed.
  if (width == cachedWidth_ && height == cachedHeight_ && aa == cachedAntiAliasing_ && highlightBuffer_ != nullptr &&
      highlightBuffer_->IsCreated()) {
    return;
  }
  cachedWidth_ = width;
  cachedHeight_ = height;
  cachedAntiAliasing_ = aa;
  if (highlightBuffer_ != nullptr && highlightBuffer_->IsCreated()) highlightBuffer_->Release();
  highlightBuffer_ = std::make_unique<engine::RenderTexture>(width, height, 24, engine::RenderTextureFormat::ARGB32,
                                                             engine::RenderTextureReadWrite::Default);
  highlightBuffer_->set_name("HighlightBuffer");
  highlightBuffer_->set_antiAliasing(aa);
  highlightBuffer_->filterMode = engine::FilterMode::Point;
  highlightBuffer_->useMipMap = false;
  highlightBuffer_->wrapMode = engine::TextureWrapMode::Clamp;
  if (!highlightBuffer_->Create()) engine::Debug::LogError(names::kBufferNotCreated);
  bufferTarget_ = engine::RenderTargetIdentifier(highlightBuffer_.get());
  // The shader global still refers to the previous texture, so it is set again for each new one.
  engine::Shader::SetGlobalTexture(HighlightShaderIds::get_HighlightBuffer(), highlightBuffer_.get());
  const float s = flippedDevice_ ? -1.0f : 1.0f;
  // The lower bound of 1 keeps a view of zero size from dividing by zero; a height of 1080 gives
  // 1/1080.
  engine::Shader::SetGlobalVector(HighlightShaderIds::get_BufferTexelSize(),
                                  engine::Vector4(s / static_cast<float>(std::max(width, 1)),
                                                  1.0f / static_cast<float>(std::max(height, 1)), 0.0f, 0.0f));
  // The recorded commands name the old target, so they have to be recorded again.
  isDirty_ = true;
}

// [SECTION] Frame
void HighlightEffectBase::OnPreRender() {
  if (commandBuffer_ == nullptr || camera_ == nullptr) return;
  // View size or sample count may have changed since the last frame, so the target is settled
  // before anything is recorded into it.
  PrepareBuffer();
  // With one sample per pixel the highlighters use the camera's depth, otherwise the buffer's own.
  // Going from 1 sample to 4 sends 1.0 as the depth mode, and the commands are recorded again
  // because their depth target differs.
  const bool shared = GetAntiAliasing() == 1;
  if (shared != depthShared_) {
    depthShared_ = shared;
    Highlighter::SetGlobalDepthMode(shared ? 0.0f : 1.0f);
    engine::Debug::LogWarning(shared ? names::kDepthToShared : names::kDepthToOwn);
    isDirty_ = true;
  }
  Highlighter::SetGlobalParamA(paramA);
  Highlighter::SetGlobalParamB(paramB);
  isDirty_ = HighlighterRegistry::IsDirty() || isDirty_;
  // The call stands left of the ||, so the highlighters are updated even when the frame is already
  // dirty; the other order would skip them.
  isDirty_ = UpdateHighlighters() || isDirty_;
  if (isDirty_) {
    RebuildCommandBuffer();
    isDirty_ = false;
  }
}

bool HighlightEffectBase::UpdateHighlighters() {
  bool changed = false;
  // By index, without a copy: the frame allocates nothing, and a highlighter that leaves
  // the registry during its update shortens the walk.
  const std::vector<Highlighter*>& highlighters = HighlighterRegistry::Highlighters();
  for (std::size_t i = 0; i < highlighters.size(); ++i) {
    // Here too the call comes first, so one change does not stop the later highlighters from being
    // updated.
    changed = highlighters[i]->UpdateHighlighting(depthShared_) || changed;
  }
  return changed;
}

void HighlightEffectBase::FillBuffer(engine::CommandBuffer& buffer, int stage) {
  const std::vector<Highlighter*>& highlighters = HighlighterRegistry::Highlighters();
  for (std::size_t i = 0; i < highlighters.size(); ++i) highlighters[i]->FillBuffer(buffer, stage);
}

// Records the whole sequence without drawing anything: highlighters, downsampling, blur passes,
// then the cut. The camera replays it every frame until the next rebuild, so the settings read
// here stay fixed until then.
void HighlightEffectBase::RebuildCommandBuffer() {
  using engine::RenderTargetIdentifier;
  engine::CommandBuffer& buffer = *commandBuffer_;
  ++rebuildCount_;
  buffer.Clear();
  const RenderTargetIdentifier depthTarget =
      depthShared_ ? RenderTargetIdentifier(engine::BuiltinRenderTextureType::CameraTarget) : bufferTarget_;
  buffer.SetRenderTarget(bufferTarget_, depthTarget);
  // Depth is cleared only when it is the buffer's own; clearing the shared one would wipe the
  // depth the scene has already drawn.
  buffer.ClearRenderTarget(!depthShared_, true, clearColor_, 1.0f);
  // Every highlighter records one stage before the next stage begins, so stage order holds across
  // objects and not just within one.
  for (int stage = 0; stage < 3; ++stage) FillBuffer(buffer, stage);

  // At least one pixel: a texture of none cannot be drawn into.
  const int w = std::max(highlightBuffer_->width() / downsampleFactor_, 1);
  const int h = std::max(highlightBuffer_->height() / downsampleFactor_, 1);
  const int temp1 = HighlightShaderIds::get_BlurTemp1();
  const int temp2 = HighlightShaderIds::get_BlurTemp2();
  buffer.GetTemporaryRT(temp1, w, h, 0, engine::FilterMode::Bilinear, engine::RenderTextureFormat::ARGB32,
                        engine::RenderTextureReadWrite::Default, 1);
  buffer.GetTemporaryRT(temp2, w, h, 0, engine::FilterMode::Bilinear, engine::RenderTextureFormat::ARGB32,
                        engine::RenderTextureReadWrite::Default, 1);
  const RenderTargetIdentifier t1 = RenderTargetIdentifier::Temporary(temp1);
  const RenderTargetIdentifier t2 = RenderTargetIdentifier::Temporary(temp2);
  buffer.Blit(bufferTarget_, t1);
  // The passes alternate between two textures because one cannot be read while it is being drawn
  // into. With a minimum spread of 0.5 and a spread of 0.25, three passes use offsets 0.5, 0.75
  // and 1.0.
  for (int i = 0; i < iterations_; ++i) {
    buffer.SetGlobalFloat(HighlightShaderIds::get_BlurOffset(), blurMinSpread_ + blurSpread_ * static_cast<float>(i));
    if (i % 2 == 0) {
      buffer.Blit(t1, t2, blurMaterial_.get());
    } else {
      buffer.Blit(t2, t1, blurMaterial_.get());
    }
  }
  // An even number of passes ends in t1 and an odd one in t2: two passes go t1 to t2 to t1. With
  // none, t1 still holds the plain downsampled picture.
  buffer.SetGlobalTexture(HighlightShaderIds::get_BlurredBuffer(), iterations_ % 2 == 0 ? t1 : t2);
  // The blits changed the render target, so it is set back before the quad is drawn.
  buffer.SetRenderTarget(bufferTarget_, depthTarget);
  buffer.DrawMesh(quad_.get(), engine::Matrix4x4::identity, cutMaterial_, 0, -1);
  buffer.ReleaseTemporaryRT(temp1);
  buffer.ReleaseTemporaryRT(temp2);
}

void HighlightEffectBase::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
  // Only the camera's image is passed in here; the highlight textures were made global earlier.
  engine::Graphics::Blit(source, destination, compositeMaterial_);
}
