#include "screens/level/collection_hud.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation_curve.h"
#include "engine/math/color.h"
#include "engine/reflection.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/framework_names.h"
#include "screens/level/bindable_image.h"
#include "screens/level/info_panel_pair.h"
#include "screens/level/linked_object_group.h"
#include "ui/controls/binding/df_data_object_proxy.h"
#include "ui/controls/binding/df_proxy_property_binding.h"
#include "ui/tweens/df_tween_event_binding.h"
#include "ui/tweens/df_value_tweens.h"
#include "world/character/carrier.h"
#include "world/character/world_names.h"

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

const Color kDial{0.12f, 0.13f, 0.15f, 0.92f};
const Color kFill{0.93f, 0.62f, 0.18f, 1.0f};
const Color kHand{0.96f, 0.95f, 0.90f, 1.0f};
const Color kFirstCue{0.98f, 0.86f, 0.35f, 0.0f};
const Color kSecondCue{0.90f, 0.22f, 0.16f, 1.0f};
// Bound icons turn white with the slot's opacity; an unbound one starts so too.
const Color kSlot{1.0f, 1.0f, 1.0f, 0.9f};
// Flashes, invisible until their tween plays: the ring round the dial when collecting
// starts, the glow behind the slots when the hands are full or a pick is refused.
const Color kInfoRing{0.98f, 0.80f, 0.30f, 0.0f};
const Color kFullGlow{0.98f, 0.80f, 0.30f, 0.0f};
const Color kRefusedGlow{0.92f, 0.20f, 0.14f, 0.0f};
constexpr float kFlashSeconds = 1.2f;
// The hand's step a tick; the panel's own degrees per tick.
constexpr float kDegreesPerTick = 6.0f;
constexpr float kGlowMargin = 6.0f;
// The dial's parts as shares of the panel, and the hand's foot cap.
constexpr float kFillShare = 0.9f;
constexpr float kHandShare = 0.425f;
constexpr float kHandWidth = 12.0f;
constexpr float kCapSize = 16.0f;
constexpr float kRingMargin = 16.0f;
// The cue lights: their size, and how far right or left and down from the dial's centre
// they stand, as a share of the panel.
constexpr float kCueSize = 20.0f;
constexpr float kCueShare = 0.2f;
const Color kCap{0.36f, 0.38f, 0.41f, 1.0f};
// The slot tray and the feed's wells, and how much of a feed row its icon takes.
const Color kWell{0.08f, 0.09f, 0.10f, 0.9f};
constexpr float kFeedRowGap = 10.0f;
constexpr float kFeedIconShare = 0.62f;

// The HUD atlas's sprites.
constexpr char kDialSprite[] = "hud_dial";
constexpr char kFillSprite[] = "hud_dial_fill";
constexpr char kMarksSprite[] = "hud_dial_marks";
constexpr char kHandSprite[] = "hud_hand";
constexpr char kLightSprite[] = "hud_light";
constexpr char kRingSprite[] = "hud_ring";
constexpr char kTraySprite[] = "hud_tray";
constexpr char kGlowSprite[] = "hud_glow";

// The carrier's data type and the slot members its icons bind to.
constexpr char16_t kCarrierType[] = u"Carrier";
const char16_t* const kSlotSprites[] = {u"slotSprite1", u"slotSprite2", u"slotSprite3", u"slotSprite4"};
const char16_t* const kSlotOpacities[] = {u"slotOpacity1", u"slotOpacity2", u"slotOpacity3", u"slotOpacity4"};

ui::Image* Box(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
               Color colour) {
  GameObject* object = GameObject::Create(name, parent->transform());
  ui::RectOf(object)->Place(anchor, position, size);
  auto* image = object->AddComponent<ui::Image>();
  image->set_color(colour);
  return image;
}

// Gives the image its sprite from the HUD's atlas. A sprite drawn in its own colours
// shows them (`tinted` false); a white one keeps the image's colour as its tint. Without
// the sprite the image stays a box of its colour.
ui::Image* Dress(ui::Image* image, ui::SpriteAtlas* atlas, const char* sprite, bool tinted = false) {
  ui::Sprite* found = atlas != nullptr ? atlas->GetSprite(sprite) : nullptr;
  if (found == nullptr) return image;
  image->set_sprite(found);
  const engine::Vector4 border = found->border();
  if (border.x > 0.0f || border.y > 0.0f || border.z > 0.0f || border.w > 0.0f) image->set_type(ui::ImageType::Sliced);
  if (!tinted) image->set_color({1.0f, 1.0f, 1.0f, image->color().a});
  return image;
}

// A flash of the image's alpha from full to nothing, started by its own tween binding,
// which the HUD's owners point at their events.
dfTweenEventBinding* Flash(ui::Image* image, const char16_t* name) {
  auto* look = image->gameObject()->AddComponent<HudElementLook>();
  auto* tween = dfTweenFloat::Create<dfTweenFloat>(look, u"Alpha", dfEasingType::QuadEaseOut, 1.0f, 0.0f, kFlashSeconds);
  tween->set_TweenName(name);
  auto* binding = image->gameObject()->AddComponent<dfTweenEventBinding>();
  binding->Tween = tween;
  return binding;
}

// A slot icon's change: it shrinks away while the carrier swaps its sprite and grows
// back with the new one, so the whole dip lasts the carrier's two slot-change waits.
dfTweenEventBinding* SlotChange(HudElementLook* look) {
  auto* tween = dfTweenFloat::Create<dfTweenFloat>(look, u"Scale", dfEasingType::Linear, 0.0f, 1.0f,
                                                   2.0f * Carrier::kSlotChangeSeconds);
  tween->set_TweenName(u"SlotChange");
  tween->set_AnimationCurve(engine::AnimationCurve(std::vector<engine::Keyframe>{{0.0f, 1.0f}, {0.5f, 0.0f}, {1.0f, 1.0f}}));
  auto* binding = look->gameObject()->AddComponent<dfTweenEventBinding>();
  binding->Tween = tween;
  return binding;
}

void Bind(dfDataObjectProxy* proxy, const char16_t* source, BindableImage* image, const char16_t* target) {
  auto* binding = image->gameObject()->AddComponent<dfProxyPropertyBinding>();
  binding->DataSource = dfComponentMemberInfo(proxy, source);
  binding->DataTarget = dfComponentMemberInfo(image, target);
}

}  // namespace

Vector2 HudElementLook::get_Position() const { return ui::RectOf(gameObject())->anchoredPosition(); }
void HudElementLook::set_Position(Vector2 value) { ui::RectOf(gameObject())->set_anchoredPosition(value); }
float HudElementLook::get_Scale() const { return transform()->localScale().x; }
void HudElementLook::set_Scale(float value) { transform()->set_localScale({value, value, 1.0f}); }
float HudElementLook::get_Angle() const { return transform()->localEulerAngles().z; }
void HudElementLook::set_Angle(float value) {
  engine::Vector3 angles = transform()->localEulerAngles();
  angles.z = value;
  transform()->set_localEulerAngles(angles);
}
float HudElementLook::get_Alpha() const {
  const auto* image = GetComponent<ui::Image>();
  return image != nullptr ? image->color().a : 0.0f;
}
void HudElementLook::set_Alpha(float value) {
  if (auto* image = GetComponent<ui::Image>()) {
    Color colour = image->color();
    colour.a = value;
    image->set_color(colour);
  }
}

ENGINE_REFLECT(HudElementLook, engine::Behaviour) {
  r.Property("Position", &HudElementLook::get_Position, &HudElementLook::set_Position);
  r.Property("Scale", &HudElementLook::get_Scale, &HudElementLook::set_Scale);
  r.Property("Angle", &HudElementLook::get_Angle, &HudElementLook::set_Angle);
  r.Property("Alpha", &HudElementLook::get_Alpha, &HudElementLook::set_Alpha);
}

namespace {

// The required items' strip at the top centre: a row prefab (a well with the item's
// icon, growing in when added and shrinking away when removed) under an inactive
// holder, so it never wakes itself while its copies do.
NotificationFeed* BuildRequiredFeed(GameObject* canvas, ui::SpriteAtlas* itemAtlas, ui::SpriteAtlas* hudAtlas,
                                    const CollectionHudLayout& layout) {
  const Vector2 middle{0.5f, 0.5f};
  const Vector2 rowSize{layout.feedRowSize, layout.feedRowSize};
  GameObject* strip = GameObject::Create("RequiredItems", canvas->transform());
  ui::RectOf(strip)->Place({0.5f, 1.0f}, {0.0f, -layout.feedTop},
                           {NotificationRow::kFullSizeRows * NotificationRow::kSlotWidth, layout.feedRowSize});
  auto* feed = strip->AddComponent<NotificationFeed>();

  GameObject* templates = GameObject::Create("RowTemplates", strip->transform());
  templates->SetActive(false);
  GameObject* prefab = GameObject::Create("Row", templates->transform());
  ui::RectOf(prefab)->Place(middle, {}, rowSize);
  Dress(Box("Well", prefab, middle, {}, rowSize - Vector2{kFeedRowGap, kFeedRowGap}, kWell), hudAtlas, kTraySprite);
  ui::Image* icon = Box("Icon", prefab, middle, {}, rowSize * kFeedIconShare, kSlot);
  icon->set_preserveAspect(true);
  auto* look = prefab->AddComponent<HudElementLook>();
  auto* intro = dfTweenFloat::Create<dfTweenFloat>(look, u"Scale", dfEasingType::BackEaseOut, 0.0f, 1.0f, 0.45f);
  auto* outro = dfTweenFloat::Create<dfTweenFloat>(look, u"Scale", dfEasingType::QuadEaseIn, 1.0f, 0.0f, 0.3f);
  auto* row = prefab->AddComponent<NotificationRow>();
  row->set_Rect(ui::RectOf(prefab));
  row->set_Icon(icon);
  row->set_IconAtlas(itemAtlas);
  row->set_IntroTween(intro);
  row->set_OutroTween(outro);
  feed->set_RowPrefab(row);
  feed->SetVisible(false);
  return feed;
}

}  // namespace

CollectionHud BuildCollectionHud(GameObject* canvas, ui::SpriteAtlas* itemAtlas, ui::SpriteAtlas* hudAtlas,
                                 const CollectionHudLayout& layout) {
  const Vector2 topRight{1.0f, 1.0f};
  const Vector2 middle{0.5f, 0.5f};
  const Vector2 panelSize{layout.panelSize, layout.panelSize};
  // Built inactive so every reference is in place before the panel wakes.
  GameObject* root = GameObject::Create("CollectionHud", canvas->transform());
  root->SetActive(false);
  ui::RectTransform* rect = ui::RectOf(root);
  rect->Place(topRight, layout.hiddenPlace, panelSize);
  auto* rootLook = root->AddComponent<HudElementLook>();

  // The round dial: its face, the fill the hand's sweep uncovers, the marks over the
  // fill, the hand and the cap on its foot, every sprite of the dial's size lined up.
  ui::Image* dial = Dress(Box("Dial", root, middle, {}, panelSize, kDial), hudAtlas, kDialSprite);
  ui::Image* fill = Dress(Box("Fill", dial->gameObject(), middle, {}, panelSize * kFillShare, kFill), hudAtlas,
                          kFillSprite);
  fill->set_type(ui::ImageType::Filled);
  fill->set_fillMethod(ui::FillMethod::Radial);
  fill->set_fillAmount(0.0f);
  if (hudAtlas != nullptr && hudAtlas->GetSprite(kMarksSprite) != nullptr) {
    Dress(Box("Marks", dial->gameObject(), middle, {}, panelSize, kHand), hudAtlas, kMarksSprite);
  }
  ui::Image* hand = Dress(Box("Hand", dial->gameObject(), middle, {}, {kHandWidth, layout.panelSize * kHandShare}, kHand),
                          hudAtlas, kHandSprite);
  // Turns about the dial's centre.
  ui::RectOf(hand->gameObject())->set_pivot({0.5f, 0.0f});
  auto* handLook = hand->gameObject()->AddComponent<HudElementLook>();
  Dress(Box("Cap", dial->gameObject(), middle, {}, {kCapSize, kCapSize}, kCap), hudAtlas, kLightSprite, true);
  // The cue lights sit on the dial's dark face, below its centre to either side: off the
  // round dial, in the panel's corners, they hung over the floor as stray squares.
  const float cueOffset = layout.panelSize * kCueShare;
  const Vector2 cueSize{kCueSize, kCueSize};
  ui::Image* firstCue =
      Dress(Box("FirstCue", root, middle, {-cueOffset, -cueOffset}, cueSize, kFirstCue), hudAtlas, kLightSprite, true);
  auto* firstCueLook = firstCue->gameObject()->AddComponent<HudElementLook>();
  ui::Image* infoRing = Dress(Box("InfoRing", root, middle, {}, panelSize + Vector2{kRingMargin, kRingMargin}, kInfoRing),
                              hudAtlas, kRingSprite, true);
  // Behind the dial.
  infoRing->transform()->SetAsFirstSibling();
  dfTweenEventBinding* info = Flash(infoRing, u"HudInfo");
  ui::Image* secondCue =
      Dress(Box("SecondCue", root, middle, {cueOffset, -cueOffset}, cueSize, kSecondCue), hudAtlas, kLightSprite, true);
  auto* secondCueLook = secondCue->gameObject()->AddComponent<HudElementLook>();
  secondCue->gameObject()->SetActive(false);

  auto* slide = dfTweenVector2::Create<dfTweenVector2>(rootLook, u"Position", dfEasingType::QuadEaseOut, layout.hiddenPlace,
                                                       layout.shownPlace, 0.8f);
  // The level's intro plays it when it ends (the game manager binds the HUD's tween of
  // this name); until then the panel waits at its hidden place.
  slide->set_TweenName(std::u16string(framework_names::kIntroTweenName));
  root->AddComponent<dfTweenEventBinding>()->Tween = slide;
  // Each tick turns the hand one step clockwise from where it stands (the countdown puts it
  // at the lead's angle first); the fill follows the hand.
  auto* tick = dfTweenFloat::Create<dfTweenFloat>(handLook, u"Angle", dfEasingType::QuadEaseOut, 0.0f,
                                                  -kDegreesPerTick, 0.25f);
  tick->set_SyncStartToTarget(true);
  tick->set_EndIsOffset(true);
  // A tick that comes before the last one is over still lands the step.
  tick->JumpToEndOnStop = true;
  // The first cue stays bright for most of its flash and goes out quickly, rather than
  // lingering half lit as a dull blot.
  auto* firstFlash =
      dfTweenFloat::Create<dfTweenFloat>(firstCueLook, u"Alpha", dfEasingType::QuadEaseIn, 1.0f, 0.0f, 1.5f);
  auto* secondFlash =
      dfTweenFloat::Create<dfTweenFloat>(secondCueLook, u"Alpha", dfEasingType::Linear, 1.0f, 0.2f, 0.5f);
  secondFlash->set_LoopType(dfTweenLoopType::PingPong);

  // The hand-slot icons, in a row on their tray below the panel. The tray's right edge
  // lines up with the dial's, so the row keeps the dial's margin from the screen's edge
  // however wide it is.
  const float rowWidth = 4.0f * layout.slotSize + 3.0f * layout.slotGap;
  const Vector2 traySize{rowWidth + 2.0f * layout.trayPadding, layout.slotSize + 2.0f * layout.trayPadding};
  GameObject* slots = GameObject::Create("Slots", root->transform());
  ui::RectOf(slots)->Place({1.0f, 0.0f}, {0.0f, -(layout.slotGap + traySize.y)}, traySize);
  // The glows behind the tray, showing round its edge.
  const Vector2 glowSize = traySize + Vector2{2.0f * kGlowMargin, 2.0f * kGlowMargin};
  ui::Image* fullGlow = Dress(Box("HandsFull", slots, middle, {}, glowSize, kFullGlow), hudAtlas, kGlowSprite, true);
  Flash(fullGlow, u"HandsFull");
  ui::Image* refusedGlow = Dress(Box("PickRefused", slots, middle, {}, glowSize, kRefusedGlow), hudAtlas, kGlowSprite, true);
  Flash(refusedGlow, u"PickRefused");
  if (hudAtlas != nullptr && hudAtlas->GetSprite(kTraySprite) != nullptr) {
    Dress(Box("Tray", slots, middle, {}, traySize, kWell), hudAtlas, kTraySprite);
  }
  // Each slot's empty frame stands still under its icon; the carrier's empty-slot sprite
  // hides the icon rather than drawing a second frame, so only the items dip over it.
  const std::string frameSprite = engine::ToUtf8(world_names::kEmptySlotSprite);
  std::vector<LinkedObjectGroup::Entry> entries;
  for (int i = 0; i < 4; ++i) {
    const float x = -rowWidth * 0.5f + layout.slotSize * 0.5f + static_cast<float>(i) * (layout.slotSize + layout.slotGap);
    const Vector2 slotSize{layout.slotSize, layout.slotSize};
    // Drawn whole, scaled to the slot, as the icon drew it before.
    Dress(Box("Frame" + std::to_string(i + 1), slots, middle, {x, 0.0f}, slotSize, kWell), itemAtlas, frameSprite.c_str())
        ->set_type(ui::ImageType::Simple);
    ui::Image* icon = Box("Slot" + std::to_string(i + 1), slots, middle, {x, 0.0f}, slotSize, kSlot);
    auto* proxy = icon->gameObject()->AddComponent<dfDataObjectProxy>();
    proxy->set_TypeName(kCarrierType);
    auto* bindable = icon->gameObject()->AddComponent<BindableImage>();
    bindable->set_Image(icon);
    bindable->set_Atlas(itemAtlas);
    bindable->set_Proxy(proxy);
    bindable->set_BlankSprite(world_names::kEmptySlotSprite);
    Bind(proxy, kSlotSprites[i], bindable, u"SpriteName");
    Bind(proxy, kSlotOpacities[i], bindable, u"Alpha");
    entries.push_back({proxy, SlotChange(icon->gameObject()->AddComponent<HudElementLook>())});
  }

  auto* panel = root->AddComponent<HudPanel>();
  panel->set_DegreesPerTick(kDegreesPerTick);
  panel->set_ClockHand(hand->transform());
  panel->set_FillImage(fill);
  panel->set_TickAnimation(tick);
  panel->set_FirstCue(firstFlash);
  panel->set_SecondCue(secondFlash);
  panel->set_SlideTween(slide);
  panel->set_InfoPanel(info);
  panel->set_PanelRect(rect);
  auto* group = root->AddComponent<LinkedObjectGroup>();
  group->set_Owner(panel);
  group->set_Linked(slots);
  group->set_Entries(std::move(entries));
  // The carrier's two whole-hand events play these: full on the first, refused on the second.
  auto* panels = root->AddComponent<InfoPanelPair>();
  panels->set_FirstPanel(fullGlow->gameObject());
  panels->set_SecondPanel(refusedGlow->gameObject());
  root->SetActive(true);
  const Vector2 reach{-layout.shownPlace.x + std::max(layout.panelSize, traySize.x),
                      -layout.shownPlace.y + layout.panelSize + layout.slotGap + traySize.y};
  return {panel, reach, BuildRequiredFeed(canvas, itemAtlas, hudAtlas, layout)};
}
