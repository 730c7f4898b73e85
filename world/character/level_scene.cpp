#include "world/character/level_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/ray.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/sprite_atlas_table.h"
#include "framework/framework_names.h"
#include "framework/game_definition.h"
#include "framework/game_manager.h"
#include "framework/hub_input_source.h"
#include "framework/profile_store.h"
#include "framework/tween_target.h"
#include "layout_generator/core/runtime_dungeon.h"
#include "layout_generator/data/tile.h"
#include "screens/level/fade_image_holder.h"
#include "screens/level/collection_hud.h"
#include "screens/level/input_gate.h"
#include "screens/level/pause_menu.h"
#include "screens/level/pause_screen.h"
#include "screens/level/screen_fader.h"
#include "world/character/level_record.h"
#include "world/character/name_registry.h"
#include "world/character/world_names.h"
#include "world/tutorial/tutorial_panel.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;

// The canvas is laid out for this size and scaled with the screen.
constexpr engine::Vector2 kReference{1024.0f, 768.0f};
constexpr float kCameraPitch = 68.0f;
// World units kept free around the house's rooms.
constexpr float kCameraMargin = 4.0f;
// World units of ground past the rooms and the picture's corners; and how far from the
// camera a corner's view of the floor still counts.
constexpr float kGroundMargin = 4.0f;
constexpr float kMaxGroundReach = 1000.0f;

engine::Camera* MakeCameraAndLights() {
  GameObject* eye = GameObject::Create("Main Camera");
  eye->set_tag(engine::Camera::kMainCameraTag);
  eye->transform()->set_position({0, 42, -6});
  eye->transform()->set_eulerAngles({kCameraPitch, 0, 0});
  auto* camera = eye->AddComponent<engine::Camera>();
  // The pause screen's layer is drawn by its own camera only.
  camera->set_cullingMask(~(1 << PauseScreen::kLayer));
  camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
  camera->set_backgroundColor({0.04f, 0.05f, 0.07f, 1});
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->set_eulerAngles({55, 30, 0});
  auto* light = sun->AddComponent<engine::Light>();
  light->set_type(engine::LightType::Directional);
  light->set_intensity(0.85f);
  engine::DrawList::set_ambientLight({0.4f, 0.4f, 0.44f, 1});
  return camera;
}

// The renderers' bounds of the rooms that stand; none while no room does.
std::optional<engine::Bounds> HouseBounds() {
  std::optional<engine::Bounds> house;
  for (Tile* tile : engine::Object::FindObjectsOfType<Tile>()) {
    for (engine::MeshRenderer* renderer : tile->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
      if (house) {
        house->Encapsulate(renderer->bounds());
      } else {
        house = renderer->bounds();
      }
    }
  }
  return house;
}

// The house's rooms with the margin kept free round them, as the eight corners of a box.
std::array<engine::Vector3, 8> FramedCorners(const engine::Bounds& house) {
  engine::Bounds framed = house;
  framed.Expand(engine::Vector3(2.0f * kCameraMargin, 0.0f, 2.0f * kCameraMargin));
  const engine::Vector3 lo = framed.min();
  const engine::Vector3 hi = framed.max();
  std::array<engine::Vector3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    corners[i] = {(i & 1) != 0 ? hi.x : lo.x, (i & 2) != 0 ? hi.y : lo.y, (i & 4) != 0 ? hi.z : lo.z};
  }
  return corners;
}

// The part of the picture the house may fill: from (left, bottom) to (right, top), in
// viewport units.
struct FreePicture {
  float right = 1.0f;
  float top = 1.0f;
  float left = 0.0f;
  float bottom = 0.0f;
  float Width() const { return right - left; }
  float Height() const { return top - bottom; }
};

// Houses grow in any direction from the porch: the camera looks down at its fixed pitch
// and is moved until the rooms (with their margin) fill the free part of the picture,
// centred in it along the looser fit. The picture of a box under a perspective camera is
// not a plain scale of its distance, so the place is found by a few corrections, each
// measuring the projected corners again. Returns how far in front of the camera the
// house's middle then stands.
float FrameHouse(engine::Camera& camera, const engine::Bounds& house, FreePicture free) {
  constexpr int kCorrections = 12;
  const std::array<engine::Vector3, 8> corners = FramedCorners(house);
  engine::Transform* place = camera.transform();
  const float tanHalf = std::tan(camera.fieldOfView() * 0.5f * std::numbers::pi_v<float> / 180.0f);
  const float pitch = kCameraPitch * std::numbers::pi_v<float> / 180.0f;
  const engine::Vector3 size = house.size();
  // A first place high enough that every corner is in front of the camera.
  float distance = (std::max(size.x, size.z) * 0.5f + 2.0f * kCameraMargin) / tanHalf;
  const engine::Vector3 centre = house.center;
  place->set_position({centre.x, centre.y + distance * std::sin(pitch), centre.z - distance * std::cos(pitch)});
  for (int i = 0; i < kCorrections; ++i) {
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    bool behind = false;
    for (const engine::Vector3& corner : corners) {
      const engine::Vector3 at = camera.WorldToViewportPoint(corner);
      behind = behind || !(at.z > camera.nearClipPlane());
      minX = std::min(minX, at.x);
      maxX = std::max(maxX, at.x);
      minY = std::min(minY, at.y);
      maxY = std::max(maxY, at.y);
    }
    const engine::Vector3 forward = place->forward();
    if (behind) {
      place->set_position(place->position() - forward * distance);
      distance *= 2.0f;
      continue;
    }
    // How far the middle of the rooms' picture is from the free part's, in viewport
    // units, and how much larger than the free part it is.
    const float offX = (minX + maxX) * 0.5f - (free.left + free.right) * 0.5f;
    const float offY = (minY + maxY) * 0.5f - (free.bottom + free.top) * 0.5f;
    const float fit = std::max((maxX - minX) / free.Width(), (maxY - minY) / free.Height());
    const float depth = engine::Vector3::Dot(centre - place->position(), forward);
    const float viewHeight = 2.0f * depth * tanHalf;
    engine::Vector3 at = place->position() + place->right() * (offX * viewHeight * camera.aspect()) +
                         place->up() * (offY * viewHeight);
    at = at - forward * (depth * (fit - 1.0f));
    place->set_position(at);
  }
  return engine::Vector3::Dot(centre - place->position(), place->forward());
}

// What the HUD covers along the top of the picture: the required items' strip across it
// while the strip is shown, the guided level's instruction line while its panel stands
// (the steps show and hide it, so it counts hidden too: shown, it hid the shelter's room
// at the top of the tutorial's house), and the clock with its slot tray in the top-right
// corner (where it stands once slid in), in canvas units from that corner. The guided
// level's page box in the bottom-left corner counts the same way, shown or hidden: shown,
// it covered a room's corner at 4:3.
struct HudCover {
  engine::Ref<ui::RectTransform> strip;
  engine::Ref<ui::RectTransform> instruction;
  engine::Ref<ui::RectTransform> pages;
  engine::Ref<ui::Canvas> canvas;
  engine::Vector2 cornerReach;
};

// Where a box along the top begins, as a fraction of the viewport's height from its bottom.
float BottomOf(const ui::RectTransform& rect, float height) {
  const std::array<engine::Vector3, 4> corners = rect.GetWorldCorners();
  return std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y}) / height;
}

// The free parts of the picture the house may take, as fractions of the viewport: the
// whole width under the strip and the corner, or the width left of the corner under the
// strip; with the page box, each of them right of the box or above it. A part less than
// half the picture high or wide is not offered (the house would shrink to nothing); with
// no HUD the whole picture is free.
std::vector<FreePicture> FreePictures(const HudCover& cover) {
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  if (!(width > 0.0f) || !(height > 0.0f)) return {FreePicture{}};
  float stripTop = 1.0f;
  if (const ui::RectTransform* rect = cover.strip.get(); rect != nullptr && rect->gameObject()->activeInHierarchy()) {
    stripTop = BottomOf(*rect, height);
  }
  if (const ui::RectTransform* rect = cover.instruction.get()) stripTop = std::min(stripTop, BottomOf(*rect, height));
  float cornerLeft = 1.0f;
  float cornerBottom = 1.0f;
  if (const ui::Canvas* canvas = cover.canvas.get()) {
    cornerLeft = 1.0f - cover.cornerReach.x * canvas->scaleFactor() / width;
    cornerBottom = 1.0f - cover.cornerReach.y * canvas->scaleFactor() / height;
  }
  std::vector<FreePicture> parts;
  for (const FreePicture part : {FreePicture{1.0f, std::min(stripTop, cornerBottom)}, FreePicture{cornerLeft, stripTop}}) {
    if (const ui::RectTransform* rect = cover.pages.get()) {
      const std::array<engine::Vector3, 4> corners = rect->GetWorldCorners();
      FreePicture right = part;
      right.left = std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x}) / width;
      FreePicture above = part;
      above.bottom = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y}) / height;
      for (const FreePicture clear : {right, above}) {
        if (clear.Width() >= 0.5f && clear.Height() >= 0.5f) parts.push_back(clear);
      }
    } else if (part.Width() >= 0.5f && part.Height() >= 0.5f) {
      parts.push_back(part);
    }
  }
  if (parts.empty()) parts.push_back({1.0f, std::clamp(stripTop, 0.5f, 1.0f)});
  return parts;
}

// The camera takes the free part in which the house shows largest (stands nearest).
void FrameHouseClearOfHud(engine::Camera& camera, const engine::Bounds& house, const HudCover& cover) {
  const std::vector<FreePicture> parts = FreePictures(cover);
  std::size_t best = 0;
  float nearest = 0.0f;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const float depth = FrameHouse(camera, house, parts[i]);
    if (i == 0 || depth < nearest) {
      best = i;
      nearest = depth;
    }
  }
  if (best + 1 != parts.size()) FrameHouse(camera, house, parts[best]);
}

// Takes in where the corners of the camera's picture meet the floor's plane, with the
// camera moved by `shift`.
void CoverFloorSeen(engine::Bounds& covered, const engine::Camera& camera, engine::Vector3 shift) {
  for (const engine::Vector3 corner : {engine::Vector3(0, 0, 0), engine::Vector3(1, 0, 0), engine::Vector3(0, 1, 0),
                                       engine::Vector3(1, 1, 0)}) {
    const engine::Ray seen = camera.ViewportPointToRay(corner);
    // A corner that looks at or over the horizon never meets the floor.
    if (!(seen.direction().y < -0.01f)) continue;
    const engine::Ray ray(seen.origin() + shift, seen.direction());
    const float along = (0.0f - ray.origin().y) / ray.direction().y;
    if (along > 0.0f && along < kMaxGroundReach) covered.Encapsulate(ray.GetPoint(along));
  }
}

// An end camera's move: the tag of its holder, and the move along the camera's own axes.
struct EndCameraMove {
  std::string_view tag;
  engine::Vector3 step;
};

// The ground is laid under the house that stands, whatever its shape: it reaches past
// the rooms and past what the level's camera sees of the floor's plane, and past what
// each end camera sees where its move starts and where it ends, so no room and no ending
// stands on a camera's clear colour.
void FitGround(const engine::Camera& camera, const engine::Bounds& house, const std::array<EndCameraMove, 2>& ends) {
  GameObject* ground = GameObject::Find(world_names::kGroundObjectName);
  auto* filter = ground != nullptr ? ground->GetComponent<engine::MeshFilter>() : nullptr;
  const engine::Mesh* mesh = filter != nullptr ? filter->sharedMesh() : nullptr;
  if (mesh == nullptr || !(mesh->bounds().size().x > 0.0f) || !(mesh->bounds().size().z > 0.0f)) return;
  engine::Bounds covered = house;
  CoverFloorSeen(covered, camera, {});
  for (const EndCameraMove& end : ends) {
    GameObject* holder = GameObject::FindWithTag(end.tag);
    // The end sequence moves its holder's first child, as here.
    if (holder == nullptr || holder->transform()->childCount() == 0) continue;
    engine::Transform* eye = holder->transform()->GetChild(0);
    const auto* endCamera = eye->gameObject()->GetComponent<engine::Camera>();
    if (endCamera == nullptr) continue;
    CoverFloorSeen(covered, *endCamera, {});
    CoverFloorSeen(covered, *endCamera, eye->rotation() * end.step);
  }
  const engine::Vector3 size = covered.size();
  const engine::Vector3 meshSize = mesh->bounds().size();
  engine::Transform* place = ground->transform();
  place->set_position({covered.center.x, place->position().y, covered.center.z});
  place->set_localScale({(size.x + 2.0f * kGroundMargin) / meshSize.x, place->localScale().y,
                         (size.z + 2.0f * kGroundMargin) / meshSize.z});
}

// Where the end sequence's cameras start: the inside one from the drop-off, its move
// (down and forward along its own view) ending over it; the outside one from the spot
// where a character that did not get back stands, as the surroundings place the two.
constexpr engine::Vector3 kEndInsideFromDropOff{0.0f, 18.0f, -6.0f};
constexpr engine::Vector3 kEndOutsideFromSpot{0.0f, 10.0f, -11.0f};
// The outside spot stands at least this far south of every room: within the ground's
// margin, so on the ground.
constexpr float kOutsideClearance = 2.0f;
static_assert(kOutsideClearance < kGroundMargin);

GameObject* Tagged(std::string_view tag) { return GameObject::FindWithTag(tag); }

// A generated house's drop-off lies wherever its goal room grew, and a house that grew
// south of the porch can stand over the surroundings' outside spot: the spot keeps south
// of the rooms, and each end camera is put where it looks at its own ending.
void PlaceEnding(const std::optional<engine::Bounds>& house) {
  GameObject* dropOff = Tagged(world_names::kControllerTag);
  if (GameObject* inside = Tagged(framework_names::kEndSuccessTag); inside != nullptr && dropOff != nullptr) {
    inside->transform()->set_position(dropOff->transform()->position() + kEndInsideFromDropOff);
  }
  GameObject* spot = Tagged(world_names::kLeftOutsideTag);
  if (spot == nullptr) return;
  if (house) {
    engine::Vector3 at = spot->transform()->position();
    at.z = std::min(at.z, house->min().z - kOutsideClearance);
    spot->transform()->set_position(at);
  }
  if (GameObject* outside = Tagged(framework_names::kEndFailureTag)) {
    outside->transform()->set_position(spot->transform()->position() + kEndOutsideFromSpot);
  }
}

// The level's atlases, owned by the HUD's canvas for as long as the scene lasts: the
// items' (the icons the hand slots and the required items' feed show, and the empty
// slot) and the HUD's own (the dial, the lights and the trays).
class HudAtlas final : public engine::Behaviour {
 public:
  ui::SpriteAtlas* Items() { return Load(items_, kItemAtlasPath); }
  ui::SpriteAtlas* Hud() { return Load(hud_, kHudAtlasPath); }

 private:
  static ui::SpriteAtlas* Load(std::unique_ptr<ui::SpriteAtlas>& atlas, std::string_view path) {
    if (!atlas) atlas = ui::SpriteAtlasLoader::Load(path);
    return atlas.get();
  }
  static constexpr std::string_view kItemAtlasPath = "atlases/journal";
  static constexpr std::string_view kHudAtlasPath = "atlases/hud";
  std::unique_ptr<ui::SpriteAtlas> items_;
  std::unique_ptr<ui::SpriteAtlas> hud_;
};

// The collection HUD (the clock in the top right corner, the hand slots below it and
// the required items' feed at the top) on the level's canvas.
CollectionHud MakeHud() {
  GameObject* canvasObject = GameObject::Create("HudCanvas");
  canvasObject->AddComponent<ui::Canvas>();
  auto* scaler = canvasObject->AddComponent<ui::CanvasScaler>();
  scaler->set_scaleMode(ui::CanvasScaleMode::ScaleWithScreenSize);
  scaler->set_referenceResolution(kReference);
  scaler->set_matchWidthOrHeight(0.5f);
  auto* atlases = canvasObject->AddComponent<HudAtlas>();
  return BuildCollectionHud(canvasObject, atlases->Items(), atlases->Hud());
}

// The end sequence's flash: a screen-wide image on a canvas of its own, over the HUD and
// under the screen fader. It shows from the flash's start (the flash activates it).
FadeImageHolder* MakeFlash() {
  GameObject* flashObject = GameObject::Create("Flash");
  flashObject->AddComponent<ui::Canvas>()->set_drawOrder(ScreenFader::kOverlayDrawOrder - 1);
  ui::RectTransform* rect = ui::RectOf(flashObject);
  rect->set_anchorMin({0.0f, 0.0f});
  rect->set_anchorMax({1.0f, 1.0f});
  rect->set_sizeDelta({0.0f, 0.0f});
  auto* image = flashObject->AddComponent<ui::Image>();
  image->set_takesPointerHits(false);
  auto* flash = flashObject->AddComponent<FadeImageHolder>();
  flash->set_Graphic(image);
  flashObject->SetActive(false);
  return flash;
}

// The scene's objects wake once the builder is done, the manager building the house
// then; when the camera starts, the end cameras are put where they see their endings, and
// the camera frames the house and the ground is laid under it.
class HouseFraming final : public engine::Behaviour {
 public:
  void set_Cover(const HudCover& cover) { cover_ = cover; }
  // The end sequence's camera moves, inside and outside.
  void set_EndSteps(engine::Vector3 inside, engine::Vector3 outside) {
    ends_ = {{{framework_names::kEndSuccessTag, inside}, {framework_names::kEndFailureTag, outside}}};
  }

  void Start() override {
    PlaceEnding(HouseBounds());
    Frame();
  }

  // A window resized during the level scales the HUD over another picture: the house is
  // framed again for the new shape.
  void Update() override {
    if (engine::Screen::width() != framedWidth_ || engine::Screen::height() != framedHeight_) Frame();
  }

 private:
  void Frame() {
    framedWidth_ = engine::Screen::width();
    framedHeight_ = engine::Screen::height();
    auto* camera = GetComponent<engine::Camera>();
    const std::optional<engine::Bounds> house = HouseBounds();
    if (camera != nullptr && house) {
      FrameHouseClearOfHud(*camera, *house, cover_);
      FitGround(*camera, *house, ends_);
    }
  }

  HudCover cover_;
  std::array<EndCameraMove, 2> ends_{};
  int framedWidth_ = 0;
  int framedHeight_ = 0;
};

}  // namespace

void BuildLevelScene() {
  ProfileStore* profile = ProfileStore::Instance();
  GameDefinition* definition = profile != nullptr ? profile->get_GameDefinition() : nullptr;
  if (definition == nullptr) {
    engine::Debug::LogError("Level: no game definition to play");
  } else if (const SLevelData* record = LevelRecord::Load(LevelRecord::AssetForMode(definition->get_ModeType()))) {
    definition->set_LevelData(*record);
  }
  engine::Camera* camera = MakeCameraAndLights();
  GameObject::Create("DeliveredItems")->AddComponent<NameRegistry>();
  GameObject* gateObject = GameObject::Create("InputGate");
  auto* gate = gateObject->AddComponent<InputGate>();
  auto* fader = GameObject::Create(std::string(framework_names::kScreenFaderName))->AddComponent<ScreenFader>();
  fader->set_InputGate(gate);
  FadeImageHolder* flash = MakeFlash();
  const CollectionHud hud = MakeHud();
  // The guided level's pages and instruction; the manager keeps them only in that mode.
  TutorialPanel* scripted = TutorialPanel::Build(hud.panel->transform()->parent()->gameObject());

  // Made last: the manager builds the house and starts the intro as it wakes.
  GameObject* managers = GameObject::Create("GameManager");
  managers->set_tag(std::string(framework_names::kManagersTag));
  managers->AddComponent<HubInputSource>();
  auto* dungeon = managers->AddComponent<RuntimeDungeon>();
  dungeon->GenerateOnStart = false;
  auto* pause = managers->AddComponent<PauseMenu>();
  auto* manager = managers->AddComponent<GameManager>();
  manager->set_FlashOverlay(flash);
  manager->set_ScriptedPanel(scripted);
  manager->set_RequiredFeed(hud.requiredFeed);
  scripted->set_GameManager(manager);
  const TweenTarget insideStep({0, -4, 4}, 3.0f, u"QuadEaseOut");
  const TweenTarget outsideStep({0, 3, -3}, 3.0f, u"QuadEaseOut");
  manager->set_CameraSteps(insideStep, outsideStep);
  HudCover cover;
  if (hud.requiredFeed != nullptr) cover.strip = ui::RectOf(hud.requiredFeed->gameObject());
  // Only the guided level keeps the panel. The manager destroys it in the other modes as
  // it wakes, but the camera frames the house first, so the mode decides, not whether
  // the panel is still there.
  if (definition != nullptr && definition->get_ModeType() == 1) {
    if (engine::GameObject* line = scripted->get_InstructionBox()) cover.instruction = ui::RectOf(line);
    if (engine::GameObject* box = scripted->get_PageBox()) cover.pages = ui::RectOf(box);
  }
  cover.canvas = hud.panel->GetComponentInParent<ui::Canvas>();
  cover.cornerReach = hud.shownReach;
  auto* framing = camera->gameObject()->AddComponent<HouseFraming>();
  framing->set_Cover(cover);
  framing->set_EndSteps(insideStep.get_Position(), outsideStep.get_Position());
  GameObject::Create("PauseScreen")->AddComponent<PauseScreen>()->set_Menu(pause);
}

void InstallLevelScene() {
  engine::SceneManager::RegisterScene(std::string(kLevelSceneName), [](engine::Scene) { BuildLevelScene(); });
}
