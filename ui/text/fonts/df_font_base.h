#pragma once
// dfFontBase: what every toolkit font answers (its material and glyph texture, its size
// and line height) and the pooled text renderer of its own kind it hands out. The bitmap
// font (dfFont) draws glyph sprites of an atlas; the dynamic font (dfDynamicFont) wraps
// an engine font that rasterises glyphs on demand.
#include "engine/behaviour.h"
#include "engine/render/material.h"
#include "engine/render/texture2d.h"

class dfTextRenderer;

class dfFontBase : public engine::Behaviour {
 public:
  virtual engine::Material* get_Material() = 0;
  virtual void set_Material(engine::Material* value) = 0;
  virtual engine::Texture* get_Texture() = 0;
  virtual bool get_IsValid() = 0;
  // Nominal size and line height, in font pixels.
  virtual int get_FontSize() const = 0;
  virtual void set_FontSize(int value) = 0;
  virtual int get_LineHeight() const = 0;
  virtual void set_LineHeight(int value) = 0;
  // A pooled renderer of this font's kind, reset, with its Font set to this font. The
  // caller disposes it (dfTextRenderer::Scoped does) within the same render call.
  virtual dfTextRenderer* ObtainRenderer() = 0;
};
