#include "screens/menu/menu_scene.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/math/color.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/system_fonts.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/sprite_atlas_table.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/framework_names.h"
#include "framework/game_definition.h"
#include "framework/profile_store.h"
#include "framework/rate_prompt.h"
#include "framework/settings_manager.h"
#include "screens/level/input_gate.h"
#include "screens/level/screen_fader.h"
#include "screens/menu/catalogue_view.h"
#include "screens/menu/challenge_list_panel.h"
#include "screens/menu/menu_controller.h"
#include "screens/menu/menu_names.h"
#include "screens/menu/menu_views.h"
#include "screens/menu/page_slide_tween.h"
#include "screens/menu/scenario_details_view.h"
#include "screens/menu/ui_text_extensions.h"
#include "simulation/text_variant_pool.h"

namespace names = menu_names;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;

namespace {

// The reference size the canvas scales from.
constexpr Vector2 kReference{1024.0f, 768.0f};
// The gap the records' tile column leaves below each tile.
constexpr float kTileGap = 10.0f;
const Color kBackground{0.09f, 0.10f, 0.12f, 1.0f};
const Color kPanel{0.16f, 0.18f, 0.21f, 0.96f};
const Color kButton{0.80f, 0.55f, 0.20f, 1.0f};
const Color kInk{0.08f, 0.07f, 0.06f, 1.0f};
const Color kPaper{0.93f, 0.90f, 0.82f, 1.0f};
const Color kMuted{0.62f, 0.62f, 0.60f, 1.0f};
const Color kHighlight{0.95f, 0.78f, 0.30f, 1.0f};

const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The font every text of the scene draws with and the menu's atlas; the scene owns them.
class MenuAssets final : public engine::Behaviour {
 public:
  engine::Font* Font() {
    if (!font_) {
      std::string error;
      font_ = engine::SystemFonts::Load(engine::SystemFontFamily::Sans, 24, &error);
      if (!font_) engine::Debug::LogError("Menu: no font: " + error);
    }
    return font_.get();
  }
  ui::SpriteAtlas* Atlas() {
    if (!atlas_) atlas_ = ui::SpriteAtlasLoader::Load("atlases/menu");
    return atlas_.get();
  }
  // The item icons live with the journal's art, under the journal's naming rule.
  ui::SpriteAtlas* ItemAtlas() {
    if (!itemAtlas_) itemAtlas_ = ui::SpriteAtlasLoader::Load("atlases/journal");
    return itemAtlas_.get();
  }

 private:
  std::unique_ptr<engine::Font> font_;
  std::unique_ptr<ui::SpriteAtlas> atlas_;
  std::unique_ptr<ui::SpriteAtlas> itemAtlas_;
};

// Keeps the whole reference layout on the screen: the canvas follows the height on screens
// wider than the layout and the width on narrower ones, so the smaller of the two scales
// wins and the other side gains room (a blend of both would leave a 16:9 canvas some 665
// units high, shorter than the pages).
class CanvasFit final : public engine::Behaviour {
 public:
  static float MatchFor(float width, float height) {
    return height > 0.0f && width / height >= kReference.x / kReference.y ? 1.0f : 0.0f;
  }
  void Update() override { Apply(); }
  void Apply() {
    if (auto* scaler = gameObject()->GetComponent<ui::CanvasScaler>()) {
      scaler->set_matchWidthOrHeight(
          MatchFor(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())));
    }
  }
};

// The atlas sprite of that name drawn untinted (a plain box when there is none).
void ShowSprite(ui::Image* image, ui::SpriteAtlas* atlas, std::string_view name) {
  ui::Sprite* sprite = atlas != nullptr ? atlas->GetSprite(name) : nullptr;
  image->set_sprite(sprite);
  if (sprite != nullptr) image->set_color(kWhite);
}

// The new-game page's icon for each kind of new game it offers.
std::string_view ScenarioIconName(int modeType) {
  switch (modeType) {
    case 1: return "scenario_tutorial";
    case 2: return "scenario_shelter_start";
    case 3: return "scenario_scavenge";
    case 7: return "scenario_house";
    default: return "scenario_survival";
  }
}

// Shows the settings page's language name and option as the settings hold them when the
// menu starts (the controls themselves only write).
class SettingsPageSync final : public engine::Behaviour {
 public:
  void Start() override {
    MenuController* controller = controller_.get();
    if (controller == nullptr || SettingsManager::Instance() == nullptr) return;
    if (ui::Text* name = languageName_.get()) UITextExtensions::SetText(name, controller->get_LanguageName());
    if (ui::Toggle* toggle = skipIntro_.get()) toggle->SetIsOnWithoutNotify(controller->get_OptionKey4());
  }
  void SetParts(MenuController* controller, ui::Text* languageName, ui::Toggle* skipIntro) {
    controller_ = controller, languageName_ = languageName, skipIntro_ = skipIntro;
  }

 private:
  engine::Ref<MenuController> controller_;
  engine::Ref<ui::Text> languageName_;
  engine::Ref<ui::Toggle> skipIntro_;
};

// Calls `place` with the rectangle of each of the container's active children, in order.
template <class Place>
void ForEachShownChild(engine::Transform* container, Place place) {
  for (int i = 0; i < container->childCount(); ++i) {
    GameObject* child = container->GetChild(i)->gameObject();
    if (child->activeSelf()) place(ui::RectOf(child));
  }
}

// Stacks the tile container's children from its top down, 10 units apart, as the
// container grows by one tile and its gap for each new tile. The canvas clips nothing, so
// a tile draws only while it stands whole inside the viewport: the list is longer than
// the viewport, and the tiles below it drew over the page's buttons.
//
// The page mostly stands still, so the stacking and the check run only when something
// they depend on moved: the viewport, the container (a scroll moves it), or the shown
// tiles and their sizes. Each tile's graphics are looked up again only when the tiles
// change; a still page does no work and allocates nothing.
class TileColumn final : public engine::Behaviour {
 public:
  void set_Viewport(ui::RectTransform* viewport) { viewport_ = viewport; }

  void LateUpdate() override {
    scratch_.clear();
    ForEachShownChild(transform(), [this](ui::RectTransform* rect) {
      scratch_.push_back({rect->gameObject()->GetInstanceID(), rect->sizeDelta()});
    });
    const ui::RectTransform* viewport = viewport_.get();
    const Corners frame = viewport != nullptr ? viewport->GetWorldCorners() : Corners{};
    const Corners container = ui::RectOf(gameObject())->GetWorldCorners();
    if (checked_ && scratch_ == shown_ && Same(frame, frame_) && Same(container, container_)) return;
    const bool tilesChanged = !SameIds(scratch_, shown_);
    checked_ = true;
    shown_.assign(scratch_.begin(), scratch_.end());
    frame_ = frame;
    container_ = container;

    float y = 0.0f;
    ForEachShownChild(transform(), [&y](ui::RectTransform* rect) {
      rect->Place({0.5f, 1.0f}, {0.0f, y}, rect->sizeDelta());
      y -= rect->sizeDelta().y + kTileGap;
    });
    if (tilesChanged) {
      graphics_.resize(shown_.size());
      std::size_t index = 0;
      ForEachShownChild(transform(), [this, &index](ui::RectTransform* rect) {
        std::vector<engine::Ref<ui::Graphic>>& list = graphics_[index++];
        list.clear();
        for (ui::Graphic* graphic : rect->GetComponentsInChildren<ui::Graphic>()) list.emplace_back(graphic);
      });
    }
    if (viewport == nullptr) return;
    // The half unit absorbs the scaling's rounding.
    constexpr float kSlack = 0.5f;
    std::size_t index = 0;
    ForEachShownChild(transform(), [this, &frame, &index](ui::RectTransform* rect) {
      const Corners tile = rect->GetWorldCorners();
      const bool inside = tile[0].x + kSlack >= frame[0].x && tile[2].x <= frame[2].x + kSlack &&
                          tile[0].y + kSlack >= frame[0].y && tile[2].y <= frame[2].y + kSlack;
      for (const engine::Ref<ui::Graphic>& ref : graphics_[index++]) {
        ui::Graphic* graphic = ref.get();
        if (graphic != nullptr && graphic->enabled() != inside) graphic->set_enabled(inside);
      }
    });
  }

 private:
  using Corners = std::array<engine::Vector3, 4>;
  struct Shown {
    int id = 0;
    Vector2 size;
    // Exact: the vectors' own comparison forgives small moves, which could add up unseen.
    bool operator==(const Shown& other) const {
      return id == other.id && size.x == other.size.x && size.y == other.size.y;
    }
  };
  static bool SameIds(const std::vector<Shown>& a, const std::vector<Shown>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Shown& x, const Shown& y) { return x.id == y.id; });
  }
  static bool Same(const Corners& a, const Corners& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    }
    return true;
  }

  engine::Ref<ui::RectTransform> viewport_;
  bool checked_ = false;
  std::vector<Shown> scratch_;
  std::vector<Shown> shown_;
  Corners frame_{};
  Corners container_{};
  // The graphics of each shown tile, in the order of shown_.
  std::vector<std::vector<engine::Ref<ui::Graphic>>> graphics_;
};

// Lays the list's icons out from its top-left corner, left to right 8 units apart, on to
// a new line below when one is full (the icons parent themselves here without a place).
class IconFlow final : public engine::Behaviour {
 public:
  void LateUpdate() override {
    const float width = ui::RectOf(gameObject())->sizeDelta().x;
    float x = 0.0f;
    float y = 0.0f;
    float lineHeight = 0.0f;
    ForEachShownChild(transform(), [&](ui::RectTransform* rect) {
      const Vector2 size = rect->sizeDelta();
      if (x > 0.0f && x + size.x > width) {
        x = 0.0f;
        y -= lineHeight + kGap;
        lineHeight = 0.0f;
      }
      rect->Place({0.0f, 1.0f}, {x, y}, size);
      x += size.x + kGap;
      lineHeight = std::max(lineHeight, size.y);
    });
  }

 private:
  static constexpr float kGap = 8.0f;
};

class Builder {
 public:
  explicit Builder(engine::Font* font) : font_(font) {}

  // An element anchored (with its pivot) at `anchor` of its parent, `size` big at `position`.
  static GameObject* Element(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                             Vector2 size) {
    GameObject* object = GameObject::Create(name, parent->transform());
    ui::RectOf(object)->Place(anchor, position, size);
    return object;
  }
  static GameObject* Fill(const std::string& name, GameObject* parent) {
    GameObject* object = GameObject::Create(name, parent->transform());
    ui::RectOf(object)->Stretch();
    return object;
  }
  static ui::Image* Box(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                        Color colour) {
    auto* image = Element(name, parent, anchor, position, size)->AddComponent<ui::Image>();
    image->set_color(colour);
    return image;
  }
  // A text localized from its key when the scene starts.
  ui::Text* Label(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                  std::u16string_view key, int fontSize, ui::TextAlignment alignment, Color colour = kPaper) {
    auto* text = Element(name, parent, anchor, position, size)->AddComponent<ui::Text>();
    Style(text, fontSize, alignment, colour);
    text->set_text(std::u16string(key));
    if (!key.empty()) text->gameObject()->AddComponent<LocalizedText>()->set_Key(std::u16string(key));
    return text;
  }
  // A text the controller fills.
  ui::Text* Value(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                  int fontSize, ui::TextAlignment alignment, Color colour = kPaper) {
    auto* text = Element(name, parent, anchor, position, size)->AddComponent<ui::Text>();
    Style(text, fontSize, alignment, colour);
    return text;
  }
  ui::Button* Button(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                     std::u16string_view key, int fontSize = 24) {
    ui::Image* face = Box(name, parent, anchor, position, size, kButton);
    auto* button = face->gameObject()->AddComponent<ui::Button>();
    ui::Text* text = Label("Label", face->gameObject(), {0.5f, 0.5f}, {}, size, key, fontSize,
                           ui::TextAlignment::MiddleCenter, kInk);
    ui::RectOf(text->gameObject())->Stretch();
    return button;
  }
  ui::Toggle* Toggle(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                     std::u16string_view key) {
    ui::Image* box = Box(name, parent, anchor, position, {36.0f, 36.0f}, kPaper);
    ui::Image* check = Box("Check", box->gameObject(), {0.5f, 0.5f}, {}, {22.0f, 22.0f}, kButton);
    auto* toggle = box->gameObject()->AddComponent<ui::Toggle>();
    toggle->set_checkGraphic(check);
    Label("Caption", box->gameObject(), {0.0f, 0.5f}, {48.0f, 0.0f}, {560.0f, 36.0f}, key, 20,
          ui::TextAlignment::MiddleLeft);
    return toggle;
  }
  ui::Slider* Slider(const std::string& name, GameObject* parent, Vector2 position, std::u16string_view key) {
    Label(name + "Caption", parent, {0.5f, 0.5f}, {position.x - 330.0f, position.y}, {260.0f, 36.0f}, key, 22,
          ui::TextAlignment::MiddleRight);
    ui::Image* track = Box(name, parent, {0.5f, 0.5f}, {position.x + 60.0f, position.y}, {460.0f, 18.0f}, kMuted);
    ui::Image* fill = Box("Fill", track->gameObject(), {0.0f, 0.0f}, {}, {0.0f, 0.0f}, kButton);
    ui::RectOf(fill->gameObject())->Stretch();
    // A handle at the value: with the fill alone the track read as a bar to look at,
    // not one to drag.
    ui::Image* handle = Box("Handle", track->gameObject(), {0.5f, 0.5f}, {}, {16.0f, 34.0f}, kPaper);
    auto* slider = track->gameObject()->AddComponent<ui::Slider>();
    slider->set_fillRect(fill->rectTransform());
    slider->set_handleRect(handle->rectTransform());
    return slider;
  }

 private:
  void Style(ui::Text* text, int fontSize, ui::TextAlignment alignment, Color colour) const {
    text->set_font(font_);
    text->set_fontSize(fontSize);
    text->set_alignment(alignment);
    text->set_color(colour);
  }
  engine::Font* font_;
};

// A page: its switch and panel on an always-active root, its content in a child that the
// panel's tweens show and hide.
struct Page {
  GameObject* root = nullptr;
  GameObject* content = nullptr;
  TweenPanel* panel = nullptr;
};

template <class Switch>
std::pair<Switch*, Page> MakePage(const std::string& name, GameObject* canvas, bool shown) {
  Page page;
  page.root = Builder::Fill(name, canvas);
  // The reference size in the middle, so controls placed from its top stay on the panel
  // when the canvas is taller than the layout.
  page.content = Builder::Element("Content", page.root, {0.5f, 0.5f}, {}, kReference);
  Builder::Box("Backdrop", page.content, {0.5f, 0.5f}, {}, {940.0f, 700.0f}, kPanel);
  page.panel = page.root->AddComponent<TweenPanel>();
  auto* show = page.root->AddComponent<PageSlideTween>();
  show->Configure(ui::RectOf(page.content), {0.0f, -60.0f}, true, 0.25f);
  show->set_TweenName(u"Show");
  auto* hide = page.root->AddComponent<PageSlideTween>();
  hide->Configure(ui::RectOf(page.content), {0.0f, 60.0f}, false, 0.2f);
  hide->set_TweenName(u"Hide");
  page.panel->set_ShowTween(show);
  page.panel->set_HideTween(hide);
  page.content->SetActive(shown);
  auto* view = page.root->AddComponent<Switch>();
  view->set_Panel(page.panel);
  return {view, page};
}

// Runs `call` on the controller when the button is clicked (the scene's own wiring).
template <class F>
void OnClick(ui::Button* button, MenuController* controller, F call) {
  engine::Ref<MenuController> bound(controller);
  button->clickListeners().AddPersistentListener([bound, call] {
    if (bound) call(*bound);
  });
}

std::vector<std::shared_ptr<GameDefinition>> Definitions(int mode) {
  return GameDefinition::LoadAllForMode(mode).value_or(std::vector<std::shared_ptr<GameDefinition>>{});
}

}  // namespace

void BuildMenuScene() {
  GameObject::Create("MenuCamera")->AddComponent<engine::Camera>()->set_backgroundColor(kBackground);
  GameObject* system = GameObject::Create("EventSystem");
  system->AddComponent<ui::EventSystem>();
  GameObject* controllerObject = GameObject::Create("MenuController");
  auto* gate = controllerObject->AddComponent<InputGate>();
  auto* fader = GameObject::Create(std::string(framework_names::kScreenFaderName))->AddComponent<ScreenFader>();
  fader->set_InputGate(gate);

  GameObject* canvasObject = GameObject::Create("MenuCanvas");
  canvasObject->AddComponent<ui::Canvas>();
  auto* scaler = canvasObject->AddComponent<ui::CanvasScaler>();
  scaler->set_scaleMode(ui::CanvasScaleMode::ScaleWithScreenSize);
  scaler->set_referenceResolution(kReference);
  canvasObject->AddComponent<CanvasFit>()->Apply();
  auto* assets = canvasObject->AddComponent<MenuAssets>();
  Builder b(assets->Font());
  ui::SpriteAtlas* atlas = assets->Atlas();
  Builder::Fill("Background", canvasObject)->AddComponent<ui::Image>()->set_color(kBackground);

  // Built inactive so every reference is in place before the controller starts.
  controllerObject->SetActive(false);
  auto* controller = controllerObject->AddComponent<MenuController>();
  controller->set_InputGate(gate);
  const Vector2 mid{0.5f, 0.5f};
  const Vector2 top{0.5f, 1.0f};
  using Align = ui::TextAlignment;

  // Page 1: the main page.
  auto [mainView, main] = MakePage<MainPageView>("MainPage", canvasObject, true);
  // The language offset moves the continue button and the second object by the same
  // amount, so the second object holds the rest of the page's column (the title, the
  // tagline and the other buttons): in every language the page stays one column. The
  // title, the tagline under it and the buttons stand apart at every shape the canvas
  // scales to, and stay on the panel moved.
  GameObject* column = Builder::Fill("Column", main.content);
  b.Label("Title", column, top, {0.0f, -40.0f}, {640.0f, 90.0f}, u"MENU_TITLE", 64, Align::MiddleCenter, kHighlight);
  b.Label("Tagline", column, top, {0.0f, -132.0f}, {640.0f, 40.0f}, u"MENU_TAGLINE", 22, Align::MiddleCenter, kMuted);
  ui::Button* continueButton = b.Button("Continue", main.content, mid, {0.0f, 110.0f}, {360.0f, 64.0f}, u"MENU_CONTINUE");
  ui::Button* newGame = b.Button("NewGame", column, mid, {0.0f, 34.0f}, {360.0f, 64.0f}, u"MENU_NEW_GAME");
  ui::Button* records = b.Button("Records", column, mid, {0.0f, -42.0f}, {360.0f, 64.0f}, u"MENU_RECORDS");
  ui::Button* settingsButton = b.Button("Settings", column, mid, {0.0f, -118.0f}, {360.0f, 64.0f}, u"MENU_SETTINGS");
  ui::Button* about = b.Button("About", column, mid, {0.0f, -194.0f}, {360.0f, 64.0f}, u"MENU_ABOUT");
  ui::Button* quit = b.Button("Quit", column, mid, {0.0f, -270.0f}, {360.0f, 64.0f}, u"MENU_QUIT");
  mainView->set_ContinueButton(continueButton);
  mainView->set_SecondObject(column->transform());
  OnClick(newGame, controller, [](MenuController& c) { c.ShowPage(6); });
  OnClick(records, controller, [](MenuController& c) { c.ShowPage(3); });
  OnClick(settingsButton, controller, [](MenuController& c) { c.ShowPage(2); });
  OnClick(about, controller, [](MenuController& c) { c.ShowPage(4); });
  OnClick(quit, controller, [](MenuController& c) { c.Quit(); });
  controller->SetPage(1, mainView);

  // Page 2: the settings page.
  auto [settingsView, settings] = MakePage<SettingsPageView>("SettingsPage", canvasObject, false);
  b.Label("Heading", settings.content, top, {0.0f, -80.0f}, {800.0f, 60.0f}, u"SETTINGS_TITLE", 44, Align::MiddleCenter,
          kHighlight);
  ui::Slider* camera = b.Slider("CameraSensitivity", settings.content, {0.0f, 170.0f}, u"SETTINGS_CAMERA_SENSITIVITY");
  ui::Slider* sound = b.Slider("SoundVolume", settings.content, {0.0f, 110.0f}, u"SETTINGS_EFFECTS_VOLUME");
  ui::Slider* music = b.Slider("MusicVolume", settings.content, {0.0f, 50.0f}, u"SETTINGS_MUSIC_VOLUME");
  b.Label("LanguageCaption", settings.content, mid, {-330.0f, -20.0f}, {260.0f, 44.0f}, u"SETTINGS_LANGUAGE", 22,
          Align::MiddleRight);
  ui::Button* previousLanguage = b.Button("PreviousLanguage", settings.content, mid, {-150.0f, -20.0f}, {56.0f, 44.0f}, u"<");
  ui::Text* languageName =
      b.Value("LanguageName", settings.content, mid, {60.0f, -20.0f}, {320.0f, 44.0f}, 24, Align::MiddleCenter);
  ui::Button* nextLanguage = b.Button("NextLanguage", settings.content, mid, {270.0f, -20.0f}, {56.0f, 44.0f}, u">");
  ui::Toggle* skipIntro = b.Toggle("SkipIntro", settings.content, mid, {-150.0f, -90.0f}, u"SETTINGS_SKIP_INTRO");
  ui::Button* save = b.Button("Save", settings.content, mid, {-200.0f, -200.0f}, {240.0f, 60.0f}, u"SETTINGS_SAVE");
  ui::Button* reset = b.Button("Reset", settings.content, mid, {80.0f, -200.0f}, {240.0f, 60.0f}, u"SETTINGS_RESET");
  ui::Button* settingsBack = b.Button("Back", settings.content, mid, {-200.0f, -280.0f}, {240.0f, 60.0f}, u"MENU_BACK");
  ui::Text* version = b.Value("Version", settings.content, mid, {300.0f, -280.0f}, {200.0f, 40.0f}, 18, Align::MiddleRight, kMuted);
  for (ui::Slider* slider : {camera, sound, music}) slider->set_maxValue(1.0f);
  engine::Ref<MenuController> bound(controller);
  camera->valueChanged().AddPersistentListener([bound](float v) {
    if (bound) bound->set_CameraSensitivity(v);
  });
  sound->valueChanged().AddPersistentListener([bound](float v) {
    if (!bound) return;
    bound->set_SoundVolume(v);
    bound->ApplySoundVolumeLater();
  });
  music->valueChanged().AddPersistentListener([bound](float v) {
    if (!bound) return;
    bound->set_MusicVolume(v);
    bound->ApplyMusicVolumeLater();
  });
  engine::Ref<ui::Text> languageText(languageName);
  auto showLanguage = [bound, languageText] {
    if (bound && languageText) UITextExtensions::SetText(languageText.get(), bound->get_LanguageName());
  };
  OnClick(previousLanguage, controller, [showLanguage](MenuController& c) {
    c.PreviousLanguage();
    showLanguage();
  });
  OnClick(nextLanguage, controller, [showLanguage](MenuController& c) {
    c.NextLanguage();
    showLanguage();
  });
  skipIntro->valueChanged().AddPersistentListener([bound](bool on) {
    if (bound) bound->set_OptionKey4(on);
  });
  OnClick(save, controller, [](MenuController& c) { c.SaveSettings(); });
  OnClick(reset, controller, [](MenuController& c) { c.ResetSettings(); });
  OnClick(settingsBack, controller, [](MenuController& c) {
    c.SaveSettingsAsync();
    c.ShowLinkedPage();
  });
  settingsView->SetParts(camera, sound, music, version);
  settings.root->AddComponent<SettingsPageSync>()->SetParts(controller, languageName, skipIntro);
  controller->SetPage(2, settingsView);

  // Page 3: the records page.
  auto [recordsView, recordsPage] = MakePage<CatalogueView>("RecordsPage", canvasObject, false);
  b.Label("Heading", recordsPage.content, top, {0.0f, -68.0f}, {480.0f, 56.0f}, u"RECORDS_TITLE", 44,
          Align::MiddleCenter, kHighlight);
  constexpr float kTilesHeight = 460.0f;
  constexpr float kTileHeight = 96.0f;
  // A tile and the gap the container grows by with it (the column's spacing).
  constexpr float kTilePitch = kTileHeight + kTileGap;
  ui::Image* viewport =
      Builder::Box("Tiles", recordsPage.content, mid, {-200.0f, -34.0f}, {440.0f, kTilesHeight}, kBackground);
  auto* scroll = viewport->gameObject()->AddComponent<ui::ScrollRect>();
  // The controller places the tile container at (-300, 380) of this origin, which puts
  // it at the top middle of the viewport.
  GameObject* tileOrigin = Builder::Element("TileOrigin", viewport->gameObject(), {0.5f, 1.0f}, {300.0f, -380.0f}, {0.0f, 0.0f});
  // Up and Down step the view by 1 / (tiles - 1) of its range, so the range is one pitch
  // a tile after the first: the container starts a viewport less one pitch tall (room
  // below the tiles), each step brings the next tile to the top of the viewport, and the
  // last step shows the last tile there. Starting empty, a step was the range shared
  // among the tiles, 93 units for 106 ones, and the list drifted off its tiles.
  GameObject* tileContainer =
      Builder::Element("TileContainer", tileOrigin, {0.5f, 0.5f}, {}, {420.0f, kTilesHeight - kTilePitch});
  ui::RectOf(tileContainer)->set_pivot({0.5f, 1.0f});
  tileContainer->AddComponent<TileColumn>()->set_Viewport(ui::RectOf(viewport->gameObject()));
  scroll->set_content(ui::RectOf(tileContainer));
  scroll->set_horizontal(false);
  GameObject* tilePrefab = Builder::Element("TilePrefab", recordsPage.root, {0.5f, 1.0f}, {}, {420.0f, kTileHeight});
  Builder::Fill("Face", tilePrefab)->AddComponent<ui::Image>()->set_color(kPanel);
  ui::Image* tileIcon = Builder::Box("Icon", tilePrefab, {0.0f, 0.5f}, {12.0f, 0.0f}, {64.0f, 64.0f}, kMuted);
  ui::Text* tileTitle = b.Value("Title", tilePrefab, {0.0f, 1.0f}, {90.0f, -8.0f}, {320.0f, 32.0f}, 20, Align::UpperLeft);
  ui::Text* tileDescription =
      b.Value("Description", tilePrefab, {0.0f, 1.0f}, {90.0f, -40.0f}, {320.0f, 52.0f}, 16, Align::UpperLeft, kMuted);
  tileIcon->set_color(kWhite);
  tileIcon->set_preserveAspect(true);
  tilePrefab->AddComponent<AchievementTile>()->SetParts(tileIcon, tileTitle, tileDescription, atlas,
                                                        ui::RectOf(tilePrefab));
  tilePrefab->SetActive(false);
  ui::Button* tilesUp = b.Button("Up", recordsPage.content, mid, {-200.0f, 222.0f}, {120.0f, 32.0f}, u"RECORDS_UP", 18);
  ui::Button* tilesDown = b.Button("Down", recordsPage.content, mid, {-200.0f, -288.0f}, {120.0f, 32.0f}, u"RECORDS_DOWN", 18);
  ui::Text* statistics =
      b.Value("Statistics", recordsPage.content, mid, {230.0f, -24.0f}, {400.0f, 480.0f}, 15, Align::UpperLeft);
  ui::Image* picture = Builder::Box("Picture", recordsPage.content, mid, {348.0f, 276.0f}, {80.0f, 80.0f}, kMuted);
  ui::Button* recordsBack = b.Button("Back", recordsPage.content, mid, {300.0f, -300.0f}, {200.0f, 50.0f}, u"MENU_BACK");
  ui::Button* achievementsButton =
      b.Button("Achievements", recordsPage.content, mid, {60.0f, -300.0f}, {240.0f, 50.0f}, u"RECORDS_GAME_CENTER");
  OnClick(recordsBack, controller, [](MenuController& c) { c.ShowLinkedPage(); });
  OnClick(achievementsButton, controller, [](MenuController& c) { c.ShowAchievements(); });
  CatalogueView::Parts recordParts;
  recordParts.statistics = statistics;
  recordParts.picture = picture;
  picture->set_color(kWhite);
  recordParts.pictureNames = {"picture_1", "picture_2", "picture_3"};
  recordParts.pictureAtlas = atlas;
  recordParts.tileContainer = ui::RectOf(tileContainer);
  recordParts.tilePrefab = tilePrefab;
  // A step forward raises the view's vertical position, which shows the tiles above:
  // the button above the list is the forward one. Wired the other way round, Down did
  // nothing on the opened page and Up moved the list down.
  recordParts.previousButton = tilesDown;
  recordParts.nextButton = tilesUp;
  recordParts.scrollView = scroll;
  recordsView->SetParts(std::move(recordParts));
  controller->SetPage(3, recordsView);

  // Page 4: the text page.
  auto [textView, textPage] = MakePage<DescriptionView>("TextPage", canvasObject, false);
  ui::Text* textBody = b.Value("Text", textPage.content, mid, {0.0f, 40.0f}, {820.0f, 440.0f}, 20, Align::UpperLeft);
  // The second text holds the same words in one colour; the page shows the coloured one
  // only (shown too, it read as a grey copy of the first).
  ui::Text* textLabel = b.Value("Label", textPage.content, mid, {0.0f, 40.0f}, {820.0f, 440.0f}, 20, Align::UpperLeft, kMuted);
  textLabel->gameObject()->SetActive(false);
  ui::Button* textBack = b.Button("Back", textPage.content, mid, {0.0f, -300.0f}, {240.0f, 56.0f}, u"MENU_BACK");
  OnClick(textBack, controller, [](MenuController& c) { c.ShowLinkedPage(); });
  textView->SetParts(textBody, textLabel);
  controller->set_TextKeys({u"ABOUT_TEXT_1", u"ABOUT_TEXT_2"});
  controller->SetPage(4, textView);

  // Page 5: the scenario details.
  auto [detailsView, details] = MakePage<ScenarioDetailsView>("DetailsPage", canvasObject, false);
  ui::Image* headerPicture = Builder::Box("Picture", details.content, top, {-360.0f, -90.0f}, {96.0f, 96.0f}, kHighlight);
  ui::Text* headerTitle = b.Value("Title", details.content, top, {60.0f, -70.0f}, {700.0f, 56.0f}, 40, Align::MiddleLeft, kHighlight);
  // The subtitle's font sizes (35 to 40 by language) are for a canvas twice as fine: the
  // text is laid out at that size and drawn at half scale.
  ui::Text* headerSubtitle =
      b.Value("Subtitle", details.content, top, {60.0f, -128.0f}, {1400.0f, 180.0f}, 35, Align::UpperLeft);
  headerSubtitle->transform()->set_localScale({0.5f, 0.5f, 1.0f});
  // Every content tab's box: left of the variant buttons (which start at 190), under the
  // subtitle, from 30 inside the panel's left edge.
  const Vector2 tabPlace{-130.0f, 10.0f};
  const Vector2 tabSize{620.0f, 300.0f};
  constexpr float kLabelWidth = 220.0f;
  auto statRows = [&](const std::string& name, GameObject* parent, std::vector<std::u16string_view> rows) {
    GameObject* panelObject = Builder::Element(name, parent, mid, tabPlace, tabSize);
    auto* panel = panelObject->AddComponent<StatRowsPanel>();
    float y = 130.0f;
    for (std::u16string_view row : rows) {
      GameObject* rowObject = Builder::Element(engine::ToUtf8(row), panelObject, {0.5f, 0.5f}, {0.0f, y}, {tabSize.x, 34.0f});
      // The labels are short and the values long (a text variant runs to some 37
      // characters, 380 units): a wrapped value stood half in the row above, so the
      // value column takes the room the labels leave.
      ui::Text* label = b.Label("Label", rowObject, {0.0f, 0.5f}, {0.0f, 0.0f}, {kLabelWidth, 34.0f},
                                u"DETAILS_ROW_" + std::u16string(row), 20, ui::TextAlignment::MiddleLeft, kMuted);
      ui::Text* value = b.Value("Value", rowObject, {0.0f, 0.5f}, {kLabelWidth + 10.0f, 0.0f},
                                {tabSize.x - kLabelWidth - 10.0f, 34.0f}, 20, ui::TextAlignment::MiddleLeft);
      auto* statRow = rowObject->AddComponent<StatRow>();
      statRow->SetParts(label, value);
      panel->AddRow(statRow);
      y -= 38.0f;
    }
    return panel;
  };
  StatRowsPanel* firstRows = statRows("ModeTwoRows", details.content,
                                      {names::kCountRowA, names::kCountRowB, names::kVariantKeys[0], names::kVariantKeys[1],
                                       names::kVariantKeys[2], names::kVariantKeys[3], names::kVariantKeys[4],
                                       names::kVariantKeys[5]});
  StatRowsPanel* secondRows = statRows("ModeThreeRows", details.content, {names::kCountRowA, names::kCountRowB});
  StatRowsPanel* thirdRows = statRows("ModeFourRows", details.content,
                                      {names::kRangeRow1, names::kVariantKeys[0], names::kRangeRow2, names::kRangeRow3,
                                       names::kVariantKeys[2], names::kVariantKeys[3], names::kVariantKeys[4],
                                       names::kVariantKeys[5]});
  GameObject* listsObject = Builder::Element("ItemLists", details.content, mid, tabPlace, tabSize);
  GameObject* firstList = Builder::Element("Items", listsObject, {0.0f, 1.0f}, {0.0f, 0.0f}, {tabSize.x, 80.0f});
  GameObject* secondList = Builder::Element("Unlocked", listsObject, {0.0f, 0.0f}, {0.0f, 0.0f}, {tabSize.x, 80.0f});
  firstList->AddComponent<IconFlow>();
  secondList->AddComponent<IconFlow>();
  ui::Text* caption = b.Value("Caption", listsObject, mid, {}, {tabSize.x, 40.0f}, 20, Align::MiddleLeft);
  GameObject* iconPrefab = Builder::Element("IconRow", details.root, {0.0f, 0.5f}, {}, {64.0f, 64.0f});
  auto* iconImage = iconPrefab->AddComponent<ui::Image>();
  iconPrefab->AddComponent<IconRow>()->SetParts(iconImage, assets->ItemAtlas());
  iconPrefab->SetActive(false);
  auto* itemLists = listsObject->AddComponent<IconListsPanel>();
  itemLists->SetParts(firstList->transform(), secondList->transform(), iconPrefab, caption);
  GameObject* sixth = Builder::Element("ChallengePanel", details.content, mid, tabPlace, tabSize);
  b.Label("Text", sixth, mid, {}, tabSize, u"DETAILS_CHALLENGE_TEXT", 22, Align::UpperLeft);
  engine::Component* sixthPanel = ui::RectOf(sixth);
  GameObject* selectorObject = Builder::Element("Difficulty", details.content, mid, {0.0f, -190.0f}, {800.0f, 56.0f});
  ui::Button* previousDifficulty = b.Button("Previous", selectorObject, mid, {-300.0f, 0.0f}, {56.0f, 50.0f}, u"<");
  ui::Button* nextDifficulty = b.Button("Next", selectorObject, mid, {300.0f, 0.0f}, {56.0f, 50.0f}, u">");
  GameObject* highlights[3];
  const std::u16string_view difficultyKeys[3] = {names::kDifficultyKeys[0], names::kDifficultyKeys[1],
                                                  names::kDifficultyKeys[2]};
  for (int i = 0; i < 3; ++i) {
    highlights[i] = b.Label("Highlight" + std::to_string(i + 1), selectorObject, mid, {0.0f, 0.0f}, {420.0f, 50.0f},
                            difficultyKeys[i], 32, Align::MiddleCenter, kHighlight)
                        ->gameObject();
  }
  auto* selector = selectorObject->AddComponent<DifficultySelector>();
  selector->SetParts(nextDifficulty, previousDifficulty, highlights[0], highlights[1], highlights[2]);
  GameObject* variantObject = Builder::Element("Variant", details.content, mid, {300.0f, -110.0f}, {220.0f, 64.0f});
  ui::Button* variantFirst = b.Button("First", variantObject, {0.0f, 0.5f}, {}, {48.0f, 48.0f}, u"<");
  ui::Button* variantSecond = b.Button("Second", variantObject, {1.0f, 0.5f}, {}, {48.0f, 48.0f}, u">");
  ui::Image* variantImage = Builder::Box("Icon", variantObject, mid, {}, {64.0f, 64.0f}, kPaper);
  auto* stateIcon = variantObject->AddComponent<ToggleIconButton>();
  variantImage->set_color(kWhite);
  stateIcon->SetParts(variantFirst, variantSecond, variantImage, atlas);
  // The icon shows the variant the progress store holds from the start: only a toggle
  // sets it later, and without a sprite it drew as a blank white box until then.
  const ProfileStore* store = ProfileStore::Instance();
  stateIcon->SetState(store != nullptr ? store->get_PlayerCharacter() : 1);
  ui::Button* start = b.Button("Start", details.content, mid, {200.0f, -280.0f}, {300.0f, 64.0f}, u"DETAILS_START");
  ui::Button* detailsBack = b.Button("Back", details.content, mid, {-200.0f, -280.0f}, {240.0f, 64.0f}, u"MENU_BACK");
  OnClick(detailsBack, controller, [](MenuController& c) {
    c.CloseDetails();
    c.ShowLinkedPage();
  });
  ScenarioDetailsView::Parts detailParts;
  detailParts.title = headerTitle;
  detailParts.picture = headerPicture;
  detailParts.selector = selector;
  detailParts.subtitle = headerSubtitle;
  detailParts.firstRows = firstRows;
  detailParts.secondRows = secondRows;
  detailParts.thirdRows = thirdRows;
  detailParts.itemLists = itemLists;
  detailParts.sixthPanel = sixthPanel;
  detailParts.stateIcon = stateIcon;
  detailParts.startButton = start;
  detailsView->SetParts(detailParts);
  controller->SetPage(5, detailsView);
  controller->set_TextVariantPool(engine::Resources::Load<TextVariantPool>("menu/details_texts"));

  // Page 6: the scenario choice (the new-game page).
  auto [choiceView, choice] = MakePage<PlainPageView>("ScenarioPage", canvasObject, false);
  b.Label("Heading", choice.content, top, {0.0f, -80.0f}, {800.0f, 60.0f}, u"SCENARIO_TITLE", 44, Align::MiddleCenter,
          kHighlight);
  engine::Ref<ScenarioDetailsView> detailsRef(detailsView);
  // The tutorial, the guided first run through a house of its own, heads the list above
  // the others. Survival starts in the shelter; the grant mode, the scavenging run (3) and
  // the run before the shelter (7) start in the house. Mode 7 is no assignment: the
  // controller's table takes it with the challenges, and this page offers it.
  const std::vector<std::shared_ptr<GameDefinition>> tutorial = Definitions(1);
  const std::vector<std::shared_ptr<GameDefinition>> survival = Definitions(4);
  const std::vector<std::shared_ptr<GameDefinition>> grant = Definitions(2);
  const std::vector<std::shared_ptr<GameDefinition>> scavenge = Definitions(3);
  controller->set_ScenarioAssignments({{4, survival}, {2, grant}, {3, scavenge}, {1, tutorial}});
  std::vector<std::shared_ptr<GameDefinition>> offered = tutorial;
  for (const auto* more : {&survival, &grant, &scavenge}) offered.insert(offered.end(), more->begin(), more->end());
  for (const auto& houseRun : Definitions(7)) offered.push_back(houseRun);
  // The entries stack down from under the heading, 76 units apart.
  float entryY = 194.0f;
  for (const auto& definition : offered) {
    ui::Button* entryButton = b.Button("Entry_" + definition->name(), choice.content, mid, {0.0f, entryY},
                                       {520.0f, 64.0f}, u"");
    ui::Text* entryTitle = entryButton->gameObject()->GetComponentInChildren<ui::Text>(true);
    ui::RectOf(entryTitle->gameObject())->set_anchoredPosition({40.0f, 0.0f});
    ui::Image* entryIcon = Builder::Box("Icon", entryButton->gameObject(), {0.0f, 0.5f}, {8.0f, 0.0f}, {52.0f, 52.0f}, kInk);
    ShowSprite(entryIcon, atlas, ScenarioIconName(definition->get_ModeType()));
    auto* entry = entryButton->gameObject()->AddComponent<TitleView>();
    entry->SetParts(entryTitle, entryIcon);
    entry->set_Definition(definition);
    entryTitle->gameObject()->AddComponent<LocalizedText>()->set_Key(definition->get_TitleKey());
    OnClick(entryButton, controller, [detailsRef](MenuController& c) {
      if (detailsRef) detailsRef->set_LinkedPage(6);
      c.ShowPage(5);
    });
    entryY -= 76.0f;
  }
  // Under the entries, the challenges and the help side by side, then back, all inside
  // the page's panel.
  const float linksY = entryY + 2.0f;
  ui::Button* challenges = b.Button("Challenges", choice.content, mid, {-140.0f, linksY}, {260.0f, 56.0f}, u"SCENARIO_CHALLENGES");
  ui::Button* modesHelp = b.Button("ModesHelp", choice.content, mid, {140.0f, linksY}, {260.0f, 56.0f}, u"SCENARIO_HELP");
  ui::Button* choiceBack = b.Button("Back", choice.content, mid, {0.0f, linksY - 62.0f}, {240.0f, 48.0f}, u"MENU_BACK");
  OnClick(challenges, controller, [](MenuController& c) { c.ShowPage(7); });
  OnClick(modesHelp, controller, [](MenuController& c) { c.ShowPage(8); });
  OnClick(choiceBack, controller, [](MenuController& c) { c.ShowLinkedPage(); });
  controller->SetPage(6, choiceView);

  // Page 7: the challenge list.
  auto [challengeView, challengePage] = MakePage<ChallengeListPanel>("ChallengePage", canvasObject, false);
  b.Label("Heading", challengePage.content, top, {0.0f, -60.0f}, {800.0f, 50.0f}, u"CHALLENGE_TITLE", 40,
          Align::MiddleCenter, kHighlight);
  std::vector<engine::Ref<ChallengeRow>> rows;
  for (int i = 0; i < ChallengeListPanel::kRowsPerPage; ++i) {
    const float x = i < 6 ? -230.0f : 230.0f;
    const float y = 190.0f - static_cast<float>(i % 6) * 64.0f;
    ui::Button* rowButton = b.Button("Row" + std::to_string(i + 1), challengePage.content, mid, {x, y}, {440.0f, 56.0f}, u"", 18);
    ui::Text* rowTitle = rowButton->gameObject()->GetComponentInChildren<ui::Text>(true);
    rowTitle->set_alignment(Align::UpperLeft);
    ui::RectOf(rowTitle->gameObject())->set_anchoredPosition({60.0f, -4.0f});
    ui::Image* rowIcon = Builder::Box("Icon", rowButton->gameObject(), {0.0f, 0.5f}, {8.0f, 0.0f}, {40.0f, 40.0f}, kInk);
    ui::Image* mark = Builder::Box("Done", rowButton->gameObject(), {1.0f, 0.5f}, {-8.0f, 0.0f}, {24.0f, 24.0f}, kInk);
    ShowSprite(mark, atlas, "done_mark");
    rowIcon->set_color(kWhite);
    ui::Text* date = b.Value("Date", rowButton->gameObject(), {0.0f, 0.0f}, {60.0f, 4.0f}, {180.0f, 22.0f}, 14, Align::LowerLeft, kInk);
    ui::Text* value = b.Value("Value", rowButton->gameObject(), {1.0f, 0.0f}, {-40.0f, 4.0f}, {160.0f, 22.0f}, 14, Align::LowerRight, kInk);
    auto* row = rowButton->gameObject()->AddComponent<ChallengeRow>();
    row->SetParts(rowTitle, rowIcon);
    auto sprite = [atlas](const char* name) { return atlas != nullptr ? atlas->GetSprite(name) : nullptr; };
    row->SetRowParts(sprite("challenge_default"), sprite("challenge_timed"), sprite("challenge_shelter"), mark, date,
                     value);
    row->set_Button(rowButton);
    OnClick(rowButton, controller, [detailsRef](MenuController& c) {
      if (detailsRef) detailsRef->set_LinkedPage(7);
      c.ShowPage(5);
    });
    rows.emplace_back(row);
  }
  const char16_t* sortKeys[6] = {u"SORT_TITLE", u"SORT_DONE", u"SORT_OPEN", u"SORT_NEW", u"SORT_MODE5", u"SORT_MODE6"};
  engine::Ref<ChallengeListPanel> listRef(challengeView);
  for (int order = 1; order <= 6; ++order) {
    ui::Button* sort = b.Button("Sort" + std::to_string(order), challengePage.content, mid,
                                {-375.0f + static_cast<float>(order - 1) * 150.0f, -190.0f}, {140.0f, 40.0f},
                                sortKeys[order - 1], 16);
    sort->clickListeners().AddPersistentListener([listRef, order] {
      if (listRef) listRef->ShowPage(nullptr, order, ChallengeListPanel::kRowsPerPage);
    });
  }
  ui::Button* previousRows = b.Button("PreviousPage", challengePage.content, mid, {-380.0f, -250.0f}, {80.0f, 44.0f}, u"<");
  ui::Button* nextRows = b.Button("NextPage", challengePage.content, mid, {380.0f, -250.0f}, {80.0f, 44.0f}, u">");
  previousRows->clickListeners().AddPersistentListener([listRef] {
    if (listRef) listRef->PreviousPage();
  });
  nextRows->clickListeners().AddPersistentListener([listRef] {
    if (listRef) listRef->NextPage();
  });
  ui::Button* leaderboard = b.Button("Leaderboard", challengePage.content, mid, {160.0f, -300.0f}, {260.0f, 50.0f}, u"CHALLENGE_LEADERBOARD");
  leaderboard->set_interactable(false);
  OnClick(leaderboard, controller, [](MenuController& c) { c.ShowLeaderboard(); });
  ui::Button* challengeBack = b.Button("Back", challengePage.content, mid, {-160.0f, -300.0f}, {240.0f, 50.0f}, u"MENU_BACK");
  OnClick(challengeBack, controller, [](MenuController& c) { c.ShowLinkedPage(); });
  challengeView->SetParts(leaderboard, previousRows, nextRows, std::move(rows));
  controller->SetPage(7, challengeView);

  // Pages 8 and 10: help on the modes offered, and the credits with their links.
  auto [helpView, help] = MakePage<SubPageView>("ModesPage", canvasObject, false);
  b.Label("Text", help.content, mid, {0.0f, 60.0f}, {820.0f, 420.0f}, u"MODES_HELP_TEXT", 22, Align::UpperLeft);
  ui::Button* helpBack = b.Button("Back", help.content, mid, {0.0f, -280.0f}, {240.0f, 56.0f}, u"MENU_BACK");
  OnClick(helpBack, controller, [](MenuController& c) { c.ShowLinkedPage(); });
  controller->SetPage(8, helpView);
  auto [creditsView, credits] = MakePage<PlainPageView>("CreditsPage", canvasObject, false);
  b.Label("Text", credits.content, mid, {0.0f, 100.0f}, {820.0f, 300.0f}, u"CREDITS_TEXT", 22, Align::UpperLeft);
  auto* links = credits.root->AddComponent<LinkButtons>();
  ui::Button* website = b.Button("Website", credits.content, mid, {-150.0f, -150.0f}, {260.0f, 56.0f}, u"CREDITS_WEBSITE");
  ui::Button* creditsLink = b.Button("Credits", credits.content, mid, {150.0f, -150.0f}, {260.0f, 56.0f}, u"CREDITS_LINK");
  engine::Ref<LinkButtons> linksRef(links);
  website->clickListeners().AddPersistentListener([linksRef] {
    if (linksRef) linksRef->OpenSecondLink();
  });
  creditsLink->clickListeners().AddPersistentListener([linksRef] {
    if (linksRef) linksRef->OpenFourthLink();
  });
  ui::Button* creditsBack = b.Button("Back", credits.content, mid, {0.0f, -280.0f}, {240.0f, 56.0f}, u"MENU_BACK");
  OnClick(creditsBack, controller, [](MenuController& c) { c.ShowLinkedPage(); });
  ui::Button* creditsButton = b.Button("CreditsButton", textPage.content, mid, {300.0f, -300.0f}, {200.0f, 56.0f}, u"MENU_CREDITS");
  OnClick(creditsButton, controller, [](MenuController& c) { c.ShowPage(10); });
  controller->SetPage(10, creditsView);

  // Page 9: the rate popup.
  auto [rateView, rate] = MakePage<RatePopup>("RatePage", canvasObject, false);
  b.Label("Text", rate.content, mid, {0.0f, 120.0f}, {760.0f, 160.0f}, u"RATE_TEXT", 28, Align::MiddleCenter);
  ui::Text* again = b.Label("Again", rate.content, mid, {0.0f, 20.0f}, {760.0f, 40.0f}, u"RATE_AGAIN", 20,
                            Align::MiddleCenter, kMuted);
  ui::Button* rateButton = b.Button("Rate", rate.content, mid, {0.0f, -80.0f}, {320.0f, 60.0f}, u"RATE_NOW");
  ui::Button* later = b.Button("Later", rate.content, mid, {-170.0f, -170.0f}, {300.0f, 56.0f}, u"RATE_LATER");
  ui::Button* never = b.Button("Never", rate.content, mid, {170.0f, -170.0f}, {300.0f, 56.0f}, u"RATE_NEVER");
  ui::Button* close = b.Button("Close", rate.content, mid, {0.0f, -260.0f}, {240.0f, 56.0f}, u"MENU_BACK");
  engine::Ref<RatePopup> rateRef(rateView);
  rateButton->clickListeners().AddPersistentListener([rateRef] { if (rateRef) rateRef->OnRate(); });
  later->clickListeners().AddPersistentListener([rateRef] { if (rateRef) rateRef->OnLater(); });
  never->clickListeners().AddPersistentListener([rateRef] { if (rateRef) rateRef->OnNever(); });
  close->clickListeners().AddPersistentListener([rateRef] { if (rateRef) rateRef->OnClose(); });
  rateView->set_RepeatOnlyObject(again->gameObject());
  rateView->set_Controller(controller);
  controller->SetPage(9, rateView);
  controllerObject->AddComponent<RatePrompt>()->set_Popup(rateView);

  // The start confirmation, outside the page table.
  auto [confirmView, confirm] = MakePage<ConfirmationPanelView>("ConfirmationPanel", canvasObject, false);
  ui::Text* confirmText = b.Value("Items", confirm.content, mid, {0.0f, 110.0f}, {760.0f, 260.0f}, 22, Align::UpperLeft);
  ui::Toggle* firstCheck = b.Toggle("FirstCheck", confirm.content, mid, {-300.0f, -80.0f}, u"CONFIRM_FIRST");
  ui::Toggle* secondCheck = b.Toggle("SecondCheck", confirm.content, mid, {-300.0f, -140.0f}, u"CONFIRM_SECOND");
  ui::Button* confirmStart = b.Button("Start", confirm.content, mid, {160.0f, -250.0f}, {260.0f, 60.0f}, u"DETAILS_START");
  ui::Button* confirmCancel = b.Button("Cancel", confirm.content, mid, {-160.0f, -250.0f}, {260.0f, 60.0f}, u"MENU_BACK");
  OnClick(confirmStart, controller, [](MenuController& c) { c.ConfirmStart(); });
  OnClick(confirmCancel, controller, [](MenuController& c) { c.CancelConfirmation(); });
  confirmView->SetParts(confirmText, firstCheck, secondCheck);
  controller->set_ConfirmationPanel(confirmView);
  engine::Ref<ConfirmationPanelView> confirmRef(confirmView);
  controller->ConfirmationShown.AddListener(confirmView, [confirmRef] { if (confirmRef) confirmRef->Open(); });
  controller->ConfirmationClosed.AddListener(confirmView, [confirmRef] { if (confirmRef) confirmRef->Close(); });

  // The shelter's lamp flickers into the corner now and then.
  // It hangs inside the pages' panel, which stays the reference size in the middle.
  GameObject* frame = Builder::Element("LampFrame", canvasObject, mid, {}, kReference);
  ui::Image* lamp = Builder::Box("Lamp", frame, {1.0f, 1.0f}, {-50.0f, -50.0f}, {48.0f, 48.0f}, kHighlight);
  ShowSprite(lamp, atlas, "lamp");
  controller->set_Decorations({engine::Ref<engine::Behaviour>(lamp)});
  // Flipped by the idle loop; its panel plays no tween.
  controller->set_IdleAnimationTargets({engine::Ref<TweenPanel>(lamp->gameObject()->AddComponent<TweenPanel>())});

  controllerObject->SetActive(true);
  controller->MuteAndRefreshPages();
}

void InstallMenuScene() {
  engine::SceneManager::RegisterScene(std::string(framework_names::kMenuSceneName), [](engine::Scene) { BuildMenuScene(); });
}
