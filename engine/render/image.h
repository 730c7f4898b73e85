#pragma once
// An RGBA8 picture in memory: what the software renderer draws into and the PNG writer
// reads. Row 0 is the top row, as in the written file.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace engine {

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// Pixels start on a cache line, so renderer threads drawing neighbouring parts of one
// row never share a line whose other half is not theirs.
template <typename T>
struct CacheLineAllocator {
  using value_type = T;
  static constexpr std::align_val_t kAlignment{64};
  CacheLineAllocator() = default;
  template <typename U>
  CacheLineAllocator(const CacheLineAllocator<U>&) {}  // NOLINT: rebinding, as allocators do
  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlignment)); }
  void deallocate(T* p, std::size_t) { ::operator delete(p, kAlignment); }
  friend bool operator==(const CacheLineAllocator&, const CacheLineAllocator&) { return true; }
};

class Image {
 public:
  Image() = default;
  Image(int width, int height, Rgba8 fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  // (x, y) with y counted from the top; the caller keeps inside the picture.
  Rgba8& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const Rgba8& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

  void Fill(Rgba8 colour);
  void Resize(int width, int height, Rgba8 fill = {});

  // Tightly packed rows, top row first, four bytes per pixel.
  const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(pixels_.data()); }
  std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(pixels_.data()); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgba8, CacheLineAllocator<Rgba8>> pixels_;
};

static_assert(sizeof(Rgba8) == 4, "Image::bytes relies on packed RGBA8 pixels");

}  // namespace engine
