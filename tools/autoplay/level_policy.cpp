/*
 * Plays one frame per call to Act, keeping a target, a list of waypoints and a homeward flag
 * between frames. The first call turns the level into a graph, with tiles as rooms and pairs of
 * touching doorways as the links between them. RoomOf and Route search that graph, and NearestItem
 * ranks items by the length of the routes they give. Steer then turns the next waypoint into a
 * heading and a movement event. The graph is not rebuilt, so doorways count as they stood on that
 * first call.
 */
#include "tools/autoplay/level_policy.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iostream>
#include <numbers>
#include <optional>

#include "engine/game_object.h"
#include "engine/math/vector2.h"
#include "engine/object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/utf16.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "framework/game_event_hub.h"
#include "framework/game_manager.h"
#include "layout_generator/data/doorway.h"
#include "layout_generator/data/tile.h"
#include "world/character/carrier.h"
#include "world/character/item_data.h"
#include "world/character/player_controller.h"
#include "world/character/player_motor.h"
#include "world/character/scene_links.h"
#include "world/character/tinted_marker.h"
#include "world/character/world_names.h"
#include "screens/level/hud_panel.h"

namespace {

using engine::Vector3;

// Doorways of two rooms closer than this are one opening.
constexpr float kDoorJoin = 0.3f;
// A waypoint counts as reached this close (on the floor plane).
constexpr float kReached = 0.6f;
// Turns sharper than this are made standing.
constexpr float kTurnOnTheSpot = 35.0f;
// The waypoints before and past an opening stand this far from it: the walls are solid,
// and the character (radius 0.5) keeps clear of a wall face 0.3 inside the opening.
constexpr float kDoorStep = 1.0f;
// Within this distance of its item the character stops and turns to face it.
constexpr float kFacingDistance = 1.2f;

// Height is left out, so an item lying above the floor can still count as reached.
float Flat(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// A doorway is open when none of its filler objects is active. Null entries are passed over, and
// an empty list counts as open.
bool Open(const Doorway& doorway) {
  return std::none_of(doorway.UnusedOnlyObjects.begin(), doorway.UnusedOnlyObjects.end(),
                      [](const auto& filler) { return filler.get() != nullptr && filler->activeInHierarchy(); });
}

}  // namespace

void LevelPolicy::LearnHouse() {
  learned_ = true;
  std::vector<Tile*> tiles = engine::Object::FindObjectsOfType<Tile>();
  for (Tile* tile : tiles) {
    // Starts unset rather than as an empty box, which would stretch the room to wherever that box
    // lay.
    std::optional<engine::Bounds> bounds;
    for (engine::MeshRenderer* renderer : tile->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
      if (bounds) {
        bounds->Encapsulate(renderer->bounds());
      } else {
        bounds = renderer->bounds();
      }
    }
    // Exactly one room is added per tile, even one without renderers, because roomIndex returns
    // positions in tiles that are later used as indices into rooms_.
    rooms_.push_back(Room{bounds.value_or(engine::Bounds(tile->transform()->position(), {1, 1, 1}))});
  }
  const std::vector<Doorway*> doorways = engine::Object::FindObjectsOfType<Doorway>();
  auto roomIndex = [&tiles](const engine::GameObject* object) {
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      if (object->transform()->IsChildOf(tiles[i]->transform())) return static_cast<int>(i);
    }
    return -1;
  };
  for (std::size_t i = 0; i < doorways.size(); ++i) {
    // Starting at i + 1 looks at each pair once, so an opening does not become two doors.
    for (std::size_t j = i + 1; j < doorways.size(); ++j) {
      const Vector3 a = doorways[i]->transform()->position();
      if ((a - doorways[j]->transform()->position()).magnitude() > kDoorJoin) continue;
      // Both sides must be open: a filler on either one blocks the passage.
      if (!Open(*doorways[i]) || !Open(*doorways[j])) continue;
      const int ra = roomIndex(doorways[i]->gameObject());
      const int rb = roomIndex(doorways[j]->gameObject());
      // A doorway faces out of its room.
      if (ra >= 0 && rb >= 0 && ra != rb) doors_.push_back(Door{ra, rb, a, doorways[i]->transform()->forward()});
    }
  }
  std::cout << "level: " << rooms_.size() << " rooms, " << doors_.size() << " open doorways" << std::endl;
}

// Compares x and z only, edges included, and returns -1 for a point outside every room.
int LevelPolicy::RoomOf(const Vector3& point) const {
  int best = -1;
  float bestArea = 0.0f;
  for (std::size_t i = 0; i < rooms_.size(); ++i) {
    const engine::Bounds& b = rooms_[i].bounds;
    if (point.x < b.min().x || point.x > b.max().x || point.z < b.min().z || point.z > b.max().z) continue;
    const float area = b.size().x * b.size().z;
    // Where rooms' walls overlap, the smaller room holds the point.
    if (best < 0 || area < bestArea) {
      best = static_cast<int>(i);
      bestArea = area;
    }
  }
  return best;
}

// The doorways to pass from room to room, by a breadth-first search, then the goal.
std::vector<Vector3> LevelPolicy::Route(const Vector3& from, const Vector3& to) const {
  const int start = RoomOf(from);
  const int goal = RoomOf(to);
  if (start < 0 || goal < 0) return {};
  // In via, -2 marks a room not yet seen and -1 the start; other values name the room it was
  // entered from. door holds the index of the doorway used.
  std::vector<int> via(rooms_.size(), -2);
  std::vector<int> door(rooms_.size(), -1);
  std::deque<int> open{start};
  via[static_cast<std::size_t>(start)] = -1;
  while (!open.empty()) {
    const int room = open.front();
    open.pop_front();
    if (room == goal) break;
    for (std::size_t d = 0; d < doors_.size(); ++d) {
      const Door& joint = doors_[d];
      const int next = joint.a == room ? joint.b : (joint.b == room ? joint.a : -1);
      // The first visit to a room is final: the search spreads one doorway at a time, so a later
      // way in cannot be shorter.
      if (next < 0 || via[static_cast<std::size_t>(next)] != -2) continue;
      via[static_cast<std::size_t>(next)] = room;
      door[static_cast<std::size_t>(next)] = static_cast<int>(d);
      open.push_back(next);
    }
  }
  if (via[static_cast<std::size_t>(goal)] == -2) return {};
  // Built backwards from the goal and reversed at the end. Within one room it holds just the
  // destination, so an empty result always means no route.
  std::vector<Vector3> path{to};
  for (int room = goal; room != start; room = via[static_cast<std::size_t>(room)]) {
    const Door& joint = doors_[static_cast<std::size_t>(door[static_cast<std::size_t>(room)])];
    // Straight through the middle of the opening, square to the wall: a step before it,
    // then a step past it, each far enough from the wall for the character to clear it.
    Vector3 across = joint.b == room ? joint.normal : -joint.normal;
    // Flattened before normalizing, so the step keeps its full length along the floor.
    across.y = 0.0f;
    across = across.normalized();
    // The far side goes in first because of the reversal. With an opening at x = 5 crossed towards
    // +x, 6 is pushed and then 4, so the character walks to 4 and then 6.
    path.push_back(joint.at + across * kDoorStep);
    path.push_back(joint.at - across * kDoorStep);
  }
  std::reverse(path.begin(), path.end());
  return path;
}

// Family first: a member found in the house is fetched before any item, the nearest
// (fewest doorways) of each kind first.
ItemData* LevelPolicy::NearestItem(const Vector3& from, int freeSlots) const {
  ItemData* best = nullptr;
  std::size_t bestLength = 0;
  bool bestIsFamily = false;
  for (ItemData* item : engine::Object::FindObjectsOfType<ItemData>()) {
    if (!item->get_IsPickable() || item->get_Size() > freeSlots) continue;
    if (!item->gameObject()->CompareTag(world_names::kItemTag)) continue;
    if (std::any_of(givenUp_.begin(), givenUp_.end(), [item](const auto& r) { return r.get() == item; })) continue;
    const bool family = item->get_CharacterNumber() != 0;
    // Once a family member is chosen, other items are dropped before the cost of a route search.
    if (bestIsFamily && !family) continue;
    const std::vector<Vector3> path = Route(from, item->transform()->position());
    if (path.empty()) continue;
    // A path has two points per doorway plus the destination, so comparing sizes compares doorway
    // counts: 3 points for one doorway, 5 for two. On a tie the item found first stays.
    if (best == nullptr || (family && !bestIsFamily) || path.size() < bestLength) {
      best = item;
      bestLength = path.size();
      bestIsFamily = family;
    }
  }
  return best;
}

void LevelPolicy::Steer(PlayerController& controller, const Vector3& at) {
  PlayerMotor* motor = controller.get_Motor();
  if (motor == nullptr) return;
  const Vector3 here = controller.transform()->position();
  // With x as the first argument, yaw 0 faces +z and 90 faces +x.
  const float yaw = std::atan2(at.x - here.x, at.z - here.z) * 180.0f / std::numbers::pi_v<float>;
  motor->set_TargetYaw(yaw);
  // Folds the difference into 0 to 180. From 175 to -170 is 345 degrees by subtraction but a turn
  // of only 15, so the character keeps walking.
  float turn = std::fmod(std::fabs(yaw - motor->get_CurrentYaw()), 360.0f);
  if (turn > 180.0f) turn = 360.0f - turn;
  if (turn > kTurnOnTheSpot) {
    GameEventHub::RaiseVector2Event1(engine::Vector2(0.0f, 0.0f));
  } else {
    GameEventHub::RaiseVector2Event2(engine::Vector2(0.0f, 1.0f));
  }
}

void LevelPolicy::Act(GameManager& manager) {
  if (!learned_) LearnHouse();
  SceneLinks* links = manager.get_SceneLinks();
  PlayerController* controller = links != nullptr ? links->get_FirstLink() : nullptr;
  Carrier* carrier = links != nullptr ? links->get_SecondLink() : nullptr;
  TintedMarker* dropOff = manager.get_TaggedController();
  if (controller == nullptr || carrier == nullptr || dropOff == nullptr) return;
  const Vector3 here = controller->transform()->position();
  HudPanel* hud = manager.get_Hud();
  // Without a HUD there is no clock to read, and the run never counts as late.
  const bool late = hud != nullptr && hud->get_Counter() <= kHomeTicks;
  // A delivery is inferred from a fall in the slot total since the last frame: from 5 to 2 reports
  // 3 slots. carried_ must therefore be updated after this test.
  if (carrier->get_SlotTotal() < carried_) {
    std::cout << "level: delivered " << carried_ - carrier->get_SlotTotal() << " slots of items" << std::endl;
  }
  carried_ = carrier->get_SlotTotal();

  // Stands still while an item is held. Returning here also keeps the stuck timer from running.
  if (controller->get_HeldItem() != nullptr) {
    GameEventHub::RaiseVector2Event1(engine::Vector2(0.0f, 0.0f));
    return;
  }
  ItemData* target = target_.get();
  // No pick-up event is listened for; the target's object going inactive is taken as the pick-up.
  // The old path goes too, so its waypoints are not walked for the next target.
  if (target != nullptr && !target->gameObject()->activeInHierarchy()) {
    std::cout << "level: picked " << engine::ToUtf8(target->get_Id())
              << (target->get_CharacterNumber() != 0 ? " (family)" : "") << std::endl;
    ++picked_;
    target_ = nullptr;
    path_.clear();
    target = nullptr;
  }
  const int freeSlots = carrier->get_Capacity() - carrier->get_SlotTotal();
  if (!goingHome_ && target == nullptr) {
    target = late ? nullptr : NearestItem(here, freeSlots);
    if (target == nullptr) {
      goingHome_ = true;
    } else {
      target_ = target;
      path_ = Route(here, target->transform()->position());
      // Progress is measured afresh for each target, or the last one's best distance would make
      // the new one look stuck.
      bestDistance_ = Flat(here, target->transform()->position());
      sinceCloser_ = 0.0f;
    }
  }
  if (late && !goingHome_) {
    goingHome_ = true;
    target_ = nullptr;
  }
  // Planned only when no waypoints are left, not on every frame of the walk home.
  if (goingHome_ && path_.empty() && !controller->get_IsInDropZone()) {
    path_ = Route(here, dropOff->transform()->position());
  }
  if (goingHome_ && controller->get_IsInDropZone()) {
    GameEventHub::RaiseVector2Event1(engine::Vector2(0.0f, 0.0f));
    path_.clear();
    // Unloaded, with time left: out again.
    if (carrier->IsEmpty() && !late) goingHome_ = false;
    return;
  }
  if (target != nullptr) {
    const float distance = Flat(here, target->transform()->position());
    // Only a gain of more than 0.1 restarts the timer, so jitter on the spot does not pass for
    // progress. From a best of 5.0, 4.95 does not count but 4.85 does.
    if (distance < bestDistance_ - 0.1f) {
      bestDistance_ = distance;
      sinceCloser_ = 0.0f;
    } else {
      sinceCloser_ += engine::Time::deltaTime();
    }
    // Tested before the stuck timer, so a target within the character's grasp is not given up.
    if (controller->get_CurrentTarget() == target) {
      GameEventHub::RaiseVector2Event1(engine::Vector2(0.0f, 0.0f));
      GameEventHub::RaiseSignalEvent();
      return;
    }
    if (sinceCloser_ > kStuckSeconds) {
      // NearestItem skips what is listed here, so the next frame chooses another target instead of
      // the same one.
      givenUp_.emplace_back(target);
      target_ = nullptr;
      path_.clear();
      return;
    }
  }
  while (!path_.empty() && Flat(here, path_.front()) < kReached) path_.erase(path_.begin());
  if (path_.empty()) {
    if (target == nullptr) return;
    if (Flat(here, target->transform()->position()) < kFacingDistance) {
      // Close enough to reach: stand and face it, so the character singles it out.
      GameEventHub::RaiseVector2Event1(engine::Vector2(0.0f, 0.0f));
      if (PlayerMotor* motor = controller->get_Motor()) {
        const Vector3 to = target->transform()->position() - here;
        motor->set_TargetYaw(std::atan2(to.x, to.z) * 180.0f / std::numbers::pi_v<float>);
      }
      return;
    }
    // Comes into play when the gap to the item has grown again after the last waypoint was
    // dropped.
    Steer(*controller, target->transform()->position());
    return;
  }
  Steer(*controller, path_.front());
}
