#pragma once
// A small collection level: the manager, the character (controller, motor, carrier,
// animator, scene links) facing +z at the origin, the delivered-item registry, the
// drop-off marker on its tagged object with a trigger zone, and items made on demand,
// each with its trigger on the ignore-raycast layer, a highlighter and a renderer.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/utf16.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "framework/game_manager.h"
#include "world/character/carrier.h"
#include "world/character/item_data.h"
#include "world/character/name_registry.h"
#include "world/character/player_controller.h"
#include "world/character/player_motor.h"
#include "world/character/scene_links.h"
#include "world/character/tinted_marker.h"
#include "world/character/world_names.h"
#include "world/highlighting/highlighter.h"

class CollectionLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* eye = engine::GameObject::Create("camera");
    eye->set_tag(engine::Camera::kMainCameraTag);
    eye->transform()->set_position({0, 8, -8});
    eye->transform()->set_eulerAngles({40, 0, 0});
    eye->AddComponent<engine::Camera>();

    MakeWall({0, -0.5f, 0}, {60, 1, 60})->set_name("ground");
    manager = engine::GameObject::Create("managers")->AddComponent<GameManager>();
    registry = engine::GameObject::Create("registry")->AddComponent<NameRegistry>();

    character = engine::GameObject::Create("character");
    controllerCollider = character->AddComponent<engine::CharacterController>();
    animator = character->AddComponent<engine::Animator>();
    carrier = character->AddComponent<Carrier>();
    carrier->set_EmptySlotSprite(u"empty");
    motor = character->AddComponent<PlayerMotor>();
    motor->set_Animator(animator);
    motor->set_Controller(controllerCollider);
    controller = character->AddComponent<PlayerController>();
    controller->set_LineOfSightMask(engine::Physics::kDefaultRaycastLayers);
    links = character->AddComponent<SceneLinks>();
    links->set_Links(controller, carrier, motor);

    mesh = std::make_unique<engine::Mesh>("cube");
    const engine::Vector3 v[] = {{-0.2f, 0, -0.2f}, {-0.2f, 0.4f, -0.2f}, {0.2f, 0.4f, -0.2f}};
    mesh->SetVertices(v);
    const int t[] = {0, 1, 2};
    mesh->SetTriangles(t, 0);
    material = std::make_unique<engine::Material>();
  }

  // The marker's object at `at`, tagged, with its trigger zone of `radius`.
  TintedMarker* MakeMarker(engine::Vector3 at, float radius = 2.0f) {
    engine::GameObject* object = engine::GameObject::Create("dropoff");
    object->set_tag(world_names::kControllerTag);
    object->transform()->set_position(at);
    engine::GameObject* zone = engine::GameObject::Create("zone", object->transform());
    zone->set_layer(engine::Physics::kIgnoreRaycastLayer);
    auto* sphere = zone->AddComponent<engine::SphereCollider>();
    sphere->set_radius(radius);
    sphere->set_isTrigger(true);
    return object->AddComponent<TintedMarker>();
  }

  // The item stands half a unit above `at` (it rests on the ground, its centre above it).
  ItemData* MakeItem(const char16_t* id, engine::Vector3 at, int size = 1, float triggerRadius = 3.0f) {
    engine::GameObject* object = engine::GameObject::Create(engine::ToUtf8(id));
    object->set_tag(world_names::kItemTag);
    object->transform()->set_position(at + engine::Vector3(0, 0.5f, 0));
    object->AddComponent<engine::MeshFilter>()->set_sharedMesh(mesh.get());
    object->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(material.get());
    object->AddComponent<Highlighter>();
    auto* item = object->AddComponent<ItemData>(id, id, true);
    item->set_Size(size);
    engine::GameObject* zone = engine::GameObject::Create("trigger", object->transform());
    zone->set_layer(engine::Physics::kIgnoreRaycastLayer);
    auto* sphere = zone->AddComponent<engine::SphereCollider>();
    sphere->set_radius(triggerRadius);
    sphere->set_isTrigger(true);
    return item;
  }

  // A solid wall (a box collider) centred at `at`.
  engine::GameObject* MakeWall(engine::Vector3 at, engine::Vector3 size) {
    engine::GameObject* wall = engine::GameObject::Create("wall");
    wall->transform()->set_position(at);
    wall->AddComponent<engine::BoxCollider>()->set_size(size);
    return wall;
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) player.Step();
  }
  // Frames for `seconds` of the headless clock (1/60 s a frame).
  static int Frames(float seconds) { return static_cast<int>(seconds * 60.0f + 0.5f); }
  // Touches the triggers where the character stands now.
  void Settle() { controllerCollider->Move({0, 0, 0}); }

  engine::Player player;
  GameManager* manager = nullptr;
  NameRegistry* registry = nullptr;
  engine::GameObject* character = nullptr;
  engine::CharacterController* controllerCollider = nullptr;
  engine::Animator* animator = nullptr;
  Carrier* carrier = nullptr;
  PlayerMotor* motor = nullptr;
  PlayerController* controller = nullptr;
  SceneLinks* links = nullptr;
  std::unique_ptr<engine::Mesh> mesh;
  std::unique_ptr<engine::Material> material;
};
