/*
 * Gathers the string constants of the highlighting in one namespace, so that a text used in
 * several places is spelled once. Shader, property and tag texts are keys that must match the
 * shaders and materials letter for letter, and the compiler cannot notice a mismatch. The message
 * texts are for people; some are complete, others are pieces or patterns to be filled in.
 */
#pragma once
// Fixed texts of the highlighting: shader and property names, the material tag that
// marks alpha-dependent materials, and the warning about a second highlighter.
namespace highlighting_names {

inline constexpr const char* kOpaqueShaderName = "Hidden/Highlighted/Opaque";
// The text says Transparent where the constant says alpha-tested; a lookup by name sees only the
// text.
inline constexpr const char* kAlphaTestedShaderName = "Hidden/Highlighted/Transparent";

inline constexpr const char* kBlurShaderName = "Hidden/Highlighted/Blur";
inline constexpr const char* kCutShaderName = "Hidden/Highlighted/Cut";
inline constexpr const char* kCompositeShaderName = "Hidden/Highlighted/Composite";

inline constexpr const char* kHighlightColorProperty = "_HighlightingColor";
// The one property here without the _Highlighting prefix, so it can coincide with a property of an
// ordinary material.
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
// The constant's name and its text differ here and in the next line; searching a shader for the
// constant's name finds nothing.
inline constexpr const char* kParamAProperty = "_HighlightingFillAlpha";
inline constexpr const char* kParamBProperty = "_HighlightingOffset";
inline constexpr const char* kBufferTexelSizeProperty = "_HighlightingBufferTexelSize";

inline constexpr const char* kTagKey = "RenderType";
inline constexpr const char* kTagDefault = "";
// The first value begins with the second, so a prefix test against the second would match both;
// compare whole values to tell them apart.
inline constexpr const char* kAlphaTagValue1 = "TransparentCutout";
inline constexpr const char* kAlphaTagValue2 = "Transparent";

// The object's name goes between prefix and suffix; the opening quote ends this piece and the
// closing one starts the next.
inline constexpr const char* kSecondHighlighterPrefix = "Highlighter: a second highlighter on '";
inline constexpr const char* kSecondHighlighterSuffix = "' stays disabled; one object takes one highlighter.";

// The camera effect's texts.
inline constexpr const char* kCommandBufferName = "HighlightEffect";
// Device names whose render targets run top to bottom.
inline constexpr const char* kFlippedDevice1 = "direct3d";
inline constexpr const char* kFlippedDevice2 = "vulkan";
// Takes two arguments in this order: what may exist only once, then the name of the object it sits
// on.
inline constexpr const char* kSecondEffectFormat = "HighlightEffect: only one {} may sit on '{}'; this one stays disabled.";
inline constexpr const char* kNoImageEffects = "HighlightEffect: this device has no image effects; the highlight is off.";
inline constexpr const char* kNoColourTextures =
    "HighlightEffect: this device cannot draw into 32-bit colour textures; the highlight is off.";
// Unlike the two messages above, this one and the next do not say that the highlight is off.
inline constexpr const char* kOpaqueUnsupported = "HighlightEffect: the opaque highlight shader does not run here.";
inline constexpr const char* kAlphaTestedUnsupported =
    "HighlightEffect: the alpha-tested highlight shader does not run here.";
inline constexpr const char* kShaderUnsupportedPrefix = "HighlightEffect: shader '";
inline constexpr const char* kShaderUnsupportedSuffix = "' does not run here; the highlight is off.";
inline constexpr const char* kBufferNotCreated = "HighlightEffect: the highlight buffer could not be made.";
inline constexpr const char* kBadDownsample = "HighlightEffect: the down-sample factor must be a power of two; kept as it was.";
// This text and the next describe opposite changes of one setting, so keep their wording in step.
inline constexpr const char* kDepthToOwn =
    "HighlightEffect: multi-sampling is on; highlights now draw against their own depth buffer.";
inline constexpr const char* kDepthToShared =
    "HighlightEffect: multi-sampling is off; highlights draw against the camera's depth again.";

}  // namespace highlighting_names
