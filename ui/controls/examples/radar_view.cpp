/*
 * Shows world objects as markers on a flat dial. A blip registers with the radar when enabled and
 * leaves when disabled; registering clones its named templates, stores the clones on the blip and
 * lists the blip in the radar. On each update the radar walks that list and places the clones by
 * distance and bearing from the target. Cloning attaches to the radar's own control, so AddMarker
 * must pass EnsureControl before it calls Instantiate.
 */
#include "ui/controls/examples/radar_view.h"

#include <algorithm>
#include <cmath>

#include "engine/debug.h"
#include "engine/math/quaternion.h"
#include "engine/object.h"
#include "engine/transform.h"
#include "ui/core/df_control.h"

namespace {
constexpr std::string_view kNoControl = "RadarView needs a control on its object: ";
constexpr std::string_view kUnknownTemplate = "Radar marker template not found: ";
constexpr std::string_view kNoRadar = "RadarBlip found no radar in the scene: ";
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kDegreesToRadians = 0.017453292f;
}  // namespace

// Looks the control up afresh on each call, so a blip can register before Start has run. On
// failure it also disables the radar.
bool RadarView::EnsureControl() {
  control_ = engine::Ref<dfControl>(GetComponent<dfControl>());
  if (dfControl* control = control_.get()) {
    control->set_Pivot(dfPivotPoint::MiddleCenter);
    return true;
  }
  engine::Debug::LogError(std::string(kNoControl) + gameObject()->name());
  set_enabled(false);
  return false;
}

void RadarView::Start() {
  EnsureControl();
  // Templates serve only as sources for clones, so they are hidden here and Instantiate makes each
  // clone visible itself.
  for (const engine::Ref<dfControl>& templ : markerTemplates) {
    if (dfControl* control = templ.get()) control->set_IsVisible(false);
  }
}

void RadarView::Update() {
  // A marker's update may not add or remove markers; a copy keeps the walk safe anyway.
  const std::vector<engine::Ref<RadarBlip>> current = markers;
  for (const engine::Ref<RadarBlip>& marker : current) {
    if (RadarBlip* blip = marker.get()) UpdateMarker(*blip);
  }
}

// The first template whose object has this name wins, and empty entries are passed over. control_
// is used unchecked, so the caller must have run EnsureControl.
dfControl* RadarView::Instantiate(const std::string& name) {
  const auto found = std::find_if(markerTemplates.begin(), markerTemplates.end(), [&](const engine::Ref<dfControl>& t) {
    return t && t->gameObject()->name() == name;
  });
  if (found == markerTemplates.end()) {
    engine::Debug::LogError(std::string(kUnknownTemplate) + name);
    return nullptr;
  }
  engine::GameObject* clone = engine::Object::Instantiate(*(*found)->gameObject());
  auto* control = clone->GetComponent<dfControl>();
  control->set_IsVisible(true);
  control_->AddChild(control);
  return control;
}

void RadarView::AddMarker(RadarBlip* marker) {
  if (marker->markerType.empty()) return;
  if (!EnsureControl()) return;
  dfControl* clone = Instantiate(marker->markerType);
  if (clone == nullptr) return;
  marker->marker = engine::Ref<dfControl>(clone);
  // An unknown out-of-range name is logged but does not stop the registration: the blip then shows
  // nothing beyond the range.
  if (!marker->outOfRangeType.empty()) marker->outOfRangeMarker = engine::Ref<dfControl>(Instantiate(marker->outOfRangeType));
  markers.emplace_back(marker);
}

void RadarView::RemoveMarker(RadarBlip* marker) {
  const auto found = std::find_if(markers.begin(), markers.end(),
                                  [&](const engine::Ref<RadarBlip>& m) { return m.get() == marker; });
  if (found == markers.end()) return;
  // Erased before the control check, so the entry goes even when the radar has lost its control. A
  // blip that was never listed has already returned, which lets OnDisable call this
  // unconditionally.
  markers.erase(found);
  if (!EnsureControl()) return;
  dfControl* shown = marker->marker.get();
  if (shown != nullptr) control_->RemoveControl(shown);
  if (shown != nullptr) engine::Object::Destroy(shown->gameObject());
  if (dfControl* outOfRange = marker->outOfRangeMarker.get()) engine::Object::Destroy(outOfRange->gameObject());
}

void RadarView::UpdateMarker(RadarBlip& blip) {
  engine::GameObject* centre = target.get();
  dfControl* control = control_.get();
  dfControl* marker = blip.marker.get();
  if (centre == nullptr || control == nullptr || marker == nullptr) return;
  const engine::Vector3 c = centre->transform()->position();
  const engine::Vector3 m = blip.transform()->position();
  // Bearing in the x-z plane, with 90 degrees as up on the dial. For an unrotated target at the
  // origin, a blip at z = 50 gives atan2(0, 50) = 0, plus 90: straight up. One at x = 50 gives -90
  // + 90 = 0: to the right. The target's yaw is added so the dial turns with it.
  const float angle = std::atan2(c.x - m.x, -(c.z - m.z)) * kRadiansToDegrees + 90.0f +
                      centre->transform()->rotation().eulerAngles().y;
  const float distance = engine::Vector3::Distance(c, m);
  dfControl* outOfRange = blip.outOfRangeMarker.get();
  if (distance > maxDistance) {
    marker->Hide();
    if (outOfRange != nullptr) {
      outOfRange->Show();
      outOfRange->transform()->set_position(control->transform()->position());
      // The bearing counts from the right but the rotation from upright, so 90 is taken off: a
      // blip dead ahead leaves the marker unrotated.
      outOfRange->transform()->set_rotation(engine::Quaternion::Euler(0.0f, 0.0f, angle - 90.0f));
    }
    return;
  }
  if (outOfRange != nullptr) outOfRange->Hide();
  // With radius 100 and maxDistance 200, a blip 50 away lands 25 pixels from the centre, converted
  // to units.
  const float scale = static_cast<float>(radius) / maxDistance * control->PixelsToUnits();
  const float a = angle * kDegreesToRadians;
  marker->transform()->set_localPosition(
      engine::Vector3(std::cos(a) * distance * scale, std::sin(a) * distance * scale, 0.0f));
  marker->Show();
  marker->set_Pivot(dfPivotPoint::MiddleCenter);
}

void RadarBlip::OnEnable() {
  if (markerType.empty()) return;
  if (!radar) radar = engine::Ref<RadarView>(engine::Object::FindObjectOfType<RadarView>());
  if (!radar) {
    engine::Debug::LogWarning(std::string(kNoRadar) + gameObject()->name());
    return;
  }
  radar->AddMarker(this);
}

void RadarBlip::OnDisable() {
  if (RadarView* view = radar.get()) view->RemoveMarker(this);
}
