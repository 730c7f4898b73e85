#pragma once
// Follow-object components: dfFollowObject keeps a screen-space control over a scene
// object (placed, faded by distance, hidden behind the camera); dfFollowObjectSorter
// re-orders the followers' controls each frame so nearer objects draw on top;
// dfFollowObject3D makes a control copy a transform in the 3D scene.
#include <limits>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "ui/core/df_control.h"
#include "ui/core/df_gui_manager.h"
#include "ui/core/df_pivot_point.h"

class dfControl;
class dfGUIManager;

class dfFollowObject : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::GameObject> attach;
  dfPivotPoint anchor = dfPivotPoint::MiddleCenter;
  engine::Vector3 offset{};
  float hideDistance = 20.0f;
  float fadeDistance = 15.0f;
  bool constantScale = false;
  bool stayOnScreen = false;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override { UpdatePosition(); }
  void UpdatePosition();
  // How far up and left of the projected point the control's corner goes, unscaled.
  engine::Vector2 GetAnchorOffset() const;

  dfControl* control() const { return control_.get(); }

 private:
  engine::Ref<engine::Transform> controlTransform_;
  engine::Ref<engine::Transform> followTransform_;
  engine::Ref<dfControl> control_;
  engine::Ref<dfGUIManager> manager_;
  // The lowest float in both components: nothing applied yet.
  engine::Vector2 lastPosition_{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
};

class dfFollowObjectSorter : public engine::Behaviour {
 public:
  struct FollowEntry {
    explicit FollowEntry(dfFollowObject* follower);
    // Farther first: compares the other entry's distance with this one's.
    int CompareTo(const FollowEntry& other) const;
    float distance = 0.0f;
    engine::Ref<dfFollowObject> follower;
    engine::Ref<dfControl> control;
  };

  // Made on first use while playing; none otherwise.
  static dfFollowObjectSorter* get_Instance();
  static void Register(dfFollowObject* follower);
  static void Unregister(dfFollowObject* follower);
  static float GetDistance(const dfFollowObject& follower);
  void AddFollower(dfFollowObject* follower);
  // Drops every entry (player teardown).
  static void ClearEntries();

  void LateUpdate() override;

 private:
  static std::vector<FollowEntry>& Entries();
};

class dfFollowObject3D : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> attach;
  bool FollowInEditor = false;

  void OnEnable() override;
  void Update() override;
  void UpdateTransform();

 private:
  engine::Vector3 savedPosition_{};
  engine::Ref<dfControl> control_;
  bool applied_ = false;
};
