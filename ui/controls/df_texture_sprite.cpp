/*
 * Builds a textured quad with its own material, crop, flip and fill. Property setters store a
 * changed value and invalidate; the next OnRebuildRenderData finds or makes a material, copies it,
 * and writes vertices, triangles, uvs and colours before cutting the quad down to the fill amount.
 * Three fields share the material work: material_ is the source, createdMaterial_ owns that source
 * when the sprite made it, and renderMaterial_ owns the copy that is drawn.
 */
#include "ui/controls/df_texture_sprite.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/math/mathf.h"
#include "engine/render/shader.h"
#include "ui/controls/df_sprite.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_pivot_point.h"
#include "ui/core/df_vector_extensions.h"

namespace {

constexpr std::string_view kMaterialName = "Texture Sprite Material";
constexpr std::string_view kCopySuffix = " (Copy)";
constexpr std::string_view kMissingShader = "dfTextureSprite: shader not found: ";

void DestroyOwned(std::unique_ptr<engine::Material>& material) {
  if (!material) return;
  // The engine call needs the object to exist still, so it comes before reset, which frees it and
  // leaves the pointer null.
  engine::Object::DestroyImmediate(material.get());
  material.reset();
}

}  // namespace

void dfTextureSprite::set_Texture(engine::Texture* value) {
  if (value == texture_.get()) return;
  texture_ = value;
  Invalidate();
  if (value != nullptr && get_Size().sqrMagnitude() <= engine::Mathf::Epsilon) {
    storeSizeUnchecked(engine::Vector2(static_cast<float>(value->width()), static_cast<float>(value->height())));
  }
  // Comes last because a handler may destroy the sprite.
  OnTextureChanged(value);
}

void dfTextureSprite::set_Material(engine::Material* value) {
  if (value == material_.get()) return;
  // Must precede the assignment below, since releasing a created material also clears material_.
  // Dropping the copy as well makes the next rebuild copy the new material.
  releaseCreatedMaterial();
  renderMaterial_.reset();
  material_ = value;
  Invalidate();
}

void dfTextureSprite::set_CropRect(const engine::Rect& value) {
  const engine::Rect r = clampCropRect(value);
  if (r == cropRect_) return;
  cropRect_ = r;
  Invalidate();
}

void dfTextureSprite::set_CropEnabled(bool value) {
  if (value == cropEnabled_) return;
  cropEnabled_ = value;
  Invalidate();
}

void dfTextureSprite::set_Flip(dfSpriteFlip value) {
  if (value == flip_) return;
  flip_ = value;
  Invalidate();
}

void dfTextureSprite::set_FillDirection(dfFillDirection value) {
  if (value == fillDirection_) return;
  fillDirection_ = value;
  Invalidate();
}

void dfTextureSprite::set_FillAmount(float value) {
  // The test uses the unclamped value: 1.5 over a stored 1 passes, is clamped back to 1 and merely
  // causes a rebuild.
  if (engine::Mathf::Approximately(value, fillAmount_)) return;
  fillAmount_ = std::clamp(value, 0.0f, 1.0f);
  Invalidate();
}

void dfTextureSprite::set_InvertFill(bool value) {
  if (value == invertFill_) return;
  invertFill_ = value;
  Invalidate();
}

engine::Rect dfTextureSprite::clampCropRect(const engine::Rect& value) const {
  const engine::Texture* texture = texture_.get();
  // With no texture there is nothing to clamp to and the result is a default rectangle, so the
  // texture has to be set before the crop.
  if (texture == nullptr) return {};
  const float w = static_cast<float>(texture->width());
  const float h = static_cast<float>(texture->height());
  auto clamp = [](float v, float limit) { return std::max(std::min(limit, v), 0.0f); };
  // Each number is clamped by itself, not the far edge: on a texture 100 wide, x 80 with width 50
  // stays as given, and appendTextureUV later cuts the right edge at 100.
  return {clamp(value.x, w), clamp(value.y, h), clamp(value.width, w), clamp(value.height, h)};
}

void dfTextureSprite::OnEnable() {
  dfControl::OnEnable();
  // Drops the copy, so the next rebuild takes a fresh one with the source material's current
  // settings.
  renderMaterial_.reset();
}

void dfTextureSprite::OnDisable() {
  dfControl::OnDisable();
  // Outside play mode the materials are kept on disable, and the copy is replaced at the next
  // OnEnable.
  if (engine::Application::isPlaying() && renderMaterial_) {
    releaseCreatedMaterial();
    DestroyOwned(renderMaterial_);
  }
}

void dfTextureSprite::OnDestroy() {
  releaseCreatedMaterial();
  dfControl::OnDestroy();
  DestroyOwned(renderMaterial_);
}

void dfTextureSprite::releaseCreatedMaterial() {
  // While createdMaterial_ is set, material_ refers to it, so that reference is cleared before the
  // object goes. With a material from the user this pointer is null and nothing happens.
  if (!createdMaterial_) return;
  material_ = nullptr;
  DestroyOwned(createdMaterial_);
}

void dfTextureSprite::createMaterialIfMissing() {
  if (material_ || !texture_) return;
  engine::Shader* shader = engine::Shader::Find(kShaderName);
  // A missing shader leaves material_ null, so the rebuild stops without a quad and the next one
  // tries again.
  if (shader == nullptr) {
    engine::Debug::LogError(std::string(kMissingShader) + std::string(kShaderName));
    return;
  }
  createdMaterial_ = std::make_unique<engine::Material>(shader, std::string(kMaterialName));
  createdMaterial_->set_mainTexture(texture_.get());
  material_ = createdMaterial_.get();
}

void dfTextureSprite::OnTextureChanged(engine::Texture* value) {
  const dfLivenessGuard guard(this);
  const engine::Value args[] = {engine::Value(this), engine::Value(value)};
  SignalHierarchy(kTextureChangedMessage, args);
  if (!guard) return;
  TextureChanged.Invoke(this, value);
}

void dfTextureSprite::OnRebuildRenderData() {
  dfControl::OnRebuildRenderData();
  if (!texture_) return;
  createMaterialIfMissing();
  if (!material_) return;
  // The copy outlives the rebuild, so later changes to material_ do not show until set_Material,
  // OnEnable or a disable during play drops it.
  if (!renderMaterial_) {
    renderMaterial_ = std::make_unique<engine::Material>(*material_);
    renderMaterial_->set_name(material_->name() + std::string(kCopySuffix));
  }
  // Bound on every rebuild because set_Texture does not touch the materials. The source material
  // keeps its own texture.
  renderMaterial_->set_mainTexture(texture_.get());
  renderData_->Material = renderMaterial_.get();

  const float p = PixelsToUnits();
  // The offset from the pivot is rounded in pixels before scaling to units, so the corner falls on
  // a whole pixel relative to the pivot.
  const engine::Vector3 o =
      dfVectorExtensions::RoundToInt(dfPivotPointExtensions::TransformToUpperLeft(get_Pivot(), get_Size())) * p;
  const float w = get_Width() * p;
  const float h = get_Height() * p;
  // The corners run upper left, upper right, lower right, lower left, with y going down as
  // negative. The triangle indices refer to this order.
  renderData_->Vertices.Add(o, engine::Vector3(w, 0.0f, 0.0f) + o);
  renderData_->Vertices.Add(engine::Vector3(w, -h, 0.0f) + o, engine::Vector3(0.0f, -h, 0.0f) + o);
  for (int index : dfSprite::kQuadTriangles) renderData_->Triangles.Add(index);
  appendTextureUV(*renderData_);
  const engine::Color32 color = ApplyOpacity(get_Color());
  renderData_->Colors.Add(color, color, color, color);
  if (fillAmount_ < 1.0f) applyFill(*renderData_);
}

void dfTextureSprite::appendTextureUV(dfRenderData& renderData) {
  // The sprite's uv routine over the cropped share of the texture.
  dfAtlasItem area;
  area.region = engine::Rect(0.0f, 0.0f, 1.0f, 1.0f);
  if (cropEnabled_) {
    const float w = static_cast<float>(texture_->width());
    const float h = static_cast<float>(texture_->height());
    // On a texture 200 wide, a crop at x 50 with width 100 gives 0.25 and 0.75, a region 0.5 wide.
    // Clamping again matters because set_Texture leaves the stored crop as it was, and a smaller
    // texture may have followed.
    const float x0 = std::clamp(cropRect_.x, 0.0f, w) / w;
    const float x1 = std::clamp(cropRect_.xMax(), 0.0f, w) / w;
    const float y0 = std::clamp(cropRect_.y, 0.0f, h) / h;
    const float y1 = std::clamp(cropRect_.yMax(), 0.0f, h) / h;
    area.region = engine::Rect(x0, y0, x1 - x0, y1 - y0);
  }
  RenderOptions options;
  options.spriteInfo = &area;
  options.flip = flip_;
  // Taken before the uvs are added, so it is the place where this quad's uvs begin.
  options.baseIndex = renderData.UV.Count();
  dfSprite::RenderUV(renderData, options);
}

void dfTextureSprite::applyFill(dfRenderData& renderData) {
  RenderOptions options;
  options.fillAmount = fillAmount_;
  options.fillDirection = fillDirection_;
  options.invertFill = invertFill_;
  options.baseIndex = 0;
  dfSprite::RenderFill(renderData, options);
}
