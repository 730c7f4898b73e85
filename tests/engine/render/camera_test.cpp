/*
 * Checks how a camera maps between world and screen, keeps its matrices up to date, joins the
 * frame loop and registers itself in the static camera lists. Each test builds cameras on new game
 * objects against a 200 by 100 screen, changes a property or a transform, and reads the result
 * back through the public calls. Screen size and the camera lists are static state shared by the
 * tests, so the fixture sets the resolution before each one and puts 1024 by 768 back afterwards.
 * The expected numbers follow from that screen size unless a test sets another.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/player.h"
#include "engine/screen.h"
#include "engine/transform.h"

namespace engine {
namespace {

class CameraTest : public testing::Test {
 protected:
  void SetUp() override { Screen::SetResolution(200, 100); }
  void TearDown() override { Screen::SetResolution(1024, 768); }

  Camera* MakeCamera(const char* name = "Camera") {
    GameObject* object = GameObject::Create(name);
    return object->AddComponent<Camera>();
  }

  // Constructed before SetUp and destroyed after TearDown, so it spans everything a test creates.
  // Only the pre-render test steps it; the others query cameras without running a frame.
  Player player;
};

// The tolerance is absolute and applies to each component alone, so pixels, world units and unit
// directions are held to the same figure unless the caller passes a tighter one.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, OrthographicMapsTheViewOntoTheScreen) {
  Camera* camera = MakeCamera();
  camera->set_orthographic(true);
  // The size is half the view's height: 10 units over 100 pixels, and 20 units over 200 pixels at
  // aspect 2, so one unit is 10 pixels. The point (11, 7) lies 10 right of and 5 above the camera
  // at (1, 2), which lands on pixel (200, 100).
  camera->set_orthographicSize(5.0f);
  camera->transform()->set_position(Vector3(1.0f, 2.0f, -10.0f));
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
  EXPECT_EQ(camera->pixelWidth(), 200);
  EXPECT_EQ(camera->pixelHeight(), 100);

  struct Row {
    const char* name;
    Vector3 world;
    // The z here is the distance along the view axis, not a pixel value: world z -5 seen from -10
    // gives 5. ScreenToWorldPoint needs it to find the way back.
    Vector3 screen;
  };
  const Row rows[] = {
      {"centre", {1.0f, 2.0f, 0.0f}, {100.0f, 50.0f, 10.0f}},
      {"top right", {11.0f, 7.0f, -5.0f}, {200.0f, 100.0f, 5.0f}},
      {"bottom left", {-9.0f, -3.0f, 0.0f}, {0.0f, 0.0f, 10.0f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ExpectNear(camera->WorldToScreenPoint(row.world), row.screen);
    ExpectNear(camera->ScreenToWorldPoint(row.screen), row.world);
    const Ray ray = camera->ScreenPointToRay(row.screen);
    // Orthographic rays are parallel, so they differ only in origin. The origin sits on the near
    // plane whatever depth the screen point carries, as the rows with depths 10 and 5 both show.
    ExpectNear(ray.direction(), Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(ray.origin().x, row.world.x, 1e-3f);
    EXPECT_NEAR(ray.origin().y, row.world.y, 1e-3f);
    EXPECT_NEAR(ray.origin().z, -10.0f + camera->nearClipPlane(), 1e-3f);
  }
}

TEST_F(CameraTest, PerspectiveProjectsByDistanceAndRaysPassThroughThePoint) {
  Camera* camera = MakeCamera();
  camera->set_fieldOfView(90.0f);
  // Resized after the camera exists, so the aspect has to follow the screen: a square view makes
  // the horizontal extent equal the vertical one.
  Screen::SetResolution(100, 100);
  // At distance d the view is 2d high with a 90 degree field of view.
  ExpectNear(camera->WorldToScreenPoint(Vector3(0.0f, 0.0f, 4.0f)), Vector3(50.0f, 50.0f, 4.0f));
  ExpectNear(camera->WorldToScreenPoint(Vector3(4.0f, 4.0f, 4.0f)), Vector3(100.0f, 100.0f, 4.0f));
  // At distance 8 the view reaches 8 units each way from its centre, so 2 units are a quarter of
  // the 50 pixel half: 50 + 12.5 across and 50 - 12.5 up.
  ExpectNear(camera->WorldToScreenPoint(Vector3(2.0f, -2.0f, 8.0f)), Vector3(62.5f, 37.5f, 8.0f));

  const Vector3 target(2.0f, -2.0f, 8.0f);
  const Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(target));
  // The ray starts on the near plane rather than at the eye, but both lie on one line to the
  // target, so the direction from the origin must still match.
  const Vector3 toTarget = (target - ray.origin()).normalized();
  ExpectNear(ray.direction(), toTarget);
  EXPECT_NEAR(ray.origin().z, camera->nearClipPlane(), 1e-4f);
}

TEST_F(CameraTest, RotatedCameraLooksAlongItsForwardAxis) {
  Camera* camera = MakeCamera();
  camera->set_orthographic(true);
  camera->transform()->set_rotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
  // Turned right by 90 degrees the camera looks down +x; +z is then on its left.
  const Vector3 ahead = camera->WorldToScreenPoint(Vector3(3.0f, 0.0f, 0.0f));
  ExpectNear(ahead, Vector3(100.0f, 50.0f, 3.0f));
  const Vector3 left = camera->WorldToScreenPoint(Vector3(3.0f, 0.0f, 1.0f));
  EXPECT_LT(left.x, 100.0f);
}

TEST_F(CameraTest, ViewportRectLimitsPixelRectAndAspect) {
  Camera* camera = MakeCamera();
  // Viewport fractions of the 200 by 100 screen: x starts at 0.5 * 200 = 100, and the size is 100
  // by 50, which leaves the aspect at 2.
  camera->set_rect(Rect(0.5f, 0.0f, 0.5f, 0.5f));
  const Rect r = camera->pixelRect();
  EXPECT_FLOAT_EQ(r.x, 100.0f);
  EXPECT_FLOAT_EQ(r.y, 0.0f);
  EXPECT_FLOAT_EQ(r.width, 100.0f);
  EXPECT_FLOAT_EQ(r.height, 50.0f);
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
  // An explicit aspect overrides the one derived from the viewport until ResetAspect gives control
  // back.
  camera->set_aspect(1.5f);
  EXPECT_FLOAT_EQ(camera->aspect(), 1.5f);
  camera->ResetAspect();
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
  // A viewport hanging off the screen is cut at its edge.
  camera->set_rect(Rect(0.75f, 0.0f, 0.5f, 1.0f));
  // From 0.75 to 1.25 is cut at 1, leaving a quarter of 200 pixels.
  EXPECT_FLOAT_EQ(camera->pixelRect().width, 50.0f);
}

TEST_F(CameraTest, CachedMatricesFollowEveryChangeTheyDependOn) {
  GameObject* rig = GameObject::Create("rig");
  Camera* camera = GameObject::Create("Camera", rig->transform())->AddComponent<Camera>();
  camera->set_orthographic(true);
  const Vector3 point(1.0f, 0.5f, 5.0f);
  struct Row {
    const char* name;
    std::function<void()> change;
    bool changes;
  };
  // The rows act on one camera and build on each other, so their order matters: the orthographic
  // size is changed while the projection is still orthographic, and the field of view only after
  // the switch to perspective.
  const std::vector<Row> rows = {
      {"nothing", [] {}, false},
      {"same size again", [&] { camera->set_orthographicSize(camera->orthographicSize()); }, false},
      {"own move", [&] { camera->transform()->set_localPosition(Vector3(0.5f, 0.0f, 0.0f)); }, true},
      {"parent's turn", [&] { rig->transform()->set_localRotation(Quaternion::Euler(0.0f, 0.0f, 10.0f)); }, true},
      {"size", [&] { camera->set_orthographicSize(2.0f); }, true},
      {"projection kind", [&] { camera->set_orthographic(false); }, true},
      {"field of view", [&] { camera->set_fieldOfView(40.0f); }, true},
      {"screen size", [] { Screen::SetResolution(300, 100); }, true},
      {"viewport", [&] { camera->set_rect(Rect(0.0f, 0.0f, 0.5f, 1.0f)); }, true},
  };
  const Vector3 pointer(30.0f, 20.0f, 0.0f);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::uint32_t before = camera->matricesVersion();
    // Asked before the change, so a kept ray would show after it.
    camera->ScreenPointToRay(pointer);
    row.change();
    // The version must move exactly when a row alters something. Setting a property to the value
    // it already has must leave it alone, or the cached matrices would be rebuilt for nothing.
    EXPECT_EQ(camera->matricesVersion() != before, row.changes);
    // The cached answer is the one a fresh copy of the camera computes from scratch.
    GameObject* copy = Object::Instantiate(*camera->gameObject(), rig->transform());
    // The copy hangs under the same rig, so it shares the parent's turn as well as the camera's
    // own settings.
    const Camera* fresh = copy->GetComponent<Camera>();
    ExpectNear(camera->WorldToScreenPoint(point), fresh->WorldToScreenPoint(point), 1e-5f);
    // Compared exactly, without a tolerance: the cached and the fresh matrix must come from the
    // same arithmetic on the same inputs.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(camera->projectionMatrix()[i], fresh->projectionMatrix()[i]);
    const Ray ray = camera->ScreenPointToRay(pointer);
    const Ray freshRay = fresh->ScreenPointToRay(pointer);
    EXPECT_TRUE(ray.origin().Equals(freshRay.origin()));
    EXPECT_TRUE(ray.direction().Equals(freshRay.direction()));
    // The draw list's world-to-view matrix: the placement undone, as the transform
    // stands now.
    const Transform* eye = camera->transform();
    const Matrix4x4 expected =
        Matrix4x4::Rotate(Quaternion::Inverse(eye->rotation())) * Matrix4x4::Translate(eye->position() * -1.0f);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(camera->worldToViewMatrix()[i], expected[i]);
    // Removed in each round so that copies do not gather under the rig.
    Object::DestroyImmediate(copy);
  }
}

// OnPreRender reaches the behaviours the camera's object holds at each frame: one added
// after a frame is called from the next, one removed is not called again.
TEST_F(CameraTest, PreRenderReachesTheBehavioursTheCameraObjectHoldsNow) {
  // The count lives in the test, not in the component, so it can still be read after the component
  // is destroyed. The pointer must be set before the next frame, because OnPreRender dereferences
  // it unchecked.
  struct Counts : Behaviour {
    int* calls = nullptr;
    void OnPreRender() override { ++*calls; }
  };
  Camera* camera = MakeCamera();
  int first = 0;
  int second = 0;
  camera->gameObject()->AddComponent<Counts>()->calls = &first;
  player.RunFrames(2);
  EXPECT_EQ(first, 2);
  Counts* added = camera->gameObject()->AddComponent<Counts>();
  added->calls = &second;
  player.Step();
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 1);
  Object::DestroyImmediate(added);
  player.Step();
  EXPECT_EQ(first, 4);
  EXPECT_EQ(second, 1);
  // A disabled one is passed over, and called again once enabled.
  camera->gameObject()->GetComponent<Counts>()->set_enabled(false);
  player.Step();
  EXPECT_EQ(first, 4);
  camera->gameObject()->GetComponent<Counts>()->set_enabled(true);
  player.Step();
  EXPECT_EQ(first, 5);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraAndAllCamerasFollowsEnabling) {
  Camera* other = MakeCamera("Other");
  // An enabled camera without the tag does not qualify as main, though it does count among all
  // cameras.
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* tagged = MakeCamera("Main");
  tagged->gameObject()->set_tag(Camera::kMainCameraTag);
  EXPECT_EQ(Camera::main(), tagged);
  EXPECT_EQ(Camera::allCamerasCount(), 2);

  tagged->set_enabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCamerasCount(), 1);
  EXPECT_EQ(Camera::allCameras().front(), other);

  tagged->set_enabled(true);
  // Deactivating the object takes its camera off the list just as disabling the component does.
  other->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::allCamerasCount(), 1);
  EXPECT_EQ(Camera::main(), tagged);

  Object::DestroyImmediate(tagged->gameObject());
  // The other camera still exists but its object is inactive, so the list is empty once the tagged
  // one is destroyed.
  EXPECT_EQ(Camera::allCamerasCount(), 0);
  EXPECT_EQ(Camera::main(), nullptr);
}

// exit() while a scene holds a camera: the scenes' statics outlive the camera list, so the
// cameras they destroy at exit must not reach it (found by the save fuzz targets).
TEST_F(CameraTest, ExitWhileASceneHoldsACameraIsClean) {
  // The statement runs in a child process. std::exit destroys statics but does not unwind the
  // stack or destroy the fixture, so the scene still holds the camera when the static destructors
  // run.
  EXPECT_EXIT(
      {
        MakeCamera();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
