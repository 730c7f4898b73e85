/*
 * Finds sprites by name and manages the texture and material they are drawn with. Lookups,
 * LoadResources and the material and texture setters first follow the replacement links and work
 * on the last atlas, while AddItem, AddItems, Remove and RebuildIndexes edit the atlas they are
 * called on. Names resolve through an index of positions in items_, so the index has to be rebuilt
 * whenever the list changes.
 */
#include "ui/core/df_atlas.h"


#include "engine/debug.h"
#include "engine/render/texture_file.h"

// With A replaced by B and B by C, all three give C; an atlas without a replacement gives itself.
// The walk ends only because set_Replacement refuses cycles.
const dfAtlas* dfAtlas::Effective() const {
  const dfAtlas* atlas = this;
  while (dfAtlas* next = atlas->replacement_.get()) atlas = next;
  return atlas;
}

dfAtlas* dfAtlas::Effective() { return const_cast<dfAtlas*>(static_cast<const dfAtlas*>(this)->Effective()); }

void dfAtlas::set_Replacement(dfAtlas* atlas) {
  // The walk starts at the candidate itself, so replacing an atlas by itself is refused too; null
  // skips the loop and clears the redirection.
  for (const dfAtlas* link = atlas; link != nullptr; link = link->replacement_.get()) {
    if (link == this) {
      engine::Debug::LogWarning("dfAtlas: replacement of " + name() + " would form a cycle; ignored");
      return;
    }
  }
  replacement_ = atlas;
}

engine::Texture2D* dfAtlas::get_Texture() const {
  const dfAtlas* atlas = Effective();
  return atlas->texture_.get();
}

engine::Material* dfAtlas::get_Material() const { return Effective()->material_.get(); }

void dfAtlas::set_Material(engine::Material* material) {
  dfAtlas* atlas = Effective();
  // A material made by LoadResources is freed once another takes its place, but assigning that
  // same one again must keep it alive.
  if (atlas->ownedMaterial_ && atlas->ownedMaterial_.get() != material) atlas->ownedMaterial_.reset();
  atlas->material_ = material;
}

int dfAtlas::get_Count() const { return static_cast<int>(Effective()->items_.size()); }

std::vector<dfAtlasItem>& dfAtlas::get_Items() { return Effective()->items_; }

const dfAtlasItem* dfAtlas::get_Item(std::string_view name) {
  dfAtlas* atlas = Effective();
  if (name.empty()) return nullptr;
  // Only an empty index is built here, so code that edits the list through get_Items has to call
  // RebuildIndexes afterwards.
  if (atlas->itemIndex_.empty()) atlas->RebuildIndexes();
  auto it = atlas->itemIndex_.find(std::string(name));
  return it == atlas->itemIndex_.end() ? nullptr : &atlas->items_[it->second];
}

void dfAtlas::AddItem(dfAtlasItem item) {
  items_.push_back(std::move(item));
  RebuildIndexes();
}

void dfAtlas::AddItems(std::vector<dfAtlasItem> items) {
  for (auto& item : items) items_.push_back(std::move(item));
  RebuildIndexes();
}

void dfAtlas::Remove(std::string_view name) {
  // Runs backwards, so erasing an entry does not shift those still to be checked; duplicates of
  // the name all go.
  for (std::size_t i = items_.size(); i-- > 0;) {
    if (items_[i].name == name) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  RebuildIndexes();
}

void dfAtlas::RebuildIndexes() {
  itemIndex_.clear();
  // A later item with the same name replaces an earlier one.
  for (std::size_t i = 0; i < items_.size(); ++i) itemIndex_[items_[i].name] = i;
}

bool dfAtlas::Equals(const dfAtlas* a, const dfAtlas* b) {
  if (a == b) return true;
  if (a == nullptr || b == nullptr || a->isDestroyed() || b->isDestroyed()) return false;
  return a->get_Material() == b->get_Material();
}

engine::Shader* dfAtlas::getDefaultShader() {
  if (!defaultShader_) defaultShader_ = engine::Shader::Find(kDefaultShaderName);
  return defaultShader_.get();
}

void dfAtlas::ensureTexture() {
  dfAtlas* atlas = Effective();
  if (atlas->texture_ || atlas->texturePath.empty()) return;
  auto texture = engine::TextureFile::Load(atlas->texturePath);
  // After a failed load the texture stays missing, and the next LoadResources that needs it tries
  // again.
  if (!texture) return;
  atlas->texture_ = std::move(texture);
}

void dfAtlas::set_Texture(std::shared_ptr<engine::Texture2D> texture) { Effective()->texture_ = std::move(texture); }

void dfAtlas::LoadResources() {
  dfAtlas* atlas = Effective();
  if (engine::Material* material = atlas->material_.get()) {
    if (material->mainTexture() != nullptr) return;
    atlas->ensureTexture();
    material->set_mainTexture(atlas->texture_.get());
    return;
  }
  atlas->ownedMaterial_ = std::make_unique<engine::Material>(atlas->getDefaultShader(), atlas->name());
  atlas->material_ = atlas->ownedMaterial_.get();
  atlas->ensureTexture();
  atlas->ownedMaterial_->set_mainTexture(get_Texture());
}

void dfAtlas::UnloadResources() {
  if (dfAtlas* next = replacement_.get()) next->UnloadResources();
  if (ownedMaterial_) {
    engine::Object::DestroyImmediate(ownedMaterial_.get());
    ownedMaterial_.reset();
  }
  material_.reset();
  texture_.reset();
}
