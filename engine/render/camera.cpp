/*
 * Keeps the list of enabled cameras, runs their pre-render callbacks and converts points between
 * world, view, viewport and pixel space. The matrices live in a cache that view() rebuilds when
 * the transform's version, the parameters' version or the aspect differs from the stored one. A
 * world point goes through WorldToView and CameraToViewportNdc, then is scaled by pixelRect();
 * ScreenToWorldPoint and the ray methods go back through ViewportToView. Each rebuild raises a
 * version number, which the ray memo uses to tell whether its stored ray still holds.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/behaviour_registry.h"
#include "engine/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/render/texture2d.h"
#include "engine/screen.h"
#include "engine/structure_version.h"
#include "engine/transform.h"

namespace engine {

namespace {

// Set once the registry is destroyed at process exit: scenes made before the first
// camera outlive it, and an exit() while they are loaded destroys cameras after it.
bool gRegistryGone = false;

struct CameraList {
  // The body runs before the member vector is destroyed, so the flag is set by the time the list
  // is gone. A plain bool has no destructor and stays readable until the process ends.
  ~CameraList() { gRegistryGone = true; }
  std::vector<Camera*> cameras;
};

// Built on first use, so it does not depend on the order in which static objects of different
// files are initialised.
std::vector<Camera*>& Registry() {
  static CameraList list;
  return list.cameras;
}

constexpr float kDegToRad = 0.017453292f;

}  // namespace

// Erasing a camera that OnDisable already took out finds nothing and does no harm.
Camera::~Camera() {
  if (!gRegistryGone) std::erase(Registry(), this);
}

Camera* Camera::main() {
  for (Camera* camera : Registry()) {
    if (camera->gameObject()->CompareTag(kMainCameraTag)) return camera;
  }
  return nullptr;
}

// This is the live list, not a copy: enabling or disabling a camera while walking it invalidates
// the iterators.
const std::vector<Camera*>& Camera::allCameras() { return Registry(); }

void Camera::OnEnable() {
  auto& cameras = Registry();
  // A repeated enable keeps the camera's place in the list; one that was disabled in between goes
  // to the end, which can change what main() returns.
  if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}

void Camera::OnDisable() {
  if (!gRegistryGone) std::erase(Registry(), this);
}

void Camera::AddCommandBuffer(CameraEvent event, CommandBuffer* buffer) {
  if (buffer != nullptr) commandBuffers_.push_back(AttachedBuffer{event, buffer});
}

// Removes every entry that matches both event and buffer, so a buffer added twice at one event
// goes completely, while its entries at other events stay.
void Camera::RemoveCommandBuffer(CameraEvent event, CommandBuffer* buffer) {
  std::erase_if(commandBuffers_, [&](const AttachedBuffer& a) { return a.event == event && a.buffer == buffer; });
}

std::vector<CommandBuffer*> Camera::GetCommandBuffers(CameraEvent event) const {
  std::vector<CommandBuffer*> result;
  for (const AttachedBuffer& a : commandBuffers_) {
    if (a.event == event) result.push_back(a.buffer);
  }
  return result;
}

std::vector<CommandBuffer*> Camera::OrderedCommandBuffers() const {
  std::vector<AttachedBuffer> ordered = commandBuffers_;
  // Sorts a copy, so commandBuffers_ keeps the order added. The sort must be stable: A at 18, B at
  // 12 and C at 18 come out as B, A, C.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const AttachedBuffer& a, const AttachedBuffer& b) { return a.event < b.event; });
  std::vector<CommandBuffer*> result;
  for (const AttachedBuffer& a : ordered) result.push_back(a.buffer);
  return result;
}

void Camera::RunPreRender() {
  // Kept from frame to frame: a quiet frame allocates nothing.
  static std::vector<Ref<Camera>> cameras;
  // Both lists are shared by all calls, so a callback must not call RunPreRender itself: that
  // would clear the lists being walked.
  static std::vector<Ref<Behaviour>> behaviours;
  cameras.clear();
  // Collected before any callback runs, because a callback may enable or disable cameras and so
  // change the registry.
  for (Camera* camera : Registry()) {
    if (camera->isActiveAndEnabled()) cameras.emplace_back(camera);
  }
  // By depth, keeping the order between equals (an insertion sort: few cameras, no heap).
  for (std::size_t i = 1; i < cameras.size(); ++i) {
    // The strict comparison stops at equal depths: A 2, B 0, C 2 becomes B, A, C.
    for (std::size_t j = i; j > 0 && cameras[j - 1]->depth() > cameras[j]->depth(); --j) std::swap(cameras[j - 1], cameras[j]);
  }
  for (const Ref<Camera>& camera : cameras) {
    if (!camera) continue;
    // Copied: a callback may destroy the camera, and its list with it.
    const std::vector<Ref<Behaviour>>& targets = camera->preRenderTargets();
    behaviours.assign(targets.begin(), targets.end());
    for (const Ref<Behaviour>& behaviour : behaviours) {
      // Tested right before each call, since an earlier callback may have destroyed or disabled
      // this behaviour after the list was copied.
      if (!behaviour || !behaviour->isActiveAndEnabled()) continue;
      BehaviourRegistry::Call(behaviour, "OnPreRender", [&] { behaviour->OnPreRender(); });
    }
  }
  // Drops the references but keeps the vectors' capacity for the next frame.
  cameras.clear();
  behaviours.clear();
}

// The memo records which behaviours exist, not whether they are enabled, as enabling is not part
// of its key; RunPreRender checks that itself.
const std::vector<Ref<Behaviour>>& Camera::preRenderTargets() const {
  PreRenderTargets& memo = preRenderTargets_;
  const std::uint64_t version = StructureVersion();
  if (memo.valid && memo.structureVersion == version) return memo.behaviours;
  memo.behaviours.clear();
  const GameObject* object = gameObject();
  for (std::size_t i = 0; i < object->componentCount(); ++i) {
    if (auto* b = dynamic_cast<Behaviour*>(object->GetComponentAt(i)); b != nullptr && b != this) {
      memo.behaviours.emplace_back(b);
    }
  }
  memo.structureVersion = version;
  memo.valid = true;
  return memo.behaviours;
}

Texture2D* Camera::targetTexture() const { return targetTexture_.get(); }
void Camera::set_targetTexture(Texture2D* texture) {
  if (targetTexture_.get() == texture) return;
  targetTexture_ = texture;
  ++parametersVersion_;
}

// The returned reference points into the camera's own cache, and a later call may overwrite its
// values.
const Camera::View& Camera::view() const {
  const Transform* t = transform();
  const float currentAspect = aspect();
  View& v = view_;
  // The aspect is compared separately because a resized screen or target can change it without any
  // setter raising parametersVersion_.
  if (v.valid && v.transformVersion == t->changeVersion() && v.parametersVersion == parametersVersion_ &&
      v.aspect == currentAspect) {
    return v;
  }
  v.valid = true;
  v.transformVersion = t->changeVersion();
  v.parametersVersion = parametersVersion_;
  v.aspect = currentAspect;
  ++v.version;
  v.position = t->position();
  v.rotation = t->rotation();
  v.inverseRotation = Quaternion::Inverse(v.rotation);
  // Half the view's height at distance 1: 60 degrees gives tan(30 degrees), about 0.577.
  v.tanHalfFov = std::tan(fieldOfView_ * kDegToRad * 0.5f);
  // Camera placement without scale, then z flipped so the view looks down -z.
  const Matrix4x4 placement = Matrix4x4::TRS(v.position, v.rotation, Vector3(1.0f, 1.0f, 1.0f));
  v.worldToCamera = Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) * placement.inverse();
  // Has no z flip, unlike worldToCamera, so points in front of the camera get a positive z here.
  v.worldToView = Matrix4x4::Rotate(v.inverseRotation) * Matrix4x4::Translate(v.position * -1.0f);
  if (orthographic_) {
    // The size is a half height: 5 with an aspect of 2 spans -10..10 by -5..5.
    const float h = orthographicSize_;
    const float w = h * currentAspect;
    v.projection = Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane_, farClipPlane_);
  } else {
    v.projection = Matrix4x4::Perspective(fieldOfView_, currentAspect, nearClipPlane_, farClipPlane_);
  }
  return v;
}

std::uint32_t Camera::matricesVersion() const { return view().version; }

Rect Camera::pixelRect() const {
  float width = static_cast<float>(Screen::width());
  float height = static_cast<float>(Screen::height());
  if (const Texture2D* target = targetTexture()) {
    width = static_cast<float>(target->width());
    height = static_cast<float>(target->height());
  }
  // The viewport is clipped to the surface, as the original engine did.
  const float x0 = std::clamp(rect_.x, 0.0f, 1.0f) * width;
  const float y0 = std::clamp(rect_.y, 0.0f, 1.0f) * height;
  const float x1 = std::clamp(rect_.x + rect_.width, 0.0f, 1.0f) * width;
  const float y1 = std::clamp(rect_.y + rect_.height, 0.0f, 1.0f) * height;
  // Edges are clamped rather than sizes: x = -0.25 with width 1 on 800 pixels gives 0..600, so a
  // width of 600. The max turns a negative rect width or height into an empty viewport.
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  if (aspect_ > 0.0f) return aspect_;
  const Rect r = pixelRect();
  // A viewport without height yields 1 instead of a division by zero. Nothing here may call
  // view(), which itself calls aspect().
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Vector3 Camera::WorldToView(const Vector3& position) const {
  const View& v = view();
  return v.inverseRotation * (position - v.position);
}

Matrix4x4 Camera::worldToCameraMatrix() const { return view().worldToCamera; }

Matrix4x4 Camera::projectionMatrix() const { return view().projection; }

const Matrix4x4& Camera::worldToViewMatrix() const { return view().worldToView; }

Vector3 Camera::CameraToViewportNdc(const Vector3& view) const {
  if (orthographic_) {
    const float h = orthographicSize_;
    const float w = h * aspect();
    return Vector3(view.x / w, view.y / h, view.z);
  }
  // The parameter hides the method of the same name, hence this->. At z = 10 and 60 degrees the
  // half height sy is about 5.77, so y = 5.77 maps to 1. The perspective branch needs a z other
  // than 0.
  const float t = this->view().tanHalfFov;
  const float sy = view.z * t;
  const float sx = sy * aspect();
  return Vector3(view.x / sx, view.y / sy, view.z);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
  const Vector3 ndc = CameraToViewportNdc(WorldToView(position));
  return Vector3((ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, ndc.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
  const Vector3 v = WorldToViewportPoint(position);
  const Rect r = pixelRect();
  return Vector3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

// Inverse of CameraToViewportNdc: viewport 0.5 becomes 0, the view's axis, and the distance is
// passed through as z.
Vector3 Camera::ViewportToView(float vx, float vy, float distance) const {
  const float nx = vx * 2.0f - 1.0f;
  const float ny = vy * 2.0f - 1.0f;
  if (orthographic_) {
    const float h = orthographicSize_;
    return Vector3(nx * h * aspect(), ny * h, distance);
  }
  const float t = std::tan(fieldOfView_ * kDegToRad * 0.5f);
  return Vector3(nx * distance * t * aspect(), ny * distance * t, distance);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
  const View& v = view();
  return v.position + v.rotation * ViewportToView(position.x, position.y, position.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
  const Rect r = pixelRect();
  // An empty viewport maps to coordinate 0 instead of dividing by zero.
  const float vx = r.width > 0.0f ? (position.x - r.x) / r.width : 0.0f;
  const float vy = r.height > 0.0f ? (position.y - r.y) / r.height : 0.0f;
  return ViewportToWorldPoint(Vector3(vx, vy, position.z));
}

Ray Camera::ViewportPointToRay(const Vector3& position) const {
  const Transform* t = transform();
  const View& v = view();
  // The near plane sets only where the ray starts; with a perspective camera and a near distance
  // of 0 that is the camera's own position.
  const Vector3 onNear = ViewportToView(position.x, position.y, nearClipPlane_);
  const Vector3 origin = v.position + v.rotation * onNear;
  // The direction does not depend on the near distance, which may be 0 or negative.
  const Vector3 direction =
      orthographic_ ? t->forward() : t->rotation() * ViewportToView(position.x, position.y, 1.0f).normalized();
  return Ray(origin, direction);
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
  const Rect r = pixelRect();
  // The ray depends on the point, the viewport in pixels and what the view's version
  // covers (placement, parameters, aspect).
  const std::uint32_t viewVersion = view().version;
  RayMemo& memo = rayMemo_;
  // The pixel rectangle is part of the key because a screen going from 800x600 to 1600x1200 keeps
  // its aspect, and so the view's version, while the same pixel then means another viewport point.
  if (memo.valid && memo.viewVersion == viewVersion && memo.x == position.x && memo.y == position.y &&
      memo.pixels == r) {
    return memo.ray;
  }
  const float vx = r.width > 0.0f ? (position.x - r.x) / r.width : 0.0f;
  const float vy = r.height > 0.0f ? (position.y - r.y) / r.height : 0.0f;
  const Ray ray = ViewportPointToRay(Vector3(vx, vy, 0.0f));
  memo.valid = true;
  memo.viewVersion = viewVersion;
  memo.x = position.x;
  memo.y = position.y;
  memo.pixels = r;
  memo.ray = ray;
  return ray;
}

}  // namespace engine
