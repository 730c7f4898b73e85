#pragma once
// dfRenderBatch: buffers that share a material, combined into one buffer for drawing.
#include "engine/ref.h"
#include "engine/render/material.h"
#include "ui/core/df_list.h"
#include "ui/core/df_render_data.h"

class dfRenderBatch {
 public:
  // Taken from the first added buffer that brings one.
  engine::Ref<engine::Material> Material;
  // Lent buffers; the batch neither owns nor releases them.
  dfList<dfRenderData*>* Buffers;

  dfRenderBatch() : Buffers(dfList<dfRenderData*>::Obtain()) {}
  dfRenderBatch(const dfRenderBatch&) = delete;
  dfRenderBatch& operator=(const dfRenderBatch&) = delete;
  ~dfRenderBatch() { Buffers->Release(); }

  void Add(dfRenderData* buffer);
  // A pooled buffer holding every buffer's geometry with re-based indices and the first
  // buffer's material; the caller releases it.
  dfRenderData* Combine() const;
};
