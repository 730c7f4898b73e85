/*
 * Draws one atlas sprite as a quad of four vertices and keeps count of the sprites that use an
 * atlas's resources. A rebuild gathers the control's state into RenderOptions, and renderSprite
 * passes that record through the static routines, which append to the shared buffers in step and
 * find their own quad by baseIndex. Fill runs last because it edits vertices and UVs already
 * written. Separately, Start and OnDestroy keep the count per atlas in one map shared by all
 * sprites, and the destroyed sprite that brings it to zero unloads the atlas.
 */
#include "ui/controls/df_sprite.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <cmath>
#include <utility>

#include "engine/math/mathf.h"
#include "engine/reflection.h"
#include "engine/static_reset.h"
#include "engine/text/utf16.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_gui_manager.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_pivot_point.h"
#include "ui/core/df_sprite_renderers.h"
#include "ui/core/df_vector_extensions.h"

// The core draws plain sprite backgrounds through this.
[[maybe_unused]] static const bool kRegisteredRenderer =
    dfSpriteRenderers::Register(dfSpriteRenderers::Kind::Plain, &dfSprite::renderSprite);

namespace {

// Live sprites per atlas they loaded, keyed by the atlas's reference key.
std::map<std::uint64_t, int>& LoadedSprites() {
  static std::map<std::uint64_t, int> counts;
  engine::StaticReset::Register([] { LoadedSprites().clear(); });
  return counts;
}

}  // namespace

void dfSprite::Start() {
  if (dfAtlas* atlas = get_Atlas()) {
    atlas->LoadResources();
    // Counting the same atlas twice would leave the count at 1 after this sprite's only release,
    // and the resources would stay loaded. loadedAtlas_ is kept apart from atlas_, which set_Atlas
    // may replace after the count was made.
    if (loadedAtlas_.get() != atlas) {
      if (loadedAtlas_) --LoadedSprites()[loadedAtlas_.key()];
      loadedAtlas_ = atlas;
      ++LoadedSprites()[loadedAtlas_.key()];
    }
  }
  dfControl::Start();
}

void dfSprite::OnDestroy() {
  if (loadedAtlas_) {
    auto& counts = LoadedSprites();
    const auto entry = counts.find(loadedAtlas_.key());
    // With three sprites the count goes 3, 2, 1, and the last destroy brings 0 and unloads. A
    // missing entry, as after the map was reset, unloads nothing.
    if (entry != counts.end() && --entry->second <= 0) {
      counts.erase(entry);
      loadedAtlas_->UnloadResources();
    }
    // Cleared so that a second call cannot release the same count again.
    loadedAtlas_ = nullptr;
  }
  dfControl::OnDestroy();
}

int dfSprite::LoadedSpriteCount(const dfAtlas* atlas) {
  if (atlas == nullptr) return 0;
  const auto& counts = LoadedSprites();
  // The cast only builds a reference to obtain its key; find, unlike operator[], adds no entry for
  // an atlas that no sprite loaded.
  const auto entry = counts.find(engine::Ref<dfAtlas>(const_cast<dfAtlas*>(atlas)).key());
  return entry == counts.end() ? 0 : entry->second;
}

void dfSprite::OnLocalize() {
  dfControl::OnLocalize();
  set_SpriteName(engine::ToUtf8(getLocalizedValue(engine::ToUtf16(spriteName_))));
}

std::string dfSprite::ToString() const {
  if (spriteName_.empty()) return name();
  return name() + " (" + spriteName_ + ")";
}

dfAtlas* dfSprite::get_Atlas() { return AtlasOrDefault(*this, atlas_); }

void dfSprite::set_Atlas(dfAtlas* value) { StoreAtlas(*this, atlas_, value); }

dfAtlas* dfSprite::AtlasOrDefault(dfControl& control, engine::Ref<dfAtlas>& stored) {
  if (!stored) {
    // The caller's own reference is written, so a default taken once stays even if the manager's
    // default changes later. Without a manager nothing is stored and the next call tries again.
    if (dfGUIManager* manager = control.GetManager()) stored = manager->get_DefaultAtlas();
  }
  return stored.get();
}

void dfSprite::StoreAtlas(dfControl& control, engine::Ref<dfAtlas>& stored, dfAtlas* value) {
  if (dfAtlas::Equals(value, stored.get())) return;
  stored = value;
  control.Invalidate();
}

void dfSprite::set_SpriteName(std::string value) {
  value = engine::ToUtf8(getLocalizedValue(engine::ToUtf16(value)));
  if (value == spriteName_) return;
  spriteName_ = std::move(value);
  // Only an unsized control is sized. If the sprite is not found the size stays zero, so a later
  // name can still set it.
  if (get_Size() == engine::Vector2(0.0f, 0.0f)) {
    if (const dfAtlasItem* sprite = get_SpriteInfo()) {
      set_Size(sprite->sizeInPixels);
      updateCollider();
    }
  }
  Invalidate();
  // Comes last, because its handlers may destroy the sprite.
  OnSpriteNameChanged(spriteName_);
}

const dfAtlasItem* dfSprite::get_SpriteInfo() {
  dfAtlas* atlas = get_Atlas();
  return atlas == nullptr ? nullptr : atlas->get_Item(spriteName_);
}

void dfSprite::set_Flip(dfSpriteFlip value) {
  if (value == flip_) return;
  flip_ = value;
  Invalidate();
}

void dfSprite::set_FillDirection(dfFillDirection value) {
  if (value == fillDirection_) return;
  fillDirection_ = value;
  Invalidate();
}

void dfSprite::set_FillAmount(float value) {
  if (engine::Mathf::Approximately(value, fillAmount_)) return;
  fillAmount_ = std::clamp(value, 0.0f, 1.0f);
  Invalidate();
}

void dfSprite::set_InvertFill(bool value) {
  if (value == invertFill_) return;
  invertFill_ = value;
  Invalidate();
}

void dfSprite::OnSpriteNameChanged(const std::string& value) {
  // Copied before signalling: value refers to spriteName_ when set_SpriteName calls this, and a
  // message handler may change that or destroy the sprite.
  const std::u16string name = engine::ToUtf16(value);
  const dfLivenessGuard guard(this);
  Signal(kSpriteNameChangedMessage, engine::Value(this), engine::Value(name));
  if (!guard) return;
  SpriteNameChanged.Invoke(this, name);
}

engine::Vector2 dfSprite::CalculateMinimumSize() {
  const dfAtlasItem* sprite = get_SpriteInfo();
  if (sprite == nullptr) return {0.0f, 0.0f};
  const engine::Vector2 base = dfControl::CalculateMinimumSize();
  const float h = static_cast<float>(sprite->border.left + sprite->border.right);
  const float v = static_cast<float>(sprite->border.top + sprite->border.bottom);
  // Both sums must reach 1. Borders of 8 + 8 and 4 + 4 raise a base of (10, 5) to (16, 8); with
  // borders on one axis only, the base stands.
  if (h >= 1.0f && v >= 1.0f) return engine::Vector2(std::max(base.x, h), std::max(base.y, v));
  return base;
}

void dfSprite::OnRebuildRenderData() {
  dfAtlas* atlas = get_Atlas();
  if (atlas == nullptr || atlas->get_Material() == nullptr) return;
  const dfAtlasItem* sprite = get_SpriteInfo();
  if (sprite == nullptr) return;
  renderData_->Material = atlas->get_Material();
  RenderOptions options = SpriteOptions(atlas, sprite);
  renderSprite(*renderData_, options);
}

RenderOptions dfSprite::SpriteOptions(dfAtlas* atlas, const dfAtlasItem* sprite) {
  RenderOptions options;
  options.atlas = atlas;
  options.spriteInfo = sprite;
  options.color = ApplyOpacity(get_IsEnabled() ? get_Color() : get_DisabledColor());
  options.pixelsToUnits = PixelsToUnits();
  options.size = get_Size();
  options.flip = flip_;
  options.invertFill = invertFill_;
  options.fillDirection = fillDirection_;
  options.fillAmount = fillAmount_;
  options.offset = dfPivotPointExtensions::TransformToUpperLeft(get_Pivot(), get_Size());
  return options;
}

void dfSprite::renderSprite(dfRenderData& renderData, RenderOptions& options) {
  // A sprite name the atlas does not have draws nothing.
  if (options.spriteInfo == nullptr || options.fillAmount <= engine::Mathf::Epsilon) return;
  // Taken before anything is appended: with 8 vertices present the quad becomes 8..11 and its
  // triangles 8, 9, 11 and 11, 9, 10. UVs are found by the same index, so both buffers must hold
  // equal counts here.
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
  renderData.Vertices.Add(engine::Vector3(0.0f, 0.0f, 0.0f) * p, engine::Vector3(w, 0.0f, 0.0f) * p,
                          engine::Vector3(w, h, 0.0f) * p, engine::Vector3(0.0f, h, 0.0f) * p);
  // Rounded while still in pixels. With p at 0.01, 12.4 becomes 12 and then 0.12; rounding after
  // scaling would turn 0.124 into 0.
  const engine::Vector3 o = dfVectorExtensions::RoundToInt(options.offset) * p;
  engine::Vector3* vertices = renderData.Vertices.Items();
  for (int i = 0; i < 4; ++i) {
    engine::Vector3& v = vertices[options.baseIndex + i];
    v = dfVectorExtensions::Quantize(v + o, p);
  }
}

void dfSprite::RenderUV(dfRenderData& renderData, const RenderOptions& options) {
  const engine::Rect& r = options.spriteInfo->region;
  renderData.UV.Add(engine::Vector2(r.x, r.yMax()), engine::Vector2(r.xMax(), r.yMax()), engine::Vector2(r.xMax(), r.y),
                    engine::Vector2(r.x, r.y));
  engine::Vector2* uv = renderData.UV.Items() + options.baseIndex;
  // Flips exchange only UVs, so the vertices keep their screen corners and RenderFill still cuts
  // the same side. With both flips, the top-left vertex shows the region's bottom-right corner.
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
  const engine::Color32 c = options.color;
  renderData.Colors.Add(c, c, c, c);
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
  // Vertices and UVs move by the same t, so the picture is cropped, not squeezed. Width 100 and
  // fill 0.25 give t = 0.75: the right edge moves from 100 to 25 or, inverted, the left edge from
  // 0 to 75.
  for (const auto& [moved, anchor] : pairs) {
    vertices[moved] = engine::Vector3::Lerp(vertices[moved], vertices[anchor], t);
    uv[moved] = engine::Vector2::Lerp(uv[moved], uv[anchor], t);
  }
}

std::u16string dfSprite::spriteNameText() const { return engine::ToUtf16(spriteName_); }

void dfSprite::setSpriteNameText(std::u16string value) { set_SpriteName(engine::ToUtf8(value)); }

// SpriteName is bound to the UTF-16 pair, whose setter ends in set_SpriteName, so a name written
// this way is localized too.
ENGINE_REFLECT(dfSprite, dfControl) {
  r.Event("SpriteNameChanged", &dfSprite::SpriteNameChanged);
  r.Property("SpriteName", &dfSprite::spriteNameText, &dfSprite::setSpriteNameText);
  r.Property("Flip", &dfSprite::get_Flip, &dfSprite::set_Flip);
  r.Property("FillDirection", &dfSprite::get_FillDirection, &dfSprite::set_FillDirection);
  r.Property("FillAmount", &dfSprite::get_FillAmount, &dfSprite::set_FillAmount);
  r.Property("InvertFill", &dfSprite::get_InvertFill, &dfSprite::set_InvertFill);
}
