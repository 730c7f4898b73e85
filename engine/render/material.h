#pragma once
// A material: which shader draws, with which main texture (and its scale and offset), in
// which colour and render queue. Copying a material makes an independent material object
// with the same settings (new instance id), which is how per-draw-call materials are made.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/render/shader.h"
#include "engine/render/texture2d.h"

namespace engine {

class Material final : public Object {
 public:
  // A material drawn with `shader` (null means the default shader).
  explicit Material(Shader* shader = nullptr, std::string name = {});
  Material(const Material& other);

  // Null once the shader is gone (shaders live for the program, so never in practice).
  Shader* shader() const { return shader_.get(); }
  // Null falls back to the default shader, as a material always has one.
  void set_shader(Shader* shader);

  // The texture sampled by the shader; null draws untextured (white).
  Texture* mainTexture() const { return mainTexture_.get(); }
  void set_mainTexture(Texture* texture) { mainTexture_ = texture; }

  // Texture coordinate transform uv * scale + offset; the sprite shaders also read a clip
  // area from these.
  Vector2 mainTextureScale{1.0f, 1.0f};
  Vector2 mainTextureOffset{0.0f, 0.0f};

  // Main colour, multiplied with the vertex colours.
  Color color{1.0f, 1.0f, 1.0f, 1.0f};

  // Properties by id (Shader::PropertyToID). A material has a property its shader
  // declares or that was set on it; reading one it lacks gives 0, clear or null.
  bool HasProperty(int id) const;
  void SetFloat(int id, float value) { floats_[id] = value; }
  float GetFloat(int id) const;
  void SetColor(int id, const Color& value) { colors_[id] = value; }
  Color GetColor(int id) const;
  void SetTexture(int id, Texture* texture);
  Texture* GetTexture(int id) const;
  // Scale and offset of a texture property by name; the main texture's are
  // mainTextureScale and mainTextureOffset.
  static constexpr std::string_view kMainTextureName = "_MainTex";
  void SetTextureOffset(std::string_view name, const Vector2& value);
  Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureScale(std::string_view name, const Vector2& value);
  Vector2 GetTextureScale(std::string_view name) const;

  // The tag's value: the material's own override, else its shader's (searching the
  // shader's fallbacks, of which ours have none), else `fallback`.
  std::string GetTag(std::string_view tag, bool searchFallbacks, std::string_view fallback = {}) const;
  void SetOverrideTag(std::string_view tag, std::string_view value) { tags_[std::string(tag)] = std::string(value); }

  // The material's own queue when set (>= 0), else its shader's.
  int renderQueue() const;
  // -1 goes back to the shader's queue.
  void set_renderQueue(int queue) { renderQueue_ = queue < -1 ? -1 : queue; }

 protected:
  void DestroyObject() override { MarkDestroyed(); }

 private:
  Ref<Shader> shader_;
  Ref<Texture> mainTexture_;
  int renderQueue_ = -1;
  std::unordered_map<int, float> floats_;
  std::unordered_map<int, Color> colors_;
  std::unordered_map<int, Ref<Texture>> textures_;
  struct TextureTransform {
    Vector2 scale{1.0f, 1.0f};
    Vector2 offset{0.0f, 0.0f};
  };
  std::unordered_map<std::string, TextureTransform> textureTransforms_;
  std::unordered_map<std::string, std::string> tags_;
};

}  // namespace engine
