#pragma once
// Fixed texts of the collection phase: tags, layers, animator parameters, sounds and
// object names of the level's scene data.
namespace world_names {

inline constexpr const char* kItemTag = "Item";
inline constexpr const char* kControllerTag = "DropOff";
inline constexpr const char* kShelterEntryTag = "ShelterEntry";
inline constexpr const char* kLeftOutsideTag = "LeftOutside";
inline constexpr const char* kFloorLayerName = "Floor";
inline constexpr int kFloorLayer = 8;
inline constexpr const char* kFloorMaterialFragment = "Floor";

inline constexpr const char* kPickUpFlag = "PickUp";
inline constexpr const char* kDeliveryFlag = "Deliver";
inline constexpr const char* kShelterEntryFlag = "EnterShelter";
inline constexpr const char* kLeftOutsideFlag = "LeftOutside";
inline constexpr const char* kWalkFlag = "Walk";

inline constexpr const char16_t* kGrabSound = u"grab";
inline constexpr const char16_t* kDeliveryDoneSound = u"delivery_done";
inline constexpr const char16_t* kRefusalVoiceSound1 = u"refusal_voice_1";
inline constexpr const char16_t* kRefusalVoiceSound2 = u"refusal_voice_2";
inline constexpr const char16_t* kRefusalSound = u"refusal";
inline constexpr const char16_t* kBumpSound = u"bump";

// The ground under the house, among the level's surroundings; the level scene lays it
// under the house that stands.
inline constexpr const char* kGroundObjectName = "ground";

// The marker's pulsing scene object and the name its colour tween calls.
inline constexpr const char* kMarkerFoundObjectName = "DropOffGlow";
inline constexpr const char16_t* kMarkerColorCallback = u"SetColor";

// The carrier's HUD binding: the two whole-carrier events and the slot events' format.
inline constexpr const char16_t* kRefusedEventName = u"Refused";
inline constexpr const char16_t* kBecameFullEventName = u"BecameFull";
inline constexpr const char16_t* kSlotEventFormat = u"SlotChanging{0}";
// What an empty hand slot shows: the bare slot frame of the level's atlas. The HUD draws
// each slot's frame on its own and hides the slot's icon when it is given this name.
inline constexpr const char16_t* kEmptySlotSprite = u"item_slot";

// The achievement that counts pushes.
inline constexpr const char16_t* kPushAchievement = u"achievement_pusher";
inline constexpr const char16_t* kPushCounterKey = u"pushes";
inline constexpr int kPushTarget = 1337;

}  // namespace world_names
