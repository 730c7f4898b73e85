#pragma once
// dfRadialSprite: a sprite uncovered by its fill amount like a clock hand sweeping around
// one of the nine pivot points (cool-down and timer displays). Builds its own mesh: a fan
// of triangles around the fill origin over the unit square, cut by the fill amount,
// mapped onto the sprite's atlas region and scaled to the control.
#include <array>
#include <vector>

#include "engine/math/color32.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "ui/core/df_help_link_attribute.h"
#include "ui/controls/controls/df_category_attribute.h"
#include "ui/controls/df_sprite.h"
#include "ui/core/df_pivot_point.h"

class dfRadialSprite : public dfSprite {
 public:
  static inline const dfHelpLinkAttribute kHelpLink{"docs/toolkit.md#dfradialsprite"};
  static dfCategoryAttribute GetCategoryAttribute() { return dfCategoryAttribute(dfCategoryAttribute::kBasicControls); }

  // The unit square's edge points, clockwise from the top centre (y up).
  static constexpr std::array<engine::Vector3, 8> kBasePoints = {
      engine::Vector3(0.0f, 0.5f, 0.0f),   engine::Vector3(0.5f, 0.5f, 0.0f),  engine::Vector3(0.5f, 0.0f, 0.0f),
      engine::Vector3(0.5f, -0.5f, 0.0f),  engine::Vector3(0.0f, -0.5f, 0.0f), engine::Vector3(-0.5f, -0.5f, 0.0f),
      engine::Vector3(-0.5f, 0.0f, 0.0f),  engine::Vector3(-0.5f, 0.5f, 0.0f)};

  struct MeshData {
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;
    std::vector<engine::Vector2> uv;
  };

  dfPivotPoint get_FillOrigin() const { return fillOrigin_; }
  void set_FillOrigin(dfPivotPoint value);

  // The fan for the fill origin and amount, in control units. std::invalid_argument for
  // an origin outside the nine pivot points.
  MeshData buildMeshData();
  void OnRebuildRenderData() override;

 private:
  std::vector<engine::Color32> buildColors(int count);

  dfPivotPoint fillOrigin_ = dfPivotPoint::MiddleCenter;
};
