#include "engine/render/software_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/game_object.h"
#include "engine/math/rect.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/render/shader.h"
#include "engine/render/texture2d.h"
#include "engine/screen.h"
#include "engine/transform.h"

namespace engine {

// [SECTION] Helpers
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Perspective geometry is cut just in front of the eye when the camera's near plane is
// not usable (0 or negative).
constexpr float kMinPerspectiveNear = 1e-4f;

std::uint8_t ToByte(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

Color FromBytes(Color32 c) { return Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f); }

bool IsSpriteShader(const Shader* shader) { return shader != nullptr && shader->name().rfind("Unlit/", 0) == 0; }

struct DrawItem {
  const MeshRenderer* renderer;
  int queue;
  int sortingOrder;
  float distance;
  int sequence;
};

// Edges that a pixel centre lying exactly on them belongs to: of two triangles sharing
// an edge (traversed in opposite directions) exactly one takes the pixel, so a quad made
// of two blended triangles never blends its diagonal twice.
bool OwnsEdge(float dx, float dy) { return dy > 0.0f || (dy == 0.0f && dx < 0.0f); }

}  // namespace

// [SECTION] Frame and camera
void SoftwareRenderer::RenderFrame(Image& target) {
  target.Resize(Screen::width(), Screen::height(), Rgba8{0, 0, 0, 255});
  std::vector<const Camera*> cameras;
  for (const Camera* camera : Camera::allCameras()) {
    if (camera->targetTexture() == nullptr && camera->isActiveAndEnabled()) cameras.push_back(camera);
  }
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  for (const Camera* camera : cameras) RenderCamera(*camera, target);
}

void SoftwareRenderer::RenderCamera(const Camera& camera, Image& target) {
  const int width = target.width();
  const int height = target.height();
  if (width == 0 || height == 0) return;
  if (depthWidth_ != width || depth_.size() != static_cast<std::size_t>(width) * height) {
    depth_.assign(static_cast<std::size_t>(width) * height, kInfinity);
    depthWidth_ = width;
  }

  DrawState state;
  state.camera = &camera;
  const Rect r = camera.pixelRect();
  state.vx = r.x;
  state.vy = r.y;
  state.vw = r.width;
  state.vh = r.height;
  state.imageHeight = height;
  state.x0 = std::clamp(static_cast<int>(std::floor(r.x)), 0, width);
  state.x1 = std::clamp(static_cast<int>(std::ceil(r.x + r.width)), 0, width);
  state.y0 = std::clamp(static_cast<int>(std::floor(height - (r.y + r.height))), 0, height);
  state.y1 = std::clamp(static_cast<int>(std::ceil(height - r.y)), 0, height);
  state.nearPlane = camera.nearClipPlane();
  state.farPlane = camera.farClipPlane();
  if (!camera.orthographic()) state.nearPlane = std::max(state.nearPlane, kMinPerspectiveNear);
  if (state.vw <= 0.0f || state.vh <= 0.0f) return;

  const CameraClearFlags clear = camera.clearFlags();
  if (clear == CameraClearFlags::SolidColor || clear == CameraClearFlags::Skybox) {
    // The screen has no alpha of its own: what the camera clears to is opaque.
    const Color bg = camera.backgroundColor();
    const Rgba8 fill{ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255};
    for (int y = state.y0; y < state.y1; ++y) {
      for (int x = state.x0; x < state.x1; ++x) target.at(x, y) = fill;
    }
  }
  if (clear != CameraClearFlags::Nothing) {
    for (int y = state.y0; y < state.y1; ++y) {
      std::fill_n(depth_.begin() + static_cast<std::ptrdiff_t>(y) * width + state.x0, state.x1 - state.x0, kInfinity);
    }
  }

  // What this camera sees, in drawing order.
  std::vector<DrawItem> items;
  int sequence = 0;
  for (const MeshRenderer* renderer : Object::FindObjectsOfType<MeshRenderer>()) {
    if (!renderer->isActiveAndEnabled()) continue;
    const int layer = renderer->gameObject()->layer() & 31;
    if (((static_cast<unsigned>(camera.cullingMask()) >> layer) & 1u) == 0) continue;
    const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
    const Mesh* mesh = filter != nullptr ? filter->sharedMesh() : nullptr;
    if (mesh == nullptr || mesh->vertexCount() == 0 || !mesh->IsDrawable()) continue;
    const Material* first = renderer->sharedMaterial();
    const int queue = first != nullptr ? first->renderQueue() : Shader::kGeometryQueue;
    const Vector3 centre = renderer->transform()->localToWorldMatrix().MultiplyPoint(mesh->bounds().center);
    items.push_back(DrawItem{renderer, queue, renderer->sortingOrder(), camera.WorldToView(centre).z, sequence++});
  }
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    const bool transparent = a.queue >= kTransparentQueueStart;
    if (a.distance != b.distance) return transparent ? a.distance > b.distance : a.distance < b.distance;
    return a.sequence < b.sequence;
  });

  for (const DrawItem& item : items) {
    const Mesh& mesh = *item.renderer->GetComponent<MeshFilter>()->sharedMesh();
    const Matrix4x4 localToWorld = item.renderer->transform()->localToWorldMatrix();
    const int vertexCount = mesh.vertexCount();
    scratch_.resize(static_cast<std::size_t>(vertexCount));
    const auto& positions = mesh.vertices();
    const auto& uvs = mesh.uv();
    const auto& colors = mesh.colors32();
    for (int i = 0; i < vertexCount; ++i) {
      Vertex& v = scratch_[static_cast<std::size_t>(i)];
      const Vector3& p = positions[static_cast<std::size_t>(i)];
      v.view = camera.WorldToView(localToWorld.MultiplyPoint(p));
      v.uv = uvs.empty() ? Vector2(0.0f, 0.0f) : uvs[static_cast<std::size_t>(i)];
      v.color = colors.empty() ? Color(1.0f, 1.0f, 1.0f, 1.0f) : FromBytes(colors[static_cast<std::size_t>(i)]);
      v.local = Vector2(p.x, p.y);
    }
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
      const Material* material = item.renderer->MaterialForSubMesh(sub);
      if (material == nullptr) continue;
      state.material = material;
      const Shader* shader = material->shader();
      state.texture = dynamic_cast<const Texture2D*>(material->mainTexture());
      state.tint = material->color;
      state.blend = shader == nullptr || shader->alphaBlended();
      state.writeDepth = material->renderQueue() < kTransparentQueueStart;
      const bool sprite = IsSpriteShader(shader);
      // A material whose scale and offset were never touched (1, 1 and 0, 0) asks for no
      // clip either; only the toolkit writes a clip area there.
      const Vector2 scale = material->mainTextureScale;
      const Vector2 offset = material->mainTextureOffset;
      const bool untouched = scale.x == 1.0f && scale.y == 1.0f && offset.x == 0.0f && offset.y == 0.0f;
      state.clipArea = sprite && !untouched && (scale.x != 0.0f || scale.y != 0.0f);
      state.clipScale = material->mainTextureScale;
      state.clipOffset = material->mainTextureOffset;
      state.uvTransform = !sprite;
      state.uvScale = material->mainTextureScale;
      state.uvOffset = material->mainTextureOffset;
      DrawSubMesh(state, mesh, sub, target);
    }
  }
}

// [SECTION] Triangles
void SoftwareRenderer::DrawSubMesh(DrawState& state, const Mesh& mesh, int subMesh, Image& target) {
  const auto triangles = mesh.GetTriangles(subMesh);
  if (triangles.empty()) return;
  ++drawCalls_;
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const Vertex tri[3] = {scratch_[static_cast<std::size_t>(triangles[i])],
                           scratch_[static_cast<std::size_t>(triangles[i + 1])],
                           scratch_[static_cast<std::size_t>(triangles[i + 2])]};
    DrawTriangle(state, tri, target);
  }
}

void SoftwareRenderer::DrawTriangle(const DrawState& state, const Vertex* v, Image& target) {
  ++trianglesDrawn_;
  if (state.camera->orthographic()) {
    Rasterize(state, v[0], v[1], v[2], target);
    return;
  }
  // Perspective: cut the triangle at the near plane so nothing behind the eye projects.
  const float nearZ = state.nearPlane;
  Vertex poly[4];
  int count = 0;
  for (int i = 0; i < 3; ++i) {
    const Vertex& a = v[i];
    const Vertex& b = v[(i + 1) % 3];
    const bool aIn = a.view.z >= nearZ;
    const bool bIn = b.view.z >= nearZ;
    if (aIn) poly[count++] = a;
    if (aIn != bIn) {
      const float t = (nearZ - a.view.z) / (b.view.z - a.view.z);
      Vertex m;
      m.view = a.view + (b.view - a.view) * t;
      m.view.z = nearZ;
      m.uv = Vector2(a.uv.x + (b.uv.x - a.uv.x) * t, a.uv.y + (b.uv.y - a.uv.y) * t);
      m.color = Color(a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
                      a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t);
      m.local = Vector2(a.local.x + (b.local.x - a.local.x) * t, a.local.y + (b.local.y - a.local.y) * t);
      if (count < 4) poly[count++] = m;
    }
  }
  for (int i = 1; i + 1 < count; ++i) Rasterize(state, poly[0], poly[i], poly[i + 1], target);
}

void SoftwareRenderer::Rasterize(const DrawState& state, const Vertex& va, const Vertex& vb, const Vertex& vc,
                                 Image& target) {
  const bool perspective = !state.camera->orthographic();
  struct P {
    float x, y, z;
  };
  auto project = [&](const Vertex& v) {
    const Vector3 ndc = state.camera->CameraToViewportNdc(v.view);
    const float sx = state.vx + (ndc.x + 1.0f) * 0.5f * state.vw;
    const float sy = state.vy + (ndc.y + 1.0f) * 0.5f * state.vh;
    return P{sx, static_cast<float>(state.imageHeight) - sy, v.view.z};
  };
  P p0 = project(va);
  P p1 = project(vb);
  P p2 = project(vc);
  const Vertex* a = &va;
  const Vertex* b = &vb;
  const Vertex* c = &vc;
  auto edge = [](const P& from, const P& to, float x, float y) {
    return (to.x - from.x) * (y - from.y) - (to.y - from.y) * (x - from.x);
  };
  float area = edge(p0, p1, p2.x, p2.y);
  if (area == 0.0f || !std::isfinite(area)) return;
  if (area < 0.0f) {
    std::swap(p1, p2);
    std::swap(b, c);
    area = -area;
  }

  const int minX = std::max(state.x0, static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x}))));
  const int maxX = std::min(state.x1 - 1, static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x}))));
  const int minY = std::max(state.y0, static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y}))));
  const int maxY = std::min(state.y1 - 1, static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y}))));
  if (minX > maxX || minY > maxY) return;

  const bool own0 = OwnsEdge(p2.x - p1.x, p2.y - p1.y);
  const bool own1 = OwnsEdge(p0.x - p2.x, p0.y - p2.y);
  const bool own2 = OwnsEdge(p1.x - p0.x, p1.y - p0.y);
  const float iz0 = perspective ? 1.0f / p0.z : 1.0f;
  const float iz1 = perspective ? 1.0f / p1.z : 1.0f;
  const float iz2 = perspective ? 1.0f / p2.z : 1.0f;
  const int width = target.width();

  for (int y = minY; y <= maxY; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    for (int x = minX; x <= maxX; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float w0 = edge(p1, p2, px, py);
      const float w1 = edge(p2, p0, px, py);
      const float w2 = edge(p0, p1, px, py);
      if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
      if ((w0 == 0.0f && !own0) || (w1 == 0.0f && !own1) || (w2 == 0.0f && !own2)) continue;
      const float l0 = w0 / area, l1 = w1 / area, l2 = w2 / area;

      // Attributes are interpolated in view space (1/z weighted for perspective).
      const float q0 = l0 * iz0, q1 = l1 * iz1, q2 = l2 * iz2;
      const float qs = q0 + q1 + q2;
      const float k0 = q0 / qs, k1 = q1 / qs, k2 = q2 / qs;
      const float z = perspective ? 1.0f / qs : l0 * p0.z + l1 * p1.z + l2 * p2.z;
      if (z < state.nearPlane || z > state.farPlane) continue;
      float& depth = depth_[static_cast<std::size_t>(y) * width + x];
      if (z > depth) continue;

      if (state.clipArea) {
        const float lx = k0 * a->local.x + k1 * b->local.x + k2 * c->local.x;
        const float ly = k0 * a->local.y + k1 * b->local.y + k2 * c->local.y;
        const float cx = lx * state.clipScale.x + state.clipOffset.x;
        const float cy = ly * state.clipScale.y + state.clipOffset.y;
        if (std::fabs(cx) > 1.0f || std::fabs(cy) > 1.0f) continue;
      }

      Vector2 uv(k0 * a->uv.x + k1 * b->uv.x + k2 * c->uv.x, k0 * a->uv.y + k1 * b->uv.y + k2 * c->uv.y);
      if (state.uvTransform) {
        uv = Vector2(uv.x * state.uvScale.x + state.uvOffset.x, uv.y * state.uvScale.y + state.uvOffset.y);
      }
      const Color texel = Sample(state, uv);
      const float r = (k0 * a->color.r + k1 * b->color.r + k2 * c->color.r) * texel.r * state.tint.r;
      const float g = (k0 * a->color.g + k1 * b->color.g + k2 * c->color.g) * texel.g * state.tint.g;
      const float bl = (k0 * a->color.b + k1 * b->color.b + k2 * c->color.b) * texel.b * state.tint.b;
      const float al = (k0 * a->color.a + k1 * b->color.a + k2 * c->color.a) * texel.a * state.tint.a;

      Rgba8& out = target.at(x, y);
      if (state.blend) {
        const float s = std::clamp(al, 0.0f, 1.0f);
        if (s <= 0.0f) continue;
        out.r = ToByte(r * s + (out.r / 255.0f) * (1.0f - s));
        out.g = ToByte(g * s + (out.g / 255.0f) * (1.0f - s));
        out.b = ToByte(bl * s + (out.b / 255.0f) * (1.0f - s));
      } else {
        out.r = ToByte(r);
        out.g = ToByte(g);
        out.b = ToByte(bl);
      }
      out.a = 255;
      if (state.writeDepth) depth = z;
    }
  }
}

Color SoftwareRenderer::Sample(const DrawState& state, Vector2 uv) const {
  const Texture2D* texture = state.texture;
  if (texture == nullptr || texture->width() == 0 || texture->height() == 0) return Color(1.0f, 1.0f, 1.0f, 1.0f);
  if (texture->filterMode == FilterMode::Point) return FromBytes(texture->SampleNearest(uv.x, uv.y));
  const float fx = uv.x * static_cast<float>(texture->width()) - 0.5f;
  const float fy = uv.y * static_cast<float>(texture->height()) - 0.5f;
  const float x0f = std::floor(fx);
  const float y0f = std::floor(fy);
  const float tx = fx - x0f;
  const float ty = fy - y0f;
  const int x0 = static_cast<int>(x0f);
  const int y0 = static_cast<int>(y0f);
  const Color c00 = FromBytes(texture->GetPixel32(x0, y0));
  const Color c10 = FromBytes(texture->GetPixel32(x0 + 1, y0));
  const Color c01 = FromBytes(texture->GetPixel32(x0, y0 + 1));
  const Color c11 = FromBytes(texture->GetPixel32(x0 + 1, y0 + 1));
  auto mix = [&](float v00, float v10, float v01, float v11) {
    return (v00 * (1.0f - tx) + v10 * tx) * (1.0f - ty) + (v01 * (1.0f - tx) + v11 * tx) * ty;
  };
  return Color(mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
               mix(c00.a, c10.a, c01.a, c11.a));
}

// [SECTION] Screenshot
std::error_code WriteScreenshot(const std::filesystem::path& path) {
  SoftwareRenderer renderer;
  Image frame;
  renderer.RenderFrame(frame);
  return PngWriter::Write(path, frame);
}

}  // namespace engine
