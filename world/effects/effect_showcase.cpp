/*
 * Previews a list of effect prefabs, driven by one shared selection, `index`. The arrow keys and
 * the toolbar move the selection and swap the ground material to suit it; clicks and the repeat
 * loop both spawn through SpawnCurrent, which leaves the instance at its table height over the
 * origin, and the caller then adds the place on the ground. `repeating` mirrors the coroutine held
 * in repeat_, and `slowMotion` mirrors the engine-wide time scale, so each must change together
 * with what it mirrors. Disabling or destroying the component ends its slow motion.
 */
#include "world/effects/effect_showcase.h"

#include <cmath>
#include <optional>

#include "engine/debug.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/random.h"
#include "engine/reflection.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/screen.h"
#include "engine/text/number_text.h"
#include "engine/text/utf16.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "world/effects/orbit_rotator.h"

// [SECTION] Captions and layout of the toolbar
namespace {
constexpr std::u16string_view kEffectCaption = u"Effect:";
constexpr std::u16string_view kPreviousCaption = u"<";
constexpr std::u16string_view kNextCaption = u">";
constexpr std::u16string_view kOptionsCaption = u"Options:";
constexpr std::u16string_view kPauseOrbitCaption = u"Pause orbits";
constexpr std::u16string_view kResumeOrbitCaption = u"Resume orbits";
constexpr std::u16string_view kStartRepeatCaption = u"Repeat every (s)";
constexpr std::u16string_view kStopRepeatCaption = u"Stop repeating";
constexpr std::u16string_view kHideGroundCaption = u"Hide ground";
constexpr std::u16string_view kShowGroundCaption = u"Show ground";
constexpr std::u16string_view kSlowMotionCaption = u"Slow motion";
constexpr std::u16string_view kNormalSpeedCaption = u"Normal speed";

constexpr float kAreaX = 5.0f, kAreaY = 20.0f, kAreaMargin = 10.0f, kAreaHeight = 30.0f;
constexpr float kCaptionWidth = 50.0f, kArrowWidth = 20.0f, kNameWidth = 190.0f, kSwitchWidth = 140.0f;
constexpr float kIntervalWidth = 42.0f, kGroundWidth = 90.0f, kSlowWidth = 100.0f;

// What the interval field keeps of a typed text: the pattern "[^0-9.]" removes every
// other character, and being one character class it needs no regular-expression engine.
bool KeptInInterval(char16_t c) { return (c >= u'0' && c <= u'9') || c == u'.'; }
}  // namespace

const std::vector<std::pair<std::u16string, float>>& EffectShowcase::DefaultHeights() {
  // Built once, on the first call; each showcase starts with its own copy in `heights`. The order
  // carries meaning: kAltGroundEntryA and kAltGroundEntryB are positions in it (17 is Splash, 18
  // is Footprints), so a row inserted above them changes which effects get the other ground.
  static const std::vector<std::pair<std::u16string, float>> table = {
      {u"Dust", 0.15f},      {u"Sparks", 1.0f},    {u"Smoke", 1.0f},      {u"Fireball", 2.0f},
      {u"Explosion", 1.5f},  {u"Mushroom", 2.5f},  {u"Flame", 1.0f},      {u"Steam", 1.0f},
      {u"Embers", 1.0f},     {u"Puddle", 0.05f},   {u"Scorch", 0.05f},    {u"Lightning", 2.0f},
      {u"Shockwave", 1.5f},  {u"Glow", 1.0f},      {u"Fountain", 2.0f},   {u"Fireflies", 1.0f},
      {u"Ripple", 0.05f},    {u"Splash", 0.05f},   {u"Footprints", 0.05f}, {u"Rain", 2.0f},
      {u"Snow", 1.0f},       {u"Leaves", 1.0f},    {u"Tornado", 2.4f},    {u"Crater", 0.05f},
  };
  return table;
}

// [SECTION] Spawning

float EffectShowcase::HeightFor(std::u16string_view name) const {
  for (const auto& [key, height] : heights) {
    // The first matching key wins, so a key that begins another must stand after it. A name like
    // "Fireball 2" gets 2.0 through its prefix; a name that no key starts gets 0 and is not
    // lifted.
    if (name.starts_with(key)) return height;
  }
  return 0.0f;
}

engine::GameObject* EffectShowcase::SpawnCurrent() {
  // Previous leaves index at -1 when the list is empty, so both ends are checked before the
  // lookup.
  if (index < 0 || static_cast<std::size_t>(index) >= effects.size()) return nullptr;
  engine::GameObject* prefab = effects[static_cast<std::size_t>(index)].get();
  if (prefab == nullptr) return nullptr;
  engine::GameObject* instance = engine::Object::Instantiate(*prefab);
  instance->SetActive(true);
  engine::Transform* root = instance->transform();
  // Only the root and its direct children are switched on here; deeper objects keep the state they
  // came with.
  for (int i = 0; i < root->childCount(); ++i) root->GetChild(i)->gameObject()->SetActive(true);
  const float h = HeightFor(engine::ToUtf16(instance->name()));
  root->set_position({0.0f, h, 0.0f});
  return instance;
}

void EffectShowcase::OnMouseDown() {
  engine::Camera* camera = engine::Camera::main();
  auto* ground = GetComponent<engine::Collider>();
  if (camera == nullptr || ground == nullptr) return;
  const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
  engine::RaycastHit hit;
  if (!ground->Raycast(ray, hit, kClickRayLength)) return;
  if (engine::GameObject* instance = SpawnCurrent()) {
    engine::Transform* placed = instance->transform();
    // The spawned position is (0, height, 0), so adding it lifts the effect above the clicked
    // point: a Fireball placed by a click at (3, 0, 4) ends at (3, 2, 4).
    placed->set_position(hit.point + placed->position());
  }
}

// The wait comes after the spawn, so the first effect does not wait for the interval. The interval
// text is read afresh on each pass, so an edit counts from the next wait. With no effect to spawn
// the loop still waits and tries again.
engine::Routine EffectShowcase::RepeatSpawn() {
  while (true) {
    if (engine::GameObject* instance = SpawnCurrent()) {
      engine::Transform* placed = instance->transform();
      const float y = placed->position().y;
      const engine::Vector3 ground = transform()->position();
      if (lineMode) {
        placed->set_position(ground + engine::Vector3(lineOffset, y, 0.0f));
        lineOffset -= lineStep;
        // With the default values the first effect lands at -5; the offset then drops to -6, wraps
        // to 5, and later rounds run from 5 down to -5, eleven places.
        if (lineOffset < -range) lineOffset = range;
      } else {
        const float a = engine::Random::Range(-range, range);
        const float b = engine::Random::Range(-range, range);
        placed->set_position(ground + engine::Vector3(a, 0.0f, b) + engine::Vector3(0.0f, y, 0.0f));
      }
    }
    const std::optional<float> seconds = engine::TryParseFloat(intervalText);
    // CleanInterval strips a minus sign, but intervalText is a public field that can be set
    // without it, so negative values are refused here as well. Zero is accepted.
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0.0f) {
      engine::Debug::LogError(u"EffectShowcase: the repeat interval \"" + intervalText + u"\" is not a number of seconds");
      // The loop ends here, and the toolbar shows it as stopped.
      repeating = false;
      co_return;
    }
    co_await engine::WaitForSeconds(*seconds);
  }
}

// [SECTION] Selection

void EffectShowcase::Previous() {
  index -= 1;
  // Wraps to the last effect; an empty list gives -1, which the later bounds checks reject.
  if (index < 0) index = static_cast<int>(effects.size()) - 1;
  ApplyGroundMaterial();
}

void EffectShowcase::Next() {
  index += 1;
  if (index >= static_cast<int>(effects.size())) index = 0;
  ApplyGroundMaterial();
}

void EffectShowcase::ApplyGroundMaterial() {
  auto* renderer = GetComponent<engine::Renderer>();
  if (renderer == nullptr || index < 0 || static_cast<std::size_t>(index) >= effects.size()) return;
  const engine::GameObject* selected = effects[static_cast<std::size_t>(index)].get();
  if (selected == nullptr) return;
  const std::u16string name = engine::ToUtf16(selected->name());
  // Compares the whole name, unlike HeightFor's prefix test, and tolerates a `heights` table too
  // short to have the entry.
  auto isEntry = [&](std::size_t entry) { return entry < heights.size() && name == heights[entry].first; };
  const bool alt = name.find(kAltGroundMarker) != std::u16string::npos || isEntry(kAltGroundEntryA) ||
                   isEntry(kAltGroundEntryB);
  renderer->set_sharedMaterial(alt ? altGroundMaterial.get() : groundMaterial.get());
}

void EffectShowcase::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::LeftArrow)) {
    Previous();
  } else if (engine::Input::GetKeyDown(engine::KeyCode::RightArrow)) {
    Next();
  }
}

// [SECTION] Toolbar

void EffectShowcase::ToggleRepeat() {
  const bool wasRepeating = repeating;
  // The flag flips before the loop starts, so when the loop ends on a bad interval its own
  // `repeating = false` is the later write and stands.
  repeating = !repeating;
  if (wasRepeating) {
    StopCoroutine(repeat_);
  } else {
    repeat_ = StartCoroutine(RepeatSpawn());
  }
}

void EffectShowcase::ToggleSlowMotion() {
  engine::Time::set_timeScale(slowMotion ? 1.0f : kSlowTimeScale);
  slowMotion = !slowMotion;
}

void EffectShowcase::ToggleGround() {
  // Only the renderer is switched; the collider that OnMouseDown tests is left alone.
  if (auto* renderer = GetComponent<engine::Renderer>()) renderer->set_enabled(!renderer->enabled());
}

std::u16string EffectShowcase::CleanInterval(std::u16string_view typed) {
  std::u16string kept;
  // Cuts first and filters second: "12 seconds left" is cut to "12 seconds" and leaves "12", while
  // digits past the tenth character are lost.
  for (char16_t c : typed.substr(0, kIntervalMaxLength)) {
    if (KeptInInterval(c)) kept.push_back(c);
  }
  return kept;
}

void EffectShowcase::OnGUI() {
  using engine::GUILayout;
  GUILayout::BeginArea(engine::Rect(kAreaX, kAreaY, static_cast<float>(engine::Screen::width()) - kAreaMargin, kAreaHeight));
  GUILayout::BeginHorizontal();
  GUILayout::Label(kEffectCaption, kCaptionWidth);
  if (GUILayout::Button(kPreviousCaption, kArrowWidth)) Previous();
  const engine::GameObject* selected =
      index >= 0 && static_cast<std::size_t>(index) < effects.size() ? effects[static_cast<std::size_t>(index)].get() : nullptr;
  GUILayout::Label(selected != nullptr ? engine::ToUtf16(selected->name()) : std::u16string(), kNameWidth);
  if (GUILayout::Button(kNextCaption, kArrowWidth)) Next();
  GUILayout::Label(kOptionsCaption);
  if (GUILayout::Button(OrbitRotator::Rotating ? kPauseOrbitCaption : kResumeOrbitCaption, kSwitchWidth)) {
    OrbitRotator::Rotating = !OrbitRotator::Rotating;
  }
  if (GUILayout::Button(repeating ? kStopRepeatCaption : kStartRepeatCaption, kSwitchWidth)) ToggleRepeat();
  intervalText = CleanInterval(GUILayout::TextField(intervalText, kIntervalMaxLength, kIntervalWidth));
  const auto* renderer = GetComponent<engine::Renderer>();
  const bool groundShown = renderer != nullptr && renderer->enabled();
  if (GUILayout::Button(groundShown ? kHideGroundCaption : kShowGroundCaption, kGroundWidth)) ToggleGround();
  if (GUILayout::Button(slowMotion ? kNormalSpeedCaption : kSlowMotionCaption, kSlowWidth)) ToggleSlowMotion();
  GUILayout::EndHorizontal();
  GUILayout::EndArea();
}

// [SECTION] Lifetime

void EffectShowcase::EndSlowMotion() {
  // The guard makes a second call harmless, as when OnDestroy follows OnDisable, and leaves a time
  // scale set elsewhere alone while slow motion is off.
  if (!slowMotion) return;
  engine::Time::set_timeScale(1.0f);
  slowMotion = false;
}

void EffectShowcase::OnDisable() {
  EndSlowMotion();
  // A deactivated object runs no routine: its loop has ended.
  if (!gameObject()->activeInHierarchy()) repeating = false;
}

void EffectShowcase::OnDestroy() { EndSlowMotion(); }

// OnMouseDown overrides nothing in the base class, so it is registered here under its name for the
// engine to find.
ENGINE_REFLECT(EffectShowcase, engine::Behaviour) { r.Method("OnMouseDown", &EffectShowcase::OnMouseDown); }
