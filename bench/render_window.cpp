// Frame time of the windowed path: the 1,000-sprite frame of render_frame.cpp run as a
// whole engine frame (frame loop, draw list, drawing, presenting) on a real window.
// Needs a display: run it under Xvfb, giving the server a moment to come up:
//   xvfb-run -a -s "-screen 0 1920x1080x24" sh -c 'sleep 1; build/release/bench/render_window'
//   reference  a window that only clears and presents, through OpenGL
//   ours       the frame through OpenGL (Mesa's CPU rasterizer when
//              LIBGL_ALWAYS_SOFTWARE=1), and through the software path, the window's
//              fallback when it has no OpenGL (a plain window of the same size)
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/support/sprite_scene.h"
#include "engine/platform/window/sdl_window_backend.h"
#include "engine/platform/window/window_presenter.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/gl/gl_api.h"

namespace {

void SetFrameCounters(benchmark::State& state) {
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

engine::PlayerOptions WindowedRun() {
  engine::PlayerOptions options;
  options.headless = false;
  options.frameStep = 1e-6;  // the pacer never waits
  return options;
}

std::unique_ptr<engine::SdlWindowBackend> OpenWindow(benchmark::State& state) {
  engine::Screen::SetResolution(bench::kWidth, bench::kHeight);
  auto window = engine::SdlWindowBackend::Create("render_window");
  if (window == nullptr) {
    state.SkipWithError("no window: run under a display (xvfb-run -a)");
  } else if (!window->usesGl()) {
    state.SkipWithError("the window has no OpenGL");
    window.reset();
  }
  return window;
}

void BM_Reference_WindowClearAndPresent(benchmark::State& state) {
  auto window = OpenWindow(state);
  if (window == nullptr) return;
  for (auto _ : state) {
    glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window->sdlWindow());
    glFinish();
  }
}
BENCHMARK(BM_Reference_WindowClearAndPresent)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowFrame_OpenGl(benchmark::State& state) {
  auto window = OpenWindow(state);
  if (window == nullptr) return;
  bench::SpriteScene scene(engine::FilterMode::Bilinear, 0.0f, WindowedRun());
  window->Attach(scene.player());
  for (auto _ : state) {
    scene.player().Step();
    glFinish();
  }
  SetFrameCounters(state);
}
BENCHMARK(BM_WindowFrame_OpenGl)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fallback: frames drawn by the software renderer (all cores) and copied to the
// window's surface, presented at the end of each frame as the window backend does.
void BM_WindowFrame_Software(benchmark::State& state) {
  engine::Screen::SetResolution(bench::kWidth, bench::kHeight);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no video: run under a display (xvfb-run -a)");
    return;
  }
  SDL_Window* window = SDL_CreateWindow("render_window", 0, 0, bench::kWidth, bench::kHeight, SDL_WINDOW_SHOWN);
  {
    auto presenter = engine::WindowPresenter::Create(window);
    bench::SpriteScene scene(engine::FilterMode::Bilinear, 0.0f, WindowedRun());
    engine::FrameRenderer::SetPresenter(presenter.get());
    scene.player().AddFrameHook(engine::FramePhase::EndOfFrame, [&] { presenter->Show(); });
    for (auto _ : state) scene.player().Step();
    engine::FrameRenderer::SetPresenter(nullptr);
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SetFrameCounters(state);
}
BENCHMARK(BM_WindowFrame_Software)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
