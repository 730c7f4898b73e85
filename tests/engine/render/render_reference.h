/*
 * Supplies a slow but simple renderer whose pictures others can be measured against, a way to
 * measure the difference, and a builder for test scenes. The rasterizer walks the passes of a draw
 * list in order, takes each mesh's vertices to view space, clips perspective triangles at the near
 * plane, and then tests, shades and blends pixel by pixel. Its depth buffer and current pass
 * rectangle are kept between those steps. The scene builder hands out raw pointers to things it
 * owns, so it has to outlive the drawing of its scene.
 */
#pragma once
// Test helpers for the renderers: a plain float rasterizer that tests every pixel of each
// triangle's bounding box (the renderer's earlier, slow way, kept as the yardstick for
// the fast one), random scenes, and picture comparisons.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture2d.h"
#include "engine/transform.h"

namespace engine::test {

// Draws `list` with float arithmetic throughout: three edge tests per pixel of the
// bounding box, float texels and one rounding per channel at the end.
class ReferenceRasterizer {
 public:
  void Render(const DrawList& list, Image& target) {
    target.Resize(list.width(), list.height(), Rgba8{0, 0, 0, 255});
    // Infinity lets the first surface at each pixel pass the depth test. Later passes see the
    // depths left by earlier ones unless they ask for a clear.
    depth_.assign(static_cast<std::size_t>(list.width()) * list.height(), kInfinity);
    for (const RenderPass& pass : list.passes()) DrawPass(list, pass, target);
  }

 private:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // The local position is the mesh's own x and y before any transform; the clip area is tested
  // against it.
  struct Vertex {
    Vector3 view;
    Vector2 uv;
    Color color;
    Vector2 local;
  };
  // Screen position in pixels with y growing downwards, while z stays the view depth, which the
  // perspective weights need.
  struct P {
    float x, y, z;
  };

  // Rounds to the nearest byte after clamping, so 0.5 becomes 127.5 and then 128.
  static std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
  }
  // Decides who draws a pixel whose centre lies exactly on an edge. Two triangles sharing an edge
  // run along it in opposite directions once both have positive area, so just one of them owns it
  // and the pixel is neither missed nor blended twice. With y downwards, the owned edges are those
  // on the right and the level ones at the bottom.
  static bool OwnsEdge(float dx, float dy) { return dy > 0.0f || (dy == 0.0f && dx < 0.0f); }

  void DrawPass(const DrawList& list, const RenderPass& pass, Image& target) {
    const int width = target.width(), height = target.height();
    x0_ = std::clamp(static_cast<int>(std::floor(pass.x)), 0, width);
    x1_ = std::clamp(static_cast<int>(std::ceil(pass.x + pass.width)), 0, width);
    // A pass measures y from the bottom while image rows count from the top. In a picture 100
    // high, a pass at y = 0 with height 25 covers rows 75 to 99. Rounding outwards takes in partly
    // covered pixels, and the clamp keeps the rectangle inside the image.
    y0_ = std::clamp(static_cast<int>(std::floor(height - (pass.y + pass.height))), 0, height);
    y1_ = std::clamp(static_cast<int>(std::ceil(height - pass.y)), 0, height);
    for (int y = y0_; y < y1_; ++y) {
      for (int x = x0_; x < x1_; ++x) {
        if (pass.clearColor) target.at(x, y) = pass.background;
        if (pass.clearDepth) depth_[static_cast<std::size_t>(y) * width + x] = kInfinity;
      }
    }
    for (int i = 0; i < pass.commandCount; ++i) {
      const DrawCommand& command = list.commands()[static_cast<std::size_t>(pass.firstCommand + i)];
      const Mesh& mesh = *command.mesh;
      std::vector<Vertex> vertices(static_cast<std::size_t>(mesh.vertexCount()));
      for (std::size_t k = 0; k < vertices.size(); ++k) {
        const Vector3& p = mesh.vertices()[k];
        vertices[k].view = command.localToView.MultiplyPoint3x4(p);
        Vector2 uv = mesh.uv().empty() ? Vector2(0.0f, 0.0f) : mesh.uv()[k];
        const DrawMaterial& m = command.material;
        if (m.uvTransform) uv = Vector2(uv.x * m.uvScale.x + m.uvOffset.x, uv.y * m.uvScale.y + m.uvOffset.y);
        vertices[k].uv = uv;
        // A mesh without colours counts as white, which leaves texture and tint unchanged when
        // multiplied.
        vertices[k].color = mesh.colors32().empty() ? Color(1.0f, 1.0f, 1.0f, 1.0f) : static_cast<Color>(mesh.colors32()[k]);
        vertices[k].local = Vector2(p.x, p.y);
      }
      const auto triangles = mesh.GetTriangles(command.subMesh);
      for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vertex v[3] = {vertices[static_cast<std::size_t>(triangles[t])],
                             vertices[static_cast<std::size_t>(triangles[t + 1])],
                             vertices[static_cast<std::size_t>(triangles[t + 2])]};
        DrawTriangle(pass, command.material, v, target);
      }
    }
  }

  void DrawTriangle(const RenderPass& pass, const DrawMaterial& m, const Vertex* v, Image& target) {
    // An orthographic projection does not divide by z, so nothing needs cutting here; the depth
    // range is tested per pixel later.
    if (pass.orthographic) {
      Rasterize(pass, m, v[0], v[1], v[2], target);
      return;
    }
    // Cutting a triangle with one plane leaves at most four corners: with one corner outside, two
    // are kept and two crossings are added. With two outside the result is a triangle, and with
    // three outside nothing is left.
    Vertex poly[4];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
      const Vertex& a = v[i];
      const Vertex& b = v[(i + 1) % 3];
      const bool aIn = a.view.z >= pass.nearPlane, bIn = b.view.z >= pass.nearPlane;
      if (aIn) poly[count++] = a;
      if (aIn != bIn) {
        // The crossing lies at fraction t from a to b. With the near plane at 1, a at depth 0.5
        // and b at 2.5, t is 0.25. The depths differ whenever this runs, since just one end is
        // inside.
        const float t = (pass.nearPlane - a.view.z) / (b.view.z - a.view.z);
        Vertex c;
        c.view = a.view + (b.view - a.view) * t;
        // Rounding could leave the crossing slightly in front of the plane, where the per-pixel
        // depth test would drop it, so z is set exactly.
        c.view.z = pass.nearPlane;
        c.uv = Vector2(a.uv.x + (b.uv.x - a.uv.x) * t, a.uv.y + (b.uv.y - a.uv.y) * t);
        c.color = Color(a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
                        a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t);
        c.local = Vector2(a.local.x + (b.local.x - a.local.x) * t, a.local.y + (b.local.y - a.local.y) * t);
        if (count < 4) poly[count++] = c;
      }
    }
    // The clipped shape is convex, so a fan from its first corner covers it without overlap.
    for (int i = 1; i + 1 < count; ++i) Rasterize(pass, m, poly[0], poly[i], poly[i + 1], target);
  }

  void Rasterize(const RenderPass& pass, const DrawMaterial& m, const Vertex& va, const Vertex& vb, const Vertex& vc,
                 Image& target) {
    const bool perspective = !pass.orthographic;
    const float height = static_cast<float>(target.height());
    // Maps -1..1 to the pass rectangle and turns y over. With pass.x = 0 and a width of 200, nx =
    // 0.5 lands at x = 150. Perspective vertices have already been clipped, which is what keeps
    // the division by z away from points behind the near plane.
    auto project = [&](const Vertex& v) {
      float nx = v.view.x * pass.scaleX, ny = v.view.y * pass.scaleY;
      if (perspective) {
        nx /= v.view.z;
        ny /= v.view.z;
      }
      return P{pass.x + (nx + 1.0f) * 0.5f * pass.width, height - (pass.y + (ny + 1.0f) * 0.5f * pass.height), v.view.z};
    };
    P p0 = project(va), p1 = project(vb), p2 = project(vc);
    const Vertex *a = &va, *b = &vb, *c = &vc;
    // Gives twice the signed area of the triangle made by the edge and the point. Its sign tells
    // which side the point is on, and divided by the whole area it becomes a weight.
    auto edge = [](const P& f, const P& t, float x, float y) { return (t.x - f.x) * (y - f.y) - (t.y - f.y) * (x - f.x); };
    float area = edge(p0, p1, p2.x, p2.y);
    if (area == 0.0f || !std::isfinite(area)) return;
    // Both windings are drawn. Swapping two corners makes the area positive so that inside always
    // means no negative weight; the vertex pointers must be swapped along with the points or
    // colours and uvs would go to the wrong corners.
    if (area < 0.0f) {
      std::swap(p1, p2);
      std::swap(b, c);
      area = -area;
    }
    const int minX = std::max(x0_, static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x}))));
    const int maxX = std::min(x1_ - 1, static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x}))));
    const int minY = std::max(y0_, static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y}))));
    const int maxY = std::min(y1_ - 1, static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y}))));
    // Weight 0 belongs to the edge opposite corner 0, and so on round; these flags must follow the
    // same pairing as w0, w1 and w2 below.
    const bool own0 = OwnsEdge(p2.x - p1.x, p2.y - p1.y);
    const bool own1 = OwnsEdge(p0.x - p2.x, p0.y - p2.y);
    const bool own2 = OwnsEdge(p1.x - p0.x, p1.y - p0.y);
    const float iz0 = perspective ? 1.0f / p0.z : 1.0f, iz1 = perspective ? 1.0f / p1.z : 1.0f,
                iz2 = perspective ? 1.0f / p2.z : 1.0f;
    for (int y = minY; y <= maxY; ++y) {
      const float py = static_cast<float>(y) + 0.5f;
      for (int x = minX; x <= maxX; ++x) {
        const float px = static_cast<float>(x) + 0.5f;
        const float w0 = edge(p1, p2, px, py), w1 = edge(p2, p0, px, py), w2 = edge(p0, p1, px, py);
        if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
        if ((w0 == 0.0f && !own0) || (w1 == 0.0f && !own1) || (w2 == 0.0f && !own2)) continue;
        // In perspective, 1/z and values divided by z vary evenly across the screen, but the
        // values themselves do not. Halfway along an edge between depths 1 and 3, q0 is 0.5 and q1
        // is 1/6, so qs is 2/3, the depth is 1.5 and the nearer corner gets weight 0.75. In an
        // orthographic pass the factors are 1 and the weights stay plain.
        const float q0 = w0 / area * iz0, q1 = w1 / area * iz1, q2 = w2 / area * iz2;
        const float qs = q0 + q1 + q2;
        const float k0 = q0 / qs, k1 = q1 / qs, k2 = q2 / qs;
        const float z = perspective ? 1.0f / qs : (w0 * p0.z + w1 * p1.z + w2 * p2.z) / area;
        if (z < pass.nearPlane || z > pass.farPlane) continue;
        float& depth = depth_[static_cast<std::size_t>(y) * target.width() + x];
        // Equal depth passes, so of two surfaces at the same depth the one drawn later ends up on
        // top.
        if (z > depth) continue;
        // The clip scale and offset map the visible area to -1..1 on both axes. Pixels outside are
        // skipped before colour or depth is touched.
        if (m.clipArea) {
          const float lx = k0 * a->local.x + k1 * b->local.x + k2 * c->local.x;
          const float ly = k0 * a->local.y + k1 * b->local.y + k2 * c->local.y;
          if (std::fabs(lx * m.clipScale.x + m.clipOffset.x) > 1.0f || std::fabs(ly * m.clipScale.y + m.clipOffset.y) > 1.0f) {
            continue;
          }
        }
        const Vector2 uv(k0 * a->uv.x + k1 * b->uv.x + k2 * c->uv.x, k0 * a->uv.y + k1 * b->uv.y + k2 * c->uv.y);
        const Color texel = Sample(m.texture, uv);
        const float r = (k0 * a->color.r + k1 * b->color.r + k2 * c->color.r) * texel.r * m.tint.r;
        const float g = (k0 * a->color.g + k1 * b->color.g + k2 * c->color.g) * texel.g * m.tint.g;
        const float bl = (k0 * a->color.b + k1 * b->color.b + k2 * c->color.b) * texel.b * m.tint.b;
        const float al = (k0 * a->color.a + k1 * b->color.a + k2 * c->color.a) * texel.a * m.tint.a;
        Rgba8& out = target.at(x, y);
        if (m.blend) {
          const float s = std::clamp(al, 0.0f, 1.0f);
          // A fully transparent pixel leaves before the depth write as well, so it cannot hide
          // what is drawn after it.
          if (s <= 0.0f) continue;
          // Source alpha weighs the new colour against the old: red 1 at alpha 0.5 over red 0
          // gives 128. The unblended branch ignores alpha.
          out.r = ToByte(r * s + (out.r / 255.0f) * (1.0f - s));
          out.g = ToByte(g * s + (out.g / 255.0f) * (1.0f - s));
          out.b = ToByte(bl * s + (out.b / 255.0f) * (1.0f - s));
        } else {
          out.r = ToByte(r);
          out.g = ToByte(g);
          out.b = ToByte(bl);
        }
        out.a = 255;
        if (m.writeDepth) depth = z;
      }
    }
  }

  static Color Sample(const Texture2D* texture, Vector2 uv) {
    if (texture == nullptr || texture->width() == 0 || texture->height() == 0) return Color(1.0f, 1.0f, 1.0f, 1.0f);
    if (texture->filterMode == FilterMode::Point) return static_cast<Color>(texture->SampleNearest(uv.x, uv.y));
    // The half shifts the sample to texel centres. With a width of 4, u = 0.5 gives 1.5, so texels
    // 1 and 2 count half each. At u = 0 the left texel is -1, and near u = 1 the right one equals
    // the width, so GetPixel32 is asked for texels outside the picture.
    const float fx = uv.x * static_cast<float>(texture->width()) - 0.5f;
    const float fy = uv.y * static_cast<float>(texture->height()) - 0.5f;
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    const float tx = fx - x0f, ty = fy - y0f;
    const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    const Color c00 = texture->GetPixel32(x0, y0), c10 = texture->GetPixel32(x0 + 1, y0);
    const Color c01 = texture->GetPixel32(x0, y0 + 1), c11 = texture->GetPixel32(x0 + 1, y0 + 1);
    auto mix = [&](float v00, float v10, float v01, float v11) {
      return (v00 * (1.0f - tx) + v10 * tx) * (1.0f - ty) + (v01 * (1.0f - tx) + v11 * tx) * ty;
    };
    return Color(mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
                 mix(c00.a, c10.a, c01.a, c11.a));
  }

  // One view depth per pixel, row by row from the top.
  std::vector<float> depth_;
  // Pixel rectangle of the pass being drawn, set by DrawPass and read by Rasterize; x1_ and y1_
  // are one past the last pixel.
  int x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
};

// How far two pictures of the same size are apart.
struct PictureDifference {
  int largest = 0;       // the largest channel difference
  int pixelsOver = 0;    // pixels with a channel further apart than the tolerance
  // First pixel over the tolerance, scanning rows from the top; both stay -1 if there is none or
  // the sizes differ.
  int firstX = -1, firstY = -1;
};

// Pictures of different sizes count as wholly different: the largest difference is 255 and every
// pixel of the bigger one is over, whatever the tolerance.
inline PictureDifference Compare(const Image& a, const Image& b, int tolerance) {
  PictureDifference d;
  if (a.width() != b.width() || a.height() != b.height()) {
    d.largest = 255;
    d.pixelsOver = std::max(a.width() * a.height(), b.width() * b.height());
    return d;
  }
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const Rgba8 p = a.at(x, y), q = b.at(x, y);
      const int diff = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
      d.largest = std::max(d.largest, diff);
      if (diff > tolerance) {
        if (d.pixelsOver == 0) {
          d.firstX = x;
          d.firstY = y;
        }
        ++d.pixelsOver;
      }
    }
  }
  return d;
}

// Builds scenes of meshes and owns what they use.
class SceneKit {
 public:
  Material* NewMaterial(std::string_view shader, int queue = -1, Texture2D* texture = nullptr) {
    materials_.push_back(std::make_unique<Material>(Shader::Find(shader)));
    materials_.back()->set_renderQueue(queue);
    materials_.back()->set_mainTexture(texture);
    return materials_.back().get();
  }
  Texture2D* NewTexture(int width, int height, std::mt19937& random, FilterMode filter, TextureWrapMode wrap) {
    textures_.push_back(std::make_unique<Texture2D>(width, height));
    Texture2D* texture = textures_.back().get();
    texture->filterMode = filter;
    texture->wrapMode = wrap;
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // About a quarter of the texels get alpha 0 from the first draw, so scenes hold plenty of
        // fully transparent pixels; the rest draw their alpha afresh.
        const auto alpha = static_cast<std::uint8_t>(byte(random) < 64 ? 0 : byte(random));
        texture->SetPixel32(x, y, Color32(static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random)),
                                          static_cast<std::uint8_t>(byte(random)), alpha));
      }
    }
    return texture;
  }
  // A mesh renderer drawing `mesh` (owned here) with `material`.
  MeshRenderer* Add(std::unique_ptr<Mesh> mesh, Material* material, const Vector3& position = {}) {
    GameObject* object = GameObject::Create("Mesh");
    object->transform()->set_position(position);
    object->AddComponent<MeshFilter>()->set_sharedMesh(mesh.get());
    MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
    renderer->set_sharedMaterial(material);
    // Moving the owner into the list does not move the mesh, so the pointer given to the filter
    // above stays good.
    meshes_.push_back(std::move(mesh));
    return renderer;
  }
  // An axis-aligned quad from (x0, y0) to (x1, y1) at depth z in one colour, uv 0..1.
  static std::unique_ptr<Mesh> Quad(float x0, float y0, float x1, float y1, float z, Color32 colour) {
    auto mesh = std::make_unique<Mesh>();
    // The corners run from (x0, y1) to (x1, y1) and on round, and v is 1 along y1 and 0 along y0.
    const Vector3 vertices[] = {{x0, y1, z}, {x1, y1, z}, {x1, y0, z}, {x0, y0, z}};
    const Vector2 uvs[] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    const Color32 colours[] = {colour, colour, colour, colour};
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(vertices);
    mesh->SetUVs(uvs);
    mesh->SetColors32(colours);
    mesh->SetTriangles(triangles, 0);
    return mesh;
  }
  // A box of half-size h around the origin, each face in its own colour.
  static std::unique_ptr<Mesh> Box(float h) {
    auto mesh = std::make_unique<Mesh>();
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<Color32> colours;
    std::vector<int> triangles;
    const Color32 faceColours[] = {{220, 60, 60, 255}, {60, 200, 60, 255}, {60, 60, 220, 255},
                                   {220, 220, 60, 255}, {60, 220, 220, 255}, {220, 60, 220, 255}};
    for (int face = 0; face < 6; ++face) {
      // Faces come in pairs per axis, the even one on the positive side. Face 3 gives axis 1 and
      // sign -1, the face at y = -h, spanned by z and x.
      const int axis = face / 2;
      const float sign = face % 2 == 0 ? 1.0f : -1.0f;
      const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      const int base = static_cast<int>(vertices.size());
      const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (const auto& corner : corners) {
        float p[3];
        p[axis] = sign * h;
        p[ua] = corner[0] * h;
        // Multiplying by the sign mirrors the corners on negative faces, so the cross product of a
        // triangle's first two edges points outwards on every face.
        p[va] = corner[1] * h * sign;
        vertices.emplace_back(p[0], p[1], p[2]);
        uvs.emplace_back((corner[0] + 1.0f) * 0.5f, (corner[1] + 1.0f) * 0.5f);
        colours.push_back(faceColours[face]);
      }
      // Each face has four vertices of its own, which lets neighbouring faces differ in colour and
      // uv at a shared corner. The box thus has 24 vertices and 36 indices.
      triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->SetVertices(vertices);
    mesh->SetUVs(uvs);
    mesh->SetColors32(colours);
    mesh->SetTriangles(triangles, 0);
    return mesh;
  }

 private:
  // Holding each item through its own pointer keeps the addresses already handed out valid while
  // the lists grow.
  std::vector<std::unique_ptr<Material>> materials_;
  std::vector<std::unique_ptr<Texture2D>> textures_;
  std::vector<std::unique_ptr<Mesh>> meshes_;
};

}  // namespace engine::test
