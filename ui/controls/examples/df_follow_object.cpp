/*
 * Keeps controls placed over scene objects and stacks them by distance. Each enabled
 * dfFollowObject moves and fades its own control on update and registers with one shared sorter,
 * which hands out z-orders in LateUpdate. The follower list is static and apart from the sorter
 * object, so followers can leave it when no sorter exists. dfFollowObject3D takes no part in this
 * and copies a transform directly.
 */
#include "ui/controls/examples/df_follow_object.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/math/mathf.h"
#include "engine/static_reset.h"
#include "ui/core/df_control.h"
#include "ui/core/df_gui_manager.h"

namespace {

constexpr std::string_view kNoCamera = "dfFollowObject has no camera and disables itself";
constexpr std::string_view kNoControl = "dfFollowObject needs a control on its object: ";
constexpr std::string_view kNotConfigured = "dfFollowObject is not configured and disables itself: ";
constexpr char kSorterName[] = "__FollowObjectSorter__";

std::mutex& SorterLock() {
  // A function-local static is built on first use, so no start-up order between source files
  // matters.
  static std::mutex lock;
  return lock;
}

// Held as a handle: it is none again once the scenes that held it are torn down.
engine::Ref<dfFollowObjectSorter>& SorterInstance() {
  static engine::Ref<dfFollowObjectSorter> instance;
  return instance;
}

}  // namespace

// ---- dfFollowObject ----

void dfFollowObject::OnEnable() {
  if (!mainCamera) mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
  if (!mainCamera) {
    engine::Debug::Log(std::string(kNoCamera) + ": " + gameObject()->name());
    set_enabled(false);
    return;
  }
  control_ = engine::Ref<dfControl>(GetComponent<dfControl>());
  if (!control_) {
    engine::Debug::LogError(std::string(kNoControl) + gameObject()->name());
    set_enabled(false);
  }
  // A missing control falls through to here as well, so it logs both the error and this warning.
  if (!control_ || !attach) {
    engine::Debug::LogWarning(std::string(kNotConfigured) + name());
    set_enabled(false);
    return;
  }
  controlTransform_ = engine::Ref<engine::Transform>(control_->transform());
  // Taken once per enable: a later change of attach moves the control only after the next
  // OnEnable, while the sorter reads attach directly.
  followTransform_ = engine::Ref<engine::Transform>(attach->transform());
  manager_ = engine::Ref<dfGUIManager>(control_->GetManager());
  dfFollowObjectSorter::Register(this);
}

void dfFollowObject::OnDisable() { dfFollowObjectSorter::Unregister(this); }

// The anchor names the side of the point on which the control sits. For a control of 100 by 40,
// TopLeft gives (100, 40), which puts its lower right corner on the point; the default case puts
// its upper left corner there.
engine::Vector2 dfFollowObject::GetAnchorOffset() const {
  const float w = control_->get_Width();
  const float h = control_->get_Height();
  switch (anchor) {
    case dfPivotPoint::TopLeft: return {w, h};
    case dfPivotPoint::TopCenter: return {w / 2.0f, h};
    case dfPivotPoint::TopRight: return {0.0f, h};
    case dfPivotPoint::MiddleLeft: return {w, h / 2.0f};
    case dfPivotPoint::MiddleCenter: return {w / 2.0f, h / 2.0f};
    case dfPivotPoint::MiddleRight: return {0.0f, h / 2.0f};
    case dfPivotPoint::BottomLeft: return {w, 0.0f};
    case dfPivotPoint::BottomCenter: return {w / 2.0f, 0.0f};
    default: return {0.0f, 0.0f};
  }
}

void dfFollowObject::UpdatePosition() {
  engine::Camera* camera = mainCamera.get();
  dfControl* control = control_.get();
  engine::Transform* target = followTransform_.get();
  dfGUIManager* manager = manager_.get();
  if (camera == nullptr || control == nullptr || target == nullptr || manager == nullptr) return;

  const engine::Vector3 cameraPosition = camera->transform()->position();
  const engine::Vector3 targetPosition = target->position();
  const float distance = engine::Vector3::Distance(cameraPosition, targetPosition);
  // Past the hide distance the control only turns transparent; its position and visibility flag
  // stay as they were.
  if (distance > hideDistance) {
    control->set_Opacity(0.0f);
    return;
  }
  // With the default distances of 15 and 20, a target 18 away gets 1 - 3 / 5 = 0.4. The division
  // runs only when distance lies above fadeDistance and not above hideDistance, so the divisor is
  // positive.
  control->set_Opacity(distance > fadeDistance ? 1.0f - (distance - fadeDistance) / (hideDistance - fadeDistance) : 1.0f);

  const engine::Vector3 screen = camera->WorldToScreenPoint(targetPosition + offset);
  const engine::Vector2 gui = manager->ScreenToGui(engine::Vector2(screen.x, screen.y));
  engine::Transform* controlTransform = controlTransform_.get();
  // Pixel-perfect mode leaves the control's scale alone. Otherwise it is written on each pass: a
  // fixed height of 600 on a camera 1200 pixels high gives 0.5, and with constantScale off it
  // returns to 1.
  if (!manager->get_PixelPerfectMode()) {
    // Floating-point division: whole numbers would make the control vanish on screens
    // taller than the design height.
    const float scale = constantScale ? static_cast<float>(manager->get_FixedHeight()) /
                                            static_cast<float>(camera->pixelHeight())
                                      : 1.0f;
    controlTransform->set_localScale(engine::Vector3::one * scale);
  }
  const engine::Vector2 anchorOffset = GetAnchorOffset();
  // Read back from the transform, so that pixel-perfect mode uses the scale the control already
  // has. An anchor offset of 50 at scale 0.5 moves the corner by 25.
  const engine::Vector3 scale = controlTransform->localScale();
  engine::Vector2 position = gui - engine::Vector2(anchorOffset.x * scale.x, anchorOffset.y * scale.y);
  if (stayOnScreen) {
    const engine::Vector2 screenSize = manager->GetScreenSize();
    // The position is that of the upper left corner, so the upper bound is reduced by the
    // control's size: 700 for a control 100 wide on a screen 800 wide.
    position.x = engine::Mathf::Clamp(position.x, 0.0f, screenSize.x - control->get_Width());
    position.y = engine::Mathf::Clamp(position.y, 0.0f, screenSize.y - control->get_Height());
  }
  // Drops moves of half a unit or less. lastPosition_ changes only on larger ones, so a slow drift
  // adds up until it passes the limit.
  if (engine::Vector2::Distance(position, lastPosition_) <= 0.5f) return;
  lastPosition_ = position;

  const engine::Vector3 direction = (targetPosition - cameraPosition).normalized();
  // A point behind the camera also projects to screen coordinates, so the side is decided by the
  // angle to the camera's forward axis.
  if (engine::Vector3::Dot(camera->transform()->forward(), direction) > engine::Mathf::Epsilon) {
    control->set_IsVisible(true);
    control->set_RelativePosition(engine::Vector3(position.x, position.y, 0.0f));
  } else {
    control->Hide();
  }
}

// ---- dfFollowObjectSorter ----

std::vector<dfFollowObjectSorter::FollowEntry>& dfFollowObjectSorter::Entries() {
  static std::vector<FollowEntry> entries;
  return entries;
}

namespace {
// The next player starts with no sorter and no followers.
void ResetSorter() {
  SorterInstance() = {};
  dfFollowObjectSorter::ClearEntries();
}
}  // namespace

void dfFollowObjectSorter::ClearEntries() { Entries().clear(); }

dfFollowObjectSorter::FollowEntry::FollowEntry(dfFollowObject* follower_)
    : follower(follower_), control(follower_->GetComponent<dfControl>()) {}

// A distance of 12 against 5 gives -1, so the farther entry sorts first and receives the lower
// z-order.
int dfFollowObjectSorter::FollowEntry::CompareTo(const FollowEntry& other) const {
  return other.distance < distance ? -1 : (other.distance > distance ? 1 : 0);
}

dfFollowObjectSorter* dfFollowObjectSorter::get_Instance() {
  // Held over both the test and the creation, so that two callers cannot each make a sorter.
  const std::lock_guard<std::mutex> hold(SorterLock());
  engine::Ref<dfFollowObjectSorter>& instance = SorterInstance();
  engine::StaticReset::Register(&ResetSorter);
  if (!instance && engine::Application::isPlaying()) {
    engine::GameObject* object = engine::GameObject::Create(kSorterName);
    instance = engine::Ref<dfFollowObjectSorter>(object->AddComponent<dfFollowObjectSorter>());
    // A new sorter starts with an empty list, which drops entries left from scenes already torn
    // down.
    Entries().clear();
  }
  return instance.get();
}

void dfFollowObjectSorter::Register(dfFollowObject* follower) {
  if (!engine::Application::isPlaying()) return;
  if (dfFollowObjectSorter* sorter = get_Instance()) sorter->AddFollower(follower);
}

void dfFollowObjectSorter::AddFollower(dfFollowObject* follower) {
  std::vector<FollowEntry>& entries = Entries();
  for (const FollowEntry& entry : entries) {
    // One entry per follower; a second would use up two z-orders for one control.
    if (entry.follower.get() == follower) return;
  }
  entries.emplace_back(follower);
}

void dfFollowObjectSorter::Unregister(dfFollowObject* follower) {
  std::vector<FollowEntry>& entries = Entries();
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->follower.get() == follower) {
      // Erasing invalidates the iterator, so the loop ends at once. AddFollower admits no
      // duplicates, so there is no second match to look for.
      entries.erase(it);
      return;
    }
  }
}

float dfFollowObjectSorter::GetDistance(const dfFollowObject& follower) {
  // Follows both handles unchecked; LateUpdate tests them before the call.
  return (follower.mainCamera->transform()->position() - follower.attach->transform()->position()).magnitude();
}

// Reuses the lowest z-order found among the measured followers and counts up from it. Controls at
// 7, 4 and 9 are renumbered 4 for the farthest, then 5, then 6 for the nearest.
void dfFollowObjectSorter::LateUpdate() {
  std::vector<FollowEntry>& entries = Entries();
  int lowest = std::numeric_limits<int>::max();
  for (FollowEntry& entry : entries) {
    dfFollowObject* follower = entry.follower.get();
    dfControl* control = entry.control.get();
    // A skipped entry keeps its last measured distance, or 0 if it has none, and still takes part
    // in the sort.
    if (follower == nullptr || control == nullptr || !follower->mainCamera || !follower->attach) continue;
    entry.distance = GetDistance(*follower);
    lowest = std::min(lowest, control->get_ZOrder());
  }
  // Stable, so followers at equal distance keep their order and do not swap places from frame to
  // frame.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const FollowEntry& a, const FollowEntry& b) { return a.CompareTo(b) < 0; });
  int zorder = lowest;
  for (FollowEntry& entry : entries) {
    if (dfControl* control = entry.control.get()) control->set_ZOrder(zorder++);
  }
}

// ---- dfFollowObject3D ----

void dfFollowObject3D::OnEnable() {
  control_ = engine::Ref<dfControl>(GetComponent<dfControl>());
  Update();
}

void dfFollowObject3D::Update() {
  dfControl* control = control_.get();
  // Acts only when the flag has changed since it was last applied. Switching on saves the layout
  // position; switching off restores it with unit scale and no rotation. Without a control
  // applied_ stays unchanged, so the switch is handled once there is one.
  if (FollowInEditor != applied_ && control != nullptr) {
    applied_ = FollowInEditor;
    if (FollowInEditor) {
      savedPosition_ = control->get_RelativePosition();
    } else {
      control->set_RelativePosition(savedPosition_);
      control->transform()->set_localScale(engine::Vector3::one);
      control->transform()->set_localRotation(engine::Quaternion::identity);
    }
    control->Invalidate();
  }
  if (FollowInEditor || engine::Application::isPlaying()) UpdateTransform();
}

void dfFollowObject3D::UpdateTransform() {
  engine::Transform* target = attach.get();
  dfControl* control = control_.get();
  if (target == nullptr || control == nullptr) return;
  engine::Transform* own = control->transform();
  own->set_position(target->position());
  own->set_rotation(target->rotation());
  // Position and rotation are copied in world space but the scale is local, so scaling by the
  // target's parents is not carried over.
  own->set_localScale(target->localScale());
}
