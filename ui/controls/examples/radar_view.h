#pragma once
// The radar example: RadarView shows registered RadarBlip objects as marker controls
// around its centre, by distance and bearing from a target object; an object out of
// range shows, when it has one, an out-of-range marker at the centre pointing to it.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "ui/core/df_control.h"

class dfControl;
class RadarBlip;

class RadarView : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;
  float maxDistance = 100.0f;
  int radius = 100;
  std::vector<engine::Ref<dfControl>> markerTemplates;
  std::vector<engine::Ref<RadarBlip>> markers;

  void Start() override;
  void Update() override;
  void AddMarker(RadarBlip* marker);
  void RemoveMarker(RadarBlip* marker);

 private:
  bool EnsureControl();
  dfControl* Instantiate(const std::string& name);
  void UpdateMarker(RadarBlip& marker);

  engine::Ref<dfControl> control_;
};

class RadarBlip : public engine::Behaviour {
 public:
  engine::Ref<RadarView> radar;
  std::string markerType;
  std::string outOfRangeType;
  engine::Ref<dfControl> marker;
  engine::Ref<dfControl> outOfRangeMarker;

  void OnEnable() override;
  void OnDisable() override;
};
