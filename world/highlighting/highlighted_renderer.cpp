/*
 * Keeps the list of draws that put one renderer into the highlight buffer. The constructor reads
 * the source materials once and makes an entry for each filled slot; after that the list is fixed,
 * so changed materials show only in a new record, which Highlighter builds when its renderers are
 * marked dirty. UpdateVisibility reports changes, FillBuffer records the entries, and the setters
 * pass colour, depth test and stencil to the materials owned here.
 */
#include "world/highlighting/highlighted_renderer.h"

#include "engine/game_object.h"
#include "world/highlighting/highlight_shader_ids.h"
#include "world/highlighting/highlighting_names.h"

HighlightedRenderer::HighlightedRenderer(engine::Renderer* renderer, engine::Material* opaqueMaterial,
                                         float depthTestValue, float stencilValue, engine::Shader* alphaTestedShader,
                                         float defaultCutoff)
    : renderer_(renderer) {
  namespace n = highlighting_names;
  HighlightShaderIds::Initialize();
  // A null renderer is accepted: it yields no entries, and IsDestroyed is true from the start.
  gameObject_ = renderer != nullptr ? renderer->gameObject() : nullptr;
  const std::vector<engine::Material*> materials =
      renderer != nullptr ? renderer->sharedMaterials() : std::vector<engine::Material*>{};
  for (std::size_t i = 0; i < materials.size(); ++i) {
    const engine::Material* m = materials[i];
    if (m == nullptr) continue;  // an empty slot has no entry; the others keep their index
    const std::string tag = m->GetTag(n::kTagKey, true, n::kTagDefault);
    const int slot = static_cast<int>(i);
    // These slots can't share the opaque material, because texture and cut-off differ from one
    // source material to the next.
    if (tag == n::kAlphaTagValue1 || tag == n::kAlphaTagValue2) {
      auto h = std::make_unique<engine::Material>(alphaTestedShader);
      h->SetFloat(HighlightShaderIds::get_DepthTest(), depthTestValue);
      h->SetFloat(HighlightShaderIds::get_Stencil(), stencilValue);
      // No renderer kind of ours is drawn double-sided, so the cull mode stays.
      const int mainTexture = HighlightShaderIds::get_MainTexture();
      if (m->HasProperty(mainTexture)) {
        h->SetTexture(mainTexture, m->GetTexture(mainTexture));
        h->SetTextureOffset(engine::Material::kMainTextureName, m->GetTextureOffset(engine::Material::kMainTextureName));
        h->SetTextureScale(engine::Material::kMainTextureName, m->GetTextureScale(engine::Material::kMainTextureName));
      }
      const int cutoff = HighlightShaderIds::get_Cutoff();
      h->SetFloat(cutoff, m->HasProperty(cutoff) ? m->GetFloat(cutoff) : defaultCutoff);
      // The entry holds a plain pointer into owned_; moving the unique_ptr, or growing that
      // vector, leaves the material at the same address.
      entries_.push_back(MaterialEntry{h.get(), slot, true});
      owned_.push_back(std::move(h));
    } else {
      entries_.push_back(MaterialEntry{opaqueMaterial, slot, false});
    }
  }
  visible_ = !IsDestroyed() && IsRendererVisible();
}

bool HighlightedRenderer::IsDestroyed() const { return gameObject_.get() == nullptr || renderer_.get() == nullptr; }

bool HighlightedRenderer::IsRendererVisible() const {
  const engine::Renderer* r = renderer_.get();
  return r != nullptr && r->enabled() && r->isVisible();
}

bool HighlightedRenderer::UpdateVisibility() {
  if (IsDestroyed()) {
    // Reports the loss once: the first call after a visible renderer is destroyed returns true,
    // the next ones false.
    const bool was = visible_;
    visible_ = false;
    return was;
  }
  const bool v = IsRendererVisible();
  if (v == visible_) return false;
  visible_ = v;
  return true;
}

// The result says whether to keep the record: a hidden renderer records nothing but returns true,
// a destroyed one returns false and Highlighter drops it. Visibility is read afresh here, not from
// visible_.
bool HighlightedRenderer::FillBuffer(engine::CommandBuffer& buffer) {
  if (IsDestroyed()) return false;
  if (!IsRendererVisible()) return true;
  for (const MaterialEntry& e : entries_) buffer.DrawRenderer(renderer_.get(), e.material, e.submeshIndex, -1);
  return true;
}

// Skips the opaque entries because their material is shared across records; Highlighter sets that
// one itself.
void HighlightedRenderer::SetColor(const engine::Color& c) {
  for (const MaterialEntry& e : entries_)
    if (e.alphaTested) e.material->SetColor(HighlightShaderIds::get_HighlightColor(), c);
}

void HighlightedRenderer::ForOwnMaterials(int id, float value) {
  for (const MaterialEntry& e : entries_)
    if (e.alphaTested) e.material->SetFloat(id, value);
}

void HighlightedRenderer::SetDepthTest(float v) { ForOwnMaterials(HighlightShaderIds::get_DepthTest(), v); }
void HighlightedRenderer::SetStencil(float v) { ForOwnMaterials(HighlightShaderIds::get_Stencil(), v); }
