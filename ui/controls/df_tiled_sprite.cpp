/*
 * Builds the sprite's mesh as a grid of quads, four vertices to a tile, and cuts it to the control
 * and its fill. The setters store a value and invalidate. OnRebuildRenderData lays the grid in
 * pixels with the control's upper left corner at the origin and y running negative downwards, then
 * clips it, and last moves it to the pivot and scales it to units. The vertex, uv and colour lists
 * grow in step, because clipping pairs vertex i with uv i.
 */
#include "ui/controls/df_tiled_sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/mathf.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_pivot_point.h"

namespace {

// The tile's uv corners in quad order, shared by every tile of every sprite (main thread).
std::array<engine::Vector2, 4> tileUV;

}  // namespace

void dfTiledSprite::set_TileScale(engine::Vector2 value) {
  // Written as a negated greater-than so that a NaN distance also returns here and leaves the
  // stored scale alone.
  if (!(engine::Vector2::Distance(value, tileScale_) > engine::Mathf::Epsilon)) return;
  tileScale_ = engine::Vector2(std::max(0.1f, value.x), std::max(0.1f, value.y));
  Invalidate();
}

void dfTiledSprite::set_TileOffset(engine::Vector2 value) {
  if (!(engine::Vector2::Distance(value, tileOffset_) > engine::Mathf::Epsilon)) return;
  tileOffset_ = value;
  Invalidate();
}

// Needs a sprite: get_SpriteInfo is dereferenced unchecked, so the caller tests it first. The
// corners run upper left, upper right, lower right, lower left, the order in which the vertices
// are added.
void dfTiledSprite::buildTileUV() {
  const engine::Rect& r = get_SpriteInfo()->region;
  tileUV = {engine::Vector2(r.x, r.yMax()), engine::Vector2(r.xMax(), r.yMax()), engine::Vector2(r.xMax(), r.y),
            engine::Vector2(r.x, r.y)};
  // A flip trades corners and leaves the geometry alone. The two tests are independent, so both
  // flips together turn the image by half a turn.
  if (HasFlip(get_Flip(), dfSpriteFlip::FlipHorizontal)) {
    std::swap(tileUV[0], tileUV[1]);
    std::swap(tileUV[2], tileUV[3]);
  }
  if (HasFlip(get_Flip(), dfSpriteFlip::FlipVertical)) {
    std::swap(tileUV[0], tileUV[3]);
    std::swap(tileUV[1], tileUV[2]);
  }
}

// firstVertex is the vertex count from before the tile's own four were added; the quad's indices
// are relative to it.
void dfTiledSprite::appendTileTriangles(int firstVertex) {
  for (int index : kQuadTriangles) renderData_->Triangles.Add(firstVertex + index);
}

void dfTiledSprite::appendTileUV() {
  renderData_->UV.Add(tileUV[0], tileUV[1], tileUV[2], tileUV[3]);
}

void dfTiledSprite::appendTileColors(engine::Color32 color) {
  renderData_->Colors.Add(color, color, color, color);
}

void dfTiledSprite::OnRebuildRenderData() {
  dfAtlas* atlas = get_Atlas();
  if (atlas == nullptr) return;
  const dfAtlasItem* sprite = get_SpriteInfo();
  if (sprite == nullptr) return;
  renderData_->Material = atlas->get_Material();
  buildTileUV();
  const float tw = sprite->sizeInPixels.x * tileScale_.x;
  const float th = sprite->sizeInPixels.y * tileScale_.y;
  // A tile without extent would never advance the loop.
  if (!(tw > 0.0f) || !(th > 0.0f)) return;
  // Whole tiles of offset change nothing in an endless pattern, so only the fraction is kept. An
  // offset of 1.25 with tiles 40 wide starts the first column at -10, which leaves no gap at the
  // left edge.
  const float fx = std::fmod(tileOffset_.x, 1.0f);
  const float fy = std::fmod(tileOffset_.y, 1.0f);
  const engine::Color32 color = ApplyOpacity(get_IsEnabled() ? get_Color() : get_DisabledColor());
  const float width = get_Width();
  const float height = get_Height();
  int tiles = 0;
  // Tiles are laid whole even where they overhang. With a width of 100, tiles 40 wide and a start
  // of -10, the columns begin at -10, 30 and 70; the last one ends at 110 and clipTiles takes off
  // the surplus.
  for (float y = -std::fabs(th * fy); y < height && tiles < kMaxTiles; y += th) {
    for (float x = -std::fabs(tw * fx); x < width; x += tw) {
      // Past the render data's vertex limit nothing more could be drawn.
      if (tiles == kMaxTiles) break;
      ++tiles;
      const int n = renderData_->Vertices.Count();
      renderData_->Vertices.Add(engine::Vector3(x, -y, 0.0f), engine::Vector3(x + tw, -y, 0.0f));
      renderData_->Vertices.Add(engine::Vector3(x + tw, -y - th, 0.0f), engine::Vector3(x, -y - th, 0.0f));
      appendTileTriangles(n);
      appendTileUV();
      appendTileColors(color);
    }
  }
  // Must come before the pivot shift and the unit scale below, since the clip edges are pixels
  // measured from the upper left corner.
  clipTiles();
  const float p = PixelsToUnits();
  const engine::Vector3 u = dfPivotPointExtensions::TransformToUpperLeft(get_Pivot(), get_Size());
  engine::Vector3* vertices = renderData_->Vertices.Items();
  for (int i = 0; i < renderData_->Vertices.Count(); ++i) vertices[i] = (vertices[i] + u) * p;
}

// Narrows the control's rectangle by the fill, then trims each quad to it. At a width of 200 and a
// fill of 0.25 the right edge becomes 50, or inverted the left edge becomes 150. A quad wholly
// outside collapses onto the edge with no area, so the triangle indices stay valid.
void dfTiledSprite::clipTiles() {
  const float width = get_Width();
  const float height = get_Height();
  float left = 0.0f;
  float right = width;
  float top = 0.0f;
  float bottom = -height;
  const float f = get_FillAmount();
  if (f < 1.0f) {
    if (get_FillDirection() == dfFillDirection::Horizontal) {
      if (get_InvertFill()) {
        left = width - width * f;
      } else {
        right = width * f;
      }
    } else if (get_InvertFill()) {
      top = -height * (1.0f - f);
    } else {
      bottom = -height * f;
    }
  }
  engine::Vector3* vertices = renderData_->Vertices.Items();
  engine::Vector2* uv = renderData_->UV.Items();
  for (int i = 0; i + 3 < renderData_->Vertices.Count(); i += 4) {
    engine::Vector3* v = vertices + i;
    engine::Vector2* t = uv + i;
    // v[0] upper left, v[1] upper right, v[2] lower right, v[3] lower left.
    if (left > v[0].x) {
      // The share is taken before the vertices move. A tile from -10 to 30 cut at 0 loses a
      // quarter, so its left uvs go a quarter of the way to the right ones. Working between
      // corners keeps this right for flipped tiles.
      const float share = (left - v[0].x) / (v[1].x - v[0].x);
      for (int k = 0; k < 4; ++k) v[k].x = std::max(left, v[k].x);
      t[0].x = t[3].x = engine::Mathf::Lerp(t[0].x, t[1].x, share);
    }
    if (right < v[1].x) {
      const float share = (v[1].x - right) / (v[1].x - v[0].x);
      for (int k = 0; k < 4; ++k) v[k].x = std::min(v[k].x, right);
      t[1].x = t[2].x = engine::Mathf::Lerp(t[1].x, t[0].x, share);
    }
    float a = v[0].y;
    float span = v[0].y - v[3].y;
    if (bottom > v[3].y) {
      for (int k = 0; k < 4; ++k) v[k].y = std::max(v[k].y, bottom);
      t[3].y = t[2].y = engine::Mathf::Lerp(t[3].y, t[0].y, 1.0f - std::fabs(a - bottom) / span);
      // A tile crossed by both edges is measured again, because its lower uvs now belong to the
      // shortened quad. A tile from 0 to -120 cut at -100 has a span of 100, so a top edge of -75
      // moves the upper uvs by 0.75.
      a = v[0].y;
      span = std::fabs(v[3].y - a);
    }
    if (top < a) {
      for (int k = 0; k < 4; ++k) v[k].y = std::min(top, v[k].y);
      t[0].y = t[1].y = engine::Mathf::Lerp(t[0].y, t[3].y, std::fabs(top - a) / span);
    }
  }
}
