#pragma once
// The handheld device the game was made for, as far as the game asks about it: the
// model generation and how the device is held. There is no phone here: the generation
// comes from a setting (SHELTER_DEVICE_GENERATION, a number, default 0 = unknown) and
// the orientation stays Unknown until a backend or a test sets it.
namespace engine {

enum class DeviceOrientation : int {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  FaceUp = 5,
  FaceDown = 6,
};

class Device {
 public:
  // The generation number of the model, numbered as the game's checks expect (the
  // iPhone X models are 39).
  static constexpr int kIPhoneX = 39;
  static int generation();
  // Pins the generation (tests, command line) over the setting.
  static void SetGeneration(int generation);
  static void ClearGeneration();

  static DeviceOrientation orientation();
  static void SetOrientation(DeviceOrientation orientation);
};

}  // namespace engine
