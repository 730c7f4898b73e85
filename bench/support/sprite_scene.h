#pragma once
// The benchmarks' frame: 1,000 textured, alpha-blended 64 x 64 sprites at fixed random
// places of a 1280 x 720 screen, as the engine draws them (one mesh of quads under an
// orthographic camera of one world unit a pixel) and as plain pixel rectangles for the
// reference programs.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/screen.h"
#include "engine/transform.h"

namespace bench {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSprites = 1000;
constexpr int kSize = 64;

struct Sprite {
  int x, y;  // top-left corner in pixels, y from the top
};

inline const std::vector<Sprite>& Sprites() {
  static const std::vector<Sprite> sprites = [] {
    std::mt19937 random(1000);
    std::uniform_int_distribution<int> x(0, kWidth - kSize), y(0, kHeight - kSize);
    std::vector<Sprite> out;
    for (int i = 0; i < kSprites; ++i) out.push_back({x(random), y(random)});
    return out;
  }();
  return sprites;
}

// A disc with a soft rim: every pixel blends, the corners are transparent.
inline std::vector<engine::Color32> SpritePixels() {
  std::vector<engine::Color32> pixels;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float d = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
      const float alpha = std::clamp((1.0f - d) * 2.0f, 0.0f, 0.9f);
      pixels.emplace_back(static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 160,
                          static_cast<std::uint8_t>(alpha * 255.0f));
    }
  }
  return pixels;
}

class SpriteScene {
 public:
  // `offset` moves every sprite off the pixel grid, so filtering really mixes texels.
  explicit SpriteScene(engine::FilterMode filter, float offset = 0.0f, engine::PlayerOptions options = {})
      : player_(options), texture_(kSize, kSize) {
    engine::Screen::SetResolution(kWidth, kHeight);
    texture_.SetPixels32(SpritePixels());
    texture_.filterMode = filter;
    texture_.wrapMode = engine::TextureWrapMode::Clamp;
    material_.set_mainTexture(&texture_);
    engine::Camera* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->set_orthographic(true);
    camera->set_orthographicSize(kHeight / 2.0f);
    camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
    camera->set_backgroundColor(engine::Color(0.1f, 0.1f, 0.2f, 1.0f));
    camera->transform()->set_position(engine::Vector3(kWidth / 2.0f, kHeight / 2.0f, -10.0f));
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uvs;
    std::vector<engine::Color32> colours;
    std::vector<int> triangles;
    for (const Sprite& s : Sprites()) {
      const float x0 = static_cast<float>(s.x) + offset, x1 = x0 + kSize;
      const float y1 = static_cast<float>(kHeight - s.y) - offset, y0 = y1 - kSize;
      const int base = static_cast<int>(vertices.size());
      vertices.insert(vertices.end(), {{x0, y1, 0.0f}, {x1, y1, 0.0f}, {x1, y0, 0.0f}, {x0, y0, 0.0f}});
      uvs.insert(uvs.end(), {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}});
      colours.insert(colours.end(), 4, engine::Color32(255, 255, 255, 255));
      triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh_.SetVertices(vertices);
    mesh_.SetUVs(uvs);
    mesh_.SetColors32(colours);
    mesh_.SetTriangles(triangles, 0);
    engine::GameObject* batch = engine::GameObject::Create("Batch");
    batch->AddComponent<engine::MeshFilter>()->set_sharedMesh(&mesh_);
    batch->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(&material_);
  }

  engine::Player& player() { return player_; }

 private:
  engine::Player player_;
  engine::Texture2D texture_;
  engine::Material material_{engine::Shader::Find(engine::Shader::kUnlitTransparentName)};
  engine::Mesh mesh_;
};

}  // namespace bench
