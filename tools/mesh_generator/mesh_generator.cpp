// Writes the level's meshes as mesh assets (see engine/render/mesh_asset.h), one JSON
// file each, into the folder it is given. Every shape is flat-shaded: each face has
// vertices of its own, with the face's normal and colour, and winds clockwise as seen
// from outside (the engine's front faces).
//
// Usage: mesh_generator <output folder>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

struct V3 {
  float x, y, z;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
// Swapping the arguments flips the sign of the result, so reversing a face's points in Polygon
// also turns its normal round.
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero vector comes back as it is, since dividing by its length would put NaN into the mesh.
V3 Normalized(V3 a) {
  const float l = std::sqrt(Dot(a, a));
  return l > 0.0f ? a * (1.0f / l) : a;
}

struct Rgb {
  int r, g, b;
};

class Builder {
 public:
  // A convex part: faces are wound so their normals point away from `centre`.
  void Polygon(std::vector<V3> points, V3 centre, Rgb colour) {
    // The first three points fix the plane, so at least three are needed, they must not lie on one
    // line, and the others must share their plane.
    V3 n = Normalized(Cross(points[1] - points[0], points[2] - points[0]));
    V3 mid{0, 0, 0};
    for (const V3& p : points) mid = mid + p;
    mid = mid * (1.0f / static_cast<float>(points.size()));
    // The midpoint as seen from the centre tells which side is outward. For the wall's face at z =
    // -0.1 the listed order gives n = (0, 0, 1), while mid - centre is (0, 0, -0.1); the dot
    // product is negative, so order and normal are flipped. They must change together to keep
    // agreeing.
    if (Dot(n, mid - centre) < 0.0f) {
      std::reverse(points.begin(), points.end());
      n = n * -1.0f;
    }
    const int first = static_cast<int>(positions_.size());
    for (const V3& p : points) {
      positions_.push_back(p);
      normals_.push_back(n);
      colours_.push_back(colour);
    }
    // A fan from the first point: n points give n - 2 triangles, so a quad whose first vertex is 4
    // yields 4, 5, 6 and 4, 6, 7. This holds for convex faces only.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
      triangles_.push_back(first);
      triangles_.push_back(first + static_cast<int>(i));
      triangles_.push_back(first + static_cast<int>(i) + 1);
    }
  }

  // An axis-aligned box from `lo` to `hi`.
  void Box(V3 lo, V3 hi, Rgb colour) {
    const V3 c = (lo + hi) * 0.5f;
    const V3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                     {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    // Corners 0 to 3 lie at lo.z and 4 to 7 at hi.z. Each row must follow its face's rim without
    // crossing it; the direction is free, as Polygon corrects it. A box adds 24 vertices and 12
    // triangles.
    const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
    for (const auto& f : faces) Polygon({p[f[0]], p[f[1]], p[f[2]], p[f[3]]}, c, colour);
  }

  // An upright prism of `sides` faces (a cylinder when there are many) on `base`.
  void Prism(V3 base, float radius, float height, int sides, Rgb colour) {
    // The middle of the solid, not its base: measured from the base, the bottom cap's midpoint
    // would have no offset and its outward side could not be told.
    const V3 c = base + V3{0, height * 0.5f, 0};
    std::vector<V3> bottom, top;
    for (int i = 0; i < sides; ++i) {
      // The angle stops one step short of a full turn, so no corner is doubled. `sides` must be at
      // least 3, because Polygon reads three points.
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
      bottom.push_back(base + V3{std::cos(a) * radius, 0, std::sin(a) * radius});
      top.push_back(base + V3{std::cos(a) * radius, height, std::sin(a) * radius});
    }
    Polygon(bottom, c, colour);
    Polygon(top, c, colour);
    for (int i = 0; i < sides; ++i) {
      const int j = (i + 1) % sides;
      Polygon({bottom[i], bottom[j], top[j], top[i]}, c, colour);
    }
  }

  nlohmann::json Json() const {
    nlohmann::json out;
    // These references stay valid while further keys are added, because nlohmann::json keeps
    // object members in a std::map.
    auto& v = out["vertices"] = nlohmann::json::array();
    auto& n = out["normals"] = nlohmann::json::array();
    auto& c = out["colors"] = nlohmann::json::array();
    for (std::size_t i = 0; i < positions_.size(); ++i) {
      // Positions and normals take three numbers per vertex and colours four, all in flat arrays.
      // Rounding turns 0.1f, which widens to about 0.10000000149, into 0.1.
      for (float f : {positions_[i].x, positions_[i].y, positions_[i].z}) v.push_back(Round(f));
      for (float f : {normals_[i].x, normals_[i].y, normals_[i].z}) n.push_back(Round(f));
      for (int b : {colours_[i].r, colours_[i].g, colours_[i].b, 255}) c.push_back(b);
    }
    // The braces wrap the index list in an outer array, which makes the whole shape one submesh.
    out["submeshes"] = nlohmann::json::array({triangles_});
    return out;
  }

 private:
  // Four decimals keep the files small and the same on every machine.
  static double Round(float f) { return std::round(static_cast<double>(f) * 10000.0) / 10000.0; }

  // Positions, normals and colours grow together, so index i means the same vertex in all three;
  // triangles_ holds such indices in threes.
  std::vector<V3> positions_;
  std::vector<V3> normals_;
  std::vector<Rgb> colours_;
  std::vector<int> triangles_;
};

struct Shape {
  const char* name;
  std::function<void(Builder&)> build;
};

// Colours of the house.
constexpr Rgb kWall{214, 200, 170};
constexpr Rgb kFloor{150, 128, 100};
constexpr Rgb kWood{120, 80, 45};
constexpr Rgb kDarkWood{85, 55, 30};
constexpr Rgb kMetal{140, 145, 150};
constexpr Rgb kDropOff{70, 190, 90};
constexpr Rgb kSkin{230, 185, 150};
constexpr Rgb kShirt{60, 110, 200};
constexpr Rgb kTrousers{50, 55, 70};

// Shapes stand on y = 0, except the floor, whose top is there, and the arm and leg, which hang
// below it, so a turn about the origin swings them from their upper end.
std::vector<Shape> Shapes() {
  return {
      // Structure: a wall segment 4 wide, 3 high, 0.2 thick; a floor tile 4 x 4; a door
      // leaf 1 x 2.1 in its frame.
      {"wall", [](Builder& b) { b.Box({-2, 0, -0.1f}, {2, 3, 0.1f}, kWall); }},
      {"floor", [](Builder& b) { b.Box({-2, -0.1f, -2}, {2, 0, 2}, kFloor); }},
      {"door",
       [](Builder& b) {
         b.Box({-0.5f, 0, -0.04f}, {0.5f, 2.1f, 0.04f}, kWood);
         b.Box({-0.6f, 0, -0.08f}, {-0.5f, 2.2f, 0.08f}, kDarkWood);
         b.Box({0.5f, 0, -0.08f}, {0.6f, 2.2f, 0.08f}, kDarkWood);
         b.Box({-0.6f, 2.1f, -0.08f}, {0.6f, 2.2f, 0.08f}, kDarkWood);
       }},
      // Furniture.
      {"table",
       [](Builder& b) {
         b.Box({-0.8f, 0.72f, -0.5f}, {0.8f, 0.8f, 0.5f}, kWood);
         // The loop values are a leg's low corner: x runs from -0.7 to -0.6 and from 0.6 to 0.7,
         // which sets the legs evenly 0.1 inside the top's edges.
         for (float x : {-0.7f, 0.6f})
           for (float z : {-0.4f, 0.3f}) b.Box({x, 0, z}, {x + 0.1f, 0.72f, z + 0.1f}, kDarkWood);
       }},
      {"shelf",
       [](Builder& b) {
         b.Box({-0.6f, 0, -0.2f}, {-0.55f, 1.8f, 0.2f}, kDarkWood);
         b.Box({0.55f, 0, -0.2f}, {0.6f, 1.8f, 0.2f}, kDarkWood);
         for (float y : {0.1f, 0.7f, 1.3f, 1.75f}) b.Box({-0.55f, y, -0.2f}, {0.55f, y + 0.05f, 0.2f}, kWood);
       }},
      {"crate", [](Builder& b) { b.Box({-0.4f, 0, -0.4f}, {0.4f, 0.8f, 0.4f}, {160, 120, 70}); }},
      // The drop-off: a flat ring of eight sides, 1.2 across.
      {"dropoff", [](Builder& b) { b.Prism({0, 0, 0}, 1.2f, 0.05f, 8, kDropOff); }},
      // The character, in parts the scene joins: head, torso, an arm, a leg.
      {"figure_head", [](Builder& b) { b.Box({-0.15f, 0, -0.15f}, {0.15f, 0.3f, 0.15f}, kSkin); }},
      {"figure_torso", [](Builder& b) { b.Box({-0.25f, 0, -0.15f}, {0.25f, 0.6f, 0.15f}, kShirt); }},
      {"figure_arm", [](Builder& b) { b.Box({-0.06f, -0.55f, -0.06f}, {0.06f, 0, 0.06f}, kShirt); }},
      {"figure_leg", [](Builder& b) { b.Box({-0.09f, -0.8f, -0.09f}, {0.09f, 0, 0.09f}, kTrousers); }},
      // The catalogue's items, each about as big as it is.
      {"item_axe",
       [](Builder& b) {
         b.Box({-0.03f, 0, -0.03f}, {0.03f, 0.7f, 0.03f}, kWood);
         b.Box({-0.02f, 0.55f, -0.03f}, {0.2f, 0.7f, 0.03f}, kMetal);
       }},
      {"item_backpack", [](Builder& b) { b.Box({-0.2f, 0, -0.12f}, {0.2f, 0.5f, 0.12f}, {110, 90, 40}); }},
      {"item_bug_spray", [](Builder& b) { b.Prism({0, 0, 0}, 0.04f, 0.22f, 10, {200, 60, 40}); }},
      {"item_cards", [](Builder& b) { b.Box({-0.05f, 0, -0.035f}, {0.05f, 0.02f, 0.035f}, {200, 40, 40}); }},
      {"item_flashlight", [](Builder& b) { b.Prism({0, 0, 0}, 0.035f, 0.25f, 10, {230, 200, 40}); }},
      {"item_gas_mask",
       [](Builder& b) {
         b.Box({-0.12f, 0, -0.08f}, {0.12f, 0.2f, 0.08f}, {60, 70, 60});
         // Centred on the box's face at z = 0.08, so half is buried in the box and half sticks out
         // to z = 0.13.
         b.Prism({0, 0.05f, 0.08f}, 0.05f, 0.06f, 8, kMetal);
       }},
      {"item_map", [](Builder& b) { b.Box({-0.15f, 0, -0.1f}, {0.15f, 0.01f, 0.1f}, {230, 220, 180}); }},
      {"item_medkit", [](Builder& b) { b.Box({-0.15f, 0, -0.1f}, {0.15f, 0.12f, 0.1f}, {230, 230, 230}); }},
      {"item_padlock", [](Builder& b) { b.Box({-0.04f, 0, -0.02f}, {0.04f, 0.08f, 0.02f}, {200, 170, 60}); }},
      {"item_radio", [](Builder& b) { b.Box({-0.18f, 0, -0.07f}, {0.18f, 0.2f, 0.07f}, {90, 60, 40}); }},
      {"item_rifle", [](Builder& b) { b.Box({-0.5f, 0, -0.03f}, {0.5f, 0.1f, 0.03f}, kDarkWood); }},
      {"item_soup", [](Builder& b) { b.Prism({0, 0, 0}, 0.05f, 0.12f, 12, {200, 50, 50}); }},
      {"item_water", [](Builder& b) { b.Prism({0, 0, 0}, 0.06f, 0.3f, 12, {80, 150, 230}); }},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mesh_generator <output folder>\n");
    return 2;
  }
  const std::filesystem::path out(argv[1]);
  std::error_code error;
  std::filesystem::create_directories(out, error);
  if (error) {
    std::fprintf(stderr, "cannot make %s: %s\n", out.c_str(), error.message().c_str());
    return 1;
  }
  for (const Shape& shape : Shapes()) {
    // A fresh builder for each shape, so that its indices start at 0.
    Builder builder;
    shape.build(builder);
    const std::filesystem::path file = out / (std::string(shape.name) + ".json");
    std::ofstream stream(file);
    stream << builder.Json().dump() << '\n';
    // A failed open is caught here too, as the stream stays failed and the output above does
    // nothing. The first failure ends the run and leaves earlier files in place.
    if (!stream) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      return 1;
    }
    std::printf("%s\n", file.c_str());
  }
  return 0;
}
