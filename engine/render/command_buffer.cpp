/*
 * Records rendering commands in commands_ in the order of the calls; none of them is carried out
 * here. Each recording method appends one Command through Push and fills in the fields its kind
 * needs, leaving the rest as a new Command has them.
 */
#include "engine/render/command_buffer.h"

namespace engine {

// Callers fill in the returned command at once, before another Push can grow commands_.
CommandBuffer::Command& CommandBuffer::Push(Kind kind) {
  commands_.emplace_back();
  commands_.back().kind = kind;
  return commands_.back();
}

void CommandBuffer::DrawRenderer(Renderer* renderer, Material* material, int subMeshIndex, int shaderPass) {
  // A draw of nothing, or of no material, draws nothing: it is not recorded.
  if (renderer == nullptr || material == nullptr) return;
  Command& c = Push(Kind::DrawRenderer);
  c.renderer = renderer;
  c.material = material;
  c.subMeshIndex = subMeshIndex;
  c.shaderPass = shaderPass;
}

void CommandBuffer::DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int subMeshIndex,
                             int shaderPass) {
  // As with DrawRenderer, a missing mesh or material leaves no command behind.
  if (mesh == nullptr || material == nullptr) return;
  Command& c = Push(Kind::DrawMesh);
  c.mesh = mesh;
  c.matrix = matrix;
  c.material = material;
  c.subMeshIndex = subMeshIndex;
  c.shaderPass = shaderPass;
}

// The one identifier serves as both colour and depth target.
void CommandBuffer::SetRenderTarget(const RenderTargetIdentifier& color) { SetRenderTarget(color, color); }

void CommandBuffer::SetRenderTarget(const RenderTargetIdentifier& color, const RenderTargetIdentifier& depth) {
  Command& c = Push(Kind::SetRenderTarget);
  c.color = color;
  c.depth = depth;
}

// A command is recorded even when both flags are false. The clear value goes into depthValue,
// since the field depth holds a target identifier in SetRenderTarget.
void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth) {
  Command& c = Push(Kind::ClearRenderTarget);
  c.clearDepth = clearDepth;
  c.clearColor = clearColor;
  c.backgroundColor = backgroundColor;
  c.depthValue = depth;
}

// Creates no texture yet: the request is stored as given, and nameId is what a later
// ReleaseTemporaryRT refers to.
void CommandBuffer::GetTemporaryRT(int nameId, int width, int height, int depthBits, FilterMode filter,
                                   RenderTextureFormat format, RenderTextureReadWrite readWrite, int antiAliasing) {
  Command& c = Push(Kind::GetTemporaryRT);
  c.nameId = nameId;
  c.width = width;
  c.height = height;
  c.depthBits = depthBits;
  c.filter = filter;
  c.format = format;
  c.readWrite = readWrite;
  c.antiAliasing = antiAliasing;
}

void CommandBuffer::ReleaseTemporaryRT(int nameId) {
  Command& c = Push(Kind::ReleaseTemporaryRT);
  c.nameId = nameId;
}

void CommandBuffer::SetGlobalFloat(int nameId, float value) {
  Command& c = Push(Kind::SetGlobalFloat);
  c.nameId = nameId;
  c.value = value;
}

void CommandBuffer::SetGlobalTexture(int nameId, const RenderTargetIdentifier& texture) {
  Command& c = Push(Kind::SetGlobalTexture);
  c.nameId = nameId;
  // The texture travels in source, the field Blit also reads from.
  c.source = texture;
}

void CommandBuffer::Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination) {
  Command& c = Push(Kind::Blit);
  c.source = source;
  c.destination = destination;
}

// Records the same kind as the overload without a material, so the two differ only in material and
// shaderPass. The material is not tested for null, unlike in the draw methods.
void CommandBuffer::Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination,
                         Material* material, int pass) {
  Command& c = Push(Kind::Blit);
  c.source = source;
  c.destination = destination;
  c.material = material;
  c.shaderPass = pass;
}

}  // namespace engine
