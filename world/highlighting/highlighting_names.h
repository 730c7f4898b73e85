#pragma once
// Fixed texts of the highlighting: shader and property names, the material tag that
// marks alpha-dependent materials, and the warning about a second highlighter.
namespace highlighting_names {

inline constexpr const char* kOpaqueShaderName = "Hidden/Highlighted/Opaque";
inline constexpr const char* kAlphaTestedShaderName = "Hidden/Highlighted/Transparent";

inline constexpr const char* kHighlightColorProperty = "_HighlightingColor";
inline constexpr const char* kCutoffProperty = "_Cutoff";
inline constexpr const char* kIntensityProperty = "_HighlightingIntensity";
inline constexpr const char* kDepthTestProperty = "_HighlightingZTest";
inline constexpr const char* kStencilProperty = "_HighlightingStencilRef";
inline constexpr const char* kCullProperty = "_HighlightingCull";
inline constexpr const char* kBlurTemp1Property = "_HighlightingBlur1";
inline constexpr const char* kBlurTemp2Property = "_HighlightingBlur2";
inline constexpr const char* kHighlightBufferProperty = "_HighlightingBuffer";
inline constexpr const char* kBlurredBufferProperty = "_HighlightingBlurred";
inline constexpr const char* kBlurOffsetProperty = "_HighlightingBlurOffset";
inline constexpr const char* kDepthModeProperty = "_HighlightingBufferDepth";
inline constexpr const char* kParamAProperty = "_HighlightingFillAlpha";
inline constexpr const char* kParamBProperty = "_HighlightingOffset";
inline constexpr const char* kBufferTexelSizeProperty = "_HighlightingBufferTexelSize";

inline constexpr const char* kTagKey = "RenderType";
inline constexpr const char* kTagDefault = "";
inline constexpr const char* kAlphaTagValue1 = "TransparentCutout";
inline constexpr const char* kAlphaTagValue2 = "Transparent";

inline constexpr const char* kSecondHighlighterPrefix = "Highlighter: a second highlighter on '";
inline constexpr const char* kSecondHighlighterSuffix = "' stays disabled; one object takes one highlighter.";

}  // namespace highlighting_names
