/*
 * Shows a texture as a single quad in the text flow. LoadTexture sets the natural size for the
 * layout, and OnRebuildRenderData builds the quad at the box's current width and height. The
 * material is made lazily and outlives Release, so its texture has to be set afresh at each
 * rebuild.
 */
#include "ui/text/markup/df_markup_texture_box.h"

#include "engine/debug.h"
#include "engine/math/color32.h"
#include "engine/render/shader.h"
#include "ui/core/df_exceptions.h"
#include "ui/core/df_render_data.h"

dfMarkupTextureBox::dfMarkupTextureBox(dfMarkupElement* element, dfMarkupDisplayType display,
                                       const dfMarkupStyle& style)
    : dfMarkupBox(element, display, style), renderData_(dfRenderData::Obtain()) {}

dfMarkupTextureBox::~dfMarkupTextureBox() { renderData_->Release(); }

dfMarkupTextureBox* dfMarkupTextureBox::Obtain(dfMarkupElement* element, dfMarkupDisplayType display,
                                               const dfMarkupStyle& style) {
  return obtainPooled<dfMarkupTextureBox>(element, display, style);
}

int dfMarkupTextureBox::PoolCount() { return dfMarkupPool<dfMarkupTextureBox>::Get().Count(); }

void dfMarkupTextureBox::ClearPool() { dfMarkupPool<dfMarkupTextureBox>::Get().DeleteAll(); }

void dfMarkupTextureBox::Release() {
  releaseBox();
  texture_ = nullptr;
  renderData_->Clear();
  giveBack(this);
}

void dfMarkupTextureBox::LoadTexture(engine::Texture* texture) {
  // Checked first, so a failed call leaves the box's texture and size as they were.
  if (texture == nullptr) throw InvalidOperationException("");
  texture_ = texture;
  Size = engine::Vector2(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  // The baseline equals the full height, which puts it at the picture's bottom edge.
  Baseline = static_cast<int>(Size.y);
}

void dfMarkupTextureBox::ensureMaterial() {
  // Does nothing once a material exists. With the shader missing none is stored, so the next
  // rebuild looks for it and logs again.
  if (material_ != nullptr || texture_ == nullptr) return;
  engine::Shader* shader = engine::Shader::Find(kShaderName);
  if (shader == nullptr) {
    engine::Debug::LogError(kMissingShader);
    return;
  }
  material_ = std::make_unique<engine::Material>(shader);
  material_->set_name(kMaterialName);
  material_->set_mainTexture(texture_);
}

dfRenderData* dfMarkupTextureBox::OnRebuildRenderData() {
  renderData_->Clear();
  ensureMaterial();
  if (material_ == nullptr) return renderData_;
  renderData_->Material = material_.get();
  material_->set_mainTexture(texture_);
  const float w = static_cast<float>(get_Width());
  const float h = static_cast<float>(get_Height());
  // The origin is the top left corner and y runs downwards as negative values: a 64 by 32 box
  // spans (0, 0) to (64, -32).
  renderData_->Vertices.Add(engine::Vector3(0, 0, 0), engine::Vector3(w, 0, 0), engine::Vector3(w, -h, 0));
  renderData_->Vertices.Add(engine::Vector3(0, -h, 0));
  renderData_->UV.Add(engine::Vector2(0, 1), engine::Vector2(1, 1), engine::Vector2(1, 0));
  renderData_->UV.Add(engine::Vector2(0, 0));
  const engine::Color32 color(Style.Color);
  renderData_->Colors.Add(color, color, color, color);
  // No base offset is needed, because the buffer was cleared and holds this quad alone.
  for (const int index : kQuadTriangles) renderData_->Triangles.Add(index);
  return renderData_;
}
