#pragma once
// Fixed texts of the effect components, the prefab pool and the effect showcase.
#include <string_view>

namespace effects_names {

// The quarter turn's two text options: its easing and that it plays once.
inline constexpr std::string_view kQuarterTurnEase = "SineEaseInOut";
inline constexpr std::string_view kQuarterTurnLoop = "none";

inline constexpr const char* kMissingGuiManager =
    "PixelPerfectPlatformSettings needs a dfGUIManager on its own object";

// The debug link button's texts; the address is the button's caption.
inline constexpr std::u16string_view kLinkTitle = u"Shelter effects preview";
inline constexpr std::u16string_view kLinkLabel = u"Notes:";
inline constexpr std::u16string_view kLinkAddress = u"https://example.org/shelter/effects";

// The prefab pool's log texts, around the prefab's name and identity.
inline constexpr std::string_view kPoolSecondInstance = "PrefabPool: a second pool woke; it replaces the first";
inline constexpr std::string_view kPoolSpawnMissing = "PrefabPool: no pool for prefab \"";
inline constexpr std::string_view kPoolIdentity = "\" (id ";
inline constexpr std::string_view kPoolEnd = ")";
inline constexpr std::string_view kPoolUnloadMissing = "PrefabPool: nothing to unload for prefab \"";

// The gamma effect's shader and the property that carries 1 / gamma to it.
inline constexpr const char* kGammaShaderName = "Hidden/Gamma Correction";
inline constexpr std::string_view kInverseGammaProperty = "_InvGamma";

}  // namespace effects_names
