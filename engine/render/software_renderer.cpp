/*
 * Draws a list of triangle commands into an image on the CPU, tile by tile on several threads.
 * DrawPass does the set-up on the calling thread: SetUpCommand brings vertices to view space,
 * SetUpTriangle makes a Shading and AddCoverage the fixed-point Coverage that refers to it.
 * Coverages are then binned by tile, and RunParallel hands the tiles to DrawTile, which finds each
 * row's span for DrawSpan. While tiles are drawn the shadings, coverages and bins are just read,
 * and each tile writes its own pixels and depth, so drawing itself needs no lock.
 */
#include "engine/render/software_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>

#include <unistd.h>

#include "engine/render/command_buffer_runner.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/png_writer.h"
#include "engine/render/texture2d.h"

namespace engine {

// [SECTION] Set-up records
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Screen positions are snapped to 1/256 pixel for the edge functions.
constexpr int kSubBits = 8;
constexpr std::int64_t kSub = 1 << kSubBits;
// The centre of pixel px lies at px * 256 + 128 in these units.
constexpr std::int64_t kHalfSub = kSub / 2;
// Beyond this many pixels from the origin a triangle's coverage is first cut to the
// viewport, so the fixed-point edge products stay far inside 64 bits.
constexpr float kGuardBand = 16384.0f;
// Texture coordinates in texels with 24 fractional bits.
constexpr int kTexBits = 24;
constexpr double kTexOne = static_cast<double>(std::int64_t{1} << kTexBits);
// Scaled by 2^24 this is about 1.7e18, which still fits a signed 64-bit integer (about 9.2e18).
constexpr double kTexLimit = 1e11;  // texels; far past any wrap that matters

// Plain division cuts towards zero, which is wrong for pixels left of the origin: -7 / 4 gives -1,
// while FloorDiv(-7, 4) is -((7 + 3) / 4) = -2.
std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {  // d > 0
  return n >= 0 ? n / d : -((-n + d - 1) / d);
}
std::int64_t CeilDiv(std::int64_t n, std::int64_t d) { return -FloorDiv(-n, d); }

std::int64_t ToTexFixed(double texels) {
  // Only NaN differs from itself; it becomes 0 because it has no integer to round to.
  if (!(texels == texels)) return 0;
  return static_cast<std::int64_t>(std::llround(std::clamp(texels, -kTexLimit, kTexLimit) * kTexOne));
}

// round(x / 255) for x in 0 .. 255 * 255.
inline std::uint32_t Div255(std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// A colour factor in 16-bit fixed point (65536 is 1), for a factor of 0 .. 4.
inline std::uint32_t ColourFactor(float k) {
  // Written as a negation so that NaN ends here too, along with zero and negative factors.
  if (!(k > 0.0f)) return 0;
  return static_cast<std::uint32_t>(std::min(k, 4.0f) * 65536.0f + 0.5f);
}
// A factor of 65536 returns the texel unchanged; 32768 turns 255 into (255 * 32768 + 32768) >> 16
// = 128. The cap is needed because factors reach 4.
inline std::uint32_t Modulate(std::uint32_t texel, std::uint32_t factor) {
  return std::min<std::uint32_t>(255, (texel * factor + 32768) >> 16);
}

// Decides which of two triangles sharing an edge gets the pixels centred exactly on it. With equal
// winding they run along the edge in opposite directions, so (dx, dy) and (-dx, -dy) give one true
// and one false. Without this rule a blended seam would be drawn twice or left open.
bool OwnsEdge(std::int64_t dx, std::int64_t dy) { return dy > 0 || (dy == 0 && dx < 0); }

struct Plane {
  float a = 0.0f, dx = 0.0f, dy = 0.0f;  // value at vertex 0 and its screen gradients
};

// Texel access with the texture's wrap mode.
struct TexelSource {
  const Color32* pixels = nullptr;
  int width = 0, height = 0;
  bool clamp = false;
  bool bilinear = false;

  explicit TexelSource(const Texture2D* texture) {
    // An empty texture counts as none, which also keeps the wrapping below from dividing by a zero
    // size.
    if (texture == nullptr || texture->width() == 0 || texture->height() == 0) return;
    pixels = texture->GetPixels32().data();
    width = texture->width();
    height = texture->height();
    clamp = texture->wrapMode == TextureWrapMode::Clamp;
    bilinear = texture->filterMode != FilterMode::Point;
  }
  int WrapX(std::int64_t x) const {
    if (clamp) return static_cast<int>(std::clamp<std::int64_t>(x, 0, width - 1));
    // The remainder takes the sign of x: for width 4, x = -1 gives -1, which is moved to 3.
    const std::int64_t m = x % width;
    return static_cast<int>(m < 0 ? m + width : m);
  }
  int WrapY(std::int64_t y) const {
    if (clamp) return static_cast<int>(std::clamp<std::int64_t>(y, 0, height - 1));
    const std::int64_t m = y % height;
    return static_cast<int>(m < 0 ? m + height : m);
  }
  const Color32& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

  // The texel colour at fixed-point texel coordinates (u, v), v from the bottom row. For
  // bilinear filtering the coordinates are already moved back by half a texel.
  Color32 Sample(std::int64_t u, std::int64_t v) const {
    // No texture reads as white, so the colour factors alone decide the pixel.
    if (pixels == nullptr) return Color32(255, 255, 255, 255);
    // The shift rounds down for negative values as well: -0.25 texels lies in texel -1, not 0.
    const std::int64_t tx = u >> kTexBits;
    const std::int64_t ty = v >> kTexBits;
    if (!bilinear) return At(WrapX(tx), WrapY(ty));
    return Mix(u, v, WrapX(tx), WrapX(tx + 1), WrapY(ty), WrapY(ty + 1));
  }
  // Bilinear at (u, v) when its four texels lie inside the picture.
  Color32 Bilinear(std::int64_t u, std::int64_t v) const {
    const int x = static_cast<int>(u >> kTexBits), y = static_cast<int>(v >> kTexBits);
    return Mix(u, v, x, x + 1, y, y + 1);
  }
  Color32 Mix(std::int64_t u, std::int64_t v, int x0, int x1, int y0, int y1) const {
    // The top 8 fraction bits become the weights, and the four weights sum to 65536. With fx = 64
    // and fy = 0, texels 100 and 200 get weights 49152 and 16384 and mix to 125.
    const std::uint32_t fx = static_cast<std::uint32_t>((u >> (kTexBits - 8)) & 255);
    const std::uint32_t fy = static_cast<std::uint32_t>((v >> (kTexBits - 8)) & 255);
    const Color32& c00 = At(x0, y0);
    const Color32& c10 = At(x1, y0);
    const Color32& c01 = At(x0, y1);
    const Color32& c11 = At(x1, y1);
    const std::uint32_t w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy, w11 = fx * fy;
    auto mix = [&](std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
      return static_cast<std::uint8_t>((a * w00 + b * w10 + c * w01 + d * w11 + 32768) >> 16);
    };
    return Color32(mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
                   mix(c00.a, c10.a, c01.a, c11.a));
  }
};

// Blends (or writes, for opaque draws) one shaded pixel.
inline void WritePixel(Rgba8& out, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a, bool blend) {
  if (blend) {
    // Source and background weights sum to 255: 200 over 100 with alpha 128 is (25600 + 12700) /
    // 255, rounded to 150.
    const std::uint32_t keep = 255 - a;
    out.r = static_cast<std::uint8_t>(Div255(r * a + out.r * keep));
    out.g = static_cast<std::uint8_t>(Div255(g * a + out.g * keep));
    out.b = static_cast<std::uint8_t>(Div255(b * a + out.b * keep));
  } else {
    out.r = static_cast<std::uint8_t>(r);
    out.g = static_cast<std::uint8_t>(g);
    out.b = static_cast<std::uint8_t>(b);
  }
  out.a = 255;
}

// `white`: the colour factors are all 1, so texels pass unchanged.
template <bool white>
void FlatSpan(const TexelSource& texture, std::int64_t u, std::int64_t v, std::int64_t uStep, std::int64_t vStep,
              const std::uint32_t* colour, Rgba8* out, int count, bool blend) {
  auto put = [&](Rgba8& pixel, const Color32& t) {
    if constexpr (white) {
      if (!blend || t.a == 255) {
        pixel = Rgba8{t.r, t.g, t.b, 255};
      } else if (t.a != 0) {
        WritePixel(pixel, t.r, t.g, t.b, t.a, true);
      }
    } else {
      const std::uint32_t a = Modulate(t.a, colour[3]);
      // A transparent result leaves the pixel as it is; an opaque draw ignores alpha and writes
      // anyway.
      if (blend && a == 0) return;
      WritePixel(pixel, Modulate(t.r, colour[0]), Modulate(t.g, colour[1]), Modulate(t.b, colour[2]), a, blend);
    }
  };
  if (texture.pixels == nullptr) {
    const Color32 t(255, 255, 255, 255);
    for (int i = 0; i < count; ++i) put(out[i], t);
    return;
  }
  constexpr std::int64_t kFraction = (std::int64_t{1} << kTexBits) - 1;
  // Bilinear filtering of samples that all fall on texel centres is a plain look-up.
  const bool onCentres = ((u | v | uStep | vStep) & kFraction) == 0;
  if (!texture.bilinear || onCentres) {
    // Coordinates move in a straight line, so the first and last sample bound all those between.
    // Checking the two ends once replaces a wrap for every pixel.
    const std::int64_t uLast = u + uStep * (count - 1), vLast = v + vStep * (count - 1);
    const std::int64_t tx0 = std::min(u, uLast) >> kTexBits, tx1 = std::max(u, uLast) >> kTexBits;
    const std::int64_t ty0 = std::min(v, vLast) >> kTexBits, ty1 = std::max(v, vLast) >> kTexBits;
    if (tx0 >= 0 && ty0 >= 0 && tx1 < texture.width && ty1 < texture.height) {
      // Wholly inside the picture: no wrapping.
      if (vStep == 0) {
        const Color32* texels = texture.pixels + static_cast<std::size_t>(v >> kTexBits) * texture.width;
        for (int i = 0; i < count; ++i, u += uStep) put(out[i], texels[u >> kTexBits]);
      } else {
        for (int i = 0; i < count; ++i, u += uStep, v += vStep) {
          put(out[i], texture.At(static_cast<int>(u >> kTexBits), static_cast<int>(v >> kTexBits)));
        }
      }
      return;
    }
  }
  if (texture.bilinear) {
    const std::int64_t uLast = u + uStep * (count - 1), vLast = v + vStep * (count - 1);
    // Bilinear reads the next texel too, so the upper bound is one higher: a sample at 10.5 needs
    // texels 10 and 11.
    const std::int64_t tx0 = std::min(u, uLast) >> kTexBits, tx1 = (std::max(u, uLast) >> kTexBits) + 1;
    const std::int64_t ty0 = std::min(v, vLast) >> kTexBits, ty1 = (std::max(v, vLast) >> kTexBits) + 1;
    if (tx0 >= 0 && ty0 >= 0 && tx1 < texture.width && ty1 < texture.height) {
      // All four texels of every sample inside the picture: no wrapping.
      for (int i = 0; i < count; ++i, u += uStep, v += vStep) put(out[i], texture.Bilinear(u, v));
      return;
    }
  }
  // Spans that touch the picture's border come here, where each sample wraps or clamps by itself.
  for (int i = 0; i < count; ++i, u += uStep, v += vStep) put(out[i], texture.Sample(u, v));
}

}  // namespace

// The values of one triangle that DrawSpan evaluates per pixel: a plane gives a + dx * (x - x0) +
// dy * (y - y0) at a pixel centre. It always describes the whole triangle, even when its coverage
// was cut into pieces.
struct SoftwareRenderer::Shading {
  int command = 0;
  bool perspective = false;
  bool constantColour = false;  // one vertex colour over the whole triangle
  bool depthInside = false;     // every point lies between the near and far planes
  float x0 = 0.0f, y0 = 0.0f;   // vertex 0 on the screen, where the planes are anchored
  // Orthographic: the values. Perspective: the values divided by z, and 1 / z.
  Plane z, u, v, r, g, b, a, lx, ly;
  // Orthographic: texel coordinates at pixel (refX, refY) and their steps per pixel.
  int refX = 0, refY = 0;
  std::int64_t u00 = 0, uStepX = 0, uStepY = 0, v00 = 0, vStepX = 0, vStepY = 0;
  std::uint32_t colour[4] = {0, 0, 0, 0};  // constant colour times the tint, as factors
};

// The pixels of one triangle or of a piece of it, as three directed edges in 1/256 pixel. Several
// coverages may name the same shading, which is why the two are separate records. A pixel is
// inside when every edge value less its bias is at least 0.
struct SoftwareRenderer::Coverage {
  std::int64_t fromX[3], fromY[3], dx[3], dy[3];
  std::int64_t bias[3];
  int minX, maxX, minY, maxY;  // pixels, inside the viewport
  int shading;
};

// [SECTION] Threads
SoftwareRenderer::SoftwareRenderer(int threads) {
  // hardware_concurrency may answer 0 when the count is unknown, hence the lower bound of 1.
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  threadCount_ = threads;
  ownerProcess_ = getpid();
  // Starts one worker fewer than asked for, because the thread calling RunParallel takes jobs as
  // well. A count of 1 starts none and everything runs inline.
  for (int i = 1; i < threads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
  // Return only once every worker waits for work: a thread still starting up allocates,
  // and a process forked then (a death test) would inherit the allocator's lock held.
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return parked_ == static_cast<int>(workers_.size()); });
}

SoftwareRenderer::~SoftwareRenderer() {
  if (getpid() != ownerProcess_) {
    // A forked child (a death test, a kill test) has the thread objects but none of the
    // threads: joining would wait for ever and destroying them terminates, so they are
    // kept, reachable, until the child's exit. The condition variables still count the
    // parent's waiting workers, and destroying such a one waits for them: they start
    // afresh in their places instead.
    static auto* abandoned = new std::vector<std::thread>();
    for (std::thread& worker : workers_) abandoned->push_back(std::move(worker));
    workers_.clear();
    new (&wake_) std::condition_variable();
    new (&done_) std::condition_variable();
    return;
  }
  {
    // The flag is set under the lock so that a worker about to wait cannot miss the wake-up
    // between its check and its sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void SoftwareRenderer::WorkerLoop() {
  std::uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  ++parked_;
  done_.notify_all();
  for (;;) {
    // The generation number tells a new batch from one already seen, so a spurious wake-up goes
    // back to waiting. A worker that arrives after the last job was taken finds none and waits
    // again.
    wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
    if (stopping_) return;
    seen = generation_;
    while (nextJob_ < jobCount_) {
      const int job = nextJob_++;
      // The counters change under the lock; only the job runs without it. job_ can still be read
      // here because RunParallel keeps it until jobsLeft_ is 0, and this job has not been counted
      // off yet.
      lock.unlock();
      (*job_)(job);
      lock.lock();
      if (--jobsLeft_ == 0) done_.notify_all();
    }
  }
}

// Runs job(0) to job(count - 1) and returns when all are done. The members describe a single
// batch, so a job must not start another one on the same renderer.
void SoftwareRenderer::RunParallel(int count, const std::function<void(int)>& job) {
  if (workers_.empty() || count <= 1) {
    for (int i = 0; i < count; ++i) job(i);
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  // Borrowed, not copied: the caller's function outlives the batch because this call waits for its
  // end.
  job_ = &job;
  jobCount_ = count;
  nextJob_ = 0;
  jobsLeft_ = count;
  ++generation_;
  wake_.notify_all();
  while (nextJob_ < jobCount_) {
    const int index = nextJob_++;
    lock.unlock();
    job(index);
    lock.lock();
    --jobsLeft_;
  }
  // The last job may have been handed out while workers are still busy with earlier ones, so an
  // empty queue is not yet the end.
  done_.wait(lock, [&] { return jobsLeft_ == 0; });
  job_ = nullptr;
}

// [SECTION] Frame and passes
void SoftwareRenderer::RenderFrame(Image& target) {
  DrawList list;
  list.RecordFrame();
  Render(list, target);
}

void SoftwareRenderer::SetUpTargets(int width, int height) {
  width_ = width;
  height_ = height;
  // Rounds up, so a partial tile at the right or bottom edge gets its own entry.
  tilesX_ = (width_ + kTileSize - 1) / kTileSize;
  tilesY_ = (height_ + kTileSize - 1) / kTileSize;
  const std::size_t tiles = static_cast<std::size_t>(tilesX_) * tilesY_;
  depth_.resize(static_cast<std::size_t>(width_) * height_);
  // A flag of 1 means the tile's depth counts as infinite whatever depth_ holds there. The buffer
  // is therefore not cleared up front, and tiles where nothing writes depth save that work.
  depthClean_.assign(tiles, 1);
  bins_.resize(tiles);
}

void SoftwareRenderer::Render(const DrawList& list, Image& target) {
  // The frame starts opaque black. A picture of the right size is blackened by the
  // tiles of the first pass when that pass covers it all, on every thread.
  blackPending_ = target.width() == list.width() && target.height() == list.height();
  if (!blackPending_) target.Resize(list.width(), list.height(), Rgba8{0, 0, 0, 255});
  SetUpTargets(list.width(), list.height());
  for (const RenderPass& pass : list.passes()) {
    DrawPass(list, pass, target);
    if (pass.camera != nullptr && CommandBufferRunner::HasWork(*pass.camera)) RunCameraExtras(pass, target);
  }
  // Still pending when no pass had a visible viewport, since DrawPass returns before it settles
  // the black fill.
  if (blackPending_) target.Fill(Rgba8{0, 0, 0, 255});
  blackPending_ = false;
}

// Draws over an existing picture and tests against the caller's depth. Nothing happens when the
// target and the list differ in size.
void SoftwareRenderer::DrawOnto(const DrawList& list, Image& target, std::vector<float>& depth) {
  if (target.width() != list.width() || target.height() != list.height()) return;
  SetUpTargets(list.width(), list.height());
  // Entries the caller did not have become infinitely far; existing ones keep their distances.
  depth.resize(depth_.size(), kInfinity);
  // Swapping lets the passes work in the caller's buffer without copying it; the swap at the end
  // hands it back with the new depths.
  depth_.swap(depth);
  // The depth here is real from the start, so no tile may be treated as clean, or the caller's
  // distances would be overlooked.
  std::fill(depthClean_.begin(), depthClean_.end(), 0);
  blackPending_ = false;
  for (const RenderPass& pass : list.passes()) DrawPass(list, pass, target);
  depth_.swap(depth);
}

void SoftwareRenderer::RunCameraExtras(const RenderPass& pass, Image& target) {
  // The camera's depth must be real for the commands to test against it.
  for (int tile = 0; tile < tilesX_ * tilesY_; ++tile) {
    std::uint8_t& clean = depthClean_[static_cast<std::size_t>(tile)];
    if (clean == 0) continue;
    const int tx0 = (tile % tilesX_) * kTileSize, ty0 = (tile / tilesX_) * kTileSize;
    const int tx1 = std::min(tx0 + kTileSize, width_), ty1 = std::min(ty0 + kTileSize, height_);
    for (int y = ty0; y < ty1; ++y) {
      std::fill_n(depth_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + tx0, tx1 - tx0, kInfinity);
    }
    clean = 0;
  }
  // Made once and kept. With one thread it has no workers and draws on the calling thread.
  if (offscreen_ == nullptr) offscreen_ = std::make_unique<SoftwareRenderer>(1);
  CommandBufferRunner runner(*pass.camera, pass, target, depth_, *offscreen_);
  runner.RunAll();
}

void SoftwareRenderer::DrawPass(const DrawList& list, const RenderPass& pass, Image& target) {
  list_ = &list;
  // Floor and ceil widen the viewport to whole pixels, and the clamps keep it inside the picture.
  vx0_ = std::clamp(static_cast<int>(std::floor(pass.x)), 0, width_);
  vx1_ = std::clamp(static_cast<int>(std::ceil(pass.x + pass.width)), 0, width_);
  // The pass measures y from the bottom, the picture's rows count from the top: in a picture 100
  // high, y 10 and height 30 become rows 60 to 89.
  vy0_ = std::clamp(static_cast<int>(std::floor(height_ - (pass.y + pass.height))), 0, height_);
  vy1_ = std::clamp(static_cast<int>(std::ceil(height_ - pass.y)), 0, height_);
  if (vx0_ >= vx1_ || vy0_ >= vy1_) return;
  nearPlane_ = pass.nearPlane;
  farPlane_ = pass.farPlane;
  fillBlack_ = false;
  if (blackPending_) {
    // The tiles can blacken the picture only when the viewport covers it all; otherwise the part
    // outside would keep old pixels, so it is filled at once.
    fillBlack_ = vx0_ == 0 && vy0_ == 0 && vx1_ == width_ && vy1_ == height_;
    if (!fillBlack_) target.Fill(Rgba8{0, 0, 0, 255});
    blackPending_ = false;
  }

  shadings_.clear();
  coverages_.clear();
  for (int i = 0; i < pass.commandCount; ++i) {
    const int index = pass.firstCommand + i;
    SetUpCommand(pass, list.commands()[static_cast<std::size_t>(index)], index);
  }
  for (auto& bin : bins_) bin.clear();
  // Walking the coverages in order keeps each bin in command order. Blending depends on that
  // order, and it holds whichever thread draws the tile.
  for (std::size_t i = 0; i < coverages_.size(); ++i) {
    const Coverage& c = coverages_[i];
    for (int ty = c.minY / kTileSize; ty <= c.maxY / kTileSize; ++ty) {
      for (int tx = c.minX / kTileSize; tx <= c.maxX / kTileSize; ++tx) {
        bins_[static_cast<std::size_t>(ty) * tilesX_ + tx].push_back(static_cast<std::uint32_t>(i));
      }
    }
  }
  const int tx0 = vx0_ / kTileSize, tx1 = (vx1_ - 1) / kTileSize;
  const int ty0 = vy0_ / kTileSize, ty1 = (vy1_ - 1) / kTileSize;
  const int rows = ty1 - ty0 + 1;
  // Handed out down the columns: tiles drawn at the same time then lie in different
  // rows of the picture and share no cache lines (side by side, each row of two tiles
  // meets in one, which the threads would pass back and forth).
  const std::function<void(int)> job = [&](int i) {
    // With 3 rows, job 4 is row 4 % 3 = 1 of column 4 / 3 = 1.
    const int tile = (ty0 + i % rows) * tilesX_ + tx0 + i / rows;
    DrawTile(list, pass, tile, target);
  };
  RunParallel(rows * (tx1 - tx0 + 1), job);
}

void SoftwareRenderer::DrawTile(const DrawList& list, const RenderPass& pass, int tile, Image& target) {
  const int tileX0 = (tile % tilesX_) * kTileSize;
  const int tileY0 = (tile / tilesX_) * kTileSize;
  const int tileX1 = std::min(tileX0 + kTileSize, width_);
  const int tileY1 = std::min(tileY0 + kTileSize, height_);
  const int x0 = std::max(tileX0, vx0_), x1 = std::min(tileX1, vx1_);
  const int y0 = std::max(tileY0, vy0_), y1 = std::min(tileY1, vy1_);
  if (x0 >= x1 || y0 >= y1) return;
  auto fillDepth = [&](int fx0, int fy0, int fx1, int fy1) {
    for (int y = fy0; y < fy1; ++y) {
      std::fill_n(depth_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + fx0, fx1 - fx0, kInfinity);
    }
  };
  // One job handles a tile, so its flag needs no lock, and being a whole byte it can change while
  // other threads change its neighbours.
  std::uint8_t& clean = depthClean_[static_cast<std::size_t>(tile)];

  if (pass.clearColor || fillBlack_) {
    const Rgba8 fill = pass.clearColor ? pass.background : Rgba8{0, 0, 0, 255};
    for (int y = y0; y < y1; ++y) std::fill_n(&target.at(x0, y), x1 - x0, fill);
  }
  if (pass.clearDepth && !clean) {
    // A clear of the whole tile just sets the flag. A partial one must write infinity into its own
    // part, because the rest of the tile keeps its earlier depth.
    if (x0 == tileX0 && y0 == tileY0 && x1 == tileX1 && y1 == tileY1) {
      clean = 1;
    } else {
      fillDepth(x0, y0, x1, y1);
    }
  }

  for (const std::uint32_t index : bins_[static_cast<std::size_t>(tile)]) {
    const Coverage& c = coverages_[index];
    const Shading& shading = shadings_[static_cast<std::size_t>(c.shading)];
    if (clean && list.commands()[static_cast<std::size_t>(shading.command)].material.writeDepth) {
      // The first depth written here: the tile's depth becomes real.
      fillDepth(tileX0, tileY0, tileX1, tileY1);
      clean = 0;
    }
    const int rowStart = std::max(c.minY, y0), rowEnd = std::min(c.maxY + 1, y1);
    const int colStart = std::max(c.minX, x0), colEnd = std::min(c.maxX + 1, x1);
    if (rowStart >= rowEnd || colStart >= colEnd) continue;
    // Each edge as a * px + b >= 0 over the row's pixel centres; b steps by dx per row.
    std::int64_t a[3], b[3];
    const std::int64_t yc = static_cast<std::int64_t>(rowStart) * kSub + kHalfSub;
    for (int e = 0; e < 3; ++e) {
      // The edge value is dx * (yc - fromY) - dy * (xc - fromX), with xc = 256 * px + 128. It is
      // split into a factor of px and a rest. Values are whole numbers, so a bias of 1 turns "at
      // least 0" into "above 0" and drops centres on an edge the triangle does not own.
      a[e] = -kSub * c.dy[e];
      b[e] = c.dx[e] * (yc - c.fromY[e]) - c.dy[e] * (kHalfSub - c.fromX[e]) - c.bias[e];
    }
    for (int py = rowStart; py < rowEnd; ++py) {
      std::int64_t left = colStart, right = colEnd - 1;
      for (int e = 0; e < 3; ++e) {
        // Solves the inequality for px instead of testing pixels: a = 512, b = -1300 needs px >=
        // 2.54, so the row starts at 3; a = -512, b = 1300 ends it at 2.
        if (a[e] > 0) {
          left = std::max(left, CeilDiv(-b[e], a[e]));
        } else if (a[e] < 0) {
          right = std::min(right, FloorDiv(b[e], -a[e]));
        } else if (b[e] < 0) {
          // An edge level with the row has one sign for all its pixels, so a negative value
          // empties the row.
          right = left - 1;
        }
        b[e] += c.dx[e] * kSub;
      }
      if (left <= right) DrawSpan(list, c, py, static_cast<int>(left), static_cast<int>(right) + 1, clean != 0, target);
    }
  }
}

// [SECTION] Set-up
void SoftwareRenderer::SetUpCommand(const RenderPass& pass, const DrawCommand& command, int commandIndex) {
  const Mesh& mesh = *command.mesh;
  const auto triangles = mesh.GetTriangles(command.subMesh);
  if (triangles.empty()) return;
  ++drawCalls_;
  const DrawMaterial& m = command.material;
  const int vertexCount = mesh.vertexCount();
  // The array is reused from command to command, so its contents hold just until the next set-up.
  viewVertices_.resize(static_cast<std::size_t>(vertexCount));
  const auto& positions = mesh.vertices();
  const auto& uvs = mesh.uv();
  const auto& colours = mesh.colors32();
  // Lit colours stored with the list replace the mesh's own when the command has an offset into
  // them.
  const Color32* lit = command.litColorsOffset >= 0 && list_ != nullptr
                           ? list_->litColors().data() + command.litColorsOffset
                           : nullptr;
  for (int i = 0; i < vertexCount; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    ViewVertex& v = viewVertices_[k];
    const Vector3& p = positions[k];
    v.view = command.localToView.MultiplyPoint3x4(p);
    Vector2 uv = uvs.empty() ? Vector2(0.0f, 0.0f) : uvs[k];
    if (m.uvTransform) uv = Vector2(uv.x * m.uvScale.x + m.uvOffset.x, uv.y * m.uvScale.y + m.uvOffset.y);
    v.uv = uv;
    if (!m.vertexColors) {
      v.color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    } else if (lit != nullptr) {
      v.color = static_cast<Color>(lit[k]);
    } else {
      v.color = colours.empty() ? Color(1.0f, 1.0f, 1.0f, 1.0f) : static_cast<Color>(colours[k]);
    }
    // The untransformed position is kept because the clip area is tested in mesh coordinates.
    v.local = Vector2(p.x, p.y);
  }
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    // Counted before culling, so faces turned away and triangles that cover no pixel are included.
    ++trianglesDrawn_;
    const ViewVertex v[3] = {viewVertices_[static_cast<std::size_t>(triangles[i])],
                             viewVertices_[static_cast<std::size_t>(triangles[i + 1])],
                             viewVertices_[static_cast<std::size_t>(triangles[i + 2])]};
    if (command.cullBack && FacesAway(v[0].view, v[1].view, v[2].view, pass.orthographic)) continue;
    if (pass.orthographic) {
      SetUpTriangle(pass, command, commandIndex, v[0], v[1], v[2]);
      continue;
    }
    // Perspective: cut the triangle at the near plane so nothing behind the eye projects.
    const float nearZ = pass.nearPlane;
    // Cutting a triangle with one plane leaves at most four corners: one corner behind the plane
    // gives two kept and two cut points, two behind give three in all.
    ViewVertex poly[4];
    int count = 0;
    for (int j = 0; j < 3; ++j) {
      const ViewVertex& from = v[j];
      const ViewVertex& to = v[(j + 1) % 3];
      const bool fromIn = from.view.z >= nearZ;
      const bool toIn = to.view.z >= nearZ;
      if (fromIn) poly[count++] = from;
      if (fromIn != toIn) {
        // The ends lie on different sides, so the divisor is not 0. With the near plane at 1, from
        // z 3 to z -1 gives t = -2 / -4 = 0.5.
        const float t = (nearZ - from.view.z) / (to.view.z - from.view.z);
        ViewVertex cut;
        cut.view = from.view + (to.view - from.view) * t;
        // Set exactly, since rounding could leave the point just before the near plane and fail
        // the range test in SetUpTriangle.
        cut.view.z = nearZ;
        cut.uv = Vector2(from.uv.x + (to.uv.x - from.uv.x) * t, from.uv.y + (to.uv.y - from.uv.y) * t);
        cut.color = Color(from.color.r + (to.color.r - from.color.r) * t, from.color.g + (to.color.g - from.color.g) * t,
                          from.color.b + (to.color.b - from.color.b) * t, from.color.a + (to.color.a - from.color.a) * t);
        cut.local = Vector2(from.local.x + (to.local.x - from.local.x) * t, from.local.y + (to.local.y - from.local.y) * t);
        if (count < 4) poly[count++] = cut;
      }
    }
    // A fan around the first corner: four corners give (0, 1, 2) and (0, 2, 3), fewer than three
    // give nothing.
    for (int j = 1; j + 1 < count; ++j) SetUpTriangle(pass, command, commandIndex, poly[0], poly[j], poly[j + 1]);
  }
}

void SoftwareRenderer::SetUpTriangle(const RenderPass& pass, const DrawCommand& command, int commandIndex,
                                     const ViewVertex& va, const ViewVertex& vb, const ViewVertex& vc) {
  const bool perspective = !pass.orthographic;
  struct P {
    float x, y, z;
  };
  auto project = [&](const ViewVertex& v) {
    float nx = v.view.x * pass.scaleX;
    float ny = v.view.y * pass.scaleY;
    if (perspective) {
      nx /= v.view.z;
      ny /= v.view.z;
    }
    // Maps -1..1 onto the viewport, so 0 lands in its middle; the return below turns y to count
    // from the top.
    const float sx = pass.x + (nx + 1.0f) * 0.5f * pass.width;
    const float sy = pass.y + (ny + 1.0f) * 0.5f * pass.height;
    return P{sx, static_cast<float>(height_) - sy, v.view.z};
  };
  P p[3] = {project(va), project(vb), project(vc)};
  const ViewVertex* v[3] = {&va, &vb, &vc};
  for (const P& q : p) {
    // Overflowed positions cannot be turned into integers later, so such a triangle is dropped.
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return;
  }
  float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
  if (area == 0.0f || !std::isfinite(area)) return;
  // Gives every triangle the same winding. The vertices are swapped along with the points, so each
  // point keeps its own colour and texture coordinates.
  if (area < 0.0f) {
    std::swap(p[1], p[2]);
    std::swap(v[1], v[2]);
    area = -area;
  }

  const DrawMaterial& m = command.material;
  Shading s;
  s.command = commandIndex;
  s.perspective = perspective;
  s.x0 = p[0].x;
  s.y0 = p[0].y;
  const float inv = 1.0f / area;
  const float e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;
  const float e2x = p[2].x - p[0].x, e2y = p[2].y - p[0].y;
  auto plane = [&](float a0, float a1, float a2) {
    Plane q;
    q.a = a0;
    // Solves for the gradients that reproduce the values at all three corners. For corners (0, 0),
    // (10, 0), (0, 10) with values 0, 1, 0 the area term is 100 and dx = (1 * 10 - 0) / 100 = 0.1
    // per pixel.
    q.dx = ((a1 - a0) * e2y - (a2 - a0) * e1y) * inv;
    q.dy = ((a2 - a0) * e1x - (a1 - a0) * e2x) * inv;
    return q;
  };
  // Perspective interpolates value / z and 1 / z, which are linear on the screen.
  float w[3] = {1.0f, 1.0f, 1.0f};
  if (perspective) {
    for (int i = 0; i < 3; ++i) w[i] = 1.0f / p[i].z;
  }
  auto planeOf = [&](auto get) { return plane(get(*v[0]) * w[0], get(*v[1]) * w[1], get(*v[2]) * w[2]); };
  s.z = perspective ? plane(w[0], w[1], w[2]) : plane(p[0].z, p[1].z, p[2].z);
  s.u = planeOf([](const ViewVertex& q) { return q.uv.x; });
  s.v = planeOf([](const ViewVertex& q) { return q.uv.y; });
  s.r = planeOf([](const ViewVertex& q) { return q.color.r; });
  s.g = planeOf([](const ViewVertex& q) { return q.color.g; });
  s.b = planeOf([](const ViewVertex& q) { return q.color.b; });
  s.a = planeOf([](const ViewVertex& q) { return q.color.a; });
  s.lx = planeOf([](const ViewVertex& q) { return q.local.x; });
  s.ly = planeOf([](const ViewVertex& q) { return q.local.y; });
  // Exact equality is enough to skip the colour planes; these factors come from the undivided
  // colour, so they hold in perspective too.
  s.constantColour = v[0]->color == v[1]->color && v[0]->color == v[2]->color;
  const Color& c = v[0]->color;
  s.colour[0] = ColourFactor(c.r * m.tint.r);
  s.colour[1] = ColourFactor(c.g * m.tint.g);
  s.colour[2] = ColourFactor(c.b * m.tint.b);
  s.colour[3] = ColourFactor(c.a * m.tint.a);
  s.depthInside = true;
  for (const P& q : p) {
    // Depth inside a triangle stays between its corners' depths, so three good corners make the
    // test per pixel needless. The negation also rejects NaN.
    if (!(q.z >= pass.nearPlane && q.z <= pass.farPlane)) s.depthInside = false;
  }
  const float minX = std::min({p[0].x, p[1].x, p[2].x});
  const float minY = std::min({p[0].y, p[1].y, p[2].y});
  s.refX = std::clamp(static_cast<int>(std::max(std::floor(minX), -kGuardBand)), vx0_, vx1_ - 1);
  s.refY = std::clamp(static_cast<int>(std::max(std::floor(minY), -kGuardBand)), vy0_, vy1_ - 1);
  if (!perspective && m.texture != nullptr) {
    const double tw = m.texture->width(), th = m.texture->height();
    // Texel centres lie at half texels, so bilinear coordinates move back by 0.5: position 3.5
    // becomes 3.0, which is texel 3 unmixed.
    const double half = m.texture->filterMode != FilterMode::Point ? 0.5 : 0.0;
    const float dx = (static_cast<float>(s.refX) + 0.5f) - s.x0, dy = (static_cast<float>(s.refY) + 0.5f) - s.y0;
    // Float rounding leaves samples a hair off the texel lattice when the picture maps
    // one texel to one pixel; put back on it, they are read without filtering.
    auto snap = [](std::int64_t value, std::int64_t tolerance) {
      constexpr std::int64_t one = std::int64_t{1} << kTexBits;
      const std::int64_t nearest = FloorDiv(value + one / 2, one) * one;
      return std::abs(value - nearest) <= tolerance ? nearest : value;
    };
    // This is 1/16384 of a texel. Steps get a tolerance 16 times tighter because their error is
    // multiplied by the number of pixels stepped.
    constexpr std::int64_t kSnap = std::int64_t{1} << (kTexBits - 14);
    s.u00 = snap(ToTexFixed((s.u.a + s.u.dx * dx + s.u.dy * dy) * tw - half), kSnap);
    s.v00 = snap(ToTexFixed((s.v.a + s.v.dx * dx + s.v.dy * dy) * th - half), kSnap);
    s.uStepX = snap(ToTexFixed(s.u.dx * tw), kSnap / 16);
    s.uStepY = snap(ToTexFixed(s.u.dy * tw), kSnap / 16);
    s.vStepX = snap(ToTexFixed(s.v.dx * th), kSnap / 16);
    s.vStepY = snap(ToTexFixed(s.v.dy * th), kSnap / 16);
  }

  const int shading = static_cast<int>(shadings_.size());
  // Added before the coverages, which refer to it by index, and taken back at the end when none
  // was made.
  shadings_.push_back(s);
  const std::size_t before = coverages_.size();
  bool inGuard = true;
  for (const P& q : p) {
    if (std::fabs(q.x) > kGuardBand || std::fabs(q.y) > kGuardBand) inGuard = false;
  }
  if (inGuard) {
    const double points[3][2] = {{p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[2].x, p[2].y}};
    AddCoverage(points, shading);
  } else {
    // Cut the coverage to just outside the viewport; the shading keeps the whole triangle.
    std::vector<std::array<double, 2>> poly = {{p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[2].x, p[2].y}};
    // The cut lies one pixel outside the viewport, so the new edges cannot show in it.
    const double bounds[4] = {vx0_ - 1.0, vy0_ - 1.0, vx1_ + 1.0, vy1_ + 1.0};
    for (int side = 0; side < 4 && !poly.empty(); ++side) {
      // Sides 0 and 1 are the lower x and y limits, 2 and 3 the upper ones; each round cuts the
      // polygon left by the one before.
      const int axis = side % 2;
      const bool low = side < 2;
      auto inside = [&](const std::array<double, 2>& q) { return low ? q[axis] >= bounds[side] : q[axis] <= bounds[side]; };
      std::vector<std::array<double, 2>> out;
      for (std::size_t i = 0; i < poly.size(); ++i) {
        const auto& from = poly[i];
        const auto& to = poly[(i + 1) % poly.size()];
        if (inside(from)) out.push_back(from);
        if (inside(from) != inside(to)) {
          const double t = (bounds[side] - from[axis]) / (to[axis] - from[axis]);
          out.push_back({from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t});
        }
      }
      poly = std::move(out);
    }
    for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
      const double points[3][2] = {{poly[0][0], poly[0][1]}, {poly[i][0], poly[i][1]}, {poly[i + 1][0], poly[i + 1][1]}};
      AddCoverage(points, shading);
    }
  }
  if (coverages_.size() == before) shadings_.pop_back();
}

// Precondition: the points lie within the guard band or were cut near the viewport, so the 64-bit
// products below cannot overflow.
void SoftwareRenderer::AddCoverage(const double (*points)[2], int shading) {
  std::int64_t x[3], y[3];
  for (int i = 0; i < 3; ++i) {
    // Snaps to the grid: 10.3 becomes 2637. Triangles sharing a vertex position get the same
    // integers, so no gap opens between them.
    x[i] = std::llround(points[i][0] * kSub);
    y[i] = std::llround(points[i][1] * kSub);
  }
  // Computed again after snapping, which can flatten a thin triangle or turn its winding round.
  std::int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
  if (area == 0) return;
  if (area < 0) {
    std::swap(x[1], x[2]);
    std::swap(y[1], y[2]);
  }
  Coverage c;
  c.shading = shading;
  // Edge e runs from vertex e + 1 to vertex e + 2, as the weight of vertex e.
  for (int e = 0; e < 3; ++e) {
    const int from = (e + 1) % 3, to = (e + 2) % 3;
    c.fromX[e] = x[from];
    c.fromY[e] = y[from];
    c.dx[e] = x[to] - x[from];
    c.dy[e] = y[to] - y[from];
    c.bias[e] = OwnsEdge(c.dx[e], c.dy[e]) ? 0 : 1;
  }
  const std::int64_t minX = std::min({x[0], x[1], x[2]}), maxX = std::max({x[0], x[1], x[2]});
  const std::int64_t minY = std::min({y[0], y[1], y[2]}), maxY = std::max({y[0], y[1], y[2]});
  // Keeps pixels whose centres lie in the box: a left side at 2637 gives (2637 - 128) / 256 = 9.8,
  // so the first is pixel 10, centred at 10.5.
  c.minX = static_cast<int>(std::max<std::int64_t>(vx0_, CeilDiv(minX - kHalfSub, kSub)));
  c.maxX = static_cast<int>(std::min<std::int64_t>(vx1_ - 1, FloorDiv(maxX - kHalfSub, kSub)));
  c.minY = static_cast<int>(std::max<std::int64_t>(vy0_, CeilDiv(minY - kHalfSub, kSub)));
  c.maxY = static_cast<int>(std::min<std::int64_t>(vy1_ - 1, FloorDiv(maxY - kHalfSub, kSub)));
  // Small triangles can fall between pixel centres, and those outside the viewport end here as
  // well.
  if (c.minX > c.maxX || c.minY > c.maxY) return;
  coverages_.push_back(c);
}

// [SECTION] Spans
void SoftwareRenderer::DrawSpan(const DrawList& list, const Coverage& coverage, int py, int xl, int xr,
                                bool depthClean, Image& target) {
  const Shading& s = shadings_[static_cast<std::size_t>(coverage.shading)];
  const DrawMaterial& m = list.commands()[static_cast<std::size_t>(s.command)].material;
  const TexelSource texture(m.texture);
  Rgba8* row = &target.at(0, py);
  float* depthRow = depth_.data() + static_cast<std::ptrdiff_t>(py) * width_;
  const bool blend = m.blend;

  // The quick path needs every per-pixel decision settled beforehand: one colour, no clip area,
  // depth in range, nothing to test against and none to write. Perspective is excluded because its
  // texture coordinates do not advance by equal steps.
  if (!s.perspective && s.constantColour && !m.clipArea && s.depthInside && !m.writeDepth && depthClean) {
    // Flat 2D: texel coordinates step in fixed point, nothing else varies.
    const std::int64_t rows = py - s.refY, columns = xl - s.refX;
    const std::int64_t u = s.u00 + s.uStepY * rows + s.uStepX * columns;
    const std::int64_t v = s.v00 + s.vStepY * rows + s.vStepX * columns;
    const bool white = s.colour[0] == 65536 && s.colour[1] == 65536 && s.colour[2] == 65536 && s.colour[3] == 65536;
    if (white) {
      FlatSpan<true>(texture, u, v, s.uStepX, s.vStepX, s.colour, row + xl, xr - xl, blend);
    } else {
      FlatSpan<false>(texture, u, v, s.uStepX, s.vStepX, s.colour, row + xl, xr - xl, blend);
    }
    return;
  }

  const float dy = (static_cast<float>(py) + 0.5f) - s.y0;
  const double halfTexel = texture.bilinear ? 0.5 : 0.0;
  for (int x = xl; x < xr; ++x) {
    const float dx = (static_cast<float>(x) + 0.5f) - s.x0;
    auto at = [&](const Plane& q) { return q.a + q.dx * dx + q.dy * dy; };
    float z, k = 1.0f;
    if (s.perspective) {
      // Values were stored divided by z, so multiplying by this z restores them. Halfway on the
      // screen between z 2 and z 4, 1 / z is 0.375 and z is 2.67, not 3.
      z = 1.0f / at(s.z);
      k = z;
    } else {
      z = at(s.z);
    }
    if (!s.depthInside && !(z >= nearPlane_ && z <= farPlane_)) continue;
    // A clean tile's memory may hold old values, so it is not read. Equal depth passes, which lets
    // a later draw cover an earlier one at the same distance.
    if (!depthClean && m.depthTest && z > depthRow[x]) continue;
    if (m.clipArea) {
      // Scale and offset map the clip area to -1..1 on both axes; points beyond 1 either way are
      // outside it.
      const float cx = at(s.lx) * k * m.clipScale.x + m.clipOffset.x;
      const float cy = at(s.ly) * k * m.clipScale.y + m.clipOffset.y;
      if (std::fabs(cx) > 1.0f || std::fabs(cy) > 1.0f) continue;
    }
    std::uint32_t kr = s.colour[0], kg = s.colour[1], kb = s.colour[2], ka = s.colour[3];
    if (!s.constantColour) {
      kr = ColourFactor(at(s.r) * k * m.tint.r);
      kg = ColourFactor(at(s.g) * k * m.tint.g);
      kb = ColourFactor(at(s.b) * k * m.tint.b);
      ka = ColourFactor(at(s.a) * k * m.tint.a);
    }
    Color32 t(255, 255, 255, 255);
    if (texture.pixels != nullptr) {
      t = texture.Sample(ToTexFixed(static_cast<double>(at(s.u) * k) * texture.width - halfTexel),
                         ToTexFixed(static_cast<double>(at(s.v) * k) * texture.height - halfTexel));
    }
    const std::uint32_t a = Modulate(t.a, ka);
    // Skipping here also skips the depth write, so fully transparent pixels of a blended draw do
    // not hide what is drawn later behind them.
    if (blend && a == 0) continue;
    WritePixel(row[x], Modulate(t.r, kr), Modulate(t.g, kg), Modulate(t.b, kb), a, blend);
    if (m.writeDepth) depthRow[x] = z;
  }
}

// [SECTION] Screenshot
std::error_code WriteScreenshot(const std::filesystem::path& path) {
  // The program's renderer: its threads are started once, not for every picture.
  Image frame;
  FrameRenderer::softwareRenderer().RenderFrame(frame);
  return PngWriter::Write(path, frame);
}

}  // namespace engine
