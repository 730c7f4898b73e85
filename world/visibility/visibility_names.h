#pragma once
// Fixed names of the visibility scheme: scene and asset data the components look up.
namespace visibility_names {

inline constexpr const char* kSamplingCameraName = "VisibilitySamplingCamera";
// Detail-level children of a sampled object, nearest first.
inline constexpr const char* kLevelNames[3] = {"LOD0", "LOD1", "LOD2"};
// Draws nothing visible: a hidden object near the view keeps only its shadow.
inline constexpr const char* kReplacementShaderName = "Shelter/ShadowCasterOnly";
// The probe a sampled light places where its probe rays meet geometry.
inline constexpr const char* kProbePrefabName = "VisibilityProbe";
inline constexpr const char* kNoMainCamera = "Visibility: there is no main camera; this component stays off.";
inline constexpr const char* kNoSampler = "Visibility: the main camera has no VisibilitySampler; this component stays off.";
// The options overlay.
inline constexpr const char* kIconPath = "textures/visibility_icon";
inline constexpr const char16_t* kHint = u"I: visibility sampling on/off   Esc: its settings";
inline constexpr const char16_t* kCaptions[6] = {u"Rays per frame",     u"Timeout (frames)",
                                                 u"Ray length",         u"Level 1 distance",
                                                 u"Level 2 distance",   u"Distance change to re-level"};
inline constexpr const char16_t* kNoSamplerText = u"No visibility sampler on the main camera.";

}  // namespace visibility_names
