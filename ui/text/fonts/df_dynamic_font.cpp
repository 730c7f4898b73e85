/*
 * Wraps an engine font with the toolkit's own metrics, material and shader, and brings glyphs into
 * the engine font's texture. The setters refresh every GUI manager, because text already laid out
 * depends on their values. Glyphs are asked for in two ways: RequestCharacters goes to the engine
 * font at once, while AddCharacterRequest queues a pooled request that FlushCharacterRequests
 * sends later. The request pool and the list of fonts found by name are shared by all fonts and
 * have no lock, so these calls belong on one thread.
 */
#include "ui/text/fonts/df_dynamic_font.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/math/mathf.h"
#include "engine/prefab.h"
#include "engine/text/text_util.h"
#include "engine/text/utf16.h"
#include "ui/core/df_exceptions.h"
#include "ui/core/df_gui_manager.h"
#include "ui/text/fonts/df_dynamic_font_renderer.h"
#include "ui/text/fonts/df_font_tracker.h"

namespace {

constexpr const char* kNoBaseFont = "Base Font not assigned: ";

// The pool is never deleted, so a font destroyed while the program exits can still return its
// requests.
std::vector<dfFontCharacterRequest*>& RequestPool() {
  static auto* pool = new std::vector<dfFontCharacterRequest*>();
  return *pool;
}

std::vector<engine::Ref<dfDynamicFont>>& FoundFonts() {
  static auto* fonts = new std::vector<engine::Ref<dfDynamicFont>>();
  return *fonts;
}

}  // namespace

dfFontCharacterRequest* dfFontCharacterRequest::Obtain() {
  auto& pool = RequestPool();
  if (pool.empty()) return new dfFontCharacterRequest();
  dfFontCharacterRequest* request = pool.back();
  pool.pop_back();
  return request;
}

// Resets the request before pooling it, so Obtain needs no clearing. The caller must drop its
// pointer, as the next Obtain may hand out the same object.
void dfFontCharacterRequest::Release() {
  Characters.clear();
  FontSize = 0;
  FontStyle = engine::FontStyle::Normal;
  RequestPool().push_back(this);
}

dfDynamicFont::~dfDynamicFont() {
  for (dfFontCharacterRequest* request : requests_) request->Release();
}

// Copies the engine font's current texture and the shader into the material on each read, so a
// texture replaced by the engine font is picked up here. Without a base font the material is
// returned unchanged.
engine::Material* dfDynamicFont::get_Material() {
  engine::Font* font = baseFont_.get();
  engine::Material* material = material_.get();
  if (font != nullptr && material != nullptr) {
    material->set_mainTexture(font->material()->mainTexture());
    material->set_shader(get_Shader());
  }
  return material;
}

void dfDynamicFont::set_Material(engine::Material* value) {
  if (value == material_.get()) return;
  material_ = value;
  dfGUIManager::RefreshAll();
}

engine::Texture* dfDynamicFont::get_Texture() {
  engine::Font* font = baseFont_.get();
  return font != nullptr ? font->material()->mainTexture() : nullptr;
}

bool dfDynamicFont::get_IsValid() { return baseFont_ && get_Material() != nullptr && get_Texture() != nullptr; }

void dfDynamicFont::set_FontSize(int value) {
  if (value == fontSize_) return;
  fontSize_ = value;
  dfGUIManager::RefreshAll();
}

void dfDynamicFont::set_LineHeight(int value) {
  if (value == lineHeight_) return;
  lineHeight_ = value;
  dfGUIManager::RefreshAll();
}

void dfDynamicFont::set_BaseFont(engine::Font* value) {
  if (value == baseFont_.get()) return;
  baseFont_ = value;
  dfGUIManager::RefreshAll();
}

// Looked up on first use and then kept. Setting a null shader makes the next read look it up
// again.
engine::Shader* dfDynamicFont::get_Shader() {
  if (!shader_) shader_ = engine::Shader::Find(kShaderName);
  return shader_.get();
}

void dfDynamicFont::set_Shader(engine::Shader* value) {
  shader_ = value;
  dfGUIManager::RefreshAll();
}

void dfDynamicFont::set_Baseline(int value) {
  if (value == baseline_) return;
  baseline_ = value;
  dfGUIManager::RefreshAll();
}

dfTextRenderer* dfDynamicFont::ObtainRenderer() { return DynamicFontRenderer::Obtain(this); }

dfDynamicFont* dfDynamicFont::FindByName(std::u16string_view name) {
  const std::string narrow = engine::ToUtf8(name);
  for (const engine::Ref<dfDynamicFont>& found : FoundFonts()) {
    dfDynamicFont* font = found.get();
    if (font != nullptr &&
        engine::Equals(engine::ToUtf16(font->name()), name, engine::StringComparison::OrdinalIgnoreCase)) {
      return font;
    }
  }
  if (!engine::Prefab::IsRegistered(narrow)) return nullptr;
  engine::GameObject* object = engine::Object::Instantiate(narrow);
  if (object == nullptr) return nullptr;
  auto* font = object->GetComponent<dfDynamicFont>();
  if (font == nullptr) {
    // An instance without a dynamic font is of no use here and would otherwise stay in the scene.
    engine::Object::DestroyImmediate(object);
    return nullptr;
  }
  // A loaded resource lives for the run of the program, not for one scene, and carries
  // its resource name (not an instance's).
  engine::Object::DontDestroyOnLoad(object);
  // The search above compares names, so this lets a later call find the font instead of
  // instantiating the prefab again.
  object->set_name(narrow);
  auto& fonts = FoundFonts();
  fonts.erase(std::remove_if(fonts.begin(), fonts.end(), [](const auto& f) { return !f; }), fonts.end());
  fonts.emplace_back(font);
  return font;
}

// Measures the text as one line. The height scales the baseline by size / fontSize_, so the font
// size must be set first: size 24, font size 16 and baseline 13 give 19.5, rounded up to 20. Empty
// text has width 0 but the same height.
engine::Vector2 dfDynamicFont::MeasureText(std::u16string_view text, int size, engine::FontStyle style) {
  RequestCharacters(text, size, style);
  const float height = static_cast<float>(
      engine::Mathf::CeilToInt(static_cast<float>(size) / static_cast<float>(fontSize_) * static_cast<float>(baseline_)));
  engine::Font* font = baseFont_.get();
  float width = 0.0f;
  engine::CharacterInfo info;
  for (const char16_t c : text) {
    font->GetCharacterInfo(c, info, size, style);
    if (c == u' ') {
      width += engine::Mathf::Ceil(info.advance);
    } else {
      width += engine::Mathf::Ceil(info.vert.x + info.vert.width);
      if (c == u'\t') width += 4.0f * static_cast<float>(size);
    }
    // Cleared so that a lookup which fills in nothing does not count the previous character's
    // metrics again.
    info = engine::CharacterInfo();
  }
  return {width, height};
}

void dfDynamicFont::RequestCharacters(std::u16string_view text, int size, engine::FontStyle style) {
  engine::Font* font = baseFont_.get();
  // Checked before the tracker is told, so a failed call leaves the tracker untouched.
  if (font == nullptr) throw NullReferenceException(kNoBaseFont + name());
  dfFontTracker::Invalidate(this);
  font->RequestCharactersInTexture(text, size, style);
}

void dfDynamicFont::AddCharacterRequest(std::u16string_view characters, int size, engine::FontStyle style) {
  dfFontTracker::RegisterChanged(this);
  dfFontCharacterRequest* request = dfFontCharacterRequest::Obtain();
  // The characters are copied, so the caller's text need not live until the flush.
  request->Characters.assign(characters);
  request->FontSize = size;
  request->FontStyle = style;
  requests_.push_back(request);
}

void dfDynamicFont::FlushCharacterRequests() {
  engine::Font* font = baseFont_.get();
  if (font == nullptr) throw NullReferenceException(kNoBaseFont + name());
  // A request may rebuild the texture, whose listeners (text controls) ask for their
  // characters again: those requests wait for the next flush instead of growing the
  // list being walked.
  std::vector<dfFontCharacterRequest*> batch;
  batch.swap(requests_);
  for (dfFontCharacterRequest* request : batch) {
    font->RequestCharactersInTexture(request->Characters, request->FontSize, request->FontStyle);
  }
  // Released only after the whole walk: a listener that queues a request meanwhile cannot be
  // handed an object still in use by the batch.
  for (dfFontCharacterRequest* request : batch) request->Release();
}
