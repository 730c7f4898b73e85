#include "ui/controls/df_sprite.h"

#include <cmath>
#include <utility>

#include "engine/math/mathf.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_sprite_renderers.h"
#include "ui/core/df_vector_extensions.h"

// The core draws plain sprite backgrounds through this.
[[maybe_unused]] static const bool kRegisteredRenderer =
    dfSpriteRenderers::Register(dfSpriteRenderers::Kind::Plain, &dfSprite::renderSprite);

void dfSprite::renderSprite(dfRenderData& renderData, RenderOptions& options) {
  // A sprite name the atlas does not have draws nothing.
  if (options.spriteInfo == nullptr || options.fillAmount <= engine::Mathf::Epsilon) return;
  options.baseIndex = renderData.Vertices.Count();
  RenderTriangles(renderData, options);
  RenderVertices(renderData, options);
  RenderUV(renderData, options);
  RenderColors(renderData, options);
  if (options.fillAmount < 1.0f) RenderFill(renderData, options);
}

void dfSprite::RenderTriangles(dfRenderData& renderData, const RenderOptions& options) {
  renderData.Triangles.EnsureCapacity(renderData.Triangles.Count() + static_cast<int>(kQuadTriangles.size()));
  for (int index : kQuadTriangles) renderData.Triangles.Add(options.baseIndex + index);
}

void dfSprite::RenderVertices(dfRenderData& renderData, const RenderOptions& options) {
  const float p = options.pixelsToUnits;
  const float w = std::ceil(options.size.x);
  const float h = std::ceil(-options.size.y);
  renderData.Vertices.Add(engine::Vector3(0.0f, 0.0f, 0.0f) * p, engine::Vector3(w, 0.0f, 0.0f) * p);
  renderData.Vertices.Add(engine::Vector3(w, h, 0.0f) * p, engine::Vector3(0.0f, h, 0.0f) * p);
  const engine::Vector3 o = dfVectorExtensions::RoundToInt(options.offset) * p;
  engine::Vector3* vertices = renderData.Vertices.Items();
  for (int i = 0; i < 4; ++i) {
    engine::Vector3& v = vertices[options.baseIndex + i];
    v = dfVectorExtensions::Quantize(v + o, p);
  }
}

void dfSprite::RenderUV(dfRenderData& renderData, const RenderOptions& options) {
  const engine::Rect& r = options.spriteInfo->region;
  renderData.UV.Add(engine::Vector2(r.x, r.yMax()), engine::Vector2(r.xMax(), r.yMax()));
  renderData.UV.Add(engine::Vector2(r.xMax(), r.y), engine::Vector2(r.x, r.y));
  engine::Vector2* uv = renderData.UV.Items() + options.baseIndex;
  if (HasFlip(options.flip, dfSpriteFlip::FlipHorizontal)) {
    std::swap(uv[0], uv[1]);
    std::swap(uv[2], uv[3]);
  }
  if (HasFlip(options.flip, dfSpriteFlip::FlipVertical)) {
    std::swap(uv[0], uv[3]);
    std::swap(uv[1], uv[2]);
  }
}

void dfSprite::RenderColors(dfRenderData& renderData, const RenderOptions& options) {
  renderData.Colors.Add(options.color, options.color);
  renderData.Colors.Add(options.color, options.color);
}

void dfSprite::RenderFill(dfRenderData& renderData, const RenderOptions& options) {
  const int b = options.baseIndex;
  const float t = 1.0f - options.fillAmount;
  // (moved, anchor) pairs: the moved vertex slides toward its anchor by t.
  std::array<std::pair<int, int>, 2> pairs{};
  if (options.fillDirection == dfFillDirection::Horizontal) {
    pairs = options.invertFill ? std::array<std::pair<int, int>, 2>{{{0, 1}, {3, 2}}}
                               : std::array<std::pair<int, int>, 2>{{{1, 0}, {2, 3}}};
  } else {
    pairs = options.invertFill ? std::array<std::pair<int, int>, 2>{{{0, 3}, {1, 2}}}
                               : std::array<std::pair<int, int>, 2>{{{3, 0}, {2, 1}}};
  }
  engine::Vector3* vertices = renderData.Vertices.Items() + b;
  engine::Vector2* uv = renderData.UV.Items() + b;
  for (const auto& [moved, anchor] : pairs) {
    vertices[moved] = engine::Vector3::Lerp(vertices[moved], vertices[anchor], t);
    uv[moved] = engine::Vector2::Lerp(uv[moved], uv[anchor], t);
  }
}
