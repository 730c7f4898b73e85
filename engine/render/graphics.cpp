/*
 * Copies and filters pictures on the CPU. The material Blit falls back to the plain one when there
 * is no image pass to run, and otherwise hands the colour and depth buffers to RunImagePasses; the
 * plain Blit goes through CopyScaled.
 */
#include "engine/render/graphics.h"

#include <algorithm>
#include <memory>

#include "engine/render/shader.h"

namespace engine {

void Graphics::CopyScaled(const Image& source, Image& destination) {
  const int sw = source.width(), sh = source.height();
  const int dw = destination.width(), dh = destination.height();
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return;
  if (sw == dw && sh == dh) {
    destination = source;
    return;
  }
  for (int y = 0; y < dh; ++y) {
    // Source rows [y0, y1) lie under row y: 5 rows into 2 give [0, 2) and [2, 5). When enlarging,
    // the range can come out empty, so max keeps one row: 2 rows into 4 read 0, 0, 1, 1. The long
    // long product avoids int overflow.
    const int y0 = static_cast<int>(static_cast<long long>(y) * sh / dh);
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * sh / dh));
    for (int x = 0; x < dw; ++x) {
      const int x0 = static_cast<int>(static_cast<long long>(x) * sw / dw);
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * sw / dw));
      unsigned r = 0, g = 0, b = 0, a = 0, n = 0;
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const Rgba8& p = source.at(sx, sy);
          r += p.r;
          g += p.g;
          b += p.b;
          a += p.a;
          ++n;
        }
      }
      // Adding n / 2 rounds to the nearest value: a sum of 3 over 2 pixels gives 2, not 1. n is at
      // least 1 here.
      destination.at(x, y) = Rgba8{static_cast<std::uint8_t>((r + n / 2) / n), static_cast<std::uint8_t>((g + n / 2) / n),
                                   static_cast<std::uint8_t>((b + n / 2) / n), static_cast<std::uint8_t>((a + n / 2) / n)};
    }
  }
}

void Graphics::RunImagePasses(const RenderTexture* source, Image& target, std::vector<float>* depth,
                              const Material& material, int pass) {
  const Shader* shader = material.shader();
  if (shader == nullptr) return;
  const auto& passes = shader->imagePasses();
  for (int i = 0; i < static_cast<int>(passes.size()); ++i) {
    // A negative pass runs them all; an index past the end matches none and leaves the target as
    // it was. Passes share one source and target, so a later pass is not handed the earlier one's
    // output as its source.
    if (pass >= 0 && i != pass) continue;
    ImagePassContext context{source, target, depth, material};
    passes[static_cast<std::size_t>(i)](context);
  }
}

void Graphics::Blit(RenderTexture* source, RenderTexture* destination) {
  if (source == nullptr || destination == nullptr || source == destination) return;
  CopyScaled(source->colorBuffer(), destination->colorBuffer());
}

void Graphics::Blit(RenderTexture* source, RenderTexture* destination, Material* material, int pass) {
  if (source == nullptr || destination == nullptr) return;
  // With source and destination the same, this fallback does nothing, as the plain Blit returns
  // early.
  if (material == nullptr || material->shader() == nullptr || material->shader()->imagePasses().empty()) {
    Blit(source, destination);
    return;
  }
  // A pass reads its source while it writes: drawing onto the source reads a copy.
  std::unique_ptr<RenderTexture> copy;
  const RenderTexture* from = source;
  if (source == destination) {
    copy = std::make_unique<RenderTexture>(source->width(), source->height(), 0);
    copy->colorBuffer() = source->colorBuffer();
    from = copy.get();
  }
  source->Create();
  RunImagePasses(from, destination->colorBuffer(), destination->hasDepth() ? &destination->depthBuffer() : nullptr,
                 *material, pass);
}

}  // namespace engine
