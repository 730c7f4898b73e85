#pragma once
// Shaders are named engine assets: the renderer knows how to draw with each built-in name
// (sprite, text, unlit colour), and code picks one by name with Shader::Find. The shader
// objects live for the whole run of the program.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/vector4.h"
#include "engine/object.h"

namespace engine {

class Image;
class Material;
class RenderTexture;
class Texture;
struct DrawMaterial;

// What an image pass of a shader works on: the blit's source (null for a mesh drawn with
// the shader), the picture and depth being drawn into, and the material drawn with.
struct ImagePassContext {
  const RenderTexture* source = nullptr;
  Image& target;
  std::vector<float>* depth = nullptr;
  const Material& material;
};

class Shader final : public Object {
 public:
  // Names of the shaders every build has.
  static constexpr std::string_view kDefaultName = "Standard";
  static constexpr std::string_view kUnlitTransparentName = "Unlit/Transparent";
  static constexpr std::string_view kUnlitColoredName = "Unlit/Transparent Colored";
  static constexpr std::string_view kUnlitTextName = "Unlit/Text";
  // A UI overlay that hides what lies under it as its fade property falls: a graphic
  // drawn with it has its alpha scaled by (1 - _Fade) and by _Opacity percent, both
  // clamped to 0..1 (fade 0 and opacity 100 cover fully, fade 1 shows everything).
  static constexpr std::string_view kUIFadeName = "UI/Fade";
  static constexpr std::string_view kFadePropertyName = "_Fade";
  static constexpr std::string_view kFadeOpacityPropertyName = "_Opacity";

  // The shader named `name` (ordinal), or null when there is none.
  static Shader* Find(std::string_view name);

  // Adds a shader under `name` with its render queue (or returns the existing one, whose
  // queue stays). The returned shader lives until the end of the program.
  static Shader* Register(std::string_view name, int renderQueue, bool alphaBlended = true);

  // Render queue a material with this shader draws in unless it sets its own
  // (2000 geometry, 3000 transparent).
  int renderQueue() const { return renderQueue_; }
  // Whether the renderer blends by alpha (else it draws opaque).
  bool alphaBlended() const { return alphaBlended_; }
  bool isSupported() const { return true; }

  // How a shader of the game draws beyond the built-in state (the renderers know the
  // built-in shaders): a hook that adjusts a draw's state from the material, and image
  // passes, run over the whole target in order by blits and by meshes drawn with the
  // shader (a screen-space shader's mesh is its full-screen quad).
  using DrawStateHook = std::function<void(const Material&, DrawMaterial&)>;
  using ImagePass = std::function<void(ImagePassContext&)>;
  void set_drawState(DrawStateHook hook) { drawState_ = std::move(hook); }
  const DrawStateHook& drawState() const { return drawState_; }
  void AddImagePass(ImagePass pass) { imagePasses_.push_back(std::move(pass)); }
  const std::vector<ImagePass>& imagePasses() const { return imagePasses_; }
  int passCount() const { return imagePasses_.empty() ? 1 : static_cast<int>(imagePasses_.size()); }

  // Shader property names map to ids, the same id for the same name for the whole run.
  static int PropertyToID(std::string_view name);
  // Values every material's draw can read by id.
  static void SetGlobalFloat(int id, float value);
  // 0 when never set.
  static float GetGlobalFloat(int id);
  static void SetGlobalVector(int id, const Vector4& value);
  static Vector4 GetGlobalVector(int id);
  // Null when never set or when the texture is gone.
  static void SetGlobalTexture(int id, Texture* texture);
  static Texture* GetGlobalTexture(int id);
  static void ResetGlobals();

  // The shader's tags (its sub-shader's, as a material reads them); GetTag gives
  // `fallback` for a tag it does not have.
  void SetTag(std::string_view tag, std::string_view value);
  std::string GetTag(std::string_view tag, std::string_view fallback) const;
  // The properties the shader declares (materials with it have them).
  void DeclareProperty(int id);
  bool HasProperty(int id) const;

  static constexpr int kGeometryQueue = 2000;
  static constexpr int kTransparentQueue = 3000;

 private:
  Shader(std::string name, int renderQueue, bool alphaBlended);
  // Shaders are never destroyed: Find hands out plain pointers for the run of the program.
  void DestroyObject() override {}

  int renderQueue_;
  bool alphaBlended_;
  std::unordered_map<std::string, std::string> tags_;
  std::vector<int> properties_;
  DrawStateHook drawState_;
  std::vector<ImagePass> imagePasses_;
};

}  // namespace engine
