// dfControl: place in world space (corners, bounds, screen rectangle, clipping planes),
// hit testing of rays, render data upkeep, opacity and the box collider.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/application.h"
#include "engine/component_watch.h"
#include "engine/debug.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/rect_offset.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "ui/core/df_control.h"
#include "ui/core/df_gui_manager.h"
#include "ui/core/df_render_group.h"

namespace {
// World units per pixel of a control that has no GUI manager (yet).
constexpr float kDefaultPixelSize = 0.0026f;
// A control is flat, so its box needs only a sliver of depth; width and height come from the
// control's size in writeColliderShapeAnew.
constexpr float kColliderDepth = 0.001f;
constexpr const char* kWrongColliderMessage = "dfControl: the object carries a collider that is not a box: ";

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;
}  // namespace

// Without a manager the default is handed back but not stored in cachedPixelSize_, so a manager
// that turns up later still decides the scale. Once one is found its value is kept, and the shape
// is touched because sizes derived from the old value no longer hold.
float dfControl::lookUpPixelSize() {
  dfGUIManager* manager = GetManager();
  if (manager == nullptr) return kDefaultPixelSize;
  cachedPixelSize_ = manager->PixelsToUnits();
  touchShape();
  return cachedPixelSize_;
}

// The order is upper left, upper right, bottom left, bottom right, and the methods below index by
// it. Corners are laid out in pixels around the pivot with y pointing up, scaled to units, then
// moved to world space: at 0.0026 units per pixel a 100 pixel wide control spans 0.26 local units.
// The returned reference is to a member that the next call overwrites.
const std::array<Vector3, 4>& dfControl::GetCorners() {
  const float p = PixelsToUnits();
  const engine::Matrix4x4 m = transform()->localToWorldMatrix();
  const Vector3 ul = dfPivotPointExtensions::TransformToUpperLeft(pivot_, size_);
  const Vector3 ur = ul + Vector3(size_.x, 0.0f, 0.0f);
  const Vector3 bl = ul + Vector3(0.0f, -size_.y, 0.0f);
  const Vector3 br = ur + Vector3(0.0f, -size_.y, 0.0f);
  cachedCorners_[0] = m.MultiplyPoint(ul * p);
  cachedCorners_[1] = m.MultiplyPoint(ur * p);
  cachedCorners_[2] = m.MultiplyPoint(bl * p);
  cachedCorners_[3] = m.MultiplyPoint(br * p);
  return cachedCorners_;
}

// Corners 0 and 3 lie on a diagonal, so their midpoint is the centre under rotation too.
Vector3 dfControl::GetCenter() {
  const auto& corners = GetCorners();
  return corners[0] + (corners[3] - corners[0]) * 0.5f;
}

// An interactive control with a box asks the box anew on every call. Otherwise the bounds are
// computed from the corners once and kept until hasCachedBounds_ is cleared, as Invalidate does.
engine::Bounds dfControl::GetBounds() {
  engine::BoxCollider* box = collider_.get();
  if (isInteractive_ && box != nullptr) {
    cachedBounds_ = box->bounds();
    hasCachedBounds_ = true;
    return cachedBounds_;
  }
  if (hasCachedBounds_) return cachedBounds_;
  const auto& corners = GetCorners();
  const Vector3 centre = corners[0] + (corners[3] - corners[0]) * 0.5f;
  // Starting from the centre is sound because it lies between the corners, so it can't widen the
  // result.
  Vector3 lo = centre;
  Vector3 hi = centre;
  for (const Vector3& c : corners) {
    lo = Vector3::Min(lo, c);
    hi = Vector3::Max(hi, c);
  }
  cachedBounds_ = engine::Bounds(centre, hi - lo);
  hasCachedBounds_ = true;
  return cachedBounds_;
}

// Adds up the relative positions from this control to its root; the manager's own place is not
// part of the sum.
Vector3 dfControl::GetAbsolutePosition() {
  Vector3 result(0.0f, 0.0f, 0.0f);
  for (dfControl* c = this; c != nullptr; c = c->parent_.get()) result += c->get_RelativePosition();
  return result;
}

engine::Rect dfControl::GetScreenRect() {
  engine::Camera* camera = GetCamera();
  if (camera == nullptr) return engine::Rect();
  // The extremes are seeded the wrong way round so that the first corner replaces both. lowest()
  // is needed for the upper one, as min() is the smallest positive float.
  Vector2 lo(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
  Vector2 hi(std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest());
  for (const Vector3& corner : GetCorners()) {
    const Vector3 s = camera->WorldToScreenPoint(corner);
    lo = Vector2(std::min(lo.x, s.x), std::min(lo.y, s.y));
    hi = Vector2(std::max(hi.x, s.x), std::max(hi.y, s.y));
  }
  // Screen points count y from the bottom, the rectangle from the top. With a screen height of
  // 1080 and a highest corner at y = 980, the rectangle starts at 100.
  return engine::Rect(lo.x, static_cast<float>(engine::Screen::height()) - hi.y, hi.x - lo.x, hi.y - lo.y);
}

// Each normal points into the control, so a point is inside when it is on the positive side of all
// four planes: left, right, bottom, top. Corner 0 serves both the left and the top edge.
const std::array<engine::Plane, 4>& dfControl::GetClippingPlanes() {
  const auto& corners = GetCorners();
  engine::Transform* t = transform();
  cachedClippingPlanes_[0] = engine::Plane(t->TransformDirection(Vector3::right), corners[0]);
  cachedClippingPlanes_[1] = engine::Plane(t->TransformDirection(Vector3::left), corners[1]);
  cachedClippingPlanes_[2] = engine::Plane(t->TransformDirection(Vector3::up), corners[2]);
  cachedClippingPlanes_[3] = engine::Plane(t->TransformDirection(Vector3::down), corners[0]);
  return cachedClippingPlanes_;
}

Vector3 dfControl::getScaledDirection(const Vector3& direction) {
  const Vector3 d = transform()->TransformDirection(direction);
  dfGUIManager* manager = GetManager();
  return manager != nullptr ? Vector3::Scale(d, manager->transform()->localScale()) : d;
}

// x and y are pixels from the centre, with y growing downwards as in control coordinates; the
// result is an offset in world space, not a position.
Vector3 dfControl::getCenterOffset(float x, float y) {
  return (getScaledDirection(Vector3::right) * x + getScaledDirection(Vector3::down) * y) * PixelsToUnits();
}

namespace {

// Where the ray meets the plane of the control, in front of the ray's origin.
bool HitControlPlane(dfControl& control, const engine::Ray& ray, Vector3& hit) {
  engine::Transform* t = control.transform();
  const engine::Plane plane(t->TransformDirection(Vector3::back), t->position());
  const float d = Vector3::Dot(ray.direction(), plane.normal());
  // A ray parallel to the plane has no single meeting point, and the division below would blow up.
  if (Mathf::Approximately(d, 0.0f)) return false;
  // Solves for the distance along the ray. With the plane through the origin facing (0, 0, -1) and
  // a ray from (0, 0, -10) along (0, 0, 1), d is -1 and the origin's dot product is 10, so enter
  // is -10 / -1 = 10.
  const float enter = (-Vector3::Dot(ray.origin(), plane.normal()) - plane.distance()) / d;
  // Written as a negated comparison so that NaN is rejected along with hits behind or at the
  // origin.
  if (!(enter > 0.0f)) return false;
  hit = ray.origin() + ray.direction() * enter;
  // The edges limit the hit only for a control that clips its children; otherwise any point on its
  // endless plane counts.
  if (control.get_ClipChildren()) {
    for (const engine::Plane& edge : control.GetClippingPlanes()) {
      if (!edge.GetSide(hit)) return false;
    }
  }
  return true;
}

bool ComputeHitPosition(dfControl& control, const engine::Ray& ray, Vector2& position, bool clamp) {
  // Set before the test, so a miss leaves the lowest float in both coordinates. GetHitPosition and
  // GetHitPositionFromArgs drop the bool, which makes this the only sign of a miss their callers
  // get.
  position = Vector2(std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest());
  Vector3 hit;
  if (!HitControlPlane(control, ray, hit)) return false;
  const auto& corners = control.GetCorners();
  const Vector2 size = control.get_Size();
  // Projecting the hit onto the top and left edges splits it into the two control axes.
  const Vector3 a = dfControl::ClosestPointOnLine(clamp, corners[0], corners[1], hit);
  const Vector3 b = dfControl::ClosestPointOnLine(clamp, corners[0], corners[2], hit);
  // The share of the world length is applied to the pixel size, which cancels scale and rotation:
  // a projection 0.13 along an edge 0.52 long, on a control 200 wide, gives x = 50.
  const float x = size.x * ((a - corners[0]).magnitude() / (corners[1] - corners[0]).magnitude());
  const float y = size.y * ((b - corners[0]).magnitude() / (corners[2] - corners[0]).magnitude());
  position = Vector2(x, y);
  return true;
}

}  // namespace

bool dfControl::IntersectsRay(const engine::Ray& ray) {
  Vector3 hit;
  return HitControlPlane(*this, ray, hit);
}

Vector2 dfControl::GetHitPosition(const engine::Ray& ray) {
  Vector2 position;
  ComputeHitPosition(*this, ray, position, false);
  return position;
}

bool dfControl::GetHitPositionClamped(const engine::Ray& ray, Vector2& position) {
  return ComputeHitPosition(*this, ray, position, true);
}

Vector2 dfControl::GetHitPositionFromArgs(const dfMouseEventArgs& args) {
  Vector2 position;
  ComputeHitPosition(*this, args.Ray, position, true);
  return position;
}

Vector3 dfControl::ClosestPointOnLine(bool clamp, const Vector3& start, const Vector3& end, const Vector3& point) {
  const Vector3 dir = (end - start).normalized();
  const float length = (end - start).magnitude();
  // dir has length one, so t is a world distance from start and can be compared with length
  // directly.
  const float t = Vector3::Dot(dir, point - start);
  if (clamp) {
    if (t < 0.0f) return start;
    if (t > length) return end;
  }
  return start + dir * t;
}

dfRenderData* dfControl::Render() {
  // A call made from within the rebuild gets the data as it stands, possibly null or half filled,
  // instead of recursing.
  if (isRendering_) return renderData_;
  // Nothing to rebuild: no code of the control runs, so nothing needs watching. Every
  // render of every unchanged control comes through here.
  if (!renderDataDirty_ && renderData_ != nullptr) {
    engine::GameObject* object = cachedGameObject_.get();
    if (enabled() && object != nullptr && object->activeSelf() && isVisible_) {
      // The matrix is written even when the geometry is unchanged, because moving the object does
      // not by itself dirty the render data.
      writeRenderMatrix(*object->transform());
      return renderData_;
    }
  }
  isRendering_ = true;
  // A control's geometry code may raise events whose handlers destroy it (at once: its
  // memory is gone when they return).
  const engine::ComponentWatch<dfControl> watch(this);
  // Declared after watch, so it is destroyed first and can still ask it. The flags are reset on
  // every way out, exceptions included, but only while the control lives, as writing them
  // afterwards would touch freed memory.
  struct Done {
    dfControl& control;
    const engine::ComponentWatch<dfControl>& watch;
    ~Done() {
      if (!watch.alive()) return;
      control.renderDataDirty_ = false;
      control.isRendering_ = false;
    }
  } done{*this, watch};
  const bool visible = isVisible_;
  engine::GameObject* object = cachedGameObject_.get();
  if (!enabled() || object == nullptr || !object->activeSelf() || !visible) return nullptr;
  if (renderData_ == nullptr) {
    renderData_ = dfRenderData::Obtain();
    // New data is empty, so it must be filled even if nothing else marked the control dirty.
    renderDataDirty_ = true;
  }
  if (renderDataDirty_) {
    ++renderDataBuilds_;
    ++visitVersion_;
    renderData_->Clear();
    // The geometry code may write the matrix too.
    matrixWritten_ = false;
    OnRebuildRenderData();
    // Nothing of this object may be read past this point if a handler destroyed it; even
    // renderData_ is a member.
    if (!watch.alive()) return nullptr;
    updateCollider();
    if (dfGUIManager* manager = cachedManager_.get()) manager->CountRebuild();
  }
  placement_ = object->transform();
  writeRenderMatrix(*placement_);
  return renderData_;
}

// Marks the control for a rebuild and passes the news on to its manager and render group; the
// rebuilding itself waits for Render. Once OnApplicationQuit has set isDisposing_, calls do
// nothing.
void dfControl::Invalidate() {
  if (isDisposing_) return;
  UpdateVersion();
  renderDataDirty_ = true;
  hasCachedBounds_ = false;
  // While the object's handle resolves, GetManager would only return the manager it
  // keeps: read here without the call (a full refresh invalidates every control).
  dfGUIManager* manager = cachedGameObject_.get() != nullptr ? cachedManager_.get() : nullptr;
  if (manager == nullptr) manager = GetManager();
  if (manager != nullptr) manager->Invalidate();
  if (dfRenderGroup::AnyActive()) dfRenderGroup::InvalidateGroupForControl(this);
}

// Render raises visitVersion_ on its own when it rebuilds, so that counter can move while version_
// stays.
void dfControl::UpdateVersion() {
  version_ = ++versionCounter_;
  ++visitVersion_;
}

// The reference stays valid after the call because the object is a static shared by all controls
// that use this base answer.
const engine::RectOffset& dfControl::GetContentPadding() {
  static const engine::RectOffset empty{};
  return empty;
}

// Multiplies the control's alpha by the opacity of its parent, which in turn covers the ancestors
// above. An alpha of 128 under a parent at 0.5 gives about 0.251. Keys read after the walk could
// label an old result as current if a version moved meanwhile.
float dfControl::calculateOpacityAlongParents() const {
  // The keys are read before the walk: what it reads is what they stood for.
  OpacityMemo memo;
  memo.hierarchy = hierarchyVersion_;
  memo.structure = engine::StructureVersion();
  memo.alphas = alphaVersion_;
  const float own = static_cast<float>(color_.a) / 255.0f;
  const dfControl* parent = parent_.get();
  memo.value = parent != nullptr ? own * parent->CalculateOpacity() : own;
  opacityMemo_ = memo;
  return memo.value;
}

engine::BoxCollider* dfControl::get_Collider() const { return collider_.get(); }

namespace {
// Exact comparison, without a tolerance, so even a tiny change in size or centre reaches the box.
bool SameVector(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}  // namespace

void dfControl::updateCollider() {
  // The rebuild of an unchanged shape: the box is there, the visible answer holds. The
  // rest is left to calls in tail position, so this needs no saved registers.
  engine::BoxCollider* box = collider_.get();
  const ColliderWrite& last = colliderWrite_;
  if (box == nullptr || !last.visibilityKnown || last.hierarchy != hierarchyVersion_ ||
      last.visibility != visibilityVersion_) [[unlikely]] {
    updateColliderAnew();
    return;
  }
  // Outside a running game the box is kept sized and enabled for a non-interactive control too.
  if (engine::Application::isPlaying() && !isInteractive_) {
    // The box is only switched off, and its shape is left as it was; the shape is checked again
    // once the control is interactive.
    box->set_enabled(false);
    return;
  }
  box->set_isTrigger(false);
  box->set_enabled(enabled() && last.visible);
  writeColliderShape(*box);
}

void dfControl::updateColliderAnew() {
  engine::BoxCollider* box = collider_.get();
  if (box == nullptr) {
    // A box already on the object is adopted rather than doubled. A collider of another kind is
    // reported and left alone; collider_ then stays null, so the next update comes here again.
    if (engine::Collider* other = GetComponent<engine::Collider>()) {
      box = dynamic_cast<engine::BoxCollider*>(other);
      if (box == nullptr) {
        engine::Debug::LogError(std::string(kWrongColliderMessage) + dfTypeName(typeid(*other)));
        return;
      }
    } else {
      if (!cachedGameObject_) cachedGameObject_ = gameObject();
      box = gameObject()->AddComponent<engine::BoxCollider>();
    }
    collider_ = box;
    // A new box holds none of what was written to the last one.
    colliderWrite_.shapeKnown = false;
  }
  if (engine::Application::isPlaying() && !isInteractive_) {
    box->set_enabled(false);
    return;
  }
  ColliderWrite& last = colliderWrite_;
  // get_IsVisible is asked only when a version has moved since the last answer, which
  // updateCollider then reuses.
  if (!last.visibilityKnown || last.hierarchy != hierarchyVersion_ || last.visibility != visibilityVersion_) {
    last.visible = get_IsVisible();
    last.hierarchy = hierarchyVersion_;
    last.visibility = visibilityVersion_;
    last.visibilityKnown = true;
  }
  box->set_isTrigger(false);
  box->set_enabled(enabled() && last.visible);
  writeColliderShape(*box);
}

void dfControl::writeColliderShape(engine::BoxCollider& box) {
  ColliderWrite& last = colliderWrite_;
  // An unknown pixel size is looked up (and the shape touched) by the computation below.
  const bool shapeHolds = last.shapeKnown && last.shape == shapeVersion_ && cachedPixelSize_ > Mathf::Epsilon;
  // The box itself is read as well as the version, so a size or centre changed from outside is put
  // back.
  if (shapeHolds && SameVector(box.size(), last.size) && SameVector(box.center(), last.centre)) return;
  writeColliderShapeAnew(box);
}

[[gnu::noinline]] void dfControl::writeColliderShapeAnew(engine::BoxCollider& box) {
  ColliderWrite& last = colliderWrite_;
  // This comes before shapeVersion_ is recorded below, since the lookup may touch the shape; the
  // other way round the stored version would already be out of date.
  const float p = PixelsToUnits();
  const Vector2 s(size_.x * p, size_.y * p);
  // hotZoneScale_ stretches only the hit area: 200 pixels at 0.0026 are 0.52 units, and a scale of
  // 1.5 makes the box 0.78 wide. The centre is taken from the unscaled size, so the zone grows
  // evenly on both sides.
  last.size = Vector3(s.x * hotZoneScale_.x, s.y * hotZoneScale_.y, kColliderDepth);
  last.centre = dfPivotPointExtensions::TransformToCenter(pivot_, s);
  last.shape = shapeVersion_;
  last.shapeKnown = true;
  box.set_size(last.size);
  box.set_center(last.centre);
}
