#pragma once
// dfDynamicFont: the toolkit's wrapper of an engine font. It adds the toolkit's vertical
// metrics (baseline and line height in font pixels), the material the text is drawn with,
// a lookup of fonts by name, text measuring and the queue of character requests that the
// font tracker flushes once per frame.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/ref.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "ui/text/fonts/df_font_base.h"

// One queued request for characters at a size and style; pooled.
class dfFontCharacterRequest {
 public:
  static dfFontCharacterRequest* Obtain();
  void Release();

  std::u16string Characters;
  int FontSize = 0;
  engine::FontStyle FontStyle = engine::FontStyle::Normal;

 private:
  dfFontCharacterRequest() = default;
};

class dfDynamicFont : public dfFontBase {
 public:
  class DynamicFontRenderer;

  // The shader the font's material draws with.
  static constexpr std::string_view kShaderName = engine::Shader::kUnlitTextName;

  ~dfDynamicFont() override;

  engine::Material* get_Material() override;
  // A different material is stored and every GUI manager refreshed.
  void set_Material(engine::Material* value) override;
  engine::Texture* get_Texture() override;
  bool get_IsValid() override;
  int get_FontSize() const override { return fontSize_; }
  void set_FontSize(int value) override;
  int get_LineHeight() const override { return lineHeight_; }
  void set_LineHeight(int value) override;
  dfTextRenderer* ObtainRenderer() override;

  engine::Font* get_BaseFont() const { return baseFont_.get(); }
  void set_BaseFont(engine::Font* value);
  engine::Shader* get_Shader();
  void set_Shader(engine::Shader* value);
  // From a line's top to its baseline, font pixels.
  int get_Baseline() const { return baseline_; }
  void set_Baseline(int value);
  int get_Descent() const { return lineHeight_ - baseline_; }

  // A font found earlier by that name (ignoring case), else the dynamic font of the
  // registered prefab of that name (kept for the run of the program), else null.
  static dfDynamicFont* FindByName(std::u16string_view name);

  // Pixel size of the text at a size and style: whole-pixel advances (a tab adds four
  // sizes), height the baseline scaled to the size. Marks the font changed.
  engine::Vector2 MeasureText(std::u16string_view text, int size, engine::FontStyle style);
  // Marks the font changed and asks the engine font for the characters. Without an engine
  // font raises a null-reference error naming this font.
  void RequestCharacters(std::u16string_view text, int size, engine::FontStyle style);
  // Queues a request for the next flush and registers the font as pending.
  virtual void AddCharacterRequest(std::u16string_view characters, int size, engine::FontStyle style);
  // Hands every queued request to the engine font in order, then empties the queue.
  virtual void FlushCharacterRequests();

  // Requests waiting for the next flush (tests and diagnostics).
  int PendingRequestCount() const { return static_cast<int>(requests_.size()); }

 private:
  engine::Ref<engine::Font> baseFont_;
  engine::Ref<engine::Material> material_;
  engine::Ref<engine::Shader> shader_;
  int fontSize_ = -1;
  int baseline_ = 0;
  int lineHeight_ = 0;
  std::vector<dfFontCharacterRequest*> requests_;
};
