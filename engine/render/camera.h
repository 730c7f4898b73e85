#pragma once
// Camera: how a part of the world maps onto the screen. Looks along its transform's
// forward axis; orthographic cameras show 2 x orthographicSize world units vertically,
// perspective ones fieldOfView degrees. Screen points are in pixels with the origin at
// the bottom-left corner of the screen (or of the target texture); their z is the
// distance in front of the camera in world units.
#include <cstdint>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"
#include "engine/math/vector3.h"
#include "engine/owner_cache.h"
#include "engine/ref.h"

namespace engine {

class CommandBuffer;
class Texture2D;

// Points in a camera's frame where attached command buffers run. The renderer runs the
// buffers of every event after the camera's own draws, in event order, before its
// image effects.
enum class CameraEvent { BeforeImageEffectsOpaque = 12, AfterImageEffectsOpaque = 13, BeforeImageEffects = 18,
                         AfterEverything = 20 };

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
enum class TransparencySortMode { Default = 0, Perspective = 1, Orthographic = 2 };
enum class RenderingPath { UsePlayerSettings = -1, VertexLit = 0, Forward = 1, DeferredLighting = 2, DeferredShading = 3 };

class Camera final : public Behaviour {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  Camera() = default;
  Camera(const Camera&) = default;
  ~Camera() override;

  // The first enabled camera tagged "MainCamera", or null.
  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled. The pointers are
  // valid for the current call only.
  static const std::vector<Camera*>& allCameras();
  static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

  CameraClearFlags clearFlags() const { return clearFlags_; }
  void set_clearFlags(CameraClearFlags value) { clearFlags_ = value; }
  Color backgroundColor() const { return backgroundColor_; }
  void set_backgroundColor(const Color& value) { backgroundColor_ = value; }

  bool orthographic() const { return orthographic_; }
  void set_orthographic(bool value) { SetParameter(orthographic_, value); }
  // Half the height of the view in world units.
  float orthographicSize() const { return orthographicSize_; }
  void set_orthographicSize(float value) { SetParameter(orthographicSize_, value); }
  // Vertical field of view in degrees.
  float fieldOfView() const { return fieldOfView_; }
  void set_fieldOfView(float value) { SetParameter(fieldOfView_, value); }
  float nearClipPlane() const { return nearClipPlane_; }
  void set_nearClipPlane(float value) { SetParameter(nearClipPlane_, value); }
  float farClipPlane() const { return farClipPlane_; }
  void set_farClipPlane(float value) { SetParameter(farClipPlane_, value); }

  // Cameras draw in increasing depth; a later one draws over an earlier one.
  float depth() const { return depth_; }
  void set_depth(float value) { depth_ = value; }
  // Layers drawn: bit (1 << layer).
  int cullingMask() const { return cullingMask_; }
  void set_cullingMask(int value) { cullingMask_ = value; }
  // Layers that receive the engine's own pointer events through this camera.
  int eventMask() const { return eventMask_; }
  void set_eventMask(int value) { eventMask_ = value; }

  // Viewport in normalised coordinates (0..1) of the screen or target texture.
  Rect rect() const { return rect_; }
  void set_rect(const Rect& value) {
    if (rect_ == value) return;
    rect_ = value;
    ++parametersVersion_;
  }
  // The viewport in pixels.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height of the viewport unless set explicitly.
  float aspect() const;
  void set_aspect(float value) { SetParameter(aspect_, value); }
  void ResetAspect() { SetParameter(aspect_, 0.0f); }

  // Draws into this texture instead of the screen (null: the screen).
  Texture2D* targetTexture() const;
  void set_targetTexture(Texture2D* texture);

  TransparencySortMode transparencySortMode() const { return transparencySortMode_; }
  void set_transparencySortMode(TransparencySortMode value) { transparencySortMode_ = value; }
  bool useOcclusionCulling() const { return useOcclusionCulling_; }
  void set_useOcclusionCulling(bool value) { useOcclusionCulling_ = value; }
  RenderingPath renderingPath() const { return renderingPath_; }
  void set_renderingPath(RenderingPath value) { renderingPath_ = value; }
  // The path the camera draws with: the player's setting (forward) when it asks for it.
  RenderingPath actualRenderingPath() const {
    return renderingPath_ == RenderingPath::UsePlayerSettings ? RenderingPath::Forward : renderingPath_;
  }

  // Command buffers run at `event` of this camera's frames, in the order added. The
  // buffers are not owned; one must be removed before it goes away.
  void AddCommandBuffer(CameraEvent event, CommandBuffer* buffer);
  void RemoveCommandBuffer(CameraEvent event, CommandBuffer* buffer);
  void RemoveAllCommandBuffers() { commandBuffers_.clear(); }
  std::vector<CommandBuffer*> GetCommandBuffers(CameraEvent event) const;
  int commandBufferCount() const { return static_cast<int>(commandBuffers_.size()); }
  // Every attached buffer in running order (event order, then the order added).
  std::vector<CommandBuffer*> OrderedCommandBuffers() const;

  // Calls OnPreRender on the enabled behaviours of every enabled camera's object, camera
  // by camera in depth order: the render phase does it before it records the frame.
  static void RunPreRender();

  // World to camera space: x right, y up, z pointing away from the view (the camera
  // looks down its negative z), as graphics interfaces expect.
  Matrix4x4 worldToCameraMatrix() const;
  // World to the camera-relative axes of WorldToView (x right, y up, z forward): the
  // inverse rotation times the inverse translation of the camera's placement.
  const Matrix4x4& worldToViewMatrix() const;
  // Camera space to clip space (depth -1 at the near plane, 1 at the far plane).
  Matrix4x4 projectionMatrix() const;

  // Grows whenever the view or projection changes (placement, parameters, viewport or
  // screen size): what was computed from the matrices holds while it is unchanged.
  std::uint32_t matricesVersion() const;

  // World point to screen pixels; z = distance along the view direction.
  Vector3 WorldToScreenPoint(const Vector3& position) const;
  // World point to viewport coordinates (0..1); z as for screen points.
  Vector3 WorldToViewportPoint(const Vector3& position) const;
  // Screen pixels (z = distance in front of the camera) to a world point.
  Vector3 ScreenToWorldPoint(const Vector3& position) const;
  Vector3 ViewportToWorldPoint(const Vector3& position) const;
  // Ray from the near plane through the screen point (its z is ignored).
  Ray ScreenPointToRay(const Vector3& position) const;
  Ray ViewportPointToRay(const Vector3& position) const;

  // Camera-space point as the renderer needs it: x and y in viewport units (-1..1 across
  // the view), z the distance in front of the camera.
  Vector3 CameraToViewportNdc(const Vector3& viewSpace) const;
  // The point in camera-relative axes: x right, y up, z forward (distance in front).
  Vector3 WorldToView(const Vector3& position) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector3 ViewportToView(float vx, float vy, float distance) const;

  template <class T>
  void SetParameter(T& field, T value) {
    if (field == value) return;
    field = value;
    ++parametersVersion_;
  }

  // Values derived from the placement and the parameters, recomputed after a change of
  // either (the transform's change version, the parameters' version, the aspect).
  struct View : OwnerCache {
    std::uint32_t transformVersion = 0;
    std::uint32_t parametersVersion = 0;
    float aspect = 0.0f;
    std::uint32_t version = 0;
    Vector3 position;
    Quaternion rotation;
    Quaternion inverseRotation;
    float tanHalfFov = 0.0f;
    Matrix4x4 worldToCamera;
    Matrix4x4 worldToView;
    Matrix4x4 projection;
  };
  const View& view() const;

  mutable View view_;
  std::uint32_t parametersVersion_ = 0;

  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color backgroundColor_{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  float fieldOfView_ = 60.0f;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000.0f;
  float depth_ = 0.0f;
  int cullingMask_ = -1;
  int eventMask_ = -1;
  Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
  float aspect_ = 0.0f;
  Ref<Texture2D> targetTexture_;
  TransparencySortMode transparencySortMode_ = TransparencySortMode::Default;
  bool useOcclusionCulling_ = true;
  RenderingPath renderingPath_ = RenderingPath::UsePlayerSettings;
  struct AttachedBuffer {
    CameraEvent event;
    CommandBuffer* buffer;
  };
  std::vector<AttachedBuffer> commandBuffers_;

  // The other behaviours of the camera's object, as RunPreRender gathers them; gathered
  // again only once a component somewhere was added or removed.
  struct PreRenderTargets : OwnerCache {
    std::uint64_t structureVersion = 0;
    std::vector<Ref<Behaviour>> behaviours;
  };
  const std::vector<Ref<Behaviour>>& preRenderTargets() const;
  mutable PreRenderTargets preRenderTargets_;

  // The last ScreenPointToRay: the pointer's ray is asked for several times a frame
  // (the input manager, each toolkit manager's pick) at the same point.
  struct RayMemo : OwnerCache {
    std::uint32_t viewVersion = 0;
    float x = 0.0f;
    float y = 0.0f;
    Rect pixels;
    Ray ray;
  };
  mutable RayMemo rayMemo_;
};

}  // namespace engine
