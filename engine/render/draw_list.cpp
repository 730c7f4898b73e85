#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/game_object.h"
#include "engine/gui/gui_renderer.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture2d.h"
#include "engine/scene_store.h"
#include "engine/screen.h"
#include "engine/static_reset.h"
#include "engine/transform.h"
#include "engine/ui/canvas_painter.h"

namespace engine {

namespace {

// Whether any of the box's corners may fall in the camera's view volume: false only when
// all eight lie outside one of its planes. Drawing does not depend on it; renderers learn
// from it whether a camera saw them.
bool BoundsInView(const Camera& camera, const RenderPass& pass, const Matrix4x4& localToWorld, const Bounds& box) {
  int common = 0x3f;
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner(i & 1 ? box.max().x : box.min().x, i & 2 ? box.max().y : box.min().y,
                         i & 4 ? box.max().z : box.min().z);
    const Vector3 v = camera.WorldToView(localToWorld.MultiplyPoint(corner));
    const float x = v.x * pass.scaleX;
    const float y = v.y * pass.scaleY;
    const float w = pass.orthographic ? 1.0f : v.z;
    int code = 0;
    if (x > w) code |= 1;
    if (x < -w) code |= 2;
    if (y > w) code |= 4;
    if (y < -w) code |= 8;
    if (v.z < pass.nearPlane) code |= 16;
    if (v.z > pass.farPlane) code |= 32;
    common &= code;
    if (common == 0) return true;
  }
  return false;
}

}  // namespace

namespace {

// Perspective geometry is cut just in front of the eye when the camera's near plane is
// not usable (0 or negative).
constexpr float kMinPerspectiveNear = 1e-4f;
constexpr float kDegToRad = 0.017453292f;

bool IsSpriteShader(const Shader* shader) { return shader != nullptr && shader->name().rfind("Unlit/", 0) == 0; }

std::uint8_t ClearByte(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

DrawMaterial DrawMaterial::From(const Material& material) {
  DrawMaterial state;
  const Shader* shader = material.shader();
  state.texture = dynamic_cast<const Texture2D*>(material.mainTexture());
  state.tint = material.color;
  state.blend = shader == nullptr || shader->alphaBlended();
  state.writeDepth = material.renderQueue() < DrawList::kTransparentQueueStart;
  const bool sprite = IsSpriteShader(shader);
  // A material whose scale and offset were never touched (1, 1 and 0, 0) asks for no clip
  // either; only the toolkit writes a clip area there.
  const Vector2 scale = material.mainTextureScale;
  const Vector2 offset = material.mainTextureOffset;
  const bool untouched = scale.x == 1.0f && scale.y == 1.0f && offset.x == 0.0f && offset.y == 0.0f;
  state.clipArea = sprite && !untouched && (scale.x != 0.0f || scale.y != 0.0f);
  state.clipScale = scale;
  state.clipOffset = offset;
  state.uvTransform = !sprite;
  state.uvScale = scale;
  state.uvOffset = offset;
  if (shader != nullptr && shader->drawState()) shader->drawState()(material, state);
  return state;
}

bool FacesAway(const Vector3& a, const Vector3& b, const Vector3& c, bool orthographic) {
  // The normal (b - a) x (c - a) of a front face points back at the eye (the origin of
  // view space, or along -z for an orthographic view).
  const Vector3 n = Vector3::Cross(b - a, c - a);
  const float facing = orthographic ? n.z : Vector3::Dot(n, a);
  return facing >= 0.0f;
}

namespace {

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace

// The lit shader is the default one, drawing opaque; meshes without normals (flat
// sprites, the house's tiles) keep their own colours.
bool DrawList::IsLit(const Material& material, const Mesh& mesh) {
  const Shader* shader = material.shader();
  return shader != nullptr && shader->name() == Shader::kDefaultName && !shader->alphaBlended() &&
         mesh.normals().size() == static_cast<std::size_t>(mesh.vertexCount()) && mesh.vertexCount() > 0;
}

void DrawList::ResetLighting() { ambientLight_ = Color(0.35f, 0.35f, 0.38f, 1.0f); }

namespace {
const bool kLightingResetRegistered = (StaticReset::Register(&DrawList::ResetLighting), true);
}  // namespace

int DrawList::LightVertices(const Mesh& mesh, const Matrix4x4& localToWorld) {
  const int offset = static_cast<int>(litColors_.size());
  const auto& positions = mesh.vertices();
  const auto& normals = mesh.normals();
  const auto& colours = mesh.colors32();
  const std::vector<Light*>& lights = Light::allLights();
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const Vector3 p = localToWorld.MultiplyPoint3x4(positions[i]);
    const Vector3 n = localToWorld.MultiplyVector(normals[i]).normalized();
    Color sum = ambientLight_;
    for (const Light* light : lights) {
      const Vector3 forward = light->transform()->forward();
      Vector3 toLight;
      float attenuation = 1.0f;
      if (light->type() == LightType::Directional) {
        toLight = forward * -1.0f;
      } else {
        const Vector3 offsetToLight = light->transform()->position() - p;
        const float distance = offsetToLight.magnitude();
        if (distance >= light->range() || distance <= 0.0f) continue;
        toLight = offsetToLight / distance;
        const float fall = 1.0f - distance / light->range();
        attenuation = fall * fall;
        if (light->type() == LightType::Spot) {
          const float cosHalf = std::cos(light->spotAngle() * 0.5f * kDegToRad);
          if (Vector3::Dot(toLight * -1.0f, forward) < cosHalf) continue;
        }
      }
      const float lambert = Vector3::Dot(n, toLight);
      if (lambert <= 0.0f) continue;
      const float k = lambert * attenuation * light->intensity();
      const Color c = light->color();
      sum = Color(sum.r + c.r * k, sum.g + c.g * k, sum.b + c.b * k, 1.0f);
    }
    const Color base = colours.empty() ? Color(1.0f, 1.0f, 1.0f, 1.0f) : static_cast<Color>(colours[i]);
    litColors_.push_back(
        static_cast<Color32>(Color(Clamp01(base.r * sum.r), Clamp01(base.g * sum.g), Clamp01(base.b * sum.b), base.a)));
  }
  return offset;
}

void DrawList::Begin(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  passes_.clear();
  commands_.clear();
  litColors_.clear();
}

void DrawList::RecordFrame() {
  Begin(Screen::width(), Screen::height());
  std::vector<const Camera*>& cameras = cameraScratch_;
  cameras.clear();
  for (const Camera* camera : Camera::allCameras()) {
    if (camera->targetTexture() == nullptr && camera->isActiveAndEnabled()) cameras.push_back(camera);
  }
  // By depth, keeping the list's order between equals; an insertion sort, since a stable
  // sort takes a heap buffer each frame and there are few cameras.
  for (std::size_t i = 1; i < cameras.size(); ++i) {
    for (std::size_t j = i; j > 0 && cameras[j - 1]->depth() > cameras[j]->depth(); --j) {
      std::swap(cameras[j - 1], cameras[j]);
    }
  }
  for (const Camera* camera : cameras) RecordCamera(*camera);
  // Canvases over the screen draw over every camera, a pass each in their drawing order;
  // the immediate-mode GUI over them, as the screen fader's cover must hide them too.
  ui::CanvasPainter::RecordAll(*this);
  GuiRenderer::Record(*this);
}

RenderPass& DrawList::AddPass(const RenderPass& pass) {
  passes_.push_back(pass);
  passes_.back().firstCommand = static_cast<int>(commands_.size());
  passes_.back().commandCount = 0;
  return passes_.back();
}

void DrawList::AddCommand(const DrawCommand& command) {
  if (passes_.empty()) return;
  commands_.push_back(command);
  ++passes_.back().commandCount;
}

void DrawList::GatherRenderers() {
  rendererScratch_.clear();
  pathScratch_.clear();
  for (const MeshRenderer* renderer : MeshRenderer::enabledRenderers()) {
    if (!renderer->isActiveAndEnabled()) continue;
    const GameObject& object = *renderer->gameObject();
    const std::size_t start = pathScratch_.size();
    if (!SceneStore::AppendHierarchyPath(object, pathScratch_)) {
      pathScratch_.resize(start);
      continue;
    }
    // The object's own components come before its children's.
    pathScratch_.push_back(0);
    std::size_t component = 0;
    while (component < object.componentCount() && object.GetComponentAt(component) != renderer) ++component;
    pathScratch_.push_back(static_cast<int>(component));
    rendererScratch_.push_back(PlacedRenderer{renderer, start, pathScratch_.size() - start});
  }
  if (rendererScratch_.size() < 2) return;
  const int* paths = pathScratch_.data();
  std::sort(rendererScratch_.begin(), rendererScratch_.end(), [paths](const PlacedRenderer& a, const PlacedRenderer& b) {
    return std::lexicographical_compare(paths + a.pathStart, paths + a.pathStart + a.pathLength, paths + b.pathStart,
                                        paths + b.pathStart + b.pathLength);
  });
}

bool DrawList::CameraPass(const Camera& camera, RenderPass& pass) {
  const Rect r = camera.pixelRect();
  if (r.width <= 0.0f || r.height <= 0.0f) return false;
  pass = RenderPass{};
  pass.x = r.x;
  pass.y = r.y;
  pass.width = r.width;
  pass.height = r.height;
  const CameraClearFlags clear = camera.clearFlags();
  pass.clearColor = clear == CameraClearFlags::SolidColor || clear == CameraClearFlags::Skybox;
  pass.clearDepth = clear != CameraClearFlags::Nothing;
  // The screen has no alpha of its own: what the camera clears to is opaque.
  const Color bg = camera.backgroundColor();
  pass.background = Rgba8{ClearByte(bg.r), ClearByte(bg.g), ClearByte(bg.b), 255};
  pass.orthographic = camera.orthographic();
  const float aspect = camera.aspect();
  if (pass.orthographic) {
    const float h = camera.orthographicSize();
    pass.scaleX = 1.0f / (h * aspect);
    pass.scaleY = 1.0f / h;
  } else {
    const float t = std::tan(camera.fieldOfView() * kDegToRad * 0.5f);
    pass.scaleX = 1.0f / (t * aspect);
    pass.scaleY = 1.0f / t;
  }
  pass.nearPlane = camera.nearClipPlane();
  pass.farPlane = camera.farClipPlane();
  if (!pass.orthographic) pass.nearPlane = std::max(pass.nearPlane, kMinPerspectiveNear);
  pass.camera = &camera;
  return true;
}

Matrix4x4 DrawList::WorldToView(const Camera& camera) { return camera.worldToViewMatrix(); }

void DrawList::RecordCamera(const Camera& camera) {
  RenderPass pass;
  if (!CameraPass(camera, pass)) return;
  AddPass(pass);

  // What this camera sees, in drawing order.
  sortScratch_.clear();
  int sequence = 0;
  GatherRenderers();
  for (const PlacedRenderer& placed : rendererScratch_) {
    const MeshRenderer* renderer = placed.renderer;
    const int layer = renderer->gameObject()->layer() & 31;
    if (((static_cast<unsigned>(camera.cullingMask()) >> layer) & 1u) == 0) continue;
    const MeshFilter* filter = renderer->filter();
    const Mesh* mesh = filter != nullptr ? filter->sharedMesh() : nullptr;
    if (mesh == nullptr || mesh->vertexCount() == 0 || !mesh->IsDrawable()) continue;
    const Material* first = renderer->sharedMaterial();
    const int queue = first != nullptr ? first->renderQueue() : Shader::kGeometryQueue;
    const Matrix4x4 localToWorld = renderer->transform()->localToWorldMatrix();
    const Vector3 centre = localToWorld.MultiplyPoint(mesh->bounds().center);
    if (BoundsInView(camera, pass, localToWorld, mesh->bounds())) renderer->MarkDrawn();
    sortScratch_.push_back(SortItem{renderer, mesh, queue, renderer->sortingOrder(), camera.WorldToView(centre).z, sequence++});
  }
  // The sequence makes the order total, so a plain sort (which takes no heap buffer, as a
  // stable one does) gives the stable order.
  std::sort(sortScratch_.begin(), sortScratch_.end(), [](const SortItem& a, const SortItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    const bool transparent = a.queue >= DrawList::kTransparentQueueStart;
    if (a.distance != b.distance) return transparent ? a.distance > b.distance : a.distance < b.distance;
    return a.sequence < b.sequence;
  });

  const Matrix4x4 worldToView = WorldToView(camera);
  for (const SortItem& item : sortScratch_) {
    // Nothing ran since the mesh was read above.
    const Mesh* mesh = item.mesh;
    const Matrix4x4 localToView = worldToView * item.renderer->transform()->localToWorldMatrix();
    int litOffset = -2;  // not worked out yet for this renderer
    for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
      const Material* material = item.renderer->MaterialForSubMesh(sub);
      if (material == nullptr || mesh->GetTriangles(sub).empty()) continue;
      DrawCommand command{mesh, sub, localToView, DrawMaterial::From(*material)};
      if (IsLit(*material, *mesh)) {
        if (litOffset == -2) litOffset = LightVertices(*mesh, item.renderer->transform()->localToWorldMatrix());
        command.litColorsOffset = litOffset;
        command.cullBack = true;
      }
      AddCommand(command);
    }
  }
}

}  // namespace engine
