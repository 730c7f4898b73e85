/*
 * Builds the run summary scene in code: a camera, the screen fader, a scaled canvas with its texts
 * and badges, and last the RunSummaryScreen that is handed these parts. InstallRunSummaryScene
 * registers the builder under the session's scene name, so nothing is created until that callback
 * runs. The order matters at the end, where the screen object is activated after its setters have
 * run. RunSummaryAssets sits on the canvas and loads the font and the ending texts on first
 * request, then returns the same ones.
 */
#include "screens/level/run_summary_scene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/math/color.h"
#include "engine/render/camera.h"
#include "engine/render/system_fonts.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/framework_names.h"
#include "screens/level/level_screen_names.h"
#include "screens/level/localized.h"
#include "screens/level/screen_fader.h"
#include "screens/menu/ui_text_extensions.h"
#include "simulation/session_names.h"

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

constexpr Vector2 kReference{1024.0f, 768.0f};
// Used for both the camera's clear colour and the full-canvas image, so the two cannot be told
// apart at the edges.
const Color kBackground{0.05f, 0.05f, 0.06f, 1.0f};
const Color kEnding{0.95f, 0.90f, 0.78f, 1.0f};
const Color kTitle{0.66f, 0.66f, 0.62f, 1.0f};
const Color kValue{0.96f, 0.80f, 0.36f, 1.0f};
const Color kBadge{0.85f, 0.62f, 0.22f, 1.0f};

// Makes one text block anchored to the middle of the canvas's top edge, so a negative y moves it
// down: -360 lies 360 reference units below the top. Titles and values share the font size set
// here, which keeps their lines level when a title block stands beside its value block.
ui::Text* Column(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, engine::Font* font,
                 ui::TextAlignment alignment, Color colour) {
  GameObject* object = GameObject::Create(name, parent->transform());
  ui::RectOf(object)->Place({0.5f, 1.0f}, position, size);
  auto* text = object->AddComponent<ui::Text>();
  text->set_font(font);
  text->set_fontSize(22);
  text->set_alignment(alignment);
  text->set_color(colour);
  return text;
}

}  // namespace

engine::Font* RunSummaryAssets::Font() {
  // A failed load leaves font_ empty, so the error is logged, null is returned and the next call
  // tries again.
  if (!font_) {
    std::string error;
    font_ = engine::SystemFonts::Load(engine::SystemFontFamily::Sans, 24, &error);
    if (!font_) engine::Debug::LogError("Run summary: no font: " + error);
  }
  return font_.get();
}

TextVariantPool* RunSummaryAssets::EndingTexts() {
  if (!endingTexts_) endingTexts_ = engine::Resources::Load<TextVariantPool>(run_summary_names::kEndingTextsAsset);
  return endingTexts_.get();
}

RunSummaryScreen* BuildRunSummaryScene() {
  GameObject::Create("SummaryCamera")->AddComponent<engine::Camera>()->set_backgroundColor(kBackground);
  // Made under the framework's shared name, and before the summary screen is activated, so the
  // fader already exists when that screen starts.
  GameObject::Create(std::string(framework_names::kScreenFaderName))->AddComponent<ScreenFader>();

  GameObject* canvasObject = GameObject::Create("SummaryCanvas");
  canvasObject->AddComponent<ui::Canvas>();
  auto* scaler = canvasObject->AddComponent<ui::CanvasScaler>();
  scaler->set_scaleMode(ui::CanvasScaleMode::ScaleWithScreenSize);
  scaler->set_referenceResolution(kReference);
  // Halfway between matching width and matching height, so neither side alone decides the scale on
  // screens that are not 4:3 like the reference.
  scaler->set_matchWidthOrHeight(0.5f);
  auto* assets = canvasObject->AddComponent<RunSummaryAssets>();
  engine::Font* font = assets->Font();
  GameObject* background = GameObject::Create("Background", canvasObject->transform());
  ui::RectOf(background)->Stretch();
  background->AddComponent<ui::Image>()->set_color(kBackground);

  GameObject* endingObject = GameObject::Create("EndingText", canvasObject->transform());
  ui::RectOf(endingObject)->Place({0.5f, 1.0f}, {0.0f, -120.0f}, {900.0f, 160.0f});
  auto* ending = endingObject->AddComponent<ui::Text>();
  ending->set_font(font);
  ending->set_fontSize(30);
  ending->set_alignment(ui::TextAlignment::MiddleCenter);
  ending->set_color(kEnding);

  // Two blocks side by side: labels right-aligned against their values.
  const Vector2 titleSize{300.0f, 200.0f};
  const Vector2 valueSize{120.0f, 200.0f};
  const auto upper = ui::TextAlignment::UpperRight;
  const auto upperLeft = ui::TextAlignment::UpperLeft;
  // Positions are block centres. The left titles end at -310 + 150 = -160 and their values begin
  // at -95 - 60 = -155; on the right 170 + 150 = 320 meets 385 - 60 = 325. Both pairs keep a gap
  // of 5, so a change to a width needs a matching change to the x positions.
  ui::Text* leftTitles = Column("LeftTitles", canvasObject, {-310.0f, -360.0f}, titleSize, font, upper, kTitle);
  ui::Text* leftValues = Column("LeftValues", canvasObject, {-95.0f, -360.0f}, valueSize, font, upperLeft, kValue);
  ui::Text* rightTitles = Column("RightTitles", canvasObject, {170.0f, -360.0f}, titleSize, font, upper, kTitle);
  ui::Text* rightValues = Column("RightValues", canvasObject, {385.0f, -360.0f}, valueSize, font, upperLeft, kValue);

  ui::Image* badges[3];
  for (int i = 0; i < 3; ++i) {
    GameObject* badge = GameObject::Create("Badge" + std::to_string(i + 1), canvasObject->transform());
    // i - 1 centres the row: x is -96, 0 and 96, and badges 64 wide leave 32 between neighbours.
    // The anchor is the bottom edge here, so y counts upwards.
    ui::RectOf(badge)->Place({0.5f, 0.0f}, {static_cast<float>(i - 1) * 96.0f, 110.0f}, {64.0f, 64.0f});
    badges[i] = badge->AddComponent<ui::Image>();
    badges[i]->set_color(kBadge);
  }

  // The screen waits for any key, click or touch: it says so at the foot of the screen.
  GameObject* promptObject = GameObject::Create("ContinuePrompt", canvasObject->transform());
  // Also anchored to the bottom: at y 40 and 40 high it stays below the badges, whose centres are
  // at 110.
  ui::RectOf(promptObject)->Place({0.5f, 0.0f}, {0.0f, 40.0f}, {900.0f, 40.0f});
  auto* prompt = promptObject->AddComponent<ui::Text>();
  prompt->set_font(font);
  prompt->set_fontSize(20);
  prompt->set_alignment(ui::TextAlignment::MiddleCenter);
  prompt->set_color(kTitle);
  UITextExtensions::SetText(prompt, LocalizedText(run_summary_names::kContinuePromptKey));

  // Built inactive so every reference is in place before the screen starts.
  GameObject* screenObject = GameObject::Create("RunSummary");
  screenObject->SetActive(false);
  auto* music = screenObject->AddComponent<engine::AudioSource>();
  auto* screen = screenObject->AddComponent<RunSummaryScreen>();
  screen->set_EndingTexts(assets->EndingTexts());
  screen->set_EndingText(ending);
  // The badges go in from left to right, in the order the loop made them.
  screen->set_Badges(badges[0], badges[1], badges[2]);
  screen->set_Columns(leftTitles, leftValues, rightTitles, rightValues);
  screen->set_Music(music);
  screenObject->SetActive(true);
  return screen;
}

// Call this before the scene is requested by name. The callback needs neither the scene it is
// given nor the screen the builder returns; that pointer serves callers that build the scene
// directly.
void InstallRunSummaryScene() {
  engine::SceneManager::RegisterScene(std::string(session_names::kRunSummarySceneName),
                                      [](engine::Scene) { BuildRunSummaryScene(); });
}
