/*
 * Checks how screen size, anchors and transforms become screen positions, and which element a
 * pointer hits. The scaler is tested first on its own with plain sizes, then attached to the
 * fixture's canvas, where its factor must reach the elements' world corners. The later tests add
 * no scaler, so there one canvas unit is one pixel.
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_scaler.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

TEST(CanvasScalerTest, BlendsWidthAndHeightInLogSpace) {
  struct Case {
    float match;
    float width, height;
    float scale;
  };
  // The expected scale is widthRatio^(1 - match) * heightRatio^match. At 1024x768 the ratios are
  // 0.5333 and 0.7111, and match 0.5 gives the root of their product, 0.6158. At 3840x540 the
  // ratios 2 and 0.5 cancel to 1.0, where a plain average would give 1.25.
  const Case cases[] = {
      {0.5f, 1280.0f, 720.0f, 0.6667f},  {0.5f, 1024.0f, 768.0f, 0.6158f}, {0.0f, 1024.0f, 768.0f, 0.5333f},
      {1.0f, 1024.0f, 768.0f, 0.7111f},  {0.5f, 1920.0f, 1080.0f, 1.0f},   {0.5f, 3840.0f, 540.0f, 1.0f},
  };
  CanvasScaler scaler;
  scaler.set_referenceResolution({1920.0f, 1080.0f});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "match " << c.match << " at " << c.width << "x" << c.height);
    scaler.set_matchWidthOrHeight(c.match);
    EXPECT_NEAR(scaler.ScaleFor(c.width, c.height), c.scale, 1e-4f);
  }
  // Out-of-range values are clamped to the 0..1 range, so 3 is stored as 1.
  scaler.set_matchWidthOrHeight(3.0f);
  EXPECT_EQ(scaler.matchWidthOrHeight(), 1.0f);
}

TEST_F(UiTest, AnchoredRectanglesFollowAResizedScreen) {
  auto* scaler = canvasObject->AddComponent<CanvasScaler>();
  scaler->set_referenceResolution({1920.0f, 1080.0f});
  scaler->set_matchWidthOrHeight(0.5f);
  // 100 x 50, its top-right corner 10 units in from the canvas's top-right corner.
  RectTransform* corner = RectOf(Element("Corner", {}, {}));
  corner->Place({1.0f, 1.0f}, {-10.0f, -10.0f}, {100.0f, 50.0f});
  // Fills the middle half of the canvas.
  RectTransform* middle = RectOf(Element("Middle", {}, {}));
  middle->Stretch();
  // With no offsets left after stretching, the anchors alone set the edges, so the checks on this
  // element use fractions of the screen without the scale.
  middle->set_anchorMin({0.25f, 0.25f});
  middle->set_anchorMax({0.75f, 0.75f});

  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{2560, 1080}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    Screen::SetResolution(width, height);
    // No frame is stepped after the resize, so the scale and corners must be current when read.
    const float s = scaler->scaleFactor();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), s);
    const auto c = corner->GetWorldCorners();
    EXPECT_NEAR(c[2].x, width - 10.0f * s, 1e-2f);
    EXPECT_NEAR(c[2].y, height - 10.0f * s, 1e-2f);
    // Corner 0 is bottom-left and corner 2 top-right: 110 is the 10 unit inset plus the width of
    // 100, and 60 is the inset plus the height of 50.
    EXPECT_NEAR(c[0].x, width - 110.0f * s, 1e-2f);
    EXPECT_NEAR(c[0].y, height - 60.0f * s, 1e-2f);
    const auto m = middle->GetWorldCorners();
    EXPECT_NEAR(m[0].x, width * 0.25f, 1e-2f);
    EXPECT_NEAR(m[0].y, height * 0.25f, 1e-2f);
    EXPECT_NEAR(m[2].x, width * 0.75f, 1e-2f);
    EXPECT_NEAR(m[2].y, height * 0.75f, 1e-2f);
  }
}

TEST_F(UiTest, TransformMotionAppliesAroundThePivot) {
  RectTransform* box = RectOf(Element("Box", {}, {}));
  box->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f});
  box->transform()->set_localScale({2.0f, 1.0f, 1.0f});
  box->transform()->set_localPosition({5.0f, 0.0f, 0.0f});
  const auto c = box->GetWorldCorners();
  // Half the width, 50, doubles to 100 about the centre pivot, and the local position shifts the
  // result by 5, giving 545 to 745.
  EXPECT_NEAR(c[0].x, 640.0f + 5.0f - 100.0f, 1e-3f);
  EXPECT_NEAR(c[2].x, 640.0f + 5.0f + 100.0f, 1e-3f);
  EXPECT_NEAR(c[2].y, 360.0f + 50.0f, 1e-3f);
  EXPECT_TRUE(box->ContainsScreenPoint({740.0f, 360.0f}));
  EXPECT_FALSE(box->ContainsScreenPoint({640.0f, 415.0f}));
}

TEST_F(UiTest, HitsGoToTheTopCanvasThenTheLastDrawnElement) {
  Image* under = Graphic("Under", {0.0f, 0.0f}, {200.0f, 200.0f});
  Image* over = Graphic("Over", {50.0f, 50.0f}, {100.0f, 100.0f});
  EXPECT_EQ(EventSystem::Raycast({75.0f, 75.0f}), over);
  EXPECT_EQ(EventSystem::Raycast({10.0f, 10.0f}), under);
  over->set_takesPointerHits(false);
  EXPECT_EQ(EventSystem::Raycast({75.0f, 75.0f}), under);

  // A second canvas at the same draw order, created later, lies on top; a lower order below.
  GameObject* secondObject = GameObject::Create("Second");
  Canvas* second = secondObject->AddComponent<Canvas>();
  Image* top = Graphic("Top", {0.0f, 0.0f}, {20.0f, 20.0f}, secondObject);
  EXPECT_EQ(EventSystem::Raycast({10.0f, 10.0f}), top);
  // The list runs from lowest order to highest, so the second canvas moves to its front and loses
  // the hit at a point both cover.
  second->set_drawOrder(-1);
  EXPECT_EQ(EventSystem::Raycast({10.0f, 10.0f}), under);
  EXPECT_EQ(Canvas::InDrawOrder().front(), second);
  secondObject->SetActive(false);
  EXPECT_EQ(Canvas::InDrawOrder().size(), 1u);
}

}  // namespace
}  // namespace engine::ui
