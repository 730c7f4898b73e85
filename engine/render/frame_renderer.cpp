/*
 * Runs a frame's render phase: the pre-render hooks, recording the draw list, drawing it through
 * the presenter if there is one, then answering the pixel requests that have come due. The static
 * methods share one State, built on first use.
 */
#include "engine/render/frame_renderer.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/render/camera.h"
#include "engine/time.h"

namespace engine {

namespace {

struct State {
  DrawList list;
  Image pixels;
  // Frame number to its handlers, in the order asked.
  std::map<int, std::vector<FrameRenderer::PixelsHandler>> requests;
  FramePresenter* presenter = nullptr;
  int softwareFrames = 0;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void FrameRenderer::RequestPixels(int frame, PixelsHandler handler) {
  if (handler) state().requests[frame].push_back(std::move(handler));
}

bool FrameRenderer::IsRequested(int frame) { return state().requests.count(frame) != 0; }

void FrameRenderer::SetPresenter(FramePresenter* presenter) { state().presenter = presenter; }
FramePresenter* FrameRenderer::presenter() { return state().presenter; }

void FrameRenderer::RenderFrame() {
  State& s = state();
  Camera::RunPreRender();
  s.list.RecordFrame();
  if (s.presenter != nullptr) s.presenter->Draw(s.list);

  // Every request up to this frame is answered now.
  const int frame = Time::frameCount();
  std::vector<PixelsHandler> due;
  // The map is ordered by frame, so due requests are at the front: at frame 7, those for 5 and 7
  // go and 9 stays. They are moved out before any handler runs, so a handler may call
  // RequestPixels; its new request waits for a later RenderFrame.
  while (!s.requests.empty() && s.requests.begin()->first <= frame) {
    for (PixelsHandler& handler : s.requests.begin()->second) due.push_back(std::move(handler));
    s.requests.erase(s.requests.begin());
  }
  if (due.empty()) return;
  // Without a presenter, or when its read-back fails, the same list is rasterised in software.
  if (s.presenter == nullptr || !s.presenter->ReadPixels(s.pixels)) {
    softwareRenderer().Render(s.list, s.pixels);
    ++s.softwareFrames;
  }
  for (const PixelsHandler& handler : due) handler(s.pixels);
}

const DrawList& FrameRenderer::lastDrawList() { return state().list; }
int FrameRenderer::softwareFrames() { return state().softwareFrames; }

SoftwareRenderer& FrameRenderer::softwareRenderer() {
  static SoftwareRenderer renderer;
  return renderer;
}

void FrameRenderer::Reset() {
  State& s = state();
  s.requests.clear();
  s.list.Begin(1, 1);
  s.softwareFrames = 0;
}

}  // namespace engine
