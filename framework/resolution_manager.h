#pragma once
// Fits the picture, laid out for a 1920 x 1080 frame, to displays of other shapes: picks
// the aspect entry nearest the display's, sizes the orthographic camera from it and
// computes the pointer offset; answers aspect questions for screens that anchor by
// screen shape.
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math/vector2.h"
#include "engine/ref.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"

struct ResolutionEntry {
  bool enabled = false;
  float aspect = 0.0f;
  float orthographicSize = 0.0f;
  engine::Vector2 offsetFactor{0.0f, 0.0f};
  float spareValue = 0.0f;
  std::vector<engine::Vector2> sizes;

  bool get_Enabled() const { return enabled; }
  float get_Aspect() const { return aspect; }
  float get_OrthographicSize() const { return orthographicSize; }
  engine::Vector2 get_OffsetFactor() const { return offsetFactor; }
  float get_SpareValue() const { return spareValue; }
  const std::vector<engine::Vector2>& get_Sizes() const { return sizes; }
  // One of the sizes equals (width, height), each coordinate compared approximately.
  bool Contains(float width, float height) const;

  static const ResolutionEntry None;
};

class ResolutionManager : public engine::Behaviour {
 public:
  struct Resolution {
    int width = 0;
    int height = 0;
  };

  ResolutionManager() = default;
  // With the scene's aspect rows, given before the manager wakes (its supported
  // resolutions are built from them then).
  explicit ResolutionManager(std::vector<ResolutionEntry> entries) : entries_(std::move(entries)) {}

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);

  void FindCameras();
  void FitCamera();
  // The enabled entry whose aspect is nearest width / height (the first of equally near
  // ones); the zero entry when none is enabled. False then.
  bool PickEntry(ResolutionEntry& entry, float width, float height) const;
  bool HasEntryFor(float width, float height) const;

  float get_AspectScale() const;
  // The pointer mapped into the design frame: pointer pixels times the orthographic
  // camera's size, less the pointer offset. Without an orthographic camera the size
  // counts as 1, so the result stays the offset pointer instead of failing.
  engine::Vector2 GetPointerInFrame() const;
  const ResolutionEntry& get_CurrentEntry() const { return currentEntry_; }
  // The chosen entry by value, for layouts that pick their anchors by it.
  ResolutionEntry get_CurrentResolution() const { return currentEntry_; }
  const std::vector<Resolution>& get_SupportedResolutions() const { return supportedResolutions_; }
  engine::Vector2 get_PointerOffset() const { return pointerOffset_; }
  float get_TargetAspect() const { return targetAspect_; }

  static bool AspectEquals(float a, float b) { return a - b < 0.04f && b - a < 0.04f; }
  static bool IsAspect5x4(float aspect) { return AspectEquals(aspect, 1.25f); }
  static bool IsAspect4x3(float aspect) { return AspectEquals(aspect, 1.33f); }
  static bool IsAspect3x2(float aspect) { return AspectEquals(aspect, 1.5f); }
  static bool IsAspect16x10(float aspect) { return AspectEquals(aspect, 1.6f); }
  static bool IsAspect16x9(float aspect) { return AspectEquals(aspect, 1.77f); }

  // Scene data.
  void set_Entries(std::vector<ResolutionEntry> entries) { entries_ = std::move(entries); }
  const std::vector<ResolutionEntry>& get_Entries() const { return entries_; }

 private:
  void BuildSupportedResolutions();

  float targetWidth_ = 1920.0f;
  float targetHeight_ = 1080.0f;
  float targetAspect_ = 1.0f;
  std::vector<ResolutionEntry> entries_;
  std::vector<Resolution> supportedResolutions_;
  ResolutionEntry currentEntry_;
  engine::Vector2 pointerOffset_{0.0f, 0.0f};
  engine::Ref<engine::Camera> orthographicCamera_;
  engine::Ref<engine::Camera> perspectiveCamera_;
};
