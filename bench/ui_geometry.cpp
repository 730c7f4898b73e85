// Geometry of 1,000 sliced sprites built into one render buffer, and buffers merged into
// one; time per sprite and heap allocations per rebuild once the pools are warm. The
// reference rows build the same geometry into a fresh buffer, and as many bare vertices
// into fresh std::vectors, each rebuild.
#include <benchmark/benchmark.h>

#include <vector>

#include "support/alloc_counter.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "ui/controls/df_sliced_sprite.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_render_data.h"

namespace {

constexpr int kSprites = 1000;

dfAtlasItem MakeItem() {
  dfAtlasItem item;
  item.name = "panel";
  item.region = engine::Rect(0.0f, 0.0f, 0.5f, 0.5f);
  item.border = engine::RectOffset(8, 8, 8, 8);
  return item;
}

void BM_SlicedSpritesIntoOneBuffer(benchmark::State& state) {
  const dfAtlasItem item = MakeItem();
  dfRenderData* buffer = dfRenderData::Obtain();
  RenderOptions options;
  options.spriteInfo = &item;
  options.size = {120.0f, 40.0f};
  auto rebuild = [&] {
    buffer->Clear();
    for (int i = 0; i < kSprites; ++i) {
      options.offset = {static_cast<float>(i % 40) * 4.0f, -static_cast<float>(i / 40) * 4.0f, 0.0f};
      options.fillAmount = (i % 4 == 0) ? 0.75f : 1.0f;
      dfSlicedSprite::renderSprite(*buffer, options);
    }
  };
  rebuild();  // warm: the lists reach their working size
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    rebuild();
    benchmark::DoNotOptimize(buffer->Vertices.Items());
  }
  state.counters["allocs/rebuild"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * kSprites);
  buffer->Release();
}
BENCHMARK(BM_SlicedSpritesIntoOneBuffer)->Unit(benchmark::kMicrosecond);

// The same geometry into a new, unpooled buffer each rebuild: what the pool saves.
void BM_Reference_FreshBufferPerRebuild(benchmark::State& state) {
  const dfAtlasItem item = MakeItem();
  RenderOptions options;
  options.spriteInfo = &item;
  options.size = {120.0f, 40.0f};
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    dfRenderData buffer;
    for (int i = 0; i < kSprites; ++i) {
      options.offset = {static_cast<float>(i % 40) * 4.0f, -static_cast<float>(i / 40) * 4.0f, 0.0f};
      options.fillAmount = (i % 4 == 0) ? 0.75f : 1.0f;
      dfSlicedSprite::renderSprite(buffer, options);
    }
    benchmark::DoNotOptimize(buffer.Vertices.Items());
  }
  state.counters["allocs/rebuild"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_Reference_FreshBufferPerRebuild)->Unit(benchmark::kMicrosecond);

// Plain push_back of as many vertices and indices, without the sprite arithmetic: the
// floor of what writing the streams costs.
void BM_Reference_FreshVectorsPerRebuild(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uvs;
    std::vector<int> indices;
    for (int i = 0; i < kSprites; ++i) {
      for (int v = 0; v < 16; ++v) {
        vertices.push_back({static_cast<float>(v), static_cast<float>(i), 0.0f});
        uvs.push_back({0.0f, 0.0f});
      }
      for (int index : dfSlicedSprite::kTriangles) indices.push_back(i * 16 + index);
    }
    benchmark::DoNotOptimize(vertices.data());
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_Reference_FreshVectorsPerRebuild)->Unit(benchmark::kMicrosecond);

void BM_MergeBuffers(benchmark::State& state) {
  const dfAtlasItem item = MakeItem();
  std::vector<dfRenderData*> sources;
  for (int i = 0; i < 100; ++i) {
    dfRenderData* source = dfRenderData::Obtain();
    RenderOptions options;
    options.spriteInfo = &item;
    options.size = {64.0f, 64.0f};
    for (int s = 0; s < 10; ++s) dfSlicedSprite::renderSprite(*source, options);
    sources.push_back(source);
  }
  dfRenderData* target = dfRenderData::Obtain();
  auto merge = [&] {
    target->Clear();
    for (const dfRenderData* source : sources) target->MergeTransformed(*source);
  };
  merge();
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    merge();
    benchmark::DoNotOptimize(target->Vertices.Items());
  }
  state.counters["allocs/rebuild"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sources.size()) * 10);
  for (dfRenderData* source : sources) source->Release();
  target->Release();
}
BENCHMARK(BM_MergeBuffers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
