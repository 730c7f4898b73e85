#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/game_object.h"
#include "engine/gui/gui_renderer.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture2d.h"
#include "engine/scene_store.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "engine/ui/canvas_painter.h"

namespace engine {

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
  return state;
}

void DrawList::Begin(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  passes_.clear();
  commands_.clear();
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

void DrawList::RecordCamera(const Camera& camera) {
  const Rect r = camera.pixelRect();
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  RenderPass pass;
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
  AddPass(pass);

  // What this camera sees, in drawing order.
  sortScratch_.clear();
  int sequence = 0;
  GatherRenderers();
  for (const PlacedRenderer& placed : rendererScratch_) {
    const MeshRenderer* renderer = placed.renderer;
    const int layer = renderer->gameObject()->layer() & 31;
    if (((static_cast<unsigned>(camera.cullingMask()) >> layer) & 1u) == 0) continue;
    const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
    const Mesh* mesh = filter != nullptr ? filter->sharedMesh() : nullptr;
    if (mesh == nullptr || mesh->vertexCount() == 0 || !mesh->IsDrawable()) continue;
    const Material* first = renderer->sharedMaterial();
    const int queue = first != nullptr ? first->renderQueue() : Shader::kGeometryQueue;
    const Vector3 centre = renderer->transform()->localToWorldMatrix().MultiplyPoint(mesh->bounds().center);
    sortScratch_.push_back(SortItem{renderer, queue, renderer->sortingOrder(), camera.WorldToView(centre).z, sequence++});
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

  // World to the camera's view axes (x right, y up, z forward): undo its placement.
  const Transform* eye = camera.transform();
  const Matrix4x4 worldToView =
      Matrix4x4::Rotate(Quaternion::Inverse(eye->rotation())) * Matrix4x4::Translate(eye->position() * -1.0f);
  for (const SortItem& item : sortScratch_) {
    const Mesh* mesh = item.renderer->GetComponent<MeshFilter>()->sharedMesh();
    const Matrix4x4 localToView = worldToView * item.renderer->transform()->localToWorldMatrix();
    for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
      const Material* material = item.renderer->MaterialForSubMesh(sub);
      if (material == nullptr || mesh->GetTriangles(sub).empty()) continue;
      AddCommand(DrawCommand{mesh, sub, localToView, DrawMaterial::From(*material)});
    }
  }
}

}  // namespace engine
