/*
 * Draws a control and its descendants into a mesh of the group's own, with one submesh per run of
 * geometry that shares material and shader. While the group is dirty, Render walks the controls,
 * sorts their geometry into buffers_, and compiles those into the mesh; while it is clean, the
 * mesh and the recorded lists are reused. gatherMaterials comes after Render, because it reads the
 * buffers, clip bounds and nested groups that the last walk left behind. A nested group met on the
 * walk renders itself and adds its controls to the outer group's lists.
 */
#include "ui/core/df_render_group.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/render/rect_offset.h"
#include "engine/transform.h"
#include "ui/core/df_triangle_clipping_region.h"
#include "ui/core/df_checksum_util.h"
#include "ui/core/df_control.h"
#include "ui/core/df_gui_manager.h"
#include "ui/core/df_material_cache.h"
#include "ui/core/df_pivot_point.h"
#include "ui/core/df_rect_offset_extensions.h"

namespace {

std::vector<dfRenderGroup*>& ActiveGroups() {
  static auto* groups = new std::vector<dfRenderGroup*>();  // lives for the program
  return *groups;
}

// The contents last only until the next compileBuffers. That is enough: nested groups compile
// during the outer group's walk, before the outer one does, and each copies the result into its
// mesh at once.
dfRenderData& MergeBuffer() {
  static auto* buffer = new dfRenderData(4096);  // shared by every group
  return *buffer;
}

constexpr float kSkipOpacity = 0.001f;

}  // namespace

// Compares squared lengths, so the limit is a length of about 0.00001. Both vectors must be that
// short: a zero size with an offset of (4, 0) is not empty.
bool dfRenderGroupBounds::IsEmpty() const {
  return (offset.x * offset.x + offset.y * offset.y) < 9.9999994e-11f &&
         (size.x * size.x + size.y * size.y) < 9.9999994e-11f;
}

dfRenderGroup::dfRenderGroup()
    : occluders_(dfList<engine::Rect>::Obtain()), renderedControls_(dfList<engine::Ref<dfControl>>::Obtain()) {}

dfRenderGroup::~dfRenderGroup() {
  // Harmless when OnDisable has already removed the group; otherwise it keeps a dangling pointer
  // out of the list.
  std::erase(ActiveGroups(), this);
  activeCount_ = ActiveGroups().size();
  releaseBuffers();
  occluders_->Release();
  renderedControls_->Release();
}

void dfRenderGroup::set_ClipMode(dfRenderGroupClipMode value) {
  if (value == clipMode_) return;
  clipMode_ = value;
  if (dfControl* control = attachedControl_.get()) control->Invalidate();
}

dfRenderGroup* dfRenderGroup::GetRenderGroupForControl(dfControl* control, bool directlyAttachedOnly) {
  if (control == nullptr) return nullptr;
  const engine::Transform* t = control->transform();
  // Groups are tried in the order they were enabled, and the first match is returned.
  for (dfRenderGroup* group : ActiveGroups()) {
    if (group->attachedControl_.get() == control) return group;
    if (!directlyAttachedOnly && t->IsChildOf(group->transform())) return group;
  }
  return nullptr;
}

void dfRenderGroup::InvalidateGroupForControl(dfControl* control) {
  if (control == nullptr) return;
  const engine::Transform* t = control->transform();
  for (dfRenderGroup* group : ActiveGroups()) {
    // Marks every enclosing group instead of stopping at the first, because an outer group reaches
    // a nested one only while walking its own controls, which it does only when dirty.
    if (t->IsChildOf(group->transform())) group->isDirty_ = true;
  }
}

void dfRenderGroup::OnEnable() {
  if (std::find(ActiveGroups().begin(), ActiveGroups().end(), this) == ActiveGroups().end()) ActiveGroups().push_back(this);
  activeCount_ = ActiveGroups().size();
  isDirty_ = true;
  if (!meshRenderer_) initialize();
  meshRenderer_->set_enabled(true);
  if (dfControl* control = attachedControl_.get()) {
    control->Invalidate();
  } else {
    dfGUIManager::InvalidateAll();
  }
  // Looked up last, so the redraw above goes to the control known from before, or to all managers
  // when there was none.
  attachedControl_ = GetComponent<dfControl>();
}

void dfRenderGroup::OnDisable() {
  // Once out of the list the group is no longer found by renderControl, so an enclosing group
  // draws these controls into its own buffers.
  std::erase(ActiveGroups(), this);
  activeCount_ = ActiveGroups().size();
  if (engine::MeshRenderer* renderer = meshRenderer_.get()) renderer->set_enabled(false);
  if (dfControl* control = attachedControl_.get()) control->Invalidate();
}

void dfRenderGroup::OnDestroy() {
  // The filter must let go of the mesh first, since the group owns it and frees it below.
  if (engine::MeshFilter* filter = renderFilter_.get()) filter->set_sharedMesh(nullptr);
  renderFilter_.reset();
  meshRenderer_.reset();
  if (renderMesh_) {
    renderMesh_->Clear();
    renderMesh_.reset();
  }
  dfGUIManager::InvalidateAll();
}

void dfRenderGroup::initialize() {
  engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>();
  if (renderer == nullptr) renderer = gameObject()->AddComponent<engine::MeshRenderer>();
  meshRenderer_ = renderer;
  engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
  if (filter == nullptr) filter = gameObject()->AddComponent<engine::MeshFilter>();
  renderFilter_ = filter;
  renderMesh_ = std::make_unique<engine::Mesh>();
  renderMesh_->MarkDynamic();
  filter->set_sharedMesh(renderMesh_.get());
}

void dfRenderGroup::releaseBuffers() {
  for (dfRenderData* buffer : buffers_) buffer->Release();
  buffers_.clear();
  bufferCount_ = 0;
}

dfRenderData* dfRenderGroup::newBuffer(engine::Material* material) {
  dfRenderData* buffer = dfRenderData::Obtain();
  buffer->Material = material;
  buffers_.push_back(buffer);
  // Counts along with buffers_; a buffer's position there becomes its submesh number.
  ++bufferCount_;
  return buffer;
}

void dfRenderGroup::Render(engine::Camera* renderCamera, dfControl* control, dfList<engine::Rect>& occluders,
                           dfList<engine::Ref<dfControl>>& controls, std::uint32_t checksum, float opacity) {
  if (!meshRenderer_) initialize();
  renderCamera_ = renderCamera;
  attachedControl_ = control;
  if (isDirty_) {
    occluders_->Clear();
    renderedControls_->Clear();
    childGroups_.clear();
    releaseBuffers();
    clipBounds_ = dfRenderGroupBounds{};
    clipRect_ = engine::Rect();

    // An unrestricted bottom entry, so that renderControl can take clipStack_.back() without
    // checking for an empty stack.
    dfTriangleClippingRegion* root = dfTriangleClippingRegion::Obtain();
    clipStack_.clear();
    clipStack_.push_back(root);
    dfRenderData* current = nullptr;
    try {
      renderControl(current, control, checksum, opacity);
    } catch (...) {
      clipStack_.clear();
      root->Release();
      // isDirty_ is still set here, so the next Render clears the half-built lists and starts
      // over.
      throw;
    }
    clipStack_.clear();
    root->Release();

    // Buffers whose geometry was clipped away entirely are dropped.
    std::erase_if(buffers_, [](dfRenderData* b) {
      // Buffers are opened before clipping decides whether anything is left to put in them.
      if (b->Vertices.Count() != 0) return false;
      b->Release();
      return true;
    });
    bufferCount_ = static_cast<int>(buffers_.size());
    if (bufferCount_ == 0) {
      meshRenderer_->set_enabled(false);
      return;
    }
    meshRenderer_->set_enabled(true);
    dfRenderData* merged = compileBuffers();
    engine::Mesh* mesh = renderMesh_.get();
    mesh->Clear(true);
    const int n = merged->Vertices.Count();
    mesh->SetVertices(std::span<const engine::Vector3>(merged->Vertices.Items(), n));
    mesh->SetUVs(std::span<const engine::Vector2>(merged->UV.Items(), std::min(n, merged->UV.Count())));
    mesh->SetColors32(std::span<const engine::Color32>(merged->Colors.Items(), std::min(n, merged->Colors.Count())));
    mesh->set_subMeshCount(static_cast<int>(submeshStarts_.size()));
    const int indexCount = merged->Triangles.Count();
    for (std::size_t k = 0; k < submeshStarts_.size(); ++k) {
      const int start = submeshStarts_[k];
      // Each range runs to the next start, the last one to the end: starts 0, 6, 18 with 30
      // indices give lengths 6, 12 and 12.
      const int end = k + 1 < submeshStarts_.size() ? submeshStarts_[k + 1] : indexCount;
      mesh->SetTriangles(std::span<const int>(merged->Triangles.Items() + start, end - start), static_cast<int>(k));
    }
    isDirty_ = false;
  }
  // Also done when nothing was rebuilt: the caller collects its lists afresh and still needs this
  // group's entries.
  occluders.AddRange(*occluders_);
  controls.AddRange(*renderedControls_);
}

void dfRenderGroup::renderControl(dfRenderData*& buffer, dfControl* control, std::uint32_t checksum, float opacity) {
  if (!control->enabled() || !control->gameObject()->activeSelf()) return;
  // Opacity multiplies down the tree, so 0.5 inside 0.5 draws at 0.25. Once the product is
  // negligible the whole subtree is skipped.
  opacity *= control->get_Opacity();
  if (opacity <= kSkipOpacity) return;
  dfRenderGroup* nested = GetRenderGroupForControl(control, true);
  // The test against this keeps the group from handing its own control back to itself without end.
  if (nested != nullptr && nested != this && nested->enabled()) {
    childGroups_.emplace_back(nested);
    // Passing this group's own lists puts the nested controls at their place in the drawing order.
    nested->Render(renderCamera_.get(), control, *occluders_, *renderedControls_, checksum, opacity);
    return;
  }
  if (!control->get_IsVisibleSelf()) return;
  dfTriangleClippingRegion* clip = clipStack_.back();
  // Folds in the version of each control on the way down, so a change in an ancestor alters the
  // checksum of everything below it.
  checksum = dfChecksumUtil::Calculate(checksum, static_cast<std::uint32_t>(control->get_Version()));
  const engine::Bounds bounds = control->GetBounds();
  const engine::Rect screen = control->GetScreenRect();
  const engine::Rect hot = getHotZone(screen, control);
  if (auto* source = dynamic_cast<dfBufferListSource*>(control)) {
    if (dfList<dfRenderData*>* list = source->GetRenderBuffers()) {
      for (dfRenderData* data : *list) processRenderData(buffer, data, bounds, screen, checksum, clip);
    }
  } else {
    processRenderData(buffer, control->Render(), bounds, screen, checksum, clip);
  }
  // Both lists grow together, even when the hot zone is empty, so entry i of one belongs to entry
  // i of the other.
  occluders_->Add(hot);
  renderedControls_->Add(engine::Ref<dfControl>(control));
  bool pushed = false;
  // Set up only after the control's own geometry was added: clipping applies to its children, not
  // to itself. Triangle clipping nests through the stack, whereas the other modes hold a single
  // rectangle, taken from the first clipping control met.
  if (control->get_ClipChildren()) {
    if (clipMode_ == dfRenderGroupClipMode::Triangles) {
      clipStack_.push_back(dfTriangleClippingRegion::Obtain(clip, *control));
      pushed = true;
    } else if (clipBounds_.IsEmpty()) {
      computeClipBounds(control, screen);
    }
  }
  dfList<dfControl*>& children = control->get_Controls();
  renderedControls_->EnsureCapacity(renderedControls_->Count() + children.Count());
  occluders_->EnsureCapacity(occluders_->Count() + children.Count());
  for (int i = 0; i < children.Count(); ++i) renderControl(buffer, children[i], checksum, opacity);
  // Removed before returning, so that the control's siblings are clipped by the parent's region
  // again.
  if (pushed) {
    clipStack_.back()->Release();
    clipStack_.pop_back();
  }
}

bool dfRenderGroup::shadersMatch(const engine::Shader* a, const engine::Shader* b) {
  // A null shader stands for the material's own and matches only another null.
  if (a == nullptr || b == nullptr) return a == b;
  return a->name() == b->name();
}

bool dfRenderGroup::processRenderData(dfRenderData*& buffer, dfRenderData* data, const engine::Bounds& bounds,
                                      const engine::Rect& screen, std::uint32_t checksum, dfTriangleClippingRegion* clip) {
  engine::Material* material = data != nullptr ? data->Material.get() : nullptr;
  // Null data yields a null material, so the call to IsValid is never made through a null pointer.
  if (material == nullptr || !data->IsValid()) return false;
  // Geometry joins the open buffer only if material and shader agree. The last condition forces a
  // second buffer once a clip rectangle exists: if three controls share a material and the first
  // one clips, buffer 0 holds the first and buffer 1 the other two. gatherMaterials relies on this
  // split.
  const bool keep = buffer != nullptr && buffer->Material.get() == material &&
                    shadersMatch(buffer->Shader.get(), data->Shader.get()) &&
                    !(!clipBounds_.IsEmpty() && bufferCount_ == 1);
  if (!keep) {
    buffer = newBuffer(material);
    // The shader travels with the buffer; the shared material keeps its own.
    buffer->Shader = data->Shader.get();
  }
  if (clipMode_ == dfRenderGroupClipMode::Triangles) return clip->PerformClipping(*buffer, bounds, checksum, *data);
  // A clipRect_ without area means that no clipping control has been met, so everything is kept.
  // Afterwards geometry wholly outside is left out, while a partial overlap is merged uncut.
  if (clipRect_.width == 0.0f || clipRect_.height == 0.0f || dfRectOffsetExtensions::Intersects(clipRect_, screen)) buffer->MergeTransformed(*data);
  return false;
}

engine::Rect dfRenderGroup::getHotZone(const engine::Rect& screen, dfControl* control) {
  if (!control->get_IsInteractive()) return engine::Rect();
  const engine::Vector2 s = control->get_HotZoneScale();
  const float w = screen.width * s.x;
  const float h = screen.height * s.y;
  // Scales about the centre: a 100 by 40 rectangle at (10, 20) with scale (1.5, 2) becomes 150 by
  // 80 at (-15, 0), still centred on (60, 40).
  return engine::Rect(screen.x - (w - screen.width) * 0.5f, screen.y - (h - screen.height) * 0.5f, w, h);
}

void dfRenderGroup::computeClipBounds(dfControl* control, const engine::Rect& screen) {
  const engine::Vector2 size = control->get_Size();
  const engine::RectOffset& pad = control->GetContentPadding();
  // Padding wider than the control is cut to its size, leaving an area of zero, not a negative
  // one. The size itself must not be negative.
  const float h = std::clamp(static_cast<float>(pad.left + pad.right), 0.0f, size.x);
  const float v = std::clamp(static_cast<float>(pad.top + pad.bottom), 0.0f, size.y);
  clipBounds_.size = engine::Vector2(std::max(size.x - h, 0.0f), std::max(size.y - v, 0.0f));
  // The shift of the padded area's centre from the control's centre, with y upwards. A 200 by 100
  // control with padding left 10, right 30, top 5, bottom 15 gets size (160, 80) and offset (-10,
  // 5).
  clipBounds_.offset = engine::Vector2(static_cast<float>(pad.left - pad.right) * 0.5f,
                                       static_cast<float>(pad.bottom - pad.top) * 0.5f);
  clipRect_ = screen;
}

dfRenderData* dfRenderGroup::compileBuffers() {
  dfRenderData& merged = MergeBuffer();
  submeshStarts_.clear();
  merged.Clear();
  int total = 0;
  for (int i = 0; i < bufferCount_; ++i) total += buffers_[static_cast<std::size_t>(i)]->Vertices.Count();
  merged.EnsureCapacity(total);
  for (int i = 0; i < bufferCount_; ++i) {
    // Noted before merging, so it is the index at which this buffer's triangles begin.
    submeshStarts_.push_back(merged.Triangles.Count());
    // No transform here: the vertices were brought to world space when they entered the buffer.
    merged.Merge(*buffers_[static_cast<std::size_t>(i)], false);
  }
  // The mesh hangs on this object and is placed by its transform, so the world positions must be
  // made local to it.
  merged.ApplyTransform(transform()->worldToLocalMatrix());
  return &merged;
}

void dfRenderGroup::gatherMaterials(int& renderQueue) {
  materials_.clear();
  dfControl* attached = attachedControl_.get();
  for (int i = 0; i < bufferCount_; ++i) {
    dfRenderData* buffer = buffers_[static_cast<std::size_t>(i)];
    engine::Material* base = buffer->Material.get();
    if (base == nullptr) continue;
    engine::Material* m = dfMaterialCache::Lookup(base);
    engine::Shader* shader = buffer->Shader.get();
    // A differing shader must not be written into the shared base material, so if the first lookup
    // returned base itself, another is asked for.
    if (shader != nullptr && m == base && shader != base->shader()) m = dfMaterialCache::Lookup(base);
    m->set_mainTexture(base->mainTexture());
    // Copies are handed out again in later frames: one that carried another buffer's
    // shader then must get the base shader back.
    m->set_shader(shader != nullptr ? shader : base->shader());
    // Wipes the clip values a reused copy may still carry; zero is what an unclipped buffer keeps.
    m->mainTextureScale = engine::Vector2(0.0f, 0.0f);
    m->mainTextureOffset = engine::Vector2(0.0f, 0.0f);
    // The counter is shared by reference with nested groups: starting from 10, two buffers get 11
    // and 12, and the first nested buffer gets 13.
    m->set_renderQueue(++renderQueue);
    // The first buffer holds what was drawn up to the clipping control itself: no clip.
    if (clipMode_ == dfRenderGroupClipMode::Shader && !clipBounds_.IsEmpty() && i != 0 && attached != nullptr) {
      const engine::Vector3 c = dfPivotPointExtensions::TransformToCenter(attached->get_Pivot(), attached->get_Size());
      const float p = attached->PixelsToUnits();
      // Scale and offset carry the clip rectangle to the shader. For a clip size of (160, 80),
      // offset (-10, 5), 0.01 units per pixel and a centred pivot with c at zero, the scale is
      // (-1.25, -2.5) and the offset (-0.125, 0.125).
      m->mainTextureScale = engine::Vector2(1.0f / (p * (clipBounds_.size.x * -0.5f)), 1.0f / (p * (clipBounds_.size.y * -0.5f)));
      m->mainTextureOffset = engine::Vector2((c.x + clipBounds_.offset.x) / clipBounds_.size.x * 2.0f,
                                             (c.y + clipBounds_.offset.y) / clipBounds_.size.y * 2.0f);
    }
    materials_.push_back(m);
  }
  if (engine::MeshRenderer* renderer = meshRenderer_.get()) {
    // The materials follow the order of buffers_, which is also the order of the submeshes.
    renderer->set_sharedMaterials(std::span<engine::Material* const>(materials_.data(), materials_.size()));
  }
  for (auto& child : childGroups_) {
    // The list dates from the last walk, so a group may have gone since; get then returns null and
    // it is passed over.
    if (dfRenderGroup* group = child.get()) group->gatherMaterials(renderQueue);
  }
}
