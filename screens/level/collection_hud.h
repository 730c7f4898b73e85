#pragma once
// The collection phase's HUD, built in code on the level's engine-UI canvas: the clock
// panel (round dial, radial fill, hand, two cue lights) that slides in at the top right
// when the level's intro ends (its slide is the HUD's intro tween), and below it, on a
// tray that keeps the dial's margin from the screen's right edge, the four hand-slot
// icons the carrier binds (a LinkedObjectGroup of their data proxies and slot-change
// tween bindings, and an InfoPanelPair of the hands-full and refused glows). The HUD's
// info binding (a ring flash round the dial) is what the game manager points at its
// collection start. At the top centre stands the required items' feed, hidden until
// the game manager shows it for a level with a required-item list. The level scene
// builder calls BuildCollectionHud once; the game manager starts the clock with
// HudPanel::StartSequence.
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/ui/sprite.h"
#include "screens/level/hud_panel.h"
#include "screens/level/notification_feed.h"

// A HUD element's position, uniform scale, turn and alpha as properties, for the
// toolkit's tweens: the slide moves the panel, each tick turns the hand one step on, the
// slot icons dip, the cues and glows flash.
class HudElementLook : public engine::Behaviour {
 public:
  engine::Vector2 get_Position() const;
  void set_Position(engine::Vector2 value);
  float get_Scale() const;
  void set_Scale(float value);
  // The local turn about the screen's normal, in degrees.
  float get_Angle() const;
  void set_Angle(float value);
  float get_Alpha() const;
  void set_Alpha(float value);
};

struct CollectionHudLayout {
  // Where the panel's top-right corner rests, from the canvas's top-right corner, and
  // where it waits (off screen) before it slides in.
  engine::Vector2 shownPlace{-30.0f, -30.0f};
  // Far enough out that the slot tray, wider than the panel, is off screen too.
  engine::Vector2 hiddenPlace{270.0f, -30.0f};
  float panelSize = 160.0f;
  float slotSize = 48.0f;
  float slotGap = 8.0f;
  // Between the slots and their tray's edge.
  float trayPadding = 6.0f;
  // The feed's rows: their own size (the slot width is the row's) and where the strip's
  // top stands below the canvas's top edge.
  float feedRowSize = 90.0f;
  float feedTop = 30.0f;
};

struct CollectionHud {
  HudPanel* panel = nullptr;
  // How far the shown panel and its slot tray reach from the canvas's top-right corner,
  // leftwards and downwards, in canvas units: the corner of the picture they cover.
  engine::Vector2 shownReach;
  // The required items' strip; inactive until the game manager shows it.
  NotificationFeed* requiredFeed = nullptr;
};

// Builds the HUD under `canvas`. `itemAtlas` gives the item icons of the hand slots and
// the feed, `hudAtlas` the dial, the lights and the trays; either may be null (the
// elements then draw as plain tinted boxes).
CollectionHud BuildCollectionHud(engine::GameObject* canvas, engine::ui::SpriteAtlas* itemAtlas,
                                 engine::ui::SpriteAtlas* hudAtlas, const CollectionHudLayout& layout = {});
