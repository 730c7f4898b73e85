/*
 * Manages a renderer's material slots, the private copies made from them and the frame it was last
 * drawn in. A slot refers either to a shared material or to an instance held in ownMaterials_, and
 * OwnsMaterial tells the two apart. materials() turns shared slots into owned ones, while the
 * sharedMaterials calls read or replace slots without copying.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/time.h"

namespace engine {

std::vector<Material*> Renderer::sharedMaterials() const {
  std::vector<Material*> result;
  result.reserve(materials_.size());
  for (const auto& material : materials_) result.push_back(material.get());
  return result;
}

void Renderer::set_sharedMaterials(std::span<Material* const> materials) {
  // Reuses the stored capacity: the UI hands a new array every frame it renders.
  materials_.resize(materials.size());
  std::copy(materials.begin(), materials.end(), materials_.begin());
}

Material* Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front().get(); }

void Renderer::set_sharedMaterial(Material* material) {
  if (materials_.empty()) {
    materials_.emplace_back(material);
  } else {
    materials_.front() = material;
  }
}

Material* Renderer::MaterialForSubMesh(int subMesh) const {
  if (subMesh < 0 || static_cast<std::size_t>(subMesh) >= materials_.size()) return nullptr;
  return materials_[static_cast<std::size_t>(subMesh)].get();
}

Renderer::Renderer(const Renderer& other)
    : Behaviour(other), materials_(other.materials_), sortingOrder_(other.sortingOrder_) {
  for (auto& slot : materials_) {
    const Material* material = slot.get();
    // Slots with the original's own materials must be repointed, as those die with it; shared ones
    // stay shared.
    if (material == nullptr || !other.OwnsMaterial(material)) continue;
    ownMaterials_.push_back(std::make_unique<Material>(*material));
    slot = ownMaterials_.back().get();
  }
}

bool Renderer::OwnsMaterial(const Material* material) const {
  return std::any_of(ownMaterials_.begin(), ownMaterials_.end(),
                     [material](const auto& own) { return own.get() == material; });
}

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> result;
  result.reserve(materials_.size());
  for (auto& slot : materials_) {
    Material* material = slot.get();
    // The ownership test makes repeated calls return the same instances instead of copying again.
    if (material != nullptr && !OwnsMaterial(material)) {
      ownMaterials_.push_back(std::make_unique<Material>(*material));
      material = ownMaterials_.back().get();
      slot = material;
    }
    result.push_back(material);
  }
  return result;
}

// At frame 10 a draw in frame 9 or 10 counts. The initial -2 keeps an undrawn renderer invisible
// at frame 0, where the bound is -1.
bool Renderer::isVisible() const { return drawnFrame_ >= Time::frameCount() - 1; }

void Renderer::MarkDrawn() const { drawnFrame_ = Time::frameCount(); }

}  // namespace engine
