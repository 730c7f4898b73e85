#pragma once
// A whole texture drawn as one quad at the box's size, with a material of its own made at
// the first render.
#include <memory>

#include "engine/render/material.h"
#include "engine/render/texture2d.h"
#include "ui/text/markup/df_markup_box.h"

class dfMarkupTextureBox final : public dfMarkupBox {
 public:
  static constexpr int kQuadTriangles[6] = {0, 1, 2, 0, 2, 3};
  static constexpr const char* kShaderName = "Unlit/Transparent Colored";
  static constexpr const char* kMaterialName = "Markup Texture";
  static constexpr const char* kMissingShader = "Markup layout: the texture shader was not found";

  dfMarkupTextureBox(dfMarkupElement* element, dfMarkupDisplayType display, const dfMarkupStyle& style);
  ~dfMarkupTextureBox() override;

  // The oldest pooled texture box, re-initialised without a texture, or a new one. A pooled
  // box keeps the material it made.
  static dfMarkupTextureBox* Obtain(dfMarkupElement* element, dfMarkupDisplayType display, const dfMarkupStyle& style);
  static int PoolCount();
  static void ClearPool();

  engine::Texture* get_Texture() const { return texture_; }
  void set_Texture(engine::Texture* value) { texture_ = value; }
  // Takes the texture's size; InvalidOperationException for none.
  void LoadTexture(engine::Texture* texture);
  engine::Material* get_Material() const { return material_.get(); }

  void Release() override;

 protected:
  // Without a material (shader missing) the buffer comes back empty.
  dfRenderData* OnRebuildRenderData() override;

 private:
  void ensureMaterial();

  engine::Texture* texture_ = nullptr;
  dfRenderData* renderData_;
  std::unique_ptr<engine::Material> material_;
};
