#include "framework/resolution_table.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr float kDesignAspect = 1920.0f / 1080.0f;

ResolutionEntry Row(float aspect, std::initializer_list<engine::Vector2> sizes) {
  ResolutionEntry entry;
  entry.enabled = true;
  entry.aspect = aspect;
  // The 1920 x 1080 frame spans the width of a narrower screen, so an orthographic view
  // of it grows taller there; a wider screen shows the frame's full height.
  entry.orthographicSize = std::max(1.0f, kDesignAspect / aspect);
  entry.sizes.assign(sizes.begin(), sizes.end());
  return entry;
}

}  // namespace

std::vector<ResolutionEntry> GameResolutionTable() {
  return {
      Row(1.25f, {{1280, 1024}, {2560, 2048}}),
      Row(4.0f / 3.0f, {{800, 600}, {1024, 768}, {1600, 1200}, {2048, 1536}, {2224, 1668}, {2732, 2048}}),
      Row(1.5f, {{960, 640}, {1440, 960}, {2160, 1440}}),
      Row(1.6f, {{1280, 800}, {1440, 900}, {1680, 1050}, {1920, 1200}, {2560, 1600}}),
      Row(kDesignAspect,
          {{1136, 640}, {1280, 720}, {1334, 750}, {1366, 768}, {1600, 900}, {1920, 1080}, {2208, 1242}, {2560, 1440},
           {3840, 2160}}),
      Row(2436.0f / 1125.0f, {{1792, 828}, {2436, 1125}, {2688, 1242}}),
      Row(64.0f / 27.0f, {{2560, 1080}, {3440, 1440}}),
  };
}
