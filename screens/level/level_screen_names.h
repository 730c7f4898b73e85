#pragma once
// Fixed texts of the level and end-of-game screens.
#include <string>
#include <string_view>

#include "framework/framework_names.h"

// [SECTION] Canvas match by aspect: scenes whose canvases keep their own match.
inline constexpr std::string_view kCanvasMatchExcludedScenes[] = {framework_names::kStartupSceneName, framework_names::kMenuSceneName,
    framework_names::kLoadingSceneName, framework_names::kIntroSceneName};

// [SECTION] Marker tween: the ease of the show, hide and pulse scaling, and of the spin.
inline constexpr std::u16string_view kMarkerScaleEase = u"sineeaseinout";
inline constexpr std::u16string_view kMarkerSpinEase = u"linear";

// [SECTION] Start-up nudge: its ease.
inline constexpr std::u16string_view kNudgeEase = u"expoeaseinout";

// [SECTION] Performance read-out.
inline constexpr std::u16string_view kOverlaySizeFormat = u"{0}x{1}";
inline constexpr std::u16string_view kOverlayFormat = u"{0}  draw calls {1}  triangles {2}  memory {3:F1} MB  {4:F1} FPS";
inline constexpr std::string_view kOverlayNoLabelError = "PerformanceOverlay needs a dfLabel on its object";
