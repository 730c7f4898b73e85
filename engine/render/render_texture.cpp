/*
 * Manages the colour and depth storage of a drawable texture and a shared pool of temporary ones.
 * Both buffer accessors go through Create, so storage appears on first use. GetTemporary marks a
 * pool entry as used and ReleaseTemporary merely clears the mark, so a reused texture still holds
 * its earlier pixels. ResetTemporaries frees the pooled textures, and pointers handed out before
 * it must not be used afterwards.
 */
#include "engine/render/render_texture.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/static_reset.h"

namespace engine {

namespace {

struct PoolEntry {
  std::unique_ptr<RenderTexture> texture;
  bool inUse = false;
};

// Pooled textures live until the pool is reset; a destroyed one leaves it.
std::vector<PoolEntry>& Pool() {
  static std::vector<PoolEntry> pool;
  return pool;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format,
                             RenderTextureReadWrite readWrite)
    : Texture("RenderTexture", std::max(width, 0), std::max(height, 0)),
      depthBits_(std::max(depthBits, 0)),
      format_(format),
      readWrite_(readWrite) {
  filterMode = FilterMode::Bilinear;
  wrapMode = TextureWrapMode::Clamp;
}

RenderTexture::~RenderTexture() = default;

void RenderTexture::set_antiAliasing(int value) {
  // Unsupported counts fall back to one sample: 3 and 16 both give 1.
  antiAliasing_ = value == 2 || value == 4 || value == 8 ? value : 1;
}

bool RenderTexture::Create() {
  if (created_) return true;
  if (width_ <= 0 || height_ <= 0 || isDestroyed()) return false;
  colour_.Resize(width_, height_, Rgba8{0, 0, 0, 0});
  // Infinity is farther than any drawn point, so the first depth test at a pixel passes.
  if (hasDepth()) depth_.assign(static_cast<std::size_t>(width_) * height_, std::numeric_limits<float>::infinity());
  created_ = true;
  return true;
}

void RenderTexture::Release() {
  colour_ = Image();
  depth_.clear();
  // clear keeps the vector's capacity; this asks for the memory back.
  depth_.shrink_to_fit();
  created_ = false;
}

Image& RenderTexture::colorBuffer() {
  Create();
  return colour_;
}

std::vector<float>& RenderTexture::depthBuffer() {
  Create();
  return depth_;
}

void RenderTexture::DestroyObject() {
  Release();
  MarkDestroyed();
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBits, RenderTextureFormat format,
                                           RenderTextureReadWrite readWrite, int antiAliasing) {
  static const bool registered = (StaticReset::Register(&RenderTexture::ResetTemporaries), true);
  (void)registered;
  std::vector<PoolEntry>& pool = Pool();
  // A destroyed texture can hold no storage again: once given back it leaves the pool.
  std::erase_if(pool, [](const PoolEntry& entry) { return !entry.inUse && entry.texture->isDestroyed(); });
  for (PoolEntry& entry : pool) {
    RenderTexture& t = *entry.texture;
    // Compares with the clamped values the constructor stored. The sample count is no part of the
    // match, as it is set anew.
    if (!entry.inUse && t.width() == std::max(width, 0) && t.height() == std::max(height, 0) &&
        t.depth() == std::max(depthBits, 0) && t.format() == format && t.readWrite() == readWrite) {
      entry.inUse = true;
      t.set_antiAliasing(antiAliasing);
      return &t;
    }
  }
  // The entry owns its texture through a pointer, so the address handed out stays valid when the
  // vector grows.
  pool.push_back(PoolEntry{std::make_unique<RenderTexture>(width, height, depthBits, format, readWrite), true});
  pool.back().texture->set_antiAliasing(antiAliasing);
  pool.back().texture->set_name("TempBuffer");
  return pool.back().texture.get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
  for (PoolEntry& entry : Pool()) {
    if (entry.texture.get() == texture) entry.inUse = false;
  }
}

int RenderTexture::temporaryInUse() {
  return static_cast<int>(std::count_if(Pool().begin(), Pool().end(), [](const PoolEntry& e) { return e.inUse; }));
}

void RenderTexture::ResetTemporaries() { Pool().clear(); }

}  // namespace engine
