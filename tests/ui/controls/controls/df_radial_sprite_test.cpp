/*
 * Checks the triangles a radial sprite builds for its fill origin, amount, inversion and flips,
 * and the colours it draws with when enabled and disabled. The geometry tests set the properties,
 * call buildMeshData and measure the result with the fixture's Area and Unit, while the colour
 * checks go through Render and ColorsOf. The sweep advances in steps of half an edge of the
 * square, so the expected triangle counts and end points follow from the fill amount times the
 * number of steps.
 */
#include "ui/controls/controls/df_radial_sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "ui/support/atlas_fixtures.h"
#include "ui/support/ui_test_scene.h"

namespace {

using engine::Vector2;
using engine::Vector3;

using QuadControlForRadial = uitest::QuadControl;

// The colours the sprite builds now, rendered or not.
std::vector<engine::Color32> ColorsOf(dfRadialSprite& sprite) {
  dfRenderData data;
  struct Access : dfRadialSprite {
    static void Build(dfRadialSprite& s, dfRenderData& into) {
      dfRenderData*& target = static_cast<Access&>(s).renderData_;
      dfRenderData* kept = target;
      // The rebuild writes into the caller's buffer, and the sprite's own pointer is put back
      // afterwards. Colours from an earlier Render thus stay as they were, and no pointer to the
      // local buffer remains.
      target = &into;
      s.OnRebuildRenderData();
      target = kept;
    }
  };
  Access::Build(sprite, data);
  return std::vector<engine::Color32>(data.Colors.begin(), data.Colors.end());
}

class dfRadialSpriteTest : public testing::Test {
 protected:
  void SetUp() override {
    atlas = uitest::MakeAtlas("radial", {uitest::AtlasSprite("dial", {64, 64})});
    sprite = scene.Add<dfRadialSprite>(0, 0, 100, 100);
    sprite->set_Atlas(atlas);
    sprite->set_SpriteName("dial");
  }
  // A point of the mesh back in the unit square (the control is 100 x 100, pivot at its
  // top-left corner).
  Vector2 Unit(const Vector3& p) const {
    // The mesh runs from 0 to 100 pixels in x and from 0 to -100 in y. A vertex at (100, -70)
    // pixels therefore becomes (0.5, -0.2), with (0, 0) as the centre.
    const float u = sprite->PixelsToUnits();
    return Vector2(p.x / (100 * u) - 0.5f, p.y / (100 * u) + 0.5f);
  }
  // Half the absolute cross product of two sides; dropping the sign makes the result independent
  // of the winding.
  static float Area(const dfRadialSprite::MeshData& mesh, int triangle) {
    const Vector3& a = mesh.vertices[mesh.triangles[triangle * 3]];
    const Vector3& b = mesh.vertices[mesh.triangles[triangle * 3 + 1]];
    const Vector3& c = mesh.vertices[mesh.triangles[triangle * 3 + 2]];
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }

  uitest::UiScene scene;
  dfAtlas* atlas = nullptr;
  dfRadialSprite* sprite = nullptr;
};

TEST_F(dfRadialSpriteTest, AFullSpriteHasOneSegmentPerEdgeStepOfItsSweep) {
  // The outline has 8 half edges. A corner sweeps only the two edges opposite it, 4 steps; the
  // middle of an edge sweeps the other three, 6 steps; the centre sweeps all 8.
  const struct {
    dfPivotPoint origin;
    int segments;
  } rows[] = {
      {dfPivotPoint::TopLeft, 4},      {dfPivotPoint::TopCenter, 6},   {dfPivotPoint::TopRight, 4},
      {dfPivotPoint::MiddleLeft, 6},   {dfPivotPoint::MiddleCenter, 8}, {dfPivotPoint::MiddleRight, 6},
      {dfPivotPoint::BottomLeft, 4},   {dfPivotPoint::BottomCenter, 6}, {dfPivotPoint::BottomRight, 4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.origin));
    sprite->set_FillOrigin(row.origin);
    sprite->set_FillAmount(1.0f);
    const dfRadialSprite::MeshData full = sprite->buildMeshData();
    EXPECT_EQ(full.triangles.size(), static_cast<std::size_t>(row.segments * 3));
    float area = 0.0f;
    for (int t = 0; t < row.segments; ++t) area += Area(full, t);
    const float u = sprite->PixelsToUnits();
    EXPECT_NEAR(area, 100 * u * 100 * u, 1e-6f);  // the whole square
    sprite->set_FillAmount(0.0f);
    // A fill of zero still yields one triangle, with no area, rather than an empty mesh.
    const dfRadialSprite::MeshData empty = sprite->buildMeshData();
    ASSERT_EQ(empty.triangles.size(), 3u);
    EXPECT_NEAR(Area(empty, 0), 0.0f, 1e-9f);
  }
}

TEST_F(dfRadialSpriteTest, AFillFromTheCentreKeepsTheWholeSegmentsAndSweepsThePartOne) {
  sprite->set_FillOrigin(dfPivotPoint::MiddleCenter);
  // 0.3 of 8 steps is 2.4: two whole triangles and a partial third, 9 indices in all.
  sprite->set_FillAmount(0.3f);
  const dfRadialSprite::MeshData mesh = sprite->buildMeshData();
  ASSERT_EQ(mesh.triangles.size(), 9u);
  // The third triangle ends 0.4 of the way from the middle right to the bottom right.
  const Vector2 end = Unit(mesh.vertices[mesh.triangles[8]]);
  EXPECT_NEAR(end.x, 0.5f, 1e-5f);
  EXPECT_NEAR(end.y, -0.2f, 1e-5f);

  sprite->set_FillAmount(0.25f);  // on a boundary: one more triangle, collapsed
  const dfRadialSprite::MeshData boundary = sprite->buildMeshData();
  ASSERT_EQ(boundary.triangles.size(), 9u);
  EXPECT_NEAR(Area(boundary, 2), 0.0f, 1e-9f);

  // Inverting cuts away the start of the sweep instead of its end; 2.4 steps remain, so the count
  // is again three triangles.
  sprite->set_InvertFill(true);
  sprite->set_FillAmount(0.3f);
  const dfRadialSprite::MeshData inverted = sprite->buildMeshData();
  ASSERT_EQ(inverted.triangles.size(), 9u);
  // The sweep's end is kept: the last triangle closes at the top centre.
  const Vector2 last = Unit(inverted.vertices[inverted.triangles[8]]);
  EXPECT_NEAR(last.x, 0.0f, 1e-5f);
  EXPECT_NEAR(last.y, 0.5f, 1e-5f);
}

TEST_F(dfRadialSpriteTest, FlipsMirrorTheTextureOnlyAndDisabledSpritesTakeTheDisabledColour) {
  sprite->set_FillOrigin(dfPivotPoint::MiddleCenter);
  const dfRadialSprite::MeshData plain = sprite->buildMeshData();
  sprite->set_Flip(dfSpriteFlip::FlipHorizontal | dfSpriteFlip::FlipVertical);
  const dfRadialSprite::MeshData flipped = sprite->buildMeshData();
  // Each texture coordinate is mirrored about the middle of the sprite's region. With x = 0.2 and
  // width = 0.4, for example, 0.3 becomes 0.2 + 0.4 - 0.1 = 0.5.
  const engine::Rect region = sprite->get_SpriteInfo()->region;
  for (std::size_t i = 0; i < plain.vertices.size(); ++i) {
    EXPECT_EQ(flipped.vertices[i], plain.vertices[i]);
    EXPECT_NEAR(flipped.uv[i].x, region.x + region.width - (plain.uv[i].x - region.x), 1e-6f);
    EXPECT_NEAR(flipped.uv[i].y, region.y + region.height - (plain.uv[i].y - region.y), 1e-6f);
  }
  sprite->set_DisabledColor(engine::Color32(10, 20, 30, 255));
  sprite->set_Opacity(0.5f);
  dfRenderData* data = sprite->Render();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Colors[0], sprite->ApplyOpacity(sprite->get_Color()));
  // The fill amount was never set in this test, so the default full sweep from the centre gives 8
  // triangles.
  EXPECT_EQ(data->Triangles.Count(), 8 * 3);
  dfControl* parent = scene.Add<QuadControlForRadial>(0, 0, 200, 200);
  sprite->transform()->set_parent(parent->transform());
  scene.Frame();
  parent->set_IsEnabled(false);  // disabled through its parent, so it still draws
  sprite->Invalidate();
  const std::vector<engine::Color32> colors = ColorsOf(*sprite);
  ASSERT_FALSE(colors.empty());
  EXPECT_EQ(colors[0], sprite->ApplyOpacity(sprite->get_DisabledColor()));
  // Shows that the enabled and disabled colours really differ; if they were equal, the check above
  // would prove nothing.
  EXPECT_NE(colors[0], data->Colors[0]);
}

TEST_F(dfRadialSpriteTest, AnOriginOutsideTheNinePointsIsRefused) {
  // The setter accepts the value as it is; the refusal comes only when the mesh is built.
  sprite->set_FillOrigin(static_cast<dfPivotPoint>(9));
  EXPECT_THROW(sprite->buildMeshData(), std::invalid_argument);
}

}  // namespace
