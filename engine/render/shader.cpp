/*
 * Keeps the program's tables of shaders, property ids and global shader values. Register and Find
 * work on one shader table, which Find first fills with the built-in shaders. PropertyToID turns
 * names into the ids that key the three global maps and the properties a shader declares. The
 * static reset empties the global values but leaves shaders and ids alone, so pointers and ids
 * kept by callers stay usable.
 */
#include "engine/render/shader.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"
#include "engine/render/texture2d.h"
#include "engine/static_reset.h"

namespace engine {

namespace {

struct ShaderTable {
  std::vector<std::unique_ptr<Shader>> shaders;
};

// Never freed: shaders are handed out as plain pointers for the whole run, so they must
// outlive every static that might still hold one at exit.
ShaderTable& Table() {
  static ShaderTable* table = new ShaderTable();
  return *table;
}

struct PropertyIds {
  std::mutex mutex;
  std::unordered_map<std::string, int> ids;
};

// Ids are program-wide, as names are: never reset, never freed.
PropertyIds& Ids() {
  static PropertyIds* ids = new PropertyIds();
  return *ids;
}

std::unordered_map<int, float>& Globals() {
  static std::unordered_map<int, float> globals;
  return globals;
}
std::unordered_map<int, Vector4>& GlobalVectors() {
  static std::unordered_map<int, Vector4> globals;
  return globals;
}
std::unordered_map<int, Ref<Texture>>& GlobalTextures() {
  static std::unordered_map<int, Ref<Texture>> globals;
  return globals;
}
void RegisterGlobalsReset() {
  // The function-local static registers the reset once, however many setters call this.
  static const bool registered = (StaticReset::Register(&Shader::ResetGlobals), true);
  (void)registered;
}

}  // namespace

int Shader::PropertyToID(std::string_view name) {
  PropertyIds& table = Ids();
  std::lock_guard<std::mutex> lock(table.mutex);
  // The size is read before the insertion, so the first name gets 1, the second 2, and 0 is no
  // name's id. For a known name the new number is discarded and the stored one returned.
  auto [it, added] = table.ids.try_emplace(std::string(name), static_cast<int>(table.ids.size()) + 1);
  return it->second;
}

void Shader::SetGlobalFloat(int id, float value) {
  RegisterGlobalsReset();
  Globals()[id] = value;
}

void Shader::SetGlobalVector(int id, const Vector4& value) {
  RegisterGlobalsReset();
  GlobalVectors()[id] = value;
}

Vector4 Shader::GetGlobalVector(int id) {
  auto it = GlobalVectors().find(id);
  return it == GlobalVectors().end() ? Vector4() : it->second;
}

void Shader::SetGlobalTexture(int id, Texture* texture) {
  RegisterGlobalsReset();
  GlobalTextures()[id] = texture;
}

Texture* Shader::GetGlobalTexture(int id) {
  // Uses find rather than operator[], so asking for an unset id adds no entry.
  auto it = GlobalTextures().find(id);
  return it == GlobalTextures().end() ? nullptr : it->second.get();
}

float Shader::GetGlobalFloat(int id) {
  auto it = Globals().find(id);
  return it == Globals().end() ? 0.0f : it->second;
}

void Shader::ResetGlobals() {
  Globals().clear();
  GlobalVectors().clear();
  GlobalTextures().clear();
}

void Shader::SetTag(std::string_view tag, std::string_view value) { tags_[std::string(tag)] = std::string(value); }

std::string Shader::GetTag(std::string_view tag, std::string_view fallback) const {
  auto it = tags_.find(std::string(tag));
  return it == tags_.end() ? std::string(fallback) : it->second;
}

void Shader::DeclareProperty(int id) {
  // Keeps the list free of duplicates when a property is declared again.
  if (!HasProperty(id)) properties_.push_back(id);
}

bool Shader::HasProperty(int id) const { return std::find(properties_.begin(), properties_.end(), id) != properties_.end(); }

Shader::Shader(std::string name, int renderQueue, bool alphaBlended)
    : Object(std::move(name)), renderQueue_(renderQueue), alphaBlended_(alphaBlended) {}

Shader* Shader::Register(std::string_view name, int renderQueue, bool alphaBlended) {
  ShaderTable& table = Table();
  for (auto& shader : table.shaders) {
    // An existing name wins: the queue and blending passed in are ignored, and pointers already
    // handed out stay the one object of that name.
    if (shader->name() == name) return shader.get();
  }
  // The constructor is private, so std::make_unique could not call it. The table holds pointers,
  // which keeps each shader's address fixed as the vector grows.
  table.shaders.push_back(std::unique_ptr<Shader>(new Shader(std::string(name), renderQueue, alphaBlended)));
  return table.shaders.back().get();
}

Shader* Shader::Find(std::string_view name) {
  // The built-in shaders exist from the first lookup on.
  static const bool builtInsRegistered = [] {
    // This runs once, before the search below. A shader registered earlier under one of these
    // names is kept as it was.
    Register(kDefaultName, kGeometryQueue, false);
    Register(kUnlitTransparentName, kTransparentQueue, true);
    Register(kUnlitColoredName, kTransparentQueue, true);
    Register(kUnlitTextName, kTransparentQueue, true);
    Shader* fade = Register(kUIFadeName, kTransparentQueue, true);
    // Declared here so that HasProperty answers true for both fade properties.
    fade->DeclareProperty(PropertyToID(kFadePropertyName));
    fade->DeclareProperty(PropertyToID(kFadeOpacityPropertyName));
    return true;
  }();
  (void)builtInsRegistered;
  for (auto& shader : Table().shaders) {
    if (shader->name() == name) return shader.get();
  }
  return nullptr;
}

}  // namespace engine
