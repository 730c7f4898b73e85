#pragma once
// A texture the renderer draws into: a colour picture (top row first, as the renderer's
// images are) and, when asked for, a depth buffer of view distances. Its storage exists
// between Create and Release; a texture that was never created is created on first use,
// as a drawing target or a blit's destination. Temporary textures are handed out from a
// pool by size and settings and given back with ReleaseTemporary.
#include <vector>

#include "engine/render/image.h"
#include "engine/render/texture2d.h"

namespace engine {

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1 };
enum class RenderTextureReadWrite { Default = 0, Linear = 1, sRGB = 2 };

class RenderTexture final : public Texture {
 public:
  // depthBits 0 makes no depth buffer; 16 or more make one (24 carries the stencil too).
  RenderTexture(int width, int height, int depthBits, RenderTextureFormat format = RenderTextureFormat::ARGB32,
                RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default);
  ~RenderTexture() override;

  int depth() const { return depthBits_; }
  RenderTextureFormat format() const { return format_; }
  RenderTextureReadWrite readWrite() const { return readWrite_; }
  // Multi-sample count (1, 2, 4 or 8); the software renderer draws one sample.
  int antiAliasing() const { return antiAliasing_; }
  void set_antiAliasing(int value);
  bool useMipMap = false;

  // Makes the storage: false (and nothing made) for a size of 0 or less.
  bool Create();
  bool IsCreated() const { return created_; }
  // Frees the storage; the texture object stays and can be created again.
  void Release();

  // The storage, created when needed; empty when it cannot be.
  Image& colorBuffer();
  std::vector<float>& depthBuffer();
  bool hasDepth() const { return depthBits_ > 0; }
  // The storage as it is (empty when not created), for reading.
  const Image& pixels() const { return colour_; }

  // A pooled texture of these settings: a released one reused, else a new one. The
  // caller hands it back with ReleaseTemporary; the pool drops what is unused at reset.
  static RenderTexture* GetTemporary(int width, int height, int depthBits = 0,
                                     RenderTextureFormat format = RenderTextureFormat::ARGB32,
                                     RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default,
                                     int antiAliasing = 1);
  static void ReleaseTemporary(RenderTexture* texture);
  // Textures handed out and not given back (tests and diagnostics).
  static int temporaryInUse();
  static void ResetTemporaries();

 protected:
  void DestroyObject() override;

 private:
  int depthBits_;
  RenderTextureFormat format_;
  RenderTextureReadWrite readWrite_;
  int antiAliasing_ = 1;
  bool created_ = false;
  Image colour_;
  std::vector<float> depth_;
};

// Where a command draws: the camera's own picture, a render texture, or a temporary
// texture named by a shader property id.
enum class BuiltinRenderTextureType { None = 0, CurrentActive = 1, CameraTarget = 2 };

struct RenderTargetIdentifier {
  enum class Kind { None, Builtin, Texture, Temporary };
  Kind kind = Kind::None;
  BuiltinRenderTextureType builtin = BuiltinRenderTextureType::None;
  RenderTexture* texture = nullptr;
  int nameId = 0;

  RenderTargetIdentifier() = default;
  RenderTargetIdentifier(BuiltinRenderTextureType type) : kind(Kind::Builtin), builtin(type) {}  // NOLINT
  RenderTargetIdentifier(RenderTexture* rt) : kind(Kind::Texture), texture(rt) {}              // NOLINT
  // A temporary texture got under this property id.
  static RenderTargetIdentifier Temporary(int id) {
    RenderTargetIdentifier r;
    r.kind = Kind::Temporary;
    r.nameId = id;
    return r;
  }
  friend bool operator==(const RenderTargetIdentifier&, const RenderTargetIdentifier&) = default;
};

}  // namespace engine
