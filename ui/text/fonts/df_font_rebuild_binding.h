#pragma once
// dfFontRebuildBinding: a text control's subscription to its dynamic font's texture
// rebuild. When the engine font repacks its glyphs every UV a control holds is stale, so
// the control asks for its characters again and redraws. Bitmap fonts never rebuild;
// binding one does nothing. The control binds when enabled or given a font and unbinds
// when disabled, before its font changes and when it goes.
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/render/font.h"
#include "ui/text/fonts/df_dynamic_font.h"
#include "ui/text/fonts/df_font_base.h"

class dfFontRebuildBinding {
 public:
  dfFontRebuildBinding() = default;
  dfFontRebuildBinding(const dfFontRebuildBinding&) = delete;
  dfFontRebuildBinding& operator=(const dfFontRebuildBinding&) = delete;
  ~dfFontRebuildBinding() { Unbind(); }

  bool get_IsBound() const { return bound_; }

  // Once: a second call while bound changes nothing. `owner` keeps the handler: it is
  // dropped with the owner.
  void Bind(dfFontBase* font, engine::Object* owner, std::function<void()> onRebuilt) {
    if (bound_) return;
    auto* dynamic = dynamic_cast<dfDynamicFont*>(font);
    if (dynamic == nullptr || dynamic->get_BaseFont() == nullptr) return;
    font_ = dynamic->get_BaseFont();
    token_ = font_->textureRebuilt.AddListener(owner, [call = std::move(onRebuilt)](engine::Font*) { call(); });
    bound_ = true;
  }

  void Unbind() {
    if (!bound_) return;
    if (engine::Font* font = font_.get()) font->textureRebuilt.RemoveListener(token_);
    font_.reset();
    bound_ = false;
  }

 private:
  engine::Ref<engine::Font> font_;
  std::uint64_t token_ = 0;
  bool bound_ = false;
};
