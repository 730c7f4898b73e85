/*
 * Replays a camera's command buffers and image effects on the CPU over its already drawn pass. The
 * constructor copies the viewport's colour and depth out of the frame into a texture of its own,
 * and `RunAll` plays the buffers and then the effects on that texture before writing it back. Mesh
 * draws are not rasterized one by one: `Draw` gathers them in a pending list, and `Flush`
 * rasterizes that list into the current targets. Steps that switch, clear, copy or release a
 * target therefore flush first, so that earlier draws land in the right texture and in recorded
 * order.
 */
#include "engine/render/command_buffer_runner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/behaviour_registry.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/image_effect.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/shader.h"
#include "engine/render/software_renderer.h"
#include "engine/transform.h"

namespace engine {

namespace {

// Depth of a pixel where nothing has been drawn; every finite distance is nearer than it.
constexpr float kEmptyDepth = std::numeric_limits<float>::infinity();

// Clamps before scaling, so values outside 0..1 cannot wrap around in the byte; 0.5 gives 127.5,
// which rounds to 128.
std::uint8_t ToByte(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Active image effects in component order, which is the order they are chained in. A component
// that is no Behaviour casts to null, and so does its effect, so `behaviour` is only used when it
// is set.
std::vector<ImageEffect*> EffectsOf(const Camera& camera) {
  std::vector<ImageEffect*> effects;
  const GameObject* object = camera.gameObject();
  for (std::size_t i = 0; i < object->componentCount(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(object->GetComponentAt(i));
    auto* effect = dynamic_cast<ImageEffect*>(behaviour);
    if (effect != nullptr && behaviour->isActiveAndEnabled()) effects.push_back(effect);
  }
  return effects;
}

}  // namespace

CommandBufferRunner::CommandBufferRunner(const Camera& camera, const RenderPass& pass, Image& frame,
                                         std::vector<float>& frameDepth, SoftwareRenderer& rasterizer)
    : camera_(camera), pass_(pass), frame_(frame), frameDepth_(frameDepth), rasterizer_(rasterizer) {
  const int w = frame.width(), h = frame.height();
  x0_ = std::clamp(static_cast<int>(std::floor(pass.x)), 0, w);
  const int x1 = std::clamp(static_cast<int>(std::ceil(pass.x + pass.width)), 0, w);
  // The pass measures y from the bottom while frame rows count from the top, hence the flip. With
  // a frame 100 high, a pass at y 10 and 30 high covers rows 60 up to, not including, 90. Floor
  // and ceil widen a fractional edge to whole pixels, and the clamps keep the copies inside the
  // frame.
  y0_ = std::clamp(static_cast<int>(std::floor(h - (pass.y + pass.height))), 0, h);
  const int y1 = std::clamp(static_cast<int>(std::ceil(h - pass.y)), 0, h);
  width_ = std::max(x1 - x0_, 0);
  height_ = std::max(y1 - y0_, 0);
  cameraTarget_ = std::make_unique<RenderTexture>(width_, height_, 24);
  cameraTarget_->set_name("CameraTarget");
  if (cameraTarget_->Create()) {
    Image& colour = cameraTarget_->colorBuffer();
    std::vector<float>& depth = cameraTarget_->depthBuffer();
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const std::size_t from = static_cast<std::size_t>(y0_ + y) * w + static_cast<std::size_t>(x0_ + x);
        colour.at(x, y) = frame.at(x0_ + x, y0_ + y);
        // A depth vector shorter than the frame reads as empty where it has no entry.
        depth[static_cast<std::size_t>(y) * width_ + x] = from < frameDepth.size() ? frameDepth[from] : kEmptyDepth;
      }
    }
  }
  colorTarget_ = depthTarget_ = cameraTarget_.get();
}

CommandBufferRunner::~CommandBufferRunner() {
  // Temporaries outlive the buffer that asked for them, so those never released by a command are
  // given back here.
  for (auto& [id, texture] : temporaries_) RenderTexture::ReleaseTemporary(texture);
}

// Makes the same test as `EffectsOf`, but stops at the first hit and builds no list.
bool CommandBufferRunner::HasWork(const Camera& camera) {
  if (camera.commandBufferCount() > 0) return true;
  const GameObject* object = camera.gameObject();
  for (std::size_t i = 0; i < object->componentCount(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(object->GetComponentAt(i));
    if (dynamic_cast<ImageEffect*>(behaviour) != nullptr && behaviour->isActiveAndEnabled()) return true;
  }
  return false;
}

void CommandBufferRunner::RunAll() {
  // Without storage there is no copy of the picture to work on, so the frame is left as it was
  // drawn.
  if (!cameraTarget_->IsCreated()) return;
  for (CommandBuffer* buffer : camera_.OrderedCommandBuffers()) Run(*buffer);
  RunImageEffects();
  const Image& colour = cameraTarget_->colorBuffer();
  const std::vector<float>& depth = cameraTarget_->depthBuffer();
  const int w = frame_.width();
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      Rgba8 pixel = colour.at(x, y);
      pixel.a = 255;  // the screen stays opaque
      frame_.at(x0_ + x, y0_ + y) = pixel;
      const std::size_t to = static_cast<std::size_t>(y0_ + y) * w + static_cast<std::size_t>(x0_ + x);
      if (to < frameDepth_.size()) frameDepth_[to] = depth[static_cast<std::size_t>(y) * width_ + x];
    }
  }
}

// Looks the identifier up when the command runs, so a temporary's name means the texture it holds
// at that moment. Null means nothing usable was found; each caller decides what to do then.
RenderTexture* CommandBufferRunner::Resolve(const RenderTargetIdentifier& id) {
  switch (id.kind) {
    case RenderTargetIdentifier::Kind::Builtin:
      if (id.builtin == BuiltinRenderTextureType::CurrentActive) return colorTarget_;
      return id.builtin == BuiltinRenderTextureType::CameraTarget ? cameraTarget_.get() : nullptr;
    case RenderTargetIdentifier::Kind::Texture:
      return id.texture != nullptr && !id.texture->isDestroyed() ? id.texture : nullptr;
    case RenderTargetIdentifier::Kind::Temporary: {
      auto it = temporaries_.find(id.nameId);
      return it == temporaries_.end() ? nullptr : it->second;
    }
    case RenderTargetIdentifier::Kind::None:
      break;
  }
  return nullptr;
}

void CommandBufferRunner::Run(const CommandBuffer& buffer) {
  using Kind = CommandBuffer::Kind;
  // Each buffer starts on the camera's target, whatever the one before it left bound; temporaries
  // carry over.
  colorTarget_ = depthTarget_ = cameraTarget_.get();
  for (const CommandBuffer::Command& command : buffer.commands()) {
    switch (command.kind) {
      case Kind::DrawRenderer:
      case Kind::DrawMesh:
        Draw(command);
        break;
      case Kind::SetRenderTarget: {
        // Pending draws go to whatever the targets are at the flush, so it must come before the
        // switch.
        Flush();
        RenderTexture* colour = Resolve(command.color);
        RenderTexture* depth = Resolve(command.depth);
        // An unresolved colour falls back to the camera's target, and an unresolved depth to the
        // depth of the chosen colour texture.
        colorTarget_ = colour != nullptr ? colour : cameraTarget_.get();
        depthTarget_ = depth != nullptr ? depth : colorTarget_;
        break;
      }
      case Kind::ClearRenderTarget: {
        // Draws recorded before the clear must be wiped by it, not appear on top of it.
        Flush();
        if (command.clearColor) {
          const Color& c = command.backgroundColor;
          colorTarget_->colorBuffer().Fill(Rgba8{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
        }
        // The buffer holds view distances, so the 0..1 value is spread between the planes: with
        // near 1 and far 101, 0.25 fills 26. Negative values count as the near plane.
        if (command.clearDepth && depthTarget_->hasDepth()) {
          // 1 is the far end, which is no depth at all; nearer values lie between the planes.
          const float value = command.depthValue >= 1.0f
                                  ? kEmptyDepth
                                  : pass_.nearPlane + std::max(command.depthValue, 0.0f) * (pass_.farPlane - pass_.nearPlane);
          std::vector<float>& depth = depthTarget_->depthBuffer();
          std::fill(depth.begin(), depth.end(), value);
        }
        break;
      }
      case Kind::GetTemporaryRT: {
        Flush();
        auto it = temporaries_.find(command.nameId);
        // A name holds one texture at a time; asking again gives the former one back.
        if (it != temporaries_.end()) RenderTexture::ReleaseTemporary(it->second);
        // Sizes of 0 or less mean the camera's.
        const int w = command.width > 0 ? command.width : width_;
        const int h = command.height > 0 ? command.height : height_;
        RenderTexture* texture = RenderTexture::GetTemporary(w, h, command.depthBits, command.format,
                                                             command.readWrite, command.antiAliasing);
        texture->filterMode = command.filter;
        texture->Create();
        temporaries_[command.nameId] = texture;
        break;
      }
      case Kind::ReleaseTemporaryRT: {
        Flush();
        auto it = temporaries_.find(command.nameId);
        if (it == temporaries_.end()) break;
        // Colour is reset before depth because depth falls back to `colorTarget_`. If one texture
        // served as both, the other order would leave depth on the released texture.
        if (colorTarget_ == it->second) colorTarget_ = cameraTarget_.get();
        if (depthTarget_ == it->second) depthTarget_ = colorTarget_;
        RenderTexture::ReleaseTemporary(it->second);
        temporaries_.erase(it);
        break;
      }
      case Kind::SetGlobalFloat:
        Shader::SetGlobalFloat(command.nameId, command.value);
        break;
      case Kind::SetGlobalTexture:
        Shader::SetGlobalTexture(command.nameId, Resolve(command.source));
        break;
      case Kind::Blit:
        // The source may be the texture just drawn to, so its draws must be in it before the copy.
        Flush();
        Graphics::Blit(Resolve(command.source), Resolve(command.destination), command.material.get(),
                       command.shaderPass);
        break;
    }
  }
  // Leaves nothing pending: the next buffer resets the targets, and the effects and write-back
  // read the pixels directly.
  Flush();
}

// Queues a mesh for the next flush, or runs a screen-space shader at once. A missing material,
// renderer or mesh skips the command.
void CommandBufferRunner::Draw(const CommandBuffer::Command& command) {
  const Material* material = command.material.get();
  if (material == nullptr) return;
  const Mesh* mesh = nullptr;
  Matrix4x4 localToWorld;
  if (command.kind == CommandBuffer::Kind::DrawRenderer) {
    const Renderer* renderer = command.renderer.get();
    if (renderer == nullptr) return;
    const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
    mesh = filter != nullptr ? filter->sharedMesh() : nullptr;
    // A renderer's transform is read now, when the command runs, whereas a mesh draw uses the
    // matrix stored at recording.
    localToWorld = renderer->transform()->localToWorldMatrix();
  } else {
    mesh = command.mesh.get();
    localToWorld = command.matrix;
  }
  if (mesh == nullptr || mesh->vertexCount() == 0 || !mesh->IsDrawable()) return;
  const Shader* shader = material->shader();
  if (shader != nullptr && !shader->imagePasses().empty()) {
    // A screen-space shader: its passes cover the target.
    Flush();
    Graphics::RunImagePasses(nullptr, colorTarget_->colorBuffer(),
                             depthTarget_->hasDepth() ? &depthTarget_->depthBuffer() : nullptr, *material,
                             command.shaderPass);
    return;
  }
  // The first draw after a flush starts a new list with one pass over the whole target. It clears
  // nothing, as the target's content must survive, and keeps the camera's planes and projection
  // scales. `Begin` also empties the lit colours, so it has to precede `LightVertices` below,
  // whose returned offset points into them.
  if (!pendingAny_) {
    pending_.Begin(colorTarget_->width(), colorTarget_->height());
    RenderPass pass = pass_;
    pass.x = 0.0f;
    pass.y = 0.0f;
    pass.width = static_cast<float>(colorTarget_->width());
    pass.height = static_cast<float>(colorTarget_->height());
    pass.clearColor = pass.clearDepth = false;
    pass.camera = nullptr;
    pending_.AddPass(pass);
    pendingAny_ = true;
  }
  DrawCommand draw{mesh, command.subMeshIndex, DrawList::WorldToView(camera_) * localToWorld,
                   DrawMaterial::From(*material)};
  if (DrawList::IsLit(*material, *mesh)) {
    draw.litColorsOffset = pending_.LightVertices(*mesh, localToWorld);
    draw.cullBack = true;
  }
  pending_.AddCommand(draw);
}

// Rasterizes the pending draws into the current targets. The list itself stays filled until the
// next `Draw` begins it anew; `pendingAny_` alone marks it as spent.
void CommandBufferRunner::Flush() {
  if (!pendingAny_) return;
  pendingAny_ = false;
  Image& colour = colorTarget_->colorBuffer();
  const std::size_t size = static_cast<std::size_t>(colour.width()) * colour.height();
  // Depth is used only when it matches the colour target pixel for pixel. Otherwise, say 512x512
  // colour with 256x256 depth, a scratch buffer emptied at each flush stands in, so draws hide one
  // another within a flush but not across flushes.
  const bool ownDepth = depthTarget_->hasDepth() && depthTarget_->width() == colorTarget_->width() &&
                        depthTarget_->height() == colorTarget_->height();
  if (ownDepth) {
    rasterizer_.DrawOnto(pending_, colour, depthTarget_->depthBuffer());
  } else {
    scratchDepth_.assign(size, kEmptyDepth);
    rasterizer_.DrawOnto(pending_, colour, scratchDepth_);
  }
}

// Chains the effects, each reading the previous one's output: with two, camera target to first
// temporary, first to second, then second back to the camera target.
void CommandBufferRunner::RunImageEffects() {
  const std::vector<ImageEffect*> effects = EffectsOf(camera_);
  if (effects.empty()) return;
  std::vector<RenderTexture*> used;
  RenderTexture* source = cameraTarget_.get();
  for (ImageEffect* effect : effects) {
    RenderTexture* destination = RenderTexture::GetTemporary(width_, height_, 0);
    destination->Create();
    used.push_back(destination);
    Ref<Behaviour> owner(dynamic_cast<Behaviour*>(effect));
    BehaviourRegistry::Call(owner, "OnRenderImage", [&] { effect->OnRenderImage(source, destination); });
    source = destination;
  }
  // Fitted to the viewport: an effect may leave its destination of another size, or
  // without storage (destroyed), and the copy back into the frame reads the viewport's
  // size. Nothing to fit leaves the camera's picture as it was.
  Graphics::CopyScaled(source->pixels(), cameraTarget_->colorBuffer());
  // Released only after the copy, since the last destination is still its source.
  for (RenderTexture* texture : used) RenderTexture::ReleaseTemporary(texture);
}

}  // namespace engine
