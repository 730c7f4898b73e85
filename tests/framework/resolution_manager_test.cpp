// Display fit: the aspect entry picked for a display, the camera size and pointer offset
// it gives, and the letterboxing camera.
#include "framework/resolution_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/screen.h"
#include "framework/aspect_ratio_camera.h"
#include "framework/framework_names.h"

namespace {

// Leaves the size list empty, so a test about supported sizes has to fill it in itself. The
// defaults give an enabled entry that passes the extra height on unscaled.
ResolutionEntry Entry(float aspect, float size, engine::Vector2 factor = {1.0f, 1.0f}, bool enabled = true) {
  ResolutionEntry entry;
  entry.enabled = enabled;
  entry.aspect = aspect;
  entry.orthographicSize = size;
  entry.offsetFactor = factor;
  return entry;
}

// The player is declared first, so it exists before SetUp creates any object. The two pointers
// only refer to components that belong to their game objects.
class ResolutionManagerTest : public ::testing::Test {
 protected:
  // A main orthographic camera and a manager with the usual table (one disabled entry
  // that would otherwise be the nearest for 4:3).
  void SetUp() override {
    engine::GameObject* cameraObject = engine::GameObject::Create("camera");
    cameraObject->set_tag(engine::Camera::kMainCameraTag);
    camera_ = cameraObject->AddComponent<engine::Camera>();
    camera_->set_orthographic(true);
    manager_ = engine::GameObject::Create("managers")->AddComponent<ResolutionManager>();
    // The manager was added to an active object and so woke without this table; tests call Fit to
    // have it used. The twin 1.777 entries differ only in size (2 and 9), which shows which of
    // them was picked.
    manager_->set_Entries({Entry(1.3333f, 1.0f, {1.0f, 1.0f}, false), Entry(1.25f, 5.0f), Entry(1.333f, 4.0f, {0.5f, 2.0f}),
                           Entry(1.5f, 3.0f), Entry(1.777f, 2.0f), Entry(1.777f, 9.0f), Entry(2.16f, 1.5f)});
  }

  // The order matters: the screen size decides the entry, and FitCamera works on the cameras that
  // FindCameras has just looked up.
  void Fit(int width, int height) {
    engine::Screen::SetResolution(width, height);
    manager_->FindCameras();
    manager_->FitCamera();
  }

  engine::Player player_;
  engine::Camera* camera_ = nullptr;
  ResolutionManager* manager_ = nullptr;
};

// For 2048x1536 a 16:9 picture would be 1152 high, so 384 are extra, and the factors (0.5, 2) give
// x = -192 and y = -384. For 2436x1125 it would be 1370.25 high, so the extra is -245.25 and the
// offset turns positive.
TEST_F(ResolutionManagerTest, PicksTheNearestEnabledEntryAndFitsTheCamera) {
  struct Case {
    const char* name;
    int width, height;
    float aspect, size;
    engine::Vector2 offset;
  };
  // extra height beyond 16:9 of the same width: 2048x1536 -> 384; offset = (fx * -extra, fy * -extra / 2).
  const Case cases[] = {
      {"4:3 picks 1.333 over 1.5 and the disabled 1.3333", 2048, 1536, 1.333f, 4.0f, {-192.0f, -384.0f}},
      {"16:9 has no extra height; the first of equal entries wins", 1920, 1080, 1.777f, 2.0f, {0.0f, 0.0f}},
      {"a very wide display picks the widest; its extra height is negative", 2436, 1125, 2.16f, 1.5f, {245.25f, 122.625f}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Fit(row.width, row.height);
    EXPECT_FLOAT_EQ(manager_->get_CurrentEntry().aspect, row.aspect);
    // The aspect alone can't tell the twin 1.777 entries apart; a size of 2 and not 9 proves that
    // the first one won.
    EXPECT_FLOAT_EQ(camera_->orthographicSize(), row.size);
    EXPECT_FLOAT_EQ(manager_->get_PointerOffset().x, row.offset.x);
    EXPECT_FLOAT_EQ(manager_->get_PointerOffset().y, row.offset.y);
  }
}

// A disabled entry is not used even when it is the only one and matches exactly. The camera then
// takes the zero entry's size of 0 instead of keeping its old one.
TEST_F(ResolutionManagerTest, NoEnabledEntryGivesTheZeroEntry) {
  manager_->set_Entries({Entry(1.777f, 2.0f, {1.0f, 1.0f}, false)});
  Fit(1920, 1080);
  EXPECT_FALSE(manager_->get_CurrentEntry().enabled);
  EXPECT_EQ(camera_->orthographicSize(), 0.0f);
  EXPECT_EQ(manager_->get_AspectScale(), 0.0f);
}

// The entry depends on the screen alone, so it is still chosen. The offset stays at zero, although
// this entry's factors would give (-192, -384) with a camera present.
TEST_F(ResolutionManagerTest, WithoutAnyCameraFittingChangesNothing) {
  engine::Object::DestroyImmediate(camera_->gameObject());
  Fit(2048, 1536);
  EXPECT_FLOAT_EQ(manager_->get_CurrentEntry().aspect, 1.333f);  // the entry is still picked
  EXPECT_EQ(manager_->get_PointerOffset().x, 0.0f);
  EXPECT_EQ(manager_->get_PointerOffset().y, 0.0f);
}

TEST_F(ResolutionManagerTest, PerspectiveMainCameraFallsBackToTheTaggedOrthographicOne) {
  // It keeps the main camera tag, so only its projection can make the manager turn to the other
  // camera.
  camera_->set_orthographic(false);
  engine::GameObject* tagged = engine::GameObject::Create("ortho");
  tagged->set_tag(std::string(framework_names::kOrthographicCameraTag));
  auto* ortho = tagged->AddComponent<engine::Camera>();
  ortho->set_orthographic(true);
  Fit(1920, 1080);
  EXPECT_FLOAT_EQ(ortho->orthographicSize(), 2.0f);
  EXPECT_FLOAT_EQ(camera_->orthographicSize(), 5.0f);  // the perspective camera is left alone
}

TEST_F(ResolutionManagerTest, PointerInFrameScalesByTheCameraSizeLessTheOffset) {
  auto backend = std::make_unique<engine::ScriptedInputBackend>();
  // The position is set before the backend is handed over, and Poll must follow SetBackend for
  // Input to take it in.
  backend->SetMousePosition({10.0f, 20.0f});
  engine::Input::SetBackend(std::move(backend));
  engine::Input::Poll(0.0f);
  Fit(2048, 1536);  // size 4, offset (-192, -384)
  // The offset is negative, so subtracting it adds: 10 * 4 + 192 = 232 and 20 * 4 + 384 = 464.
  const engine::Vector2 pointer = manager_->GetPointerInFrame();
  EXPECT_FLOAT_EQ(pointer.x, 10.0f * 4.0f + 192.0f);
  EXPECT_FLOAT_EQ(pointer.y, 20.0f * 4.0f + 384.0f);

  // Without an orthographic camera the pointer is only offset, not lost.
  engine::Object::DestroyImmediate(camera_->gameObject());
  // Makes the manager drop the destroyed camera. FitCamera is not called again, so the offset from
  // the earlier fit still applies and gives 202 and 404.
  manager_->FindCameras();
  const engine::Vector2 unscaled = manager_->GetPointerInFrame();
  EXPECT_FLOAT_EQ(unscaled.x, 10.0f + 192.0f);
  EXPECT_FLOAT_EQ(unscaled.y, 20.0f + 384.0f);
  // Input is shared by the whole process, so the scripted mouse must not reach the next test.
  engine::Input::Reset();
}

// A gap of 0.033 still counts as equal and one of 0.05 does not. So 1.30 and 1.36 pass as 4:3,
// while 1.25, about 0.083 away, fails.
TEST(ResolutionManager, AspectTestsAllowAFewHundredths) {
  EXPECT_TRUE(ResolutionManager::AspectEquals(1.333f, 1.3f));
  EXPECT_FALSE(ResolutionManager::AspectEquals(1.6f, 1.55f));
  EXPECT_TRUE(ResolutionManager::IsAspect4x3(2048.0f / 1536.0f));
  EXPECT_TRUE(ResolutionManager::IsAspect16x9(1920.0f / 1080.0f));
  EXPECT_FALSE(ResolutionManager::IsAspect16x10(1920.0f / 1080.0f));
  const struct {
    float aspect;
    bool fourByThree;
  } rows[] = {{1.30f, true}, {1.36f, true}, {1.25f, false}, {1.6f, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.aspect);
    EXPECT_EQ(ResolutionManager::IsAspect4x3(row.aspect), row.fourByThree);
  }
}

TEST(ResolutionManager, SupportsOnlyListedSizesOfEnabledEntries) {
  engine::Player player;
  // The supported list depends on the screen as well as on the entries, so the size is set before
  // the manager wakes.
  engine::Screen::SetResolution(2048, 1536);
  ResolutionEntry listed = Entry(1.333f, 4.0f);
  listed.sizes = {{2048.0f, 1536.0f}};
  // Scene data arrives before the wake callback, as a scene object's fields do.
  engine::GameObject* object = engine::GameObject::Create("managers");
  // Adding a component to an active object would wake it at once, before it had any entries.
  // Activating the object afterwards wakes the manager with its table in place.
  object->SetActive(false);
  auto* manager = object->AddComponent<ResolutionManager>();
  manager->set_Entries({listed});
  object->SetActive(true);
  ASSERT_EQ(manager->get_SupportedResolutions().size(), 1u);
  EXPECT_EQ(manager->get_SupportedResolutions()[0].width, 2048);
  EXPECT_TRUE(manager->HasEntryFor(2048.0f, 1536.0f));
  // The same 4:3 shape as the listed size, yet refused: the match is by exact size, not by aspect.
  EXPECT_FALSE(manager->HasEntryFor(1024.0f, 768.0f));
}

class AspectRatioCameraTest : public ::testing::Test {
 protected:
  // The viewport is worked out when AspectRatioCamera is added, so the screen size and the camera
  // on the same object must both be there first.
  engine::Camera* MakeFitted(int width, int height) {
    engine::Screen::SetResolution(width, height);
    engine::GameObject* object = engine::GameObject::Create("camera");
    auto* camera = object->AddComponent<engine::Camera>();
    object->AddComponent<AspectRatioCamera>();
    return camera;
  }
  engine::Player player_;
};

// The picture takes (4/3) / (16/9) = 0.75 of the width, and the remaining 0.25 is split into two
// bars of 0.125. On 1920 pixels that is 240 for each bar and 1440 for the picture.
TEST_F(AspectRatioCameraTest, PillarboxesA4x3PictureOnA16x9Screen) {
  engine::Camera* camera = MakeFitted(1920, 1080);
  const engine::Rect rect = camera->rect();
  EXPECT_FLOAT_EQ(rect.x, 0.125f);
  EXPECT_FLOAT_EQ(rect.y, 0.0f);
  EXPECT_FLOAT_EQ(rect.width, 0.75f);
  EXPECT_FLOAT_EQ(rect.height, 1.0f);
  // This camera only paints the bars: the lowest depth draws it before the others, and an empty
  // culling mask keeps scene objects out of it.
  engine::Camera* background = AspectRatioCamera::get_BackgroundCamera();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->depth(), static_cast<float>(std::numeric_limits<int>::min()));
  EXPECT_EQ(background->clearFlags(), engine::CameraClearFlags::SolidColor);
  EXPECT_EQ(background->cullingMask(), 0);
  // Truncated pixels may fall one short of the exact figure (4:3 is not exact in float).
  EXPECT_NEAR(AspectRatioCamera::get_ViewportPixelLeft(), 240, 1);
  EXPECT_NEAR(AspectRatioCamera::get_ViewportPixelWidth(), 1440, 1);
  EXPECT_NEAR(AspectRatioCamera::get_ViewportPixelRect().width, 1440.0f, 0.01f);
}

// A square screen is narrower than 4:3, so the height shrinks instead: 1 / (4/3) = 0.75, with bars
// of 0.125, or 125 of the 1000 pixels.
TEST_F(AspectRatioCameraTest, LetterboxesOnANarrowerScreen) {
  engine::Camera* camera = MakeFitted(1000, 1000);
  const engine::Rect rect = camera->rect();
  EXPECT_FLOAT_EQ(rect.x, 0.0f);
  EXPECT_FLOAT_EQ(rect.y, 0.125f);
  EXPECT_FLOAT_EQ(rect.height, 0.75f);
  EXPECT_NEAR(AspectRatioCamera::get_ViewportPixelBottom(), 125, 1);
  EXPECT_NEAR(AspectRatioCamera::get_ViewportPixelRect().y, 125.0f, 0.01f);

  auto backend = std::make_unique<engine::ScriptedInputBackend>();
  backend->SetMousePosition({300.0f, 500.0f});
  engine::Input::SetBackend(std::move(backend));
  engine::Input::Poll(0.0f);
  const engine::Vector2 pointer = AspectRatioCamera::get_PointerInViewport();
  EXPECT_FLOAT_EQ(pointer.x, 300.0f);
  // Uses the reported bottom edge instead of a fixed 125, because truncation may make it 124.
  EXPECT_FLOAT_EQ(pointer.y, 500.0f - static_cast<float>(AspectRatioCamera::get_ViewportPixelBottom()));
  engine::Input::Reset();

  // The GUI pointer is clamped into the viewport's pixels (125 to 875 high here).
  engine::GuiEvent event;
  event.mousePosition = {300.0f, 20.0f};
  // The GUI pointer comes from the current event, so it has to be read between BeginEvent and
  // EndEvent. A height of 20 lies in the bar and is pulled to 125; x is already inside and stays.
  engine::GUI::BeginEvent(&event);
  const engine::Vector2 clamped = AspectRatioCamera::get_GuiPointerInViewport();
  engine::GUI::EndEvent();
  EXPECT_FLOAT_EQ(clamped.x, 300.0f);
  EXPECT_NEAR(clamped.y, 125.0f, 0.01f);
}

// Starts with bars on purpose, so that the refit has a background camera to remove. ApplyViewport
// works on the existing camera; no new component is needed after the screen changes.
TEST_F(AspectRatioCameraTest, MatchingScreenUsesTheWholeViewAndDropsTheBars) {
  engine::Camera* camera = MakeFitted(1920, 1080);
  ASSERT_NE(AspectRatioCamera::get_BackgroundCamera(), nullptr);
  engine::Screen::SetResolution(2048, 1536);
  AspectRatioCamera::ApplyViewport();
  EXPECT_FLOAT_EQ(camera->rect().x, 0.0f);
  EXPECT_FLOAT_EQ(camera->rect().width, 1.0f);
  EXPECT_EQ(AspectRatioCamera::get_BackgroundCamera(), nullptr);
}

TEST_F(AspectRatioCameraTest, WithoutACameraLogsAnErrorAndAppliesNothing) {
  std::string error;
  // Added before the component, because the error is logged while the component is being added,
  // and removed before the captured string goes out of scope.
  const auto token = engine::Debug::AddListener([&](engine::LogType type, const std::string& message) {
    if (type == engine::LogType::Error) error = message;
  });
  engine::GameObject::Create("no camera")->AddComponent<AspectRatioCamera>();
  engine::Debug::RemoveListener(token);
  EXPECT_EQ(error, framework_names::kAspectCameraMissing);
  EXPECT_EQ(AspectRatioCamera::get_Camera(), nullptr);
  EXPECT_EQ(AspectRatioCamera::get_BackgroundCamera(), nullptr);
}

}  // namespace
