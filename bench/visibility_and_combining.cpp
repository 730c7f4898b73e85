// The visibility sampler's rays over a 30-room house (six by five rooms of walls, floor
// and furniture, every piece a box collider with a sampled renderer), per frame of the
// default budget and per ray; reference row: the same rays, each against a scene of one
// box. Then combining the house's static meshes into batches: time per combine, with the
// draw calls before and after.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "world/effects/mesh_combine_utility.h"
#include "world/visibility/sampled_renderer.h"
#include "world/visibility/visibility_sampler.h"

namespace {

constexpr int kRoomsX = 6, kRoomsZ = 5;
constexpr float kRoom = 8.0f;

// Builds 24 vertices and 12 triangles, the counts of a box whose six sides share no corners. The
// positions are level squares: k picks a corner at -0.5 or 0.5 in x and z, and face % 3 sets the
// height to 0, 0.1 or 0.2, so face 4 lies flat at 0.1. Collision comes from each piece's
// BoxCollider, not from this mesh.
std::unique_ptr<engine::Mesh> BoxMesh() {
  auto mesh = std::make_unique<engine::Mesh>("box");
  std::vector<engine::Vector3> v;
  std::vector<int> t;
  for (int face = 0; face < 6; ++face) {
    const int base = static_cast<int>(v.size());
    for (int k = 0; k < 4; ++k) v.emplace_back(static_cast<float>(k & 1) - 0.5f, static_cast<float>(face % 3) * 0.1f, static_cast<float>(k >> 1) - 0.5f);
    t.insert(t.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
  }
  mesh->SetVertices(v);
  mesh->SetTriangles(t, 0);
  return mesh;
}

// Owns the one mesh and the three materials that the pieces share. The components receive raw
// pointers to them, so the house has to outlive any drawing or combining of its pieces. The pieces
// vector lists the objects and frees none of them.
struct House {
  std::unique_ptr<engine::Mesh> mesh = BoxMesh();
  std::unique_ptr<engine::Material> materials[3] = {std::make_unique<engine::Material>(nullptr, "Wall"),
                                                    std::make_unique<engine::Material>(nullptr, "Floor"),
                                                    std::make_unique<engine::Material>(nullptr, "Furniture")};
  std::vector<engine::GameObject*> pieces;

  // The material index is used unchecked: 0 is wall, 1 floor, 2 furniture. One unit-sized mesh
  // serves pieces of different sizes because the size goes into the transform's scale.
  void Piece(const engine::Vector3& at, const engine::Vector3& size, int material, bool sampled) {
    engine::GameObject* o = engine::GameObject::Create("piece");
    o->transform()->set_position(at);
    o->transform()->set_localScale(size);
    o->AddComponent<engine::BoxCollider>();
    o->AddComponent<engine::MeshFilter>()->set_sharedMesh(mesh.get());
    o->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(materials[material].get());
    if (sampled) o->AddComponent<SampledRenderer>();
    pieces.push_back(o);
  }
  // Adds seven pieces per room (a floor, two walls, four cubes), so 6 x 5 rooms give 210. Room
  // centres lie 8 units apart, starting at the origin. A room builds only its walls at +x and +z;
  // its neighbours supply the other two, which leaves the house open along its low x and low z
  // edges.
  void Build(bool sampled) {
    for (int x = 0; x < kRoomsX; ++x) {
      for (int z = 0; z < kRoomsZ; ++z) {
        const engine::Vector3 c(x * kRoom, 0.0f, z * kRoom);
        Piece(c, {kRoom, 0.2f, kRoom}, 1, sampled);
        Piece(c + engine::Vector3(0, 1.5f, kRoom / 2), {kRoom, 3, 0.2f}, 0, sampled);
        Piece(c + engine::Vector3(kRoom / 2, 1.5f, 0), {0.2f, 3, kRoom}, 0, sampled);
        // Cubes step 1.3 along x from -2 and alternate between -2 and 1 in z, so f = 3 stands at
        // (1.9, 1) from the room's centre.
        for (int f = 0; f < 4; ++f) Piece(c + engine::Vector3(-2.0f + f * 1.3f, 0.5f, -2.0f + (f % 2) * 3.0f), {1, 1, 1}, 2, sampled);
      }
    }
  }
};

// The object stays inactive until the sampler's limits and the pose are set, so activation sees
// the final values. The eye stands at (2, 1.6, 2), inside the first room, which spans -4 to 4 in x
// and z.
engine::Camera* MainCamera() {
  engine::GameObject* eye = engine::GameObject::Create("Main Camera");
  eye->set_tag(engine::Camera::kMainCameraTag);
  eye->SetActive(false);
  auto* camera = eye->AddComponent<engine::Camera>();
  auto* sampler = eye->AddComponent<VisibilitySampler>();
  sampler->maxDistance = 60.0f;
  sampler->raysPerFrame = 100;
  eye->transform()->set_position({2, 1.6f, 2});
  eye->transform()->set_rotation(engine::Quaternion::Euler(10, 45, 0));
  eye->SetActive(true);
  return camera;
}

void BM_SamplerFrameOverHouse(benchmark::State& state) {
  engine::Player player;
  engine::Screen::SetResolution(320, 240);
  MainCamera();
  House house;
  house.Build(true);
  player.Step();
  auto* sampler = engine::Camera::main()->GetComponent<VisibilitySampler>();
  // The ray count is a running total, so the rays cast before the timed loop have to be
  // subtracted.
  const long long before = sampler->get_raysCast();
  // Calling Update directly keeps the rest of the engine frame out of the measured time.
  for (auto _ : state) sampler->Update();
  const double rays = static_cast<double>(sampler->get_raysCast() - before);
  state.counters["rays"] = benchmark::Counter(rays, benchmark::Counter::kIsRate);
  // kIsRate divides the rays by the elapsed seconds and kInvert flips the quotient: ten million
  // rays per second become 1e-7 seconds, or 100 ns, per ray.
  state.counters["time_per_ray_ns"] = benchmark::Counter(rays, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SamplerFrameOverHouse)->Unit(benchmark::kMicrosecond);

// Reference: the frame's 101 rays through the same viewport points, each against a scene
// of a single box in front of the camera.
void BM_ReferenceSameRaysOneBox(benchmark::State& state) {
  engine::Player player;
  engine::Screen::SetResolution(320, 240);
  engine::Camera* camera = MainCamera();
  engine::GameObject* box = engine::GameObject::Create("box");
  box->transform()->set_position(camera->transform()->position() + camera->transform()->forward() * 10.0f);
  box->transform()->set_localScale({20, 20, 1});
  box->AddComponent<engine::BoxCollider>();
  player.Step();
  auto* sampler = camera->GetComponent<VisibilitySampler>();
  engine::Camera* sampling = sampler->get_samplingCamera();
  int index = 0;
  long long rays = 0;
  for (auto _ : state) {
    // The bound is inclusive, so a raysPerFrame of 100 gives 101 rays.
    for (int i = 0; i <= sampler->raysPerFrame; ++i) {
      const std::size_t k = static_cast<std::size_t>(index);
      const engine::Ray ray =
          sampling->ViewportPointToRay(engine::Vector3(sampler->get_haltonX()[k], sampler->get_haltonY()[k], 0));
      // The index lives outside the timed loop, so each frame goes on from the sample where the
      // last one stopped and wraps at the end of the sequence.
      index = (index + 1) % sampler->get_sampleCount();
      engine::RaycastHit hit;
      // The 60 matches the maxDistance set in MainCamera; change both together or the two rows
      // stop being comparable.
      benchmark::DoNotOptimize(engine::Physics::Raycast(ray.origin(), ray.direction(), hit, 60.0f));
      ++rays;
    }
  }
  state.counters["rays"] = benchmark::Counter(static_cast<double>(rays), benchmark::Counter::kIsRate);
  state.counters["time_per_ray_ns"] =
      benchmark::Counter(static_cast<double>(rays), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReferenceSameRaysOneBox)->Unit(benchmark::kMicrosecond);

void BM_CombineHouseStaticMeshes(benchmark::State& state) {
  engine::Player player;
  House house;
  house.Build(false);
  const double before = static_cast<double>(house.pieces.size());
  double after = 0.0;
  for (auto _ : state) {
    engine::GameObject* result = MeshCombineUtility::Combine(house.pieces, false, false, false, 0, 0.0f);
    // Counting and resetting happen off the clock. The renderers must be counted before the result
    // is destroyed, and the pieces' renderers are switched on again so that each round combines
    // the same scene.
    state.PauseTiming();
    after = static_cast<double>(result->GetComponentsInChildren<engine::MeshRenderer>().size());
    engine::Object::DestroyImmediate(result);
    for (engine::GameObject* piece : house.pieces) piece->GetComponent<engine::MeshRenderer>()->set_enabled(true);
    state.ResumeTiming();
  }
  state.counters["draw_calls_before"] = before;
  state.counters["draw_calls_after"] = after;
}
BENCHMARK(BM_CombineHouseStaticMeshes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
