/*
 * Start finds the label and Update counts frames against real time, so the read-out keeps
 * refreshing while the game clock is stopped. Frames between refreshes are only counted; a refresh
 * averages them and starts the count again.
 */
#include "screens/level/performance_overlay.h"

#include <malloc.h>

#include <stdexcept>
#include <string>

#include "engine/game_object.h"
#include "engine/screen.h"
#include "engine/text/format.h"
#include "engine/text/text_util.h"
#include "engine/time.h"
#include "screens/level/level_screen_names.h"

namespace {

// Bytes the heap has handed out and not had back.
float MegabytesInUse() {
  // In glibc, uordblks covers blocks in use in the arenas and hblkhd those mapped directly, so
  // large allocations need the second term.
  const struct mallinfo2 info = mallinfo2();
  return static_cast<float>(static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0));
}

}  // namespace

void PerformanceOverlay::Start() {
  label_ = GetComponent<dfLabel>();
  if (!label_) {
    set_enabled(false);
    throw std::runtime_error(std::string(kOverlayNoLabelError));
  }
  label_->set_Text(u"");
}

void PerformanceOverlay::Update() {
  if (!label_) return;
  if (!manager_) manager_ = label_->GetManager();
  ++frameCount_;
  const float now = engine::Time::realtimeSinceStartup();
  const float elapsed = now - lastUpdateTime_;
  if (elapsed < updateInterval_) return;
  lastUpdateTime_ = now;
  const std::u16string size = engine::FormatOrRaw(kOverlaySizeFormat, engine::Screen::width(), engine::Screen::height());
  // Mean over the interval: 30 frames in 0.5 s give 1 / (0.5 / 30) = 60.
  const float fps = 1.0f / (elapsed / static_cast<float>(frameCount_));
  const int drawCalls = manager_ ? manager_->get_TotalDrawCalls() : 0;
  const int triangles = manager_ ? manager_->get_TotalTriangles() : 0;
  const std::u16string text =
      engine::FormatOrRaw(kOverlayFormat, engine::Value(size), drawCalls, triangles, MegabytesInUse(), fps);
  label_->set_Text(engine::Trim(text));
  frameCount_ = 0;
}
