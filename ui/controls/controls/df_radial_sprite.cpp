/*
 * Turns the fill amount into a fan of triangles and hands it to the render data.
 * OnRebuildRenderData takes vertices, triangles and texture coordinates from buildMeshData, then
 * one colour per vertex from buildColors. The fan is shaped in a unit square centred on zero, cut,
 * given its texture coordinates and then scaled to the control; the coordinates are computed from
 * unit-square positions, so they have to come before the scaling.
 */
#include "ui/controls/controls/df_radial_sprite.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/math/mathf.h"
#include "ui/core/df_atlas.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// In the table removeFirst is larger than removeSecond, so the first removal does not shift the
// second index. For origin 0, dropping 6 and then 0 leaves points 1, 2, 3, 4, 5, 7; rotating by 5
// starts the fan at point 7, the top left corner, and six points give four segments.
struct OriginShape {
  // List indices removed in this order (-1: none), and the index that becomes the
  // fan's first point.
  int removeFirst;
  int removeSecond;
  int first;
  int segments;
};

// Per fill origin 0..8; the centre (4) adds the centre point and closes the loop.
constexpr OriginShape kShapes[9] = {
    {6, 0, 5, 4}, {-1, -1, 0, 6}, {2, 0, 0, 4}, {-1, -1, 6, 6}, {-1, -1, 0, 8},
    {-1, -1, 2, 6}, {6, 4, 4, 4}, {-1, -1, 4, 6}, {4, 2, 2, 4},
};

}  // namespace

void dfRadialSprite::set_FillOrigin(dfPivotPoint value) {
  if (value == fillOrigin_) return;
  fillOrigin_ = value;
  Invalidate();
}

dfRadialSprite::MeshData dfRadialSprite::buildMeshData() {
  const int origin = static_cast<int>(fillOrigin_);
  if (origin < 0 || origin > 8) throw std::invalid_argument("dfRadialSprite: no fill origin " + std::to_string(origin));
  const OriginShape& shape = kShapes[origin];
  MeshData mesh;
  std::vector<Vector3>& points = mesh.vertices;
  points.assign(kBasePoints.begin(), kBasePoints.end());
  if (fillOrigin_ == dfPivotPoint::MiddleCenter) {
    // The copy is taken before the centre goes in at index 0; the ten points then make eight
    // triangles.
    points.push_back(points[0]);
    points.insert(points.begin(), Vector3(0.0f, 0.0f, 0.0f));
  }
  if (shape.removeFirst >= 0) points.erase(points.begin() + shape.removeFirst);
  if (shape.removeSecond >= 0) points.erase(points.begin() + shape.removeSecond);
  std::rotate(points.begin(), points.begin() + shape.first, points.end());

  std::vector<int>& triangles = mesh.triangles;
  for (int i = 2; i < static_cast<int>(points.size()); ++i) triangles.insert(triangles.end(), {0, i - 1, i});

  const int segments = shape.segments;
  const float fill = get_FillAmount();
  const float step = 1.0f / static_cast<float>(segments);
  // With eight segments and a fill of 0.3, step is 0.125, filled 0.25 and whole 2: five triangles
  // are dropped and the last of the remaining three is cut at t = 0.4. A fill of 0 leaves one
  // triangle without area.
  const float filled = std::floor(fill / step) * step;
  const int whole = engine::Mathf::CeilToInt(filled / step);
  const bool inverted = get_InvertFill();
  for (int i = 0; whole + 1 < segments && i < segments - whole - 1; ++i) {
    if (inverted) {
      // The points stay in the list, because the remaining triangles index the later ones.
      triangles.erase(triangles.begin(), triangles.begin() + 3);
    } else {
      points.pop_back();
      triangles.resize(triangles.size() - 3);
    }
  }
  if (fill < 1.0f) {
    const std::size_t n = triangles.size();
    // Point h keeps its place and m moves along the edge between them. When inverted, the triangle
    // to cut is the first one left.
    const int h = inverted ? triangles[2] : triangles[n - 2];
    const int m = inverted ? triangles[1] : triangles[n - 1];
    const float t = std::clamp((fill - filled) / step, 0.0f, 1.0f);
    points[static_cast<std::size_t>(m)] = Vector3::Lerp(points[static_cast<std::size_t>(h)], points[static_cast<std::size_t>(m)], t);
  }

  engine::Rect region = get_SpriteInfo() != nullptr ? get_SpriteInfo()->region : engine::Rect();
  float x = region.x, y = region.y, w = region.width, hgt = region.height;
  if (HasFlip(get_Flip(), dfSpriteFlip::FlipHorizontal)) {
    x += w;
    w = -w;
  }
  if (HasFlip(get_Flip(), dfSpriteFlip::FlipVertical)) {
    y += hgt;
    hgt = -hgt;
  }
  for (const Vector3& p : points) mesh.uv.emplace_back((p.x + 0.5f) * w + x, (p.y + 0.5f) * hgt + y);

  const float u = PixelsToUnits();
  const Vector2 size = get_Size() * u;
  const Vector3 centre = dfPivotPointExtensions::TransformToCenter(get_Pivot(), get_Size()) * u;
  for (Vector3& p : points) p = Vector3(p.x * size.x, p.y * size.y, 0.0f) + centre;
  return mesh;
}

std::vector<engine::Color32> dfRadialSprite::buildColors(int count) {
  return std::vector<engine::Color32>(static_cast<std::size_t>(count),
                                      ApplyOpacity(get_IsEnabled() ? get_Color() : get_DisabledColor()));
}

void dfRadialSprite::OnRebuildRenderData() {
  dfAtlas* atlas = get_Atlas();
  if (atlas == nullptr || get_SpriteInfo() == nullptr) return;
  renderData_->Material = atlas->get_Material();
  const MeshData mesh = buildMeshData();
  for (const Vector3& v : mesh.vertices) renderData_->Vertices.Add(v);
  // The indices count from 0, so this mesh's vertices must be the first in the render data.
  for (int index : mesh.triangles) renderData_->Triangles.Add(index);
  for (const Vector2& t : mesh.uv) renderData_->UV.Add(t);
  for (const engine::Color32& c : buildColors(static_cast<int>(mesh.vertices.size()))) renderData_->Colors.Add(c);
}
