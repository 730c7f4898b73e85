/*
 * Gathers lent buffers and joins them into one pooled buffer, so that geometry sharing a material
 * can be drawn together. Vertices are copied as they stand; the buffers' own matrices are not
 * applied.
 */
#include "ui/core/df_render_batch.h"

void dfRenderBatch::Add(dfRenderData* buffer) {
  if (!Material && buffer->Material) Material = buffer->Material;
  Buffers->Add(buffer);
}

dfRenderData* dfRenderBatch::Combine() const {
  dfRenderData* result = dfRenderData::Obtain();
  if (Buffers->Count() == 0) return result;
  result->Material = (*Buffers)[0]->Material;
  int vertexCount = 0;
  for (const dfRenderData* buffer : *Buffers) vertexCount += buffer->Vertices.Count();
  result->EnsureCapacity(vertexCount);
  for (const dfRenderData* buffer : *Buffers) {
    const int base = result->Vertices.Count();
    const int first = result->Triangles.Count();
    result->Vertices.AddRange(buffer->Vertices);
    result->Triangles.AddRange(buffer->Triangles);
    result->Colors.AddRange(buffer->Colors);
    result->UV.AddRange(buffer->UV);
    // Incoming indices count from their own buffer's first vertex: after a buffer of 4 vertices,
    // the next one's 0, 1, 2 become 4, 5, 6.
    int* indices = result->Triangles.Items();
    for (int i = first; i < result->Triangles.Count(); ++i) indices[i] += base;
  }
  return result;
}
