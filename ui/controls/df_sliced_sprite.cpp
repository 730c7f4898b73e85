/*
 * Builds nine-slice meshes, in which corners keep their border size while edges and middle
 * stretch. Each sprite adds 16 vertices, UVs and colours and 54 triangle indices, numbered in four
 * blocks of four: top-left, top-right, bottom-left, bottom-right. The vertex and UV steps must
 * share that numbering, since a partial fill edits both in place through the same indices.
 * OnRebuildRenderData and renderPlainOrSliced hand sprites without borders to dfSprite.
 */
#include "ui/controls/df_sliced_sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/mathf.h"
#include "ui/controls/df_sprite.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_pivot_point.h"
#include "ui/core/df_sprite_renderers.h"
#include "ui/core/df_vector_extensions.h"

// The core draws nine-sliced sprite backgrounds through this.
[[maybe_unused]] static const bool kRegisteredRenderer =
    dfSpriteRenderers::Register(dfSpriteRenderers::Kind::Sliced, &dfSlicedSprite::renderSprite);

namespace {

using Cell = std::array<int, 4>;  // top-left, top-right, bottom-right, bottom-left

// Neighbouring cells share vertices, so 16 serve nine quads. The centre cell {2, 7, 12, 9} joins
// the inner corner of each block.
constexpr std::array<Cell, 9> kCells = {{
    {0, 1, 2, 3},    {1, 4, 7, 2},  {4, 5, 6, 7},     // top row
    {3, 2, 9, 8},    {2, 7, 12, 9}, {7, 6, 13, 12},   // middle row
    {8, 9, 10, 11},  {9, 12, 15, 10}, {12, 13, 14, 15},  // bottom row
}};

constexpr std::array<int, 54> MakeTriangles() {
  std::array<int, 54> table{};
  std::size_t n = 0;
  for (const Cell& cell : kCells) {
    // Nine cells of six corner indices fill the 54 entries exactly, so kQuadTriangles must hold
    // six.
    for (int corner : dfSprite::kQuadTriangles) table[n++] = cell[static_cast<std::size_t>(corner)];
  }
  return table;
}

// Each row runs left to right along one grid height, {0, 1, 4, 5} being the top edge. RenderFill
// relies on x ascending.
constexpr std::array<std::array<int, 4>, 4> kHorizontalLines = {{
    {0, 1, 4, 5}, {3, 2, 7, 6}, {8, 9, 12, 13}, {11, 10, 15, 14}}};
// Rows run bottom to top, so y ascends: {11, 8, 3, 0} is the left edge.
constexpr std::array<std::array<int, 4>, 4> kVerticalLines = {{
    {11, 8, 3, 0}, {10, 9, 2, 1}, {15, 12, 7, 4}, {14, 13, 6, 5}}};

// Scratch shared by every call (main thread only): no allocation per sprite.
std::array<std::array<int, 4>, 4> fillScratch;
std::array<engine::Vector3, 16> vertexScratch;
std::array<engine::Vector2, 16> uvScratch;

void SwapBlocks(int a, int b) {
  for (int i = 0; i < 4; ++i) std::swap(uvScratch[static_cast<std::size_t>(a * 4 + i)], uvScratch[static_cast<std::size_t>(b * 4 + i)]);
}

}  // namespace

const std::array<int, 54> dfSlicedSprite::kTriangles = MakeTriangles();

void dfSlicedSprite::OnRebuildRenderData() {
  dfAtlas* atlas = get_Atlas();
  if (atlas == nullptr) return;
  const dfAtlasItem* sprite = get_SpriteInfo();
  if (sprite == nullptr) return;
  renderData_->Material = atlas->get_Material();
  if (sprite->border.horizontal() == 0 && sprite->border.vertical() == 0) {
    dfSprite::OnRebuildRenderData();
    return;
  }
  RenderOptions options = SpriteOptions(atlas, sprite);
  renderSprite(*renderData_, options);
}

void dfSlicedSprite::renderSprite(dfRenderData& renderData, RenderOptions& options) {
  // A sprite name the atlas does not have draws nothing.
  if (options.spriteInfo == nullptr || options.fillAmount <= engine::Mathf::Epsilon) return;
  // Taken before any vertex is added, because triangle indices count from this sprite's first
  // vertex. The fill comes last, since it moves vertices and UVs already written.
  options.baseIndex = renderData.Vertices.Count();
  RenderTriangles(renderData, options);
  RenderVertices(renderData, options);
  RenderUV(renderData, options);
  RenderColors(renderData, options);
  if (options.fillAmount < 1.0f) RenderFill(renderData, options);
}

void dfSlicedSprite::renderPlainOrSliced(dfRenderData& renderData, RenderOptions& options) {
  const dfAtlasItem* sprite = options.spriteInfo;
  // A null sprite goes on to renderSprite, which returns without drawing.
  if (sprite != nullptr && sprite->border.horizontal() == 0 && sprite->border.vertical() == 0) {
    dfSprite::renderSprite(renderData, options);
  } else {
    renderSprite(renderData, options);
  }
}

void dfSlicedSprite::renderBackground(dfControl& control, dfRenderData& renderData, dfAtlas* atlas,
                                      const std::string& spriteName, engine::Color32 color) {
  if (atlas == nullptr || spriteName.empty()) return;
  const dfAtlasItem* sprite = atlas->get_Item(spriteName);
  if (sprite == nullptr) return;
  renderData.Material = atlas->get_Material();
  RenderOptions options;
  options.atlas = atlas;
  options.spriteInfo = sprite;
  options.color = control.ApplyOpacity(color);
  options.pixelsToUnits = control.PixelsToUnits();
  options.size = control.get_Size();
  // The mesh is built from its upper-left corner, so the offset leads there from the control's
  // pivot.
  options.offset = dfPivotPointExtensions::TransformToUpperLeft(control.get_Pivot(), control.get_Size());
  renderPlainOrSliced(renderData, options);
}

void dfSlicedSprite::RenderTriangles(dfRenderData& renderData, const RenderOptions& options) {
  renderData.Triangles.EnsureCapacity(renderData.Triangles.Count() + static_cast<int>(kTriangles.size()));
  // The buffer may already hold other sprites: with 32 vertices present, index 2 becomes 34.
  for (int index : kTriangles) renderData.Triangles.Add(options.baseIndex + index);
}

void dfSlicedSprite::RenderVertices(dfRenderData& renderData, const RenderOptions& options) {
  const engine::RectOffset& border = options.spriteInfo->border;
  // A flip also exchanges the border sizes: with left 10 and right 4, a horizontal flip makes the
  // left column 4 wide, matching the mirrored UVs.
  const bool flipH = HasFlip(options.flip, dfSpriteFlip::FlipHorizontal);
  const bool flipV = HasFlip(options.flip, dfSpriteFlip::FlipVertical);
  const float L = static_cast<float>(flipH ? border.right : border.left);
  const float R = static_cast<float>(flipH ? border.left : border.right);
  const float T = static_cast<float>(flipV ? border.bottom : border.top);
  const float B = static_cast<float>(flipV ? border.top : border.bottom);
  // The mesh extends downward into negative y, and rounding up acts on the negated height: a size
  // of 20.5 by 20.5 gives W 21 and Y -20.
  const float W = std::ceil(options.size.x);
  const float Y = std::ceil(-options.size.y);
  auto& v = vertexScratch;
  v[0] = {0, 0, 0}, v[1] = {L, 0, 0}, v[2] = {L, -T, 0}, v[3] = {0, -T, 0};
  v[4] = {W - R, 0, 0}, v[5] = {W, 0, 0}, v[6] = {W, -T, 0}, v[7] = {W - R, -T, 0};
  v[8] = {0, Y + B, 0}, v[9] = {L, Y + B, 0}, v[10] = {L, Y, 0}, v[11] = {0, Y, 0};
  v[12] = {W - R, Y + B, 0}, v[13] = {W, Y + B, 0}, v[14] = {W, Y, 0}, v[15] = {W - R, Y, 0};
  const float p = options.pixelsToUnits;
  renderData.Vertices.EnsureCapacity(renderData.Vertices.Count() + 16);
  for (engine::Vector3& vertex : v) {
    renderData.Vertices.Add(dfVectorExtensions::Quantize((vertex + options.offset) * p, p));
  }
}

void dfSlicedSprite::RenderUV(dfRenderData& renderData, const RenderOptions& options) {
  const engine::Rect& r = options.spriteInfo->region;
  const engine::RectOffset& border = options.spriteInfo->border;
  const engine::Texture2D* texture = options.atlas != nullptr ? options.atlas->get_Texture() : nullptr;
  // Without a texture the borders have no texture-space size.
  const float tw = texture != nullptr && texture->width() > 0 ? static_cast<float>(texture->width()) : 0.0f;
  const float th = texture != nullptr && texture->height() > 0 ? static_cast<float>(texture->height()) : 0.0f;
  // Borders are in pixels and UVs in fractions of the texture: 8 pixels of 256 are 0.03125.
  const float l = tw > 0 ? border.left / tw : 0.0f, rr = tw > 0 ? border.right / tw : 0.0f;
  const float t = th > 0 ? border.top / th : 0.0f, b = th > 0 ? border.bottom / th : 0.0f;
  auto& u = uvScratch;
  const float x0 = r.x, x1 = r.xMax(), y0 = r.y, y1 = r.yMax();
  // UV y grows upward, so the top row takes yMax.
  u[0] = {x0, y1}, u[1] = {x0 + l, y1}, u[2] = {x0 + l, y1 - t}, u[3] = {x0, y1 - t};
  u[4] = {x1 - rr, y1}, u[5] = {x1, y1}, u[6] = {x1, y1 - t}, u[7] = {x1 - rr, y1 - t};
  u[8] = {x0, y0 + b}, u[9] = {x0 + l, y0 + b}, u[10] = {x0 + l, y0}, u[11] = {x0, y0};
  u[12] = {x1 - rr, y0 + b}, u[13] = {x1, y0 + b}, u[14] = {x1, y0}, u[15] = {x1 - rr, y0};
  const bool flipH = HasFlip(options.flip, dfSpriteFlip::FlipHorizontal);
  const bool flipV = HasFlip(options.flip, dfSpriteFlip::FlipVertical);
  if (flipH || flipV) {
    // Mirroring needs both steps: corners swap inside each block, then whole blocks change sides.
    // After a horizontal flip u[0] holds x1 and u[1] holds x1 - rr, so the right border appears on
    // the left.
    for (int block = 0; block < 4; ++block) {
      engine::Vector2* q = u.data() + block * 4;
      if (flipH) std::swap(q[0], q[1]), std::swap(q[2], q[3]);
      if (flipV) std::swap(q[0], q[3]), std::swap(q[1], q[2]);
    }
    if (flipH) SwapBlocks(0, 1), SwapBlocks(2, 3);
    if (flipV) SwapBlocks(0, 2), SwapBlocks(1, 3);
  }
  renderData.UV.AddRangeArray(u);
}

void dfSlicedSprite::RenderColors(dfRenderData& renderData, const RenderOptions& options) {
  const engine::Color32 c = options.color;
  for (int i = 0; i < 4; ++i) renderData.Colors.Add(c, c, c, c);
}

std::array<std::array<int, 4>, 4>& dfSlicedSprite::FillLines(dfFillDirection direction, int baseIndex) {
  const auto& table = direction == dfFillDirection::Horizontal ? kHorizontalLines : kVerticalLines;
  // Copied because RenderFill reverses the rows in place. The next call overwrites the copy, so
  // the returned reference must not be kept.
  for (std::size_t i = 0; i < 4; ++i) {
    for (std::size_t j = 0; j < 4; ++j) fillScratch[i][j] = table[i][j] + baseIndex;
  }
  return fillScratch;
}

void dfSlicedSprite::RenderFill(dfRenderData& renderData, const RenderOptions& options) {
  auto& lines = FillLines(options.fillDirection, options.baseIndex);
  const bool horizontal = options.fillDirection == dfFillDirection::Horizontal;
  engine::Vector3* vertices = renderData.Vertices.Items();
  engine::Vector2* uv = renderData.UV.Items();
  auto axis = [horizontal](engine::Vector3& v) -> float& { return horizontal ? v.x : v.y; };
  auto uvAxis = [horizontal](engine::Vector2& v) -> float& { return horizontal ? v.x : v.y; };

  // Both ends are read before the rows are reversed, so end stays the higher coordinate in either
  // direction.
  const float start = axis(vertices[lines[0][0]]);
  const float end = axis(vertices[lines[0][3]]);
  // Horizontal fills keep the left part unless invertFill is set; vertical fills keep the top part
  // unless it is set.
  const bool inverted = options.invertFill != !horizontal;
  if (inverted) {
    for (auto& line : lines) std::reverse(line.begin(), line.end());
  }
  const float length = std::fabs(end - start) * options.fillAmount;
  const float cut = inverted ? end - length : start + length;

  for (const auto& line : lines) {
    if (!inverted) {
      // Working from the far end inward leaves the neighbour p at its original place. For x at 0,
      // 10, 90, 100 and fill 0.5 the cut is 50: 100 moves with its UV unchanged, as 90 is past the
      // cut too. Then 90 moves and its UV is blended by (50 - 10) / (90 - 10) = 0.5, so the
      // texture is cropped rather than squeezed.
      for (int k = 3; k >= 1; --k) {
        float& t = axis(vertices[line[static_cast<std::size_t>(k)]]);
        if (t < cut) continue;
        const float tOld = t;
        t = cut;
        const float p = axis(vertices[line[static_cast<std::size_t>(k - 1)]]);
        // Two points at one place, as with a zero border, would otherwise divide by zero.
        if (p <= cut && tOld != p) {
          float& u = uvAxis(uv[line[static_cast<std::size_t>(k)]]);
          u = engine::Mathf::Lerp(uvAxis(uv[line[static_cast<std::size_t>(k - 1)]]), u, (cut - p) / (tOld - p));
        }
      }
    } else {
      // Positions fall along the reversed row. For 100, 90, 10, 0 and cut 50, 10 moves to 50 with
      // a halfway UV; 0 then finds its neighbour already at 50, so the factor is 0 and it takes
      // that neighbour's UV.
      for (int k = 1; k <= 3; ++k) {
        float& t = axis(vertices[line[static_cast<std::size_t>(k)]]);
        if (t > cut) continue;
        const float tOld = t;
        t = cut;
        const float p = axis(vertices[line[static_cast<std::size_t>(k - 1)]]);
        if (p >= cut && tOld != p) {
          float& u = uvAxis(uv[line[static_cast<std::size_t>(k)]]);
          u = engine::Mathf::Lerp(uvAxis(uv[line[static_cast<std::size_t>(k - 1)]]), u, (cut - p) / (tOld - p));
        }
      }
    }
  }
}
