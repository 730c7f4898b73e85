// Cost of drawing a 1280 x 720 frame of 1,000 textured, alpha-blended 64 x 64 sprites
// (one batch, as the toolkit draws them), on every path a frame can take:
//   reference  clearing the frame, SDL's own software renderer drawing the same sprites
//              (copies, and the same quads as geometry), and a plain OpenGL program
//              drawing the same quads in one draw call;
//   ours       the software renderer (1 thread and its tiles on several) and the OpenGL
//              renderer, each from the recorded draw list to finished pixels.
// OpenGL runs on Mesa's CPU rasterizer without a display (LIBGL_ALWAYS_SOFTWARE=1 and
// EGL_PLATFORM=surfaceless unless set otherwise; LP_NUM_THREADS sets its threads).
// Pin one-thread rows with taskset: the machine may be shared.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/sprite_scene.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/offscreen_gl.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/software_renderer.h"
#include "engine/screen.h"
#include "engine/transform.h"

namespace {

using bench::kHeight;
using bench::kSize;
using bench::kSprites;
using bench::kWidth;
using bench::Sprite;
using bench::SpritePixels;
using bench::Sprites;
using bench::SpriteScene;

// A rate counter is divided by the run's measured seconds, so 120 frames in 2 seconds show as 60.
// Rows registered with UseRealTime divide by wall-clock time, the others by CPU time.
void SetFrameCounters(benchmark::State& state) {
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// [SECTION] Reference rows
void BM_Reference_ClearFrame(benchmark::State& state) {
  engine::Image image;
  for (auto _ : state) {
    image.Resize(kWidth, kHeight, engine::Rgba8{0, 0, 0, 255});
    benchmark::DoNotOptimize(image.bytes());
  }
}
BENCHMARK(BM_Reference_ClearFrame)->Unit(benchmark::kMillisecond);

// SDL's software renderer, which draws on the calling thread only.
struct SdlSoftware {
  // The renderer draws straight into the surface's memory, so the finished frame can be read from
  // surface->pixels without a copy back.
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SdlSoftware() {
    // The surface and the texture differ in channel order. On a little-endian machine ABGR8888
    // means bytes in the order R, G, B, A, the layout in which the plain OpenGL row uploads the
    // same SpritePixels.
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    auto pixels = SpritePixels();
    // SDL's rows are top first; the picture is symmetric enough for a cost measure.
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
    // The pitch is in bytes, four per pixel. SDL copies the pixels here, so the local array may go
    // when the constructor ends.
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kSize * 4);
    // This is the same source-alpha mix of colours that the plain OpenGL row sets up with
    // glBlendFunc.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  // Released in reverse order of creation: the texture belongs to the renderer, and the renderer
  // draws into the surface.
  ~SdlSoftware() {
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

void BM_Reference_SdlSoftwareRenderCopy(benchmark::State& state) {
  SdlSoftware sdl;
  for (auto _ : state) {
    // 25/255 and 51/255 are about 0.1 and 0.2, matching the clear colour of the plain OpenGL row.
    SDL_SetRenderDrawColor(sdl.renderer, 25, 25, 51, 255);
    SDL_RenderClear(sdl.renderer);
    for (const Sprite& s : Sprites()) {
      const SDL_Rect to{s.x, s.y, kSize, kSize};
      SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, &to);
    }
    // SDL may queue draw commands, so the flush makes it carry them out inside the timed loop.
    // Without it an iteration could measure little more than queueing.
    SDL_RenderFlush(sdl.renderer);
    benchmark::DoNotOptimize(sdl.surface->pixels);
  }
  SetFrameCounters(state);
}
BENCHMARK(BM_Reference_SdlSoftwareRenderCopy)->Unit(benchmark::kMillisecond);

// The quads are built once, before timing starts, so the loop pays only for clearing and drawing.
// Each sprite adds four vertices and six indices; the second one has base 4 and gets the triangles
// 4, 5, 6 and 4, 6, 7.
void BM_Reference_SdlSoftwareRenderGeometry(benchmark::State& state) {
  SdlSoftware sdl;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  for (const Sprite& s : Sprites()) {
    const int base = static_cast<int>(vertices.size());
    const auto x0 = static_cast<float>(s.x), y0 = static_cast<float>(s.y);
    // White vertices leave the texture's colours unchanged, since SDL multiplies the two.
    const SDL_Color white{255, 255, 255, 255};
    vertices.push_back({{x0, y0}, white, {0.0f, 0.0f}});
    vertices.push_back({{x0 + kSize, y0}, white, {1.0f, 0.0f}});
    vertices.push_back({{x0 + kSize, y0 + kSize}, white, {1.0f, 1.0f}});
    vertices.push_back({{x0, y0 + kSize}, white, {0.0f, 1.0f}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  for (auto _ : state) {
    SDL_SetRenderDrawColor(sdl.renderer, 25, 25, 51, 255);
    SDL_RenderClear(sdl.renderer);
    SDL_RenderGeometry(sdl.renderer, sdl.texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    SDL_RenderFlush(sdl.renderer);
    benchmark::DoNotOptimize(sdl.surface->pixels);
  }
  SetFrameCounters(state);
}
BENCHMARK(BM_Reference_SdlSoftwareRenderGeometry)->Unit(benchmark::kMillisecond);

// [SECTION] The software renderer
// Args: threads, filter (0 point, 1 bilinear on the pixel grid, 2 bilinear a third of a
// pixel off it).
engine::FilterMode FilterOf(std::int64_t arg) { return arg == 0 ? engine::FilterMode::Point : engine::FilterMode::Bilinear; }
// On the pixel grid a bilinear sample falls on a texel centre and amounts to one texel. A third of
// a pixel off, it has to mix neighbours, which is why argument 2 is a case of its own.
float OffsetOf(std::int64_t arg) { return arg == 2 ? 1.0f / 3.0f : 0.0f; }

// The scene, renderer, list and image are set up once and reused. Recording the draw list is
// inside the loop, so its cost counts towards the frame together with the rendering.
void BM_SoftwareRenderer(benchmark::State& state) {
  SpriteScene scene(FilterOf(state.range(1)), OffsetOf(state.range(1)));
  engine::SoftwareRenderer renderer(static_cast<int>(state.range(0)));
  engine::DrawList list;
  engine::Image image;
  for (auto _ : state) {
    list.RecordFrame();
    renderer.Render(list, image);
    benchmark::DoNotOptimize(image.bytes());
  }
  SetFrameCounters(state);
}
// Five thread counts by three filters give 15 rows. Wall-clock time is used because CPU time,
// measured on the main thread by default, would miss work done on other threads.
BENCHMARK(BM_SoftwareRenderer)
    ->ArgNames({"threads", "filter"})
    ->ArgsProduct({{1, 2, 4, 8, 15}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// [SECTION] OpenGL on the CPU rasterizer
std::unique_ptr<engine::OffscreenGl> MakeGl(benchmark::State& state) {
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  ::setenv("EGL_PLATFORM", "surfaceless", 0);
  std::string why;
  // The environment variables are set before this call because EGL and Mesa read them while the
  // display and context are being set up. Their last argument of 0 keeps values the user has
  // already set.
  auto gl = engine::OffscreenGl::Create(kWidth, kHeight, &why);
  // The row is marked as failed with the reason, and a null pointer goes back. Callers must return
  // on null before making any OpenGL call.
  if (gl == nullptr) state.SkipWithError(("no OpenGL context: " + why).c_str());
  return gl;
}

// The context is the first local, so it is destroyed last and is still there for the glDelete
// calls at the end.
void BM_Reference_PlainGlOneDrawCall(benchmark::State& state) {
  auto gl = MakeGl(state);
  if (gl == nullptr) return;
  // The vertex shader turns pixels into clip space by dividing by half the frame size: x = 0
  // becomes -1, 640 becomes 0 and 1280 becomes 1. The 640 and 360 are written out, so they must
  // change along with kWidth and kHeight.
  const char* vs =
      "#version 330 core\nlayout(location=0) in vec2 p; layout(location=1) in vec2 t; out vec2 uv;\n"
      "void main() { uv = t; gl_Position = vec4(p / vec2(640.0, 360.0) - 1.0, 0.0, 1.0); }\n";
  const char* fs =
      "#version 330 core\nin vec2 uv; uniform sampler2D s; out vec4 c; void main() { c = texture(s, uv); }\n";
  const GLuint program = glCreateProgram();
  for (const auto& [kind, source] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    // Deleting an attached shader only marks it; it stays usable until the program is deleted.
    glDeleteShader(shader);
  }
  glLinkProgram(program);
  std::vector<float> quads;
  for (const Sprite& s : Sprites()) {
    const float x0 = static_cast<float>(s.x), x1 = x0 + kSize;
    // Sprite rows count from the top but OpenGL's from the bottom, so y is flipped: a sprite at y
    // = 0 in a 720-pixel frame spans 656 to 720.
    const float y1 = static_cast<float>(kHeight - s.y), y0 = y1 - kSize;
    // Two triangles per sprite, each corner holding x, y, u, v. The top edge takes v = 1.
    const float corners[6][4] = {{x0, y1, 0, 1}, {x1, y1, 1, 1}, {x1, y0, 1, 0}, {x0, y1, 0, 1}, {x1, y0, 1, 0}, {x0, y0, 0, 0}};
    for (const auto& corner : corners) quads.insert(quads.end(), corner, corner + 4);
  }
  GLuint vao = 0, vbo = 0, texture = 0;
  glGenVertexArrays(1, &vao);
  // The vertex array must be bound before the attributes are described, because it stores their
  // setup, and a core profile cannot draw without one.
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(float)), quads.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // A vertex is four floats, 16 bytes: the position at offset 0 and the texture coordinate at
  // offset 8.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const auto pixels = SpritePixels();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // The default minifying filter expects mipmaps. Only level 0 is uploaded, so without this line
  // the texture would be incomplete and would not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, gl->framebuffer());
  glViewport(0, 0, kWidth, kHeight);
  // The sampler uniform is left at its initial value 0, which is the texture unit the sprite
  // texture was bound to.
  glUseProgram(program);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (auto _ : state) {
    glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, kSprites * 6);
    // Waits until the frame is really drawn; otherwise the loop could time only the submission of
    // commands.
    glFinish();
  }
  glDeleteTextures(1, &texture);
  glDeleteBuffers(1, &vbo);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
  state.SetLabel(gl->rendererName());
  SetFrameCounters(state);
}
BENCHMARK(BM_Reference_PlainGlOneDrawCall)->Unit(benchmark::kMillisecond)->UseRealTime();

// The filter is the only argument here, so it is range(0), where the software row has it in
// range(1). Recording is timed here too, which keeps the two rows comparable.
void BM_GlRenderer(benchmark::State& state) {
  auto gl = MakeGl(state);
  if (gl == nullptr) return;
  SpriteScene scene(FilterOf(state.range(0)), OffsetOf(state.range(0)));
  // The renderer is told whether the context is OpenGL ES, and is created only once that context
  // exists.
  auto renderer = engine::GlRenderer::Create(gl->isEs());
  engine::DrawList list;
  for (auto _ : state) {
    list.RecordFrame();
    renderer->Render(list, gl->framebuffer());
    glFinish();
  }
  state.SetLabel(gl->rendererName());
  SetFrameCounters(state);
}
BENCHMARK(BM_GlRenderer)->ArgName("filter")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
