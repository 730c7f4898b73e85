#pragma once
// A list of rendering commands recorded for later, in order, and run by the renderer
// when the camera it is attached to reaches its event (see Camera::AddCommandBuffer).
// Commands keep weak references to what they draw, so a renderer, mesh or material
// destroyed after recording reads as null and its command draws nothing.
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace engine {

class CommandBuffer {
 public:
  enum class Kind {
    DrawRenderer,
    DrawMesh,
    SetRenderTarget,
    ClearRenderTarget,
    GetTemporaryRT,
    ReleaseTemporaryRT,
    SetGlobalFloat,
    SetGlobalTexture,
    Blit,
  };
  struct Command {
    Kind kind = Kind::DrawRenderer;
    Ref<Renderer> renderer;
    Ref<Mesh> mesh;
    Ref<Material> material;  // draws and blits; null for a plain blit
    int subMeshIndex = 0;
    // -1 draws (or blits with) every pass of the material's shader.
    int shaderPass = -1;
    Matrix4x4 matrix;  // draw mesh: mesh space to world space
    // Set render target.
    RenderTargetIdentifier color;
    RenderTargetIdentifier depth;
    // Blit: source and destination; set global texture: the texture in `source`.
    RenderTargetIdentifier source;
    RenderTargetIdentifier destination;
    bool clearDepth = false, clearColor = false;
    Color backgroundColor;
    float depthValue = 1.0f;
    // Temporary textures, globals: the shader property id, the size and settings.
    int nameId = 0;
    int width = 0, height = 0, depthBits = 0, antiAliasing = 1;
    FilterMode filter = FilterMode::Point;
    RenderTextureFormat format = RenderTextureFormat::ARGB32;
    RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default;
    float value = 0.0f;
  };

  CommandBuffer() = default;
  explicit CommandBuffer(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void set_name(std::string value) { name_ = std::move(value); }

  void DrawRenderer(Renderer* renderer, Material* material, int subMeshIndex = 0, int shaderPass = -1);
  void DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int subMeshIndex = 0, int shaderPass = -1);
  void SetRenderTarget(const RenderTargetIdentifier& color);
  void SetRenderTarget(const RenderTargetIdentifier& color, const RenderTargetIdentifier& depth);
  // depth is the distance value in the 0 (near) .. 1 (far) range; 1 empties the buffer.
  void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth = 1.0f);
  void GetTemporaryRT(int nameId, int width, int height, int depthBits = 0, FilterMode filter = FilterMode::Point,
                      RenderTextureFormat format = RenderTextureFormat::ARGB32,
                      RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default, int antiAliasing = 1);
  void ReleaseTemporaryRT(int nameId);
  void SetGlobalFloat(int nameId, float value);
  void SetGlobalTexture(int nameId, const RenderTargetIdentifier& texture);
  // A plain copy (scaled to the destination's size), or through the material's passes.
  void Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination);
  void Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination, Material* material,
            int pass = -1);
  void Clear() { commands_.clear(); }
  int sizeInBytes() const { return static_cast<int>(commands_.size() * sizeof(Command)); }

  const std::vector<Command>& commands() const { return commands_; }

 private:
  Command& Push(Kind kind);

  std::string name_;
  std::vector<Command> commands_;
};

}  // namespace engine
