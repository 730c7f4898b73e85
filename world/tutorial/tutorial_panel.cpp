/*
 * Builds a page box and an instruction box under a canvas and keeps them in step with the game
 * manager. Build creates the objects and hands them to SetParts; Start later subscribes to four
 * manager events. The handlers only flip two flags, and LateUpdate turns those flags into box
 * activity and copies the manager's texts. So when pages end and a new page is shown within one
 * frame, the last event decides and the box stays active.
 */
#include "world/tutorial/tutorial_panel.h"

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/math/color.h"
#include "engine/object.h"
#include "engine/render/font.h"
#include "engine/render/system_fonts.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/game_manager.h"

namespace {

namespace ui = engine::ui;

constexpr engine::Color kBoxColour{0.06f, 0.07f, 0.09f, 0.82f};
constexpr engine::Color kPaper{0.95f, 0.92f, 0.84f, 1.0f};
constexpr engine::Color kInstructionColour{0.98f, 0.8f, 0.32f, 1.0f};
constexpr int kPageFontSize = 24;
constexpr int kInstructionFontSize = 24;
// The text getters return a reference, so the empty result needs an object that outlives the call.
const std::u16string kNoText;

ui::Text* Label(engine::GameObject* box, engine::Font* font, int size, engine::Color colour) {
  engine::GameObject* object = engine::GameObject::Create("Text", box->transform());
  ui::RectTransform* rect = ui::RectOf(object);
  // The size delta of a stretched rect is added to its parent's size: the 300 by 250 page box
  // leaves the text 252 by 226.
  rect->Stretch();
  // Room inside the box's edge.
  rect->set_sizeDelta({-48.0f, -24.0f});
  auto* text = object->AddComponent<ui::Text>();
  text->set_font(font);
  text->set_fontSize(size);
  text->set_alignment(ui::TextAlignment::MiddleCenter);
  text->set_color(colour);
  return text;
}

engine::GameObject* Box(const char* name, engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 position,
                        engine::Vector2 size) {
  engine::GameObject* box = engine::GameObject::Create(name, parent->transform());
  ui::RectOf(box)->Place(anchor, position, size);
  box->AddComponent<ui::Image>()->set_color(kBoxColour);
  box->SetActive(false);
  return box;
}

}  // namespace

TutorialPanel::TutorialPanel() = default;
// Defined here, where the font's header is included, because the unique_ptr member needs the
// complete type to delete it.
TutorialPanel::~TutorialPanel() = default;

TutorialPanel* TutorialPanel::Build(engine::GameObject* canvas) {
  engine::GameObject* root = engine::GameObject::Create("TutorialPanel", canvas->transform());
  ui::RectOf(root)->Stretch();
  auto* panel = root->AddComponent<TutorialPanel>();
  std::string error;
  // Both labels share this font and get only a raw pointer; the panel owns it. A failed load is
  // logged and building goes on with a null font.
  panel->font_ = engine::SystemFonts::Load(engine::SystemFontFamily::Sans, kPageFontSize, &error);
  if (!panel->font_) engine::Debug::LogError(std::string("TutorialPanel: no font: ").append(error));
  // Placed by their corners (the pivot is the anchor): the pages in the bottom left
  // corner, beside the house the camera frames in the middle; the instruction along the
  // top edge, above the house and clear of the clock in the top right corner.
  engine::GameObject* pageBox = Box("Page", root, {0.0f, 0.0f}, {20.0f, 20.0f}, {300.0f, 250.0f});
  // On a canvas 1024 wide the box's top centre lies at 512 - 60 = 452, so it spans 142 to 762 and
  // ends 80 below the top edge.
  engine::GameObject* instructionBox = Box("Instruction", root, {0.5f, 1.0f}, {-60.0f, -16.0f}, {620.0f, 64.0f});
  panel->SetParts(pageBox, Label(pageBox, panel->font_.get(), kPageFontSize, kPaper), instructionBox,
                  Label(instructionBox, panel->font_.get(), kInstructionFontSize, kInstructionColour));
  return panel;
}

void TutorialPanel::SetParts(engine::GameObject* pageBox, ui::Text* pageText, engine::GameObject* instructionBox,
                             ui::Text* instructionText) {
  pageBox_ = pageBox;
  pageText_ = pageText;
  instructionBox_ = instructionBox;
  instructionText_ = instructionText;
}

// Call this before Start, which subscribes once to the manager it finds; a later change moves only
// the text source, not the listeners.
void TutorialPanel::set_GameManager(GameManager* manager) { manager_ = manager; }

GameManager* TutorialPanel::Manager() {
  if (manager_.get() == nullptr) manager_ = engine::Object::FindObjectOfType<GameManager>();
  return manager_.get();
}

void TutorialPanel::Start() {
  GameManager* manager = Manager();
  if (manager == nullptr) {
    engine::Debug::LogError("TutorialPanel: no game manager to follow");
    return;
  }
  // Handlers of this panel go with it.
  manager->Event10.AddListener(this, &TutorialPanel::OnPageShown);
  manager->Event11.AddListener(this, &TutorialPanel::OnPagesEnded);
  manager->Event13.AddListener(this, &TutorialPanel::OnInstructionShown);
  manager->Event14.AddListener(this, &TutorialPanel::OnInstructionHidden);
}

const std::u16string& TutorialPanel::get_PageText() const {
  return pageText_.get() != nullptr ? pageText_->text() : kNoText;
}

const std::u16string& TutorialPanel::get_InstructionText() const {
  return instructionText_.get() != nullptr ? instructionText_->text() : kNoText;
}

// Reads the stored reference without searching the scene, so a missing manager costs no lookup per
// frame; the boxes still follow their flags. Text is set only when it differs, and a hidden box
// keeps its last text.
void TutorialPanel::LateUpdate() {
  const GameManager* manager = manager_.get();
  if (engine::GameObject* box = pageBox_.get()) box->SetActive(pageShown_);
  if (engine::GameObject* box = instructionBox_.get()) box->SetActive(instructionShown_);
  if (manager == nullptr) return;
  if (ui::Text* text = pageText_.get(); text != nullptr && pageShown_ && text->text() != manager->get_MessageA())
    text->set_text(manager->get_MessageA());
  if (ui::Text* text = instructionText_.get();
      text != nullptr && instructionShown_ && text->text() != manager->get_MessageB())
    text->set_text(manager->get_MessageB());
}
