#pragma once
// dfResizeHandle: a small control inside another (by default in its bottom-right corner)
// that resizes that parent when dragged with the left button: any one horizontal and one
// vertical edge move, within the parent's minimum and maximum sizes. Draws an optional
// background sprite.
#include <string>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_control.h"

// The parent edges a resize handle moves; Left wins over Right and Top over Bottom.
enum class dfResizeEdge : int { None = 0, Left = 1, Right = 2, Top = 4, Bottom = 8 };
inline dfResizeEdge operator|(dfResizeEdge a, dfResizeEdge b) {
  return static_cast<dfResizeEdge>(static_cast<int>(a) | static_cast<int>(b));
}

class dfResizeHandle : public dfControl {
 public:
  static constexpr engine::Vector2 kDefaultSize{25.0f, 25.0f};
  // The largest size of a parent that sets no maximum.
  static constexpr engine::Vector2 kUnlimitedSize{2048.0f, 2048.0f};

  // Own atlas, else the GUI manager's default atlas (taken on first use and kept).
  dfAtlas* get_Atlas();
  void set_Atlas(dfAtlas* value);
  const std::string& get_BackgroundSprite() const { return backgroundSprite_; }
  void set_BackgroundSprite(std::string value);
  dfResizeEdge get_Edges() const { return edges_; }
  void set_Edges(dfResizeEdge value) { edges_ = value; }

  void Start() override;
  void OnMouseDown(dfMouseEventArgs* args) override;
  void OnMouseMove(dfMouseEventArgs* args) override;
  void OnMouseUp(dfMouseEventArgs* args) override;
  void OnRebuildRenderData() override;

 private:
  bool has(dfResizeEdge edge) const { return (static_cast<int>(edges_) & static_cast<int>(edge)) != 0; }

  engine::Ref<dfAtlas> atlas_;
  std::string backgroundSprite_;
  dfResizeEdge edges_ = dfResizeEdge::Right | dfResizeEdge::Bottom;
  engine::Vector3 mouseAnchorPos_{};
  engine::Vector3 startPosition_{};
  engine::Vector2 startSize_{};
  engine::Vector2 minEdges_{};
  engine::Vector2 maxEdges_{};
};
