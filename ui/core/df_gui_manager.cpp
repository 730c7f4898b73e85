#include "ui/core/df_gui_manager.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/component_watch.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/math/mathf.h"
#include "engine/math/point_batch.h"
#include "engine/physics/box_collider.h"
#include "engine/screen.h"
#include "engine/structure_version.h"
#include "engine/transform.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_checksum_util.h"
#include "ui/core/df_control.h"
#include "ui/core/df_gui_camera.h"
#include "ui/core/df_input_manager.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_material_cache.h"
#include "ui/core/df_render_group.h"
#include "ui/text/fonts/df_font_tracker.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

// [SECTION] Class-wide state
namespace {

constexpr const char* kNoCameraMessage = "dfGUIManager: no render camera; nothing is drawn";
constexpr const char* kNoMeshesMessage = "dfGUIManager: the render meshes are missing";
constexpr const char* kClipStackMessage = "dfGUIManager: the clip stack is unbalanced after a render";
constexpr const char* kHitListsMessage = "dfGUIManager: hit lists of the last render do not match";
constexpr const char* kPushNullMessage = "dfGUIManager: cannot push a null control onto the modal stack";
constexpr const char* kPopEmptyMessage = "dfGUIManager: the modal stack is empty";
// The width derived from the height uses this ratio, not 4/3.
constexpr float kDefaultAspect = 1.33333f;
constexpr float kSkipOpacity = 0.001f;

std::vector<dfGUIManager*>& Managers() {
  static auto* managers = new std::vector<dfGUIManager*>();  // lives for the program
  return *managers;
}

dfRenderData& CombinedBuffer() {
  static auto* buffer = new dfRenderData(dfGUIManager::kCombinedBufferCapacity);  // shared by every render
  return *buffer;
}

engine::Plane* SharedPlanes() {
  static engine::Plane planes[4];
  return planes;
}

engine::Ref<dfControl>& Focused() {
  static engine::Ref<dfControl> focused;
  return focused;
}

std::vector<dfGUIManager::ModalControlReference>& ModalStack() {
  static auto* stack = new std::vector<dfGUIManager::ModalControlReference>();
  return *stack;
}

// Exact equality, down to the sign of zero: reused geometry must be the very bytes a
// new computation would give.
bool SameBits(const engine::Matrix4x4& a, const engine::Matrix4x4& b) {
  return std::memcmp(&a, &b, sizeof(engine::Matrix4x4)) == 0;
}

// Asks for what the walk will read of the next few controls of a list (see
// dfControl::PrefetchForRender). A handler may change the list while the walk is in it:
// this reads it as it is now.
void PrefetchAhead(dfList<dfControl*>& controls, int at) {
  const int n = controls.Count();
  dfControl* const* items = controls.Items();
  if (at + 3 < n) items[at + 3]->PrefetchForRender();
  if (at + 2 < n) items[at + 2]->PrefetchObjectForRender();
  if (at + 1 < n) items[at + 1]->PrefetchPlacementForRender();
}

// The controls of a subtree, found as GameObject::GetComponentsInChildren finds them (the
// active objects depth first, each object's components in order, disabled ones too),
// but each dynamic type is asked once whether it is a control: a full refresh visits
// every component of the tree, and a cast per component was most of its walk.
class ControlFinder {
 public:
  void Collect(const engine::GameObject& object, std::vector<dfControl*>& out) {
    if (!object.activeInHierarchy()) return;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
      if (dfControl* control = AsControl(object.GetComponentAt(i))) out.push_back(control);
    }
    const engine::Transform* placement = object.transform();
    const int children = placement != nullptr ? placement->childCount() : 0;
    // The search is bound by memory: each object, its component list and each component
    // (whose type is asked) sit apart. The children of one object are looked up a batch
    // at a time, so the lines of all of them are on their way before the first is
    // visited, instead of one miss after another.
    constexpr int kBatch = 32;
    const engine::GameObject* batch[kBatch];
    for (int first = 0; first < children; first += kBatch) {
      const int n = std::min(kBatch, children - first);
      for (int i = 0; i < n; ++i) {
        batch[i] = placement->GetChild(first + i)->gameObject();
        batch[i]->PrefetchState();
      }
      for (int i = 0; i < n; ++i) {
        const engine::GameObject& child = *batch[i];
        for (std::size_t k = 0; k < child.componentCount(); ++k) __builtin_prefetch(child.GetComponentAt(k));
      }
      for (int i = 0; i < n; ++i) Collect(*batch[i], out);
    }
  }

 private:
  // For a dynamic type: whether it is a control, and where the control part starts.
  struct Kind {
    const std::type_info* type;
    bool control;
    std::ptrdiff_t offset;
  };
  dfControl* AsControl(engine::Component* component) {
    if (component == nullptr) return nullptr;
    const std::type_info& type = typeid(*component);
    for (std::size_t i = 0; i < kindCount_; ++i) {
      const Kind& kind = kinds_[i];
      // Compared by address: names would cost a string comparison against every other
      // type in the table. A type known under a second address is cast once more and
      // gets an entry of its own.
      if (kind.type == &type) return kind.control ? Shift(component, kind.offset) : nullptr;
    }
    dfControl* control = dynamic_cast<dfControl*>(component);
    // A tree of more kinds than the table holds casts the rest each time.
    if (kindCount_ < kinds_.size()) {
      const std::ptrdiff_t offset =
          control != nullptr ? reinterpret_cast<char*>(control) - reinterpret_cast<char*>(component) : 0;
      kinds_[kindCount_++] = {&type, control != nullptr, offset};
    }
    return control;
  }
  static dfControl* Shift(engine::Component* component, std::ptrdiff_t offset) {
    return reinterpret_cast<dfControl*>(reinterpret_cast<char*>(component) + offset);
  }
  std::array<Kind, 16> kinds_{};
  std::size_t kindCount_ = 0;
};

std::uint64_t NextGeneration() {
  static std::uint64_t generation = 0;
  return ++generation;
}

// Stands for an op that copies the values as they are.
struct CopyAsIs {};

// Writes op(from[0..n)) at `at`, growing the list where it is shorter.
template <class T, class Op>
void PutRange(dfList<T>& into, int at, const T* from, int n, Op op) {
  // Appended at the end, a plain copy is done by the growth itself (the usual case when
  // everything is written anew: the draw calls were cut to their length last time).
  constexpr bool kAsIs = std::is_same_v<Op, CopyAsIs>;
  const bool appended = into.Count() == at;
  // Grown with copies of `from`, overwritten below.
  while (into.Count() < at + n) {
    const int missing = std::min(n, at + n - into.Count());
    into.AddRangeArray(std::span<const T>(from, static_cast<std::size_t>(missing)));
  }
  T* items = into.Items() + at;
  if constexpr (kAsIs) {
    (void)op;
    if (!appended) std::copy(from, from + n, items);
  } else {
    for (int i = 0; i < n; ++i) items[i] = op(from[i]);
  }
}

// Writes `words` 4-byte words of `from`, each plus `base`, over `into` and tells whether
// any word's bits changed. One pass in 16-byte steps, no per-element checks (the caller
// has made sure the range is in the list): a segment's lists hold a few words each, and
// a loop the compiler vectorises itself spends more on its checks and tails than on them.
[[gnu::always_inline]] inline bool OverwriteWordsAt(unsigned char* into, const unsigned char* from, std::size_t words, std::uint32_t base) {
#if defined(__SSE2__)
  const __m128i add = _mm_set1_epi32(static_cast<int>(base));
  __m128i diff = _mm_setzero_si128();
  std::size_t w = 0;
  for (; w + 4 <= words; w += 4) {
    const __m128i value = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * w)), add);
    diff = _mm_or_si128(diff, _mm_xor_si128(value, _mm_loadu_si128(reinterpret_cast<const __m128i*>(into + 4 * w))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(into + 4 * w), value);
  }
  if (w + 2 <= words) {
    const __m128i value = _mm_add_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + 4 * w)), add);
    // The upper half is not in the range: only the lower one is compared.
    diff = _mm_or_si128(diff, _mm_move_epi64(_mm_xor_si128(value, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(into + 4 * w)))));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(into + 4 * w), value);
    w += 2;
  }
  std::uint32_t tail = 0;
  if (w < words) {
    std::uint32_t value, old;
    std::memcpy(&value, from + 4 * w, sizeof value);
    std::memcpy(&old, into + 4 * w, sizeof old);
    value += base;
    tail = value ^ old;
    std::memcpy(into + 4 * w, &value, sizeof value);
  }
  return tail != 0 || _mm_movemask_epi8(_mm_cmpeq_epi32(diff, _mm_setzero_si128())) != 0xFFFF;
#else
  std::uint32_t changed = 0;
  for (std::size_t w = 0; w < words; ++w) {
    std::uint32_t value, old;
    std::memcpy(&value, from + 4 * w, sizeof value);
    std::memcpy(&old, into + 4 * w, sizeof old);
    value += base;
    changed |= value ^ old;
    std::memcpy(into + 4 * w, &value, sizeof value);
  }
  return changed != 0;
#endif
}

// The same over a list's items (indices with their base, or any list of 4-byte words
// with none).
template <class T>
[[gnu::always_inline]] inline bool OverwriteWords(T* into, const T* from, int n, std::uint32_t base = 0) {
  static_assert(sizeof(T) % sizeof(std::uint32_t) == 0 && std::is_trivially_copyable_v<T>, "copied as words");
  return OverwriteWordsAt(reinterpret_cast<unsigned char*>(into), reinterpret_cast<const unsigned char*>(from),
                          static_cast<std::size_t>(n) * (sizeof(T) / sizeof(std::uint32_t)), base);
}

// Whether `a` and `b` hold the same bits, `bytes` (a multiple of 16) of them.
[[gnu::always_inline]] inline bool SameBytes(const void* a, const void* b, std::size_t bytes) {
#if defined(__SSE2__)
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  __m128i diff = _mm_setzero_si128();
#pragma GCC unroll 4
  for (std::size_t i = 0; i < bytes; i += 16) {
    diff = _mm_or_si128(diff, _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i)),
                                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + i))));
  }
  return _mm_movemask_epi8(_mm_cmpeq_epi32(diff, _mm_setzero_si128())) == 0xFFFF;
#else
  return std::memcmp(a, b, bytes) == 0;
#endif
}

}  // namespace

// The lists of a render-data buffer, in one order: vertices, UV, colours, normals,
// tangents, indices.
template <class F>
void dfGUIManager::ForEachList(dfRenderData& into, const dfRenderData& from, F f) {
  f(0, into.Vertices, from.Vertices);
  f(1, into.UV, from.UV);
  f(2, into.Colors, from.Colors);
  f(kNormalList, into.Normals, from.Normals);
  f(kTangentList, into.Tangents, from.Tangents);
  f(kIndexList, into.Triangles, from.Triangles);
}

engine::Event<dfGUIManager*> dfGUIManager::RenderStarting;
engine::Event<dfGUIManager*> dfGUIManager::RenderFinished;

dfGUIManager::dfGUIManager()
    : drawCallBuffers_(dfList<dfRenderData*>::Obtain()),
      hitRects_(dfList<engine::Rect>::Obtain(kHitRectCapacity)),
      controlsRendered_(dfList<engine::Ref<dfControl>>::Obtain()),
      drawCallIndices_(dfList<int>::Obtain()) {}

dfGUIManager::~dfGUIManager() {
  std::erase(Managers(), this);
  releaseDrawCallBuffers();
  clearClipStack();
  drawCallBuffers_->Release();
  hitRects_->Release();
  controlsRendered_->Release();
  drawCallIndices_->Release();
}

// [SECTION] Settings
void dfGUIManager::set_ScaleFactor(float value) {
  if (Mathf::Approximately(value, ScaleFactor_)) return;
  ScaleFactor_ = value;
  refreshScreenSize();
}

void dfGUIManager::set_UIScaleMultiplies(bool value) {
  if (value == UIScaleMultiplies_) return;
  UIScaleMultiplies_ = value;
  refreshScreenSize();
}

void dfGUIManager::set_FixedWidth(int value) {
  if (value == FixedWidth_) return;
  FixedWidth_ = value;
  refreshScreenSize();
}

void dfGUIManager::set_FixedHeight(int value) {
  if (value == FixedHeight_) return;
  const int previous = FixedHeight_;
  FixedHeight_ = value;
  handleHeightChange(static_cast<float>(previous), static_cast<float>(value));
}

void dfGUIManager::set_PixelPerfectMode(bool value) {
  if (value == PixelPerfectMode_) return;
  PixelPerfectMode_ = value;
  refreshScreenSize();
  Invalidate();
}

void dfGUIManager::set_ViewOffset(Vector2 value) {
  if (value.x == ViewOffset_.x && value.y == ViewOffset_.y) return;
  ViewOffset_ = value;
  Invalidate();
}

void dfGUIManager::set_RenderCamera(engine::Camera* value) {
  if (value == RenderCamera_.get()) return;
  RenderCamera_ = value;
  Invalidate();
  if (value != nullptr && value->GetComponent<dfGUICamera>() == nullptr) value->gameObject()->AddComponent<dfGUICamera>();
  if (dfInputManager* input = inputManager_.get()) input->set_RenderCamera(value);
}

void dfGUIManager::set_ShareBuffersPerMaterial(bool value) {
  if (value == ShareBuffersPerMaterial_) return;
  ShareBuffersPerMaterial_ = value;
  invalidateControls();
}

void dfGUIManager::set_BuildNormals(bool value) {
  if (value == BuildNormals_) return;
  BuildNormals_ = value;
  if (meshesCreated_) {
    meshes_[0]->Clear();
    meshes_[1]->Clear();
    dfRenderData::FlushObjectPool();
    invalidateControls();
  }
}

void dfGUIManager::set_DefaultAtlas(dfAtlas* value) {
  if (dfAtlas::Equals(value, DefaultAtlas_.get())) return;
  DefaultAtlas_ = value;
  invalidateControls();
}

dfFontBase* dfGUIManager::get_DefaultFont() const { return DefaultFont_.get(); }

void dfGUIManager::set_DefaultFont(dfFontBase* value) {
  if (value == DefaultFont_.get()) return;
  DefaultFont_ = value;
  invalidateControls();
}

void dfGUIManager::set_FirstRenderQueue(int value) {
  if (value == FirstRenderQueue_) return;
  FirstRenderQueue_ = value;
  RefreshAll();
}

void dfGUIManager::invalidateControls() {
  // The list is kept between refreshes, so a refresh allocates nothing once it has
  // grown. Taken out while in use: an Invalidate that refreshes again (a handler of
  // a control's own) gets a list of its own rather than the one being walked.
  // The search is not made again while no subtree has changed what it holds: most of a
  // refresh was this search, every transform, object and component of the tree read.
  std::vector<dfControl*> controls = std::move(foundControls_);
  const std::uint64_t structure = engine::StructureVersion();
  if (!foundValid_ || foundStructure_ != structure) {
    controls.clear();
    ControlFinder().Collect(*gameObject(), controls);
  }
  foundValid_ = false;
  for (dfControl* control : controls) control->Invalidate();
  refreshed_ = true;
  // The numbering is the one the kept roots were given while the hierarchy stands as
  // they were found under; inside a render the walk is in that list, so it is left alone.
  if (renderDepth_ == 0) {
    currentRoots();
  } else {
    renumberControls(nullptr);
  }
  if (controls.capacity() >= foundControls_.capacity()) {
    foundControls_ = std::move(controls);
    // Known only while nothing changed the tree since the search.
    foundValid_ = engine::StructureVersion() == structure;
    foundStructure_ = structure;
  }
}

void dfGUIManager::flushPools() { dfRenderData::FlushObjectPool(); }

float dfGUIManager::PixelsToUnits() const { return ScaleFactor_ * (2.0f / static_cast<float>(FixedHeight_)); }

Vector2 dfGUIManager::GetScreenSize() const {
  const engine::Camera* camera = RenderCamera_.get();
  Vector2 size;
  if (camera == nullptr) {
    size = Vector2(static_cast<float>(FixedWidth_), static_cast<float>(FixedHeight_));
    if (!UIScaleMultiplies_) size = size / ScaleFactor_;
  } else {
    const float w = static_cast<float>(camera->pixelWidth());
    const float h = static_cast<float>(camera->pixelHeight());
    const float fx = PixelPerfectMode_ ? 1.0f : w / static_cast<float>(FixedWidth_);
    const float fy = PixelPerfectMode_ ? 1.0f : h / static_cast<float>(FixedHeight_);
    size = Vector2(std::ceil(w / fx), std::ceil(h / fy));
    size = UIScaleMultiplies_ ? size * ScaleFactor_ : size / ScaleFactor_;
  }
  return Vector2(std::min(size.x, static_cast<float>(FixedWidth_)), std::min(size.y, static_cast<float>(FixedHeight_)));
}

Vector2 dfGUIManager::ScreenToGui(Vector2 screen) const {
  const Vector2 size = GetScreenSize();
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) camera = RenderCamera_.get();
  if (camera == nullptr) return screen;
  return Vector2(size.x * (screen.x / static_cast<float>(camera->pixelWidth())),
                 size.y - size.y * (screen.y / static_cast<float>(camera->pixelHeight())));
}

Vector2 dfGUIManager::WorldToGuiPoint(const Vector3& world) const {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) camera = RenderCamera_.get();
  if (camera == nullptr) return Vector2();
  const Vector3 s = camera->WorldToScreenPoint(world);
  return ScreenToGui(Vector2(s.x, s.y));
}

// [SECTION] Root controls
void dfGUIManager::AddControl(dfControl* control) { control->transform()->SetParent(transform(), true); }

dfControl* dfGUIManager::AddFromPrefab(const engine::GameObject& prefab) {
  if (prefab.GetComponent<dfControl>() == nullptr) throw std::bad_cast();
  engine::GameObject* instance = engine::Object::Instantiate(prefab, transform());
  instance->set_layer(gameObject()->layer());
  dfControl* control = instance->GetComponent<dfControl>();
  control->transform()->SetParent(transform(), true);
  control->PerformLayout();
  MoveToFront(control);
  return control;
}

int dfGUIManager::highestRootZOrder() {
  dfList<dfControl*>* roots = collectRootControls();
  int result = -1;
  // A root not placed yet still has the largest z-order as its mark: one above it would
  // overflow.
  for (dfControl* root : *roots) {
    if (root->get_ZOrder() != std::numeric_limits<int>::max()) result = std::max(result, root->get_ZOrder());
  }
  roots->Release();
  return result;
}

void dfGUIManager::MoveToFront(dfControl* control) {
  dfControl* root = control->get_Parent() != nullptr ? control->GetRootContainer() : control;
  dfList<dfControl*>* roots = collectRootControls();
  int n = 0;
  for (dfControl* other : *roots) {
    if (other != root) other->set_ZOrder(n++);
  }
  root->set_ZOrder(n);
  roots->Release();
  Invalidate();
}

void dfGUIManager::MoveToBack(dfControl* control) {
  dfControl* root = control->get_Parent() != nullptr ? control->GetRootContainer() : control;
  dfList<dfControl*>* roots = collectRootControls();
  root->set_ZOrder(0);
  int n = 1;
  for (dfControl* other : *roots) {
    if (other != root) other->set_ZOrder(n++);
  }
  roots->Release();
  Invalidate();
}

const std::vector<dfGUIManager*>& dfGUIManager::EnabledManagers() { return Managers(); }

int dfGUIManager::CompareTo(const dfGUIManager* other) const {
  if (FirstRenderQueue_ != other->FirstRenderQueue_) return FirstRenderQueue_ < other->FirstRenderQueue_ ? -1 : 1;
  const engine::Camera* a = RenderCamera_.get();
  const engine::Camera* b = other->RenderCamera_.get();
  if (a != nullptr && b != nullptr && a->depth() != b->depth()) return a->depth() < b->depth() ? -1 : 1;
  return 0;
}

// [SECTION] Lifecycle
void dfGUIManager::Awake() {}

void dfGUIManager::Start() { prepare(); }

void dfGUIManager::prepare() {
  if (prepared_) return;
  prepared_ = true;
  const int bit = 1 << (gameObject()->layer() & 31);
  for (engine::Camera* camera : engine::Camera::allCameras()) camera->set_eventMask(camera->eventMask() & ~bit);
}

void dfGUIManager::OnEnable() {
  const int bit = 1 << (gameObject()->layer() & 31);
  for (engine::Camera* camera : engine::Camera::allCameras()) camera->set_eventMask(camera->eventMask() & ~bit);
  if (!meshRenderer_) createRenderObjects();
  if (std::find(Managers().begin(), Managers().end(), this) == Managers().end()) Managers().push_back(this);
  FramesRendered_ = TotalDrawCalls_ = TotalTriangles_ = 0;
  if (engine::MeshRenderer* renderer = meshRenderer_.get()) renderer->set_enabled(true);
  dfInputManager* input = GetComponent<dfInputManager>();
  if (input == nullptr) input = gameObject()->AddComponent<dfInputManager>();
  inputManager_ = input;
  input->set_RenderCamera(RenderCamera_.get());
  refreshScreenSize();
  Invalidate();
}

void dfGUIManager::OnDisable() {
  std::erase(Managers(), this);
  if (engine::MeshRenderer* renderer = meshRenderer_.get()) renderer->set_enabled(false);
  releaseDrawCallBuffers();
}

void dfGUIManager::OnDestroy() {
  if (Managers().empty()) dfMaterialCache::Clear();
  if (engine::MeshFilter* filter = meshFilter_.get()) filter->set_sharedMesh(nullptr);
  meshes_[0].reset();
  meshes_[1].reset();
  meshesCreated_ = false;
}

void dfGUIManager::createRenderObjects() {
  if (!RenderCamera_) {
    engine::Debug::LogError(kNoCameraMessage);
    return;
  }
  engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>();
  if (renderer == nullptr) renderer = gameObject()->AddComponent<engine::MeshRenderer>();
  meshRenderer_ = renderer;
  engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
  if (filter == nullptr) filter = gameObject()->AddComponent<engine::MeshFilter>();
  meshFilter_ = filter;
  for (auto& mesh : meshes_) {
    mesh = std::make_unique<engine::Mesh>();
    mesh->MarkDynamic();
  }
  for (MeshSync& sync : meshSync_) sync.whole = true;
  meshesCreated_ = true;
  if (FixedWidth_ < 0) {
    FixedWidth_ = Mathf::RoundToInt(static_cast<float>(FixedHeight_) * kDefaultAspect);
    for (dfControl* control : gameObject()->GetComponentsInChildren<dfControl>()) control->resetLayout();
  }
}

void dfGUIManager::Update() {
  // Insertion sort: stable, and free of the scratch buffer std::stable_sort allocates
  // (every manager sorts the short list every frame).
  auto& managers = Managers();
  for (std::size_t i = 1; i < managers.size(); ++i) {
    for (std::size_t j = i; j > 0 && managers[j]->CompareTo(managers[j - 1]) < 0; --j) std::swap(managers[j], managers[j - 1]);
  }
  if (!RenderCamera_ || !enabled()) {
    if (engine::MeshRenderer* renderer = meshRenderer_.get()) renderer->set_enabled(false);
    return;
  }
  if (!meshesCreated_) createRenderObjects();
  const int children = transform()->childCount();
  if (children != cachedChildCount_) {
    cachedChildCount_ = children;
    Invalidate();
  }
  const Vector2 size = GetScreenSize();
  if ((size - cachedScreenSize_).sqrMagnitude() > Mathf::Epsilon) {
    const dfLivenessGuard guard(this);
    handleScreenSizeChange(cachedScreenSize_, size);
    if (guard) cachedScreenSize_ = size;
  }
}

void dfGUIManager::refreshScreenSize() {
  const engine::Camera* camera = RenderCamera_.get();
  // Every screen-size computation reads the camera; without one there is nothing to do.
  if (camera == nullptr) return;
  handleHeightChange(static_cast<float>(FixedHeight_), static_cast<float>(camera->pixelHeight()));
}

void dfGUIManager::handleHeightChange(float oldHeight, float newHeight) {
  const engine::Camera* camera = RenderCamera_.get();
  if (camera == nullptr) return;
  const float a = camera->aspect();
  handleScreenSizeChange(Vector2(a * oldHeight, oldHeight), Vector2(a * newHeight, newHeight));
}

void dfGUIManager::handleScreenSizeChange(Vector2 previous, Vector2 current) {
  if (shuttingDown_) return;
  cachedScreenSize_ = current;
  halfPixelVerdict_ = -1;
  const engine::Camera* camera = RenderCamera_.get();
  const float a = camera != nullptr ? camera->aspect() : 1.0f;
  previous = Vector2(a * previous.y, previous.y);
  current = Vector2(a * current.y, current.y);
  std::vector<dfControl*> controls = gameObject()->GetComponentsInChildren<dfControl>();
  std::stable_sort(controls.begin(), controls.end(),
                   [](const dfControl* x, const dfControl* y) { return x->get_RenderOrder() < y->get_RenderOrder(); });
  std::vector<engine::Ref<dfControl>> alive(controls.begin(), controls.end());
  // The controls' resolution handlers may destroy this manager's object.
  const dfLivenessGuard guard(this);
  for (auto it = alive.rbegin(); guard && it != alive.rend(); ++it) {
    dfControl* control = it->get();
    if (control == nullptr) continue;
    if (PixelPerfectMode_ && control->get_Parent() == nullptr) control->MakePixelPerfect();
    control->OnResolutionChanged(previous, current);
  }
  for (auto& ref : alive) {
    if (!guard) return;
    if (dfControl* control = ref.get()) control->PerformLayout();
  }
  if (!guard) return;
  if (PixelPerfectMode_) {
    for (auto& ref : alive) {
      if (dfControl* control = ref.get(); control != nullptr && control->get_Parent() == nullptr) control->MakePixelPerfect();
    }
  }
  isDirty_ = true;
  refreshViewSetup();
}

// [SECTION] Render pipeline
void dfGUIManager::Invalidate() {
  if (isDirty_) return;
  isDirty_ = true;
  refreshViewSetup();
}

void dfGUIManager::InvalidateAll() {
  for (dfGUIManager* manager : Managers()) manager->Invalidate();
}

void dfGUIManager::RefreshAll(bool force) {
  // The managers as they stand now: a refresh may enable or destroy managers, and only
  // those there at the start are refreshed. The copy's room is kept for the next call;
  // a refresh started from inside one copies into a list of its own.
  static std::vector<engine::Ref<dfGUIManager>> kept;
  std::vector<engine::Ref<dfGUIManager>> managers = std::move(kept);
  managers.assign(Managers().begin(), Managers().end());
  for (std::size_t i = 0; i < managers.size(); ++i) {
    // Held by handle: a handler of an earlier manager's render may destroy a later one.
    dfGUIManager* manager = managers[i].get();
    if (manager == nullptr || !manager->meshesCreated_) continue;
    manager->invalidateControls();
    if (force) manager->Render();
  }
  if (managers.capacity() >= kept.capacity()) kept = std::move(managers);
}

void dfGUIManager::ResumeRendering() {
  if (suspendCount_ == 0) return;
  if (--suspendCount_ == 0 && !isDirty_) Invalidate();
}

dfRenderData* dfGUIManager::DrawCallBufferAt(int index) { return (*drawCallBuffers_)[index]; }

engine::Mesh* dfGUIManager::get_CurrentMesh() const {
  const engine::MeshFilter* filter = meshFilter_.get();
  return filter != nullptr ? filter->sharedMesh() : nullptr;
}

void dfGUIManager::LateUpdate() {
  if (!meshesCreated_) createRenderObjects();
  if (Managers().empty() || Managers().front() != this) return;
  // Before any manager renders, so every text drawn this frame finds its glyphs.
  dfFontTracker::Flush();
  bool rendered = false;
  const std::vector<dfGUIManager*>& managers = Managers();
  for (std::size_t i = 0; i < managers.size(); ++i) {
    dfGUIManager* manager = managers[i];
    if (manager->isDirty_ && manager->suspendCount_ <= 0) {
      manager->isDirty_ = false;
      manager->abortRendering_ = false;
      manager->Render();
      rendered = true;
    }
  }
  if (!rendered) return;
  dfMaterialCache::Reset();
  for (dfGUIManager* manager : Managers()) manager->applyMaterials();
}

void dfGUIManager::releaseDrawCallBuffers() {
  // Every draw-call buffer is one of the kept draw calls.
  for (DrawCall& drawCall : drawCalls_) drawCall.buffer->Release();
  drawCalls_.clear();
  drawCallBuffers_->Clear();
  drawCallCount_ = 0;
  incrementalValid_ = false;
}

void dfGUIManager::clearClipStack() {
  for (dfTriangleClippingRegion* region : clipStack_) region->Release();
  clipStack_.clear();
}

void dfGUIManager::Render() {
  engine::MeshRenderer* renderer = meshRenderer_.get();
  if (renderer == nullptr) return;
  renderer->set_enabled(false);
  ++FramesRendered_;
  // The hit lists are about to change.
  ++renderSerial_;
  // A handler of either event may destroy this manager; the render then ends at once.
  const dfLivenessGuard guard(this);
  RenderStarting.Invoke(this);
  if (!guard) return;
  struct Exit {
    dfGUIManager& manager;
    const dfLivenessGuard& guard;
    ~Exit() {
      if (!guard) return;
      if (engine::MeshRenderer* r = manager.meshRenderer_.get()) r->set_enabled(true);
      RenderFinished.Invoke(&manager);
    }
  } exit{*this, guard};

  hitRects_->Clear();
  hitRects_->EnsureCapacity(ControlsRenderedCount_);
  ControlsRenderedCount_ = 0;
  controlsRendered_->Clear();
  drawCallIndices_->Clear();
  renderGroups_.clear();
  TotalDrawCalls_ = 0;
  TotalTriangles_ = 0;
  if (!RenderCamera_ || !enabled()) {
    renderer->set_enabled(false);
    return;
  }
  renderer->set_enabled(true);
  if (!meshesCreated_) {
    engine::Debug::LogError(kNoMeshesMessage);
    return;
  }
  // The draw-call buffers are kept: this render rewrites only what changed in them,
  // unless the last render did not finish (or normals are built into them).
  const bool incremental = incrementalValid_ && !BuildNormals_;
  incrementalValid_ = false;
  controlsRecollected_ = 0;
  if (!incremental) {
    for (DrawCall& drawCall : drawCalls_) drawCall.kept = 0;
    combinedValid_ = false;
  }
  drawCallBuffers_->Clear();
  drawCallCount_ = 0;
  beginViewKey();
  // A render nested in this one (a handler that renders again) walks a clip stack of its
  // own: the outer walk's stack is set aside and put back when the nested render ends.
  struct OuterClips {
    dfGUIManager& manager;
    const dfLivenessGuard& guard;
    const bool nested;
    std::vector<dfTriangleClippingRegion*> stack;
    ~OuterClips() {
      if (!nested) return;
      if (!guard) {
        for (dfTriangleClippingRegion* region : stack) region->Release();
        return;
      }
      manager.clearClipStack();
      manager.clipStack_.swap(stack);
    }
  } outerClips{*this, guard, renderDepth_ > 0, {}};
  if (outerClips.nested) outerClips.stack.swap(clipStack_);
  clearClipStack();
  clipStack_.push_back(dfTriangleClippingRegion::Obtain());

  try {
    const std::uint32_t checksum = dfChecksumUtil::InitialValue;
    const bool nested = renderDepth_ > 0;
    dfList<dfControl*>* fresh = nullptr;
    if (nested) {
      fresh = collectRootControls();
      renumberControls(fresh);
    }
    dfList<dfControl*>& roots = nested ? *fresh : currentRoots();
    // A nested render records nothing: the outer one's walk is half made, and what the
    // nested one changes in the controls' caches is not in it.
    const bool outerRecording = walkRecording_;
    const std::uint64_t hierarchy = dfControl::HierarchyVersion();
    if (nested) {
      walkSpoiled_ = true;
      walkRecording_ = walkTrusted_ = false;
    } else {
      walkSpoiled_ = false;
      walkRecording_ = true;
      walkTrusted_ = incremental && walkValid_ && walkHierarchy_ == hierarchy && walkViewKey_ == viewKey_ &&
                     walkEpoch_ == cacheEpoch_ && !dfRenderGroup::AnyActive();
      walkCount_ = 0;
      walkHierarchy_ = hierarchy;
    }
    walkValid_ = false;
    struct Depth {
      dfGUIManager& manager;
      dfList<dfControl*>* fresh;
      bool outerRecording;
      ~Depth() {
        --manager.renderDepth_;
        if (fresh != nullptr) fresh->Release();
        if (fresh == nullptr) manager.refreshed_ = false;
        // The outer walk goes on recording, without its kept entries.
        manager.walkRecording_ = fresh != nullptr && outerRecording;
        manager.walkTrusted_ = false;
      }
    } depth{*this, fresh, outerRecording};
    ++renderDepth_;
    int drawCall = -1;
    for (int i = 0; i < roots.Count() && !abortRendering_; ++i) {
      dfControl* root = roots[i];
      if (walkTrusted_ && !refreshed_) {
        if (!collectKept(drawCall, root, checksum, 1.0f)) collectControl(drawCall, root, checksum, 1.0f);
      } else {
        if (!walkTrusted_) PrefetchAhead(roots, i);
        collectControl(drawCall, root, checksum, 1.0f);
      }
    }
    if (abortRendering_) {
      clearClipStack();
      throw dfRenderAbortedException();
    }
    if (!nested) {
      // Kept only when the tree it describes is still the tree.
      walkSize_ = walkCount_;
      walkValid_ = !walkSpoiled_ && dfControl::HierarchyVersion() == hierarchy;
      walkViewKey_ = viewKey_;
      walkEpoch_ = cacheEpoch_;
    }
  } catch (const dfRenderAbortedException&) {
    isDirty_ = true;
    abortRendering_ = false;
    return;
  }
  finishDrawCalls();

  // Buffers whose geometry was clipped away entirely are not draw calls. They stay kept
  // for the next render.
  drawCallBuffers_->RemoveAll([](dfRenderData* const& b) { return b->Vertices.Count() == 0; });
  drawCallCount_ = TotalDrawCalls_ = drawCallBuffers_->Count();
  if (drawCallCount_ == 0) {
    if (engine::MeshFilter* filter = meshFilter_.get()) {
      if (engine::Mesh* shared = filter->sharedMesh()) shared->Clear();
    }
    incrementalValid_ = true;
    return;
  }

  // Normals go into the draw-call buffers themselves: that path builds the whole combined
  // buffer, and the kept one no longer matches them.
  if (BuildNormals_) {
    combinedValid_ = false;
    // Filled from another buffer: no mesh can be patched from the kept one.
    for (MeshSync& sync : meshSync_) sync.whole = true;
  }
  dfRenderData* combined = BuildNormals_ ? buildCombinedBuffer() : patchCombinedBuffer();
  TotalTriangles_ = combined->Triangles.Count() / 3;
  activeMesh_ = activeMesh_ == 0 ? 1 : 0;
  engine::Mesh* mesh = meshes_[activeMesh_].get();
  meshFilter_->set_sharedMesh(mesh);
  uploadMesh(*mesh, meshSync_[activeMesh_], *combined);

  if (clipStack_.size() != 1) engine::Debug::LogError(kClipStackMessage);
  clearClipStack();
  incrementalValid_ = true;
  refreshViewSetup();
}

dfList<dfControl*>* dfGUIManager::collectRootControls() {
  dfList<dfControl*>* roots = dfList<dfControl*>::Obtain(transform()->childCount());
  collectRootControls(*roots);
  return roots;
}

void dfGUIManager::collectRootControls(dfList<dfControl*>& into) {
  into.Clear();
  for (dfControl* control : dfControl::ActiveInstances()) {
    if (control->IsTopLevelOf(this)) into.Add(control);
  }
  into.Sort([](dfControl* const& a, dfControl* const& b) { return a->CompareTo(b); });
}

dfList<dfControl*>& dfGUIManager::currentRoots() {
  // Read first: whatever the search below might change is seen by the next render.
  const std::uint64_t version = dfControl::HierarchyVersion();
  if (version != rootsVersion_) {
    collectRootControls(roots_);
    renumberControls(&roots_);
    rootsVersion_ = version;
  }
  return roots_;
}

void dfGUIManager::renumberControls(dfList<dfControl*>* roots) {
  dfList<dfControl*>* list = roots;
  if (list == nullptr) {
    list = collectRootControls();
  } else {
    list->Sort([](dfControl* const& a, dfControl* const& b) { return a->CompareTo(b); });
  }
  int counter = 0;
  for (dfControl* control : *list) {
    if (control->get_Parent() == nullptr) control->AssignRenderOrder(counter);
  }
  if (roots == nullptr) list->Release();
}

[[gnu::always_inline]] inline const dfGUIManager::WalkEntry* dfGUIManager::keptEntryFor(const dfControl* control) {
  // A handler run by an earlier visit may have changed the tree: the rest of the kept
  // walk no longer describes it.
  if (!walkTrusted_ || dfControl::HierarchyVersion() != walkHierarchy_ || walkCount_ >= walkSize_ ||
      walk_[walkCount_].get() != control) {
    walkTrusted_ = false;
    return nullptr;
  }
  prefetchWalkAhead(walkCount_);
  return &walk_[walkCount_];
}

// Inlined before the compiler's analysis of side effects: it counts a prefetch as none,
// and drops calls of a function that only prefetches.
[[gnu::always_inline]] inline void dfGUIManager::prefetchWalkAhead(std::size_t at) const {
  static_assert(sizeof(WalkEntry) == 64, "an entry is one line");
  static_assert(alignof(dfControl) > WalkEntry::kFlags, "the entry's flags fit below a control's alignment");
  // The walk asks ahead for what the visits will read, in steps that each read only
  // lines an earlier step asked for: the entry, the control's own lines, the lines they
  // point at (object, data, child list), the transform the object points at.
  constexpr std::size_t kEntryAhead = 24;
  constexpr std::size_t kControlAhead = 16;
  constexpr std::size_t kObjectAhead = 8;
  constexpr std::size_t kPlacementAhead = 4;
  if (at + kEntryAhead < walkSize_) __builtin_prefetch(&walk_[at + kEntryAhead]);
  // The controls of the walk are alive while the hierarchy version holds (checked
  // by the caller): their own fields may be read. A kept entry's visit reads one line
  // of its control and the transform's change version it points at; any other visit
  // reads the lines the walk of an untrusted render asks for.
  if (at + kControlAhead < walkSize_) {
    const WalkEntry& next = walk_[at + kControlAhead];
    next.kept() ? next.get()->PrefetchUnchanged() : next.get()->PrefetchForRender();
  }
  if (at + kObjectAhead < walkSize_) {
    const WalkEntry& next = walk_[at + kObjectAhead];
    next.kept() ? next.get()->PrefetchUnchangedTargets() : next.get()->PrefetchObjectForRender();
  }
  if (at + kPlacementAhead < walkSize_) {
    if (const WalkEntry& next = walk_[at + kPlacementAhead]; !next.kept()) next.get()->PrefetchPlacementForRender();
  }
}

[[gnu::always_inline]] inline void dfGUIManager::appendKept(int& drawCall, const WalkEntry& kept, dfRenderData& data,
                                                             bool drawn) {
  if (drawn) {
    // Most often the piece goes on in the draw call, at the segment it had. The data
    // names no shader of its own, so it goes on where the material is the draw call's and
    // the draw call's shader is none.
    DrawCall* current = drawCall >= 0 ? &drawCalls_[static_cast<std::size_t>(drawCall)] : nullptr;
    if (current != nullptr && current->buffer->Material == kept.material && current->buffer->Shader.get() == nullptr &&
        segmentInPlace(*current, current->count, data, kept.generation)) {
      ++current->count;
    } else {
      appendPiece(drawCall, data, data, kept.generation, &data.Transform);
    }
  }
  hitRects_->Add(kept.hitRect);
  controlsRendered_->Add(kept.handle);
  drawCallIndices_->Add(drawCallBuffers_->Count() - 1);
}

inline bool dfGUIManager::WalkEntry::keysHold(const dfControl& control, std::uint32_t checksum,
                                                                  float opacity) const {
  return visit == control.visitVersion() && checksumIn == checksum &&
         std::bit_cast<std::uint32_t>(opacityIn) == std::bit_cast<std::uint32_t>(opacity) &&
         placement == control.renderPlacement()->changeVersion() && !control.renderDataPending() &&
         interactive() == control.readIsInteractive();
}

inline bool dfGUIManager::collectKept(int& drawCall, dfControl* control, std::uint32_t checksum, float opacity) {
  // Only reads until every key is found to hold: a visit that finds one changed leaves
  // the entry as it is and goes the full way, which finds what this one found.
  const std::size_t at = walkCount_;
  // Never called after a full refresh (its callers take the full path then).
  if (at >= walkSize_) return false;
  const WalkEntry& kept = walk_[at];
  if ((kept.control & ~(WalkEntry::kLeaf | WalkEntry::kInteractive)) !=
          (reinterpret_cast<std::uintptr_t>(control) | WalkEntry::kKept) ||
      dfControl::HierarchyVersion() != walkHierarchy_) {
    return false;
  }
  prefetchWalkAhead(at);
  const float opacityIn = opacity;
  opacity *= control->get_Opacity();
  // The checks of the full visit, in its order: each of them skips the control there.
  if (control->get_Color().a == 0 || dfRenderGroup::AnyActive() || opacity <= kSkipOpacity ||
      !control->get_IsVisibleSelf() || !clipStack_.back()->planes().empty()) {
    return false;
  }
  // A kept entry's control has been rendered: it knows its transform. Its visit version
  // stands for its version, its data's builds and its shape.
  if (!kept.keysHold(*control, checksum, opacityIn)) return false;
  // The entry holds: the control, its place, its shape, its data and everything its
  // parent passed down are as the last render saw them, and it sits outside clipping.
  // Its render runs no code of its own (nothing to rebuild), and its piece, hit
  // rectangle and draw-call segment are the ones kept. The entry stays as it is.
  walkCount_ = at + 1;
  dfRenderData* data = control->RenderUnchanged();
  // The material is read as every render reads it, through its handle (the entry's is
  // the data's, which only a rebuild writes): a destroyed one draws nothing.
  appendKept(drawCall, kept, *data, kept.material.get() != nullptr);
  ++ControlsRenderedCount_;
  // No code ran since the walk was found to hold: the child list is still empty.
  if (kept.leaf() || abortRendering_) return true;
  collectChildren(drawCall, *control, at,
                  dfChecksumUtil::Calculate(checksum, static_cast<std::uint32_t>(control->get_Version())), opacity);
  return true;
}

void dfGUIManager::collectControl(int& drawCall, dfControl* control, std::uint32_t checksum, float opacity) {
  // Every visit has its entry in this render's walk, skipped controls too, so the next
  // render finds the entries in the order it visits the controls. The walk is written
  // over the last one: while that one is trusted, each visit reads the entry it then
  // writes; once not, it is no longer read. After a full refresh no entry can hold
  // (every control has a new version): the walk only writes them, and asks for no line
  // ahead (that walk ran no faster with its look-ahead, which cost some 80 instructions
  // a control).
  const WalkEntry* kept = refreshed_ ? nullptr : keptEntryFor(control);
  if (kept != nullptr && !kept->kept()) kept = nullptr;
  std::size_t entryIndex = 0;
  if (walkRecording_) {
    entryIndex = walkCount_++;
    if (entryIndex == walk_.size()) walk_.emplace_back();
    // Unusable until this visit says otherwise (a skipped control leaves it so).
    walk_[entryIndex].control = reinterpret_cast<std::uintptr_t>(control);
  }
  // A kept entry's control was enabled and on an active object when the walk was
  // recorded; disabling it or its object since (its object's ancestors too) would have
  // unlisted it from the active controls, a change of the hierarchy version the walk
  // holds under.
  if (kept == nullptr && (!control->enabled() || !control->gameObject()->activeSelf())) return;
  if (control->get_Color().a == 0) return;
  const float opacityIn = opacity;
  opacity *= control->get_Opacity();
  // A render group draws its subtree itself, whatever the opacity and visibility.
  if (dfRenderGroup* group = dfRenderGroup::AnyActive() ? dfRenderGroup::GetRenderGroupForControl(control, true) : nullptr;
      group != nullptr && group->enabled()) {
    renderGroups_.emplace_back(group);
    group->Render(RenderCamera_.get(), control, *hitRects_, *controlsRendered_, checksum, opacity);
    return;
  }
  if (opacity <= kSkipOpacity || !control->get_IsVisibleSelf()) return;
  if (kept != nullptr && (!control->enabled() || !control->gameObject()->activeSelf())) return;
  dfTriangleClippingRegion* region = clipStack_.back();
  const std::uint32_t checksumIn = checksum;
  const int version = control->get_Version();
  // The object's transform is the control's for its whole life: found once per visit,
  // without asking the object once the control's first render has recorded it.
  const engine::Transform* place = control->renderPlacement();
  if (place == nullptr) place = control->transform();
  const std::uint32_t placement = place->changeVersion();
  const bool interactive = control->readIsInteractive();
  // What the hit rectangle is made from (the pixel size may be found only now, which
  // counts as a change of shape: asked before the shape is read).
  control->PixelsToUnits();
  dfRenderCache::HitKey key;
  key.view = viewKey_;
  key.placement = placement;
  key.shape = control->shapeVersion();
  key.interactive = interactive ? 1 : 0;
  // Taken after the pixel size is known: a render that changes nothing but its data's
  // builds moves it by those alone.
  const std::uint32_t visit = control->visitVersion();
  const std::uint32_t builds = control->renderDataBuilds();
  checksum = dfChecksumUtil::Calculate(checksum, static_cast<std::uint32_t>(version));
  // The world geometry and bounds of the last collection hold while the control, its
  // place and every ancestor (the checksum) are as they were.
  dfRenderCache& cache = control->renderCache();
  const bool owned = cache.manager == this && cache.epoch == cacheEpoch_;
  const bool reuse = cache.valid && owned && cache.version == version && cache.checksum == checksum &&
                     cache.interactive == interactive && cache.placement == placement;
  // Bounds serve the clipping only, and are read before the render as the control's
  // collection reads them.
  // The region's planes are fixed while it is on the stack.
  const bool clipped = !region->planes().empty();
  Bounds bounds;
  bounds.needed = clipped;
  if (!reuse && bounds.needed) {
    bounds.value = control->GetBounds();
    bounds.known = true;
  }
  if (!cache.sourceKnown) {
    cache.listSource = dynamic_cast<dfBufferListSource*>(control);
    cache.sourceKnown = true;
  }
  std::size_t pieces = 0;
  bool collected = !reuse;
  // A render hook may destroy its own control; its cache goes with it. One handle is
  // all the watch needs (a guard of several costs its clearing on every control).
  const engine::ComponentWatch<dfControl> watch(control);
  dfRenderData* direct = nullptr;
  if (cache.listSource != nullptr) {
    dfList<dfRenderData*>* buffers = cache.listSource->GetRenderBuffers();
    if (!watch.alive()) return;
    if (buffers != nullptr) {
      for (dfRenderData* data : *buffers) {
        if (data == nullptr) continue;
        collected |= appendControlGeometry(drawCall, *control, cache, pieces++, *data, reuse, bounds, region, checksum);
      }
    }
  } else {
    direct = control->Render();
    if (!watch.alive()) return;
    if (direct != nullptr) {
      // Not rebuilt since the last collection: the data's lists are what that read.
      const bool unchangedData = reuse && cache.builds == control->renderDataBuilds();
      ++pieces;
      collected |= clipped ? appendControlGeometry(drawCall, *control, cache, 0, *direct, reuse, bounds, region,
                                                   checksum, unchangedData)
                           : appendDirectPiece(drawCall, cache.first, *direct, reuse, unchangedData);
    }
  }
  cache.builds = control->renderDataBuilds();
  cache.Trim(pieces);
  // A direct piece has no world copy for Trim to find: a control that drew nothing keeps
  // no piece either way.
  if (pieces == 0) cache.first = dfRenderCache::Piece{};
  if (collected) ++controlsRecollected_;
  cache.manager = this;
  cache.epoch = cacheEpoch_;
  cache.version = version;
  cache.checksum = checksum;
  cache.interactive = interactive;
  cache.placement = placement;
  // A render hook that invalidated its own control leaves nothing to reuse.
  cache.valid = control->get_Version() == version;

  ++ControlsRenderedCount_;
  if (!owned || !cache.hitValid || std::memcmp(&key, &cache.hitKey, sizeof key) != 0) {
    cache.hitRect = hitRectOf(control);
    cache.hitValid = true;
    cache.hitKey = key;
  }
  hitRects_->Add(cache.hitRect);
  controlsRendered_->Add(watch.handle());
  // Nothing runs from here to the end of the visit that could change the child list.
  const bool leaf = control->get_Controls().Count() == 0;
  drawCallIndices_->Add(drawCallBuffers_->Count() - 1);

  if (walkRecording_) {
    WalkEntry& entry = walk_[entryIndex];
    entry.generation = direct != nullptr ? cache.first.generation : 0;
    entry.hitRect = cache.hitRect;
    entry.handle = watch.handle();
    entry.material = direct != nullptr ? direct->Material : engine::Ref<engine::Material>();
    entry.placement = placement;
    entry.visit = control->visitVersion();
    entry.checksumIn = checksumIn;
    entry.opacityIn = opacityIn;
    // Its one piece must be direct (no world copy) and drawn, from data that names no
    // shader (whose handle could die under it): data that drew nothing is looked at
    // again by every render, as before. Whatever its render or the collection changed
    // of its keys leaves the entry unused; its render may have rebuilt the data, which
    // moves the visit version by the builds alone.
    const bool keep = direct != nullptr && cache.listSource == nullptr && !clipped && cache.valid && pieces == 1 &&
                      cache.first.world == nullptr && cache.first.generation != 0 && direct->Shader.key() == 0 &&
                      place->changeVersion() == placement && control->readIsInteractive() == interactive &&
                      control->visitVersion() - visit == control->renderDataBuilds() - builds &&
                      control->renderPlacement() == place;
    // The entry's flags in one write (collectChildren sets the leaf flag again, alike).
    entry.control = reinterpret_cast<std::uintptr_t>(control) | (interactive ? WalkEntry::kInteractive : 0) |
                    (keep ? WalkEntry::kKept : 0) | (leaf ? WalkEntry::kLeaf : 0);
  }
  if (abortRendering_) return;
  // Most controls are leaves that clip nothing: their visit ends here, without the call.
  if (leaf && !control->get_ClipChildren()) return;
  collectChildren(drawCall, *control, entryIndex, checksum, opacity);
}

void dfGUIManager::collectChildren(int& drawCall, dfControl& control, std::size_t entryIndex, std::uint32_t checksum,
                                   float opacity) {
  const bool clips = control.get_ClipChildren();
  if (clips) clipStack_.push_back(dfTriangleClippingRegion::Obtain(clipStack_.back(), control));
  dfList<dfControl*>& children = control.get_Controls();
  if (walkRecording_) walk_[entryIndex].set(WalkEntry::kLeaf, children.Count() == 0);
  controlsRendered_->EnsureCapacity(controlsRendered_->Count() + children.Count());
  hitRects_->EnsureCapacity(hitRects_->Count() + children.Count());
  drawCallIndices_->EnsureCapacity(drawCallIndices_->Count() + children.Count());
  // The count is read again after each child, whose collection may change the list.
  for (int i = 0; i < children.Count() && !abortRendering_; ++i) {
    if (walkTrusted_ && !refreshed_) {
      // The unchanged leaves from here on at once; then the child that is not one.
      i = collectKeptLeaves(drawCall, children, i, checksum, opacity);
      if (i >= children.Count()) break;
      dfControl* child = children.Items()[i];
      if (!collectKept(drawCall, child, checksum, opacity)) collectControl(drawCall, child, checksum, opacity);
    } else {
      // After a full refresh no entry holds; a walk without a trusted record asks ahead
      // from the list.
      if (!walkTrusted_) PrefetchAhead(children, i);
      collectControl(drawCall, children.Items()[i], checksum, opacity);
    }
  }
  if (clips) {
    clipStack_.back()->Release();
    clipStack_.pop_back();
  }
}

int dfGUIManager::collectKeptLeaves(int& drawCall, dfList<dfControl*>& children, int from, std::uint32_t checksum,
                                    float opacityIn) {
  // What collectKept checks of each leaf, and does once all holds, for a run of sibling
  // leaves. No code runs between their visits (nothing of theirs is rebuilt, and the
  // piece, list and draw-call writes run none), so what every visit checks of the walk
  // and the render (hierarchy version, render groups, clipping) holds for the whole run
  // once it holds for its start, and so does a material found alive.
  if (dfControl::HierarchyVersion() != walkHierarchy_ || dfRenderGroup::AnyActive() ||
      !clipStack_.back()->planes().empty()) {
    return from;
  }
  const int count = children.Count();
  dfControl* const* items = children.Items();
  std::size_t at = walkCount_;
  engine::Ref<engine::Material> known;
  bool knownAlive = false;
  int i = from;
  for (; i < count && at < walkSize_; ++i, ++at) {
    const WalkEntry& kept = walk_[at];
    dfControl* control = items[i];
    if ((kept.control & ~WalkEntry::kInteractive) !=
        (reinterpret_cast<std::uintptr_t>(control) | WalkEntry::kKept | WalkEntry::kLeaf)) {
      break;
    }
    prefetchWalkAhead(at);
    const float opacity = opacityIn * control->get_Opacity();
    if (control->get_Color().a == 0 || opacity <= kSkipOpacity || !control->get_IsVisibleSelf() ||
        !kept.keysHold(*control, checksum, opacityIn)) {
      break;
    }
    dfRenderData* data = control->RenderUnchanged();
    if (!(kept.material == known)) {
      known = kept.material;
      knownAlive = known.get() != nullptr;
    }
    appendKept(drawCall, kept, *data, knownAlive);
  }
  ControlsRenderedCount_ += i - from;
  walkCount_ = at;
  return i;
}

bool dfGUIManager::shadersMatch(const engine::Shader* a, const engine::Shader* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return a->name() == b->name();
}

bool dfGUIManager::appendControlGeometry(int& drawCall, dfControl& control, dfRenderCache& cache, std::size_t piece,
                                         dfRenderData& source, bool reuse, Bounds& bounds,
                                         dfTriangleClippingRegion* region, std::uint32_t checksum,
                                         bool unchangedData) {
  dfRenderCache::Piece& p = cache.PieceAt(piece);
  // Without clipping planes the world geometry is the source through its matrix, and
  // the source stays as it is while the keys hold: it is written straight into the draw
  // call, with no world copy kept (a piece without one is a direct piece).
  const bool direct = region->planes().empty();
  // A control's own piece drawn without clipping takes the short way (the same steps).
  if (direct && cache.listSource == nullptr) return appendDirectPiece(drawCall, p, source, reuse, unchangedData);
  const bool known = unchangedData && direct && DirectPieceKnown(p, source);
  if (!DrawsAnything(p, source, known)) return false;
  // A control's own render data carries its world matrix, keyed above; buffers of a
  // buffer-list source carry matrices of their own.
  const bool same = known || (reuse && PieceSizesHold(p, source, direct) &&
                              (cache.listSource == nullptr || SameBits(p.transform, source.Transform)));
  if (!same) {
    // The bounds were not read while everything was reused; the control is unchanged
    // since its render, so reading them now gives what its collection would have.
    if (bounds.needed && !bounds.known) {
      bounds.value = control.GetBounds();
      bounds.known = true;
    }
    p.generation = 0;
    if (direct) {
      // What clipping with no planes does: the source merged through its matrix.
      if (p.world != nullptr) p.world->Release();
      p.world = nullptr;
    } else {
      if (p.world == nullptr) p.world = dfRenderData::Obtain();
      p.world->Clear();
      region->PerformClipping(*p.world, bounds.value, checksum, source);
    }
    // Only a buffer-list source's piece is compared by its matrix (above); a control's own
    // data carries its world matrix under the keys of its visit.
    if (cache.listSource != nullptr) p.transform = source.Transform;
    RecordPiece(p, source);
  }
  if (direct) {
    appendPiece(drawCall, source, source, p.generation, &source.Transform);
  } else {
    appendPiece(drawCall, source, *p.world, p.generation, nullptr);
  }
  return !same;
}

[[gnu::always_inline]] inline bool dfGUIManager::DirectPieceKnown(const dfRenderCache::Piece& p,
                                                                   const dfRenderData& source) {
  // A direct piece of data not rebuilt since it was made: its lists were valid and of
  // the sizes kept, so they are not read (each count sits on a line of its own).
  return p.generation != 0 && p.world == nullptr && p.source == &source;
}

[[gnu::always_inline]] inline bool dfGUIManager::DrawsAnything(dfRenderCache::Piece& p, const dfRenderData& source,
                                                                bool known) {
  if (source.Material.get() != nullptr && (known || source.IsValid())) return true;
  // Nothing drawn: the next collection finds no piece to trust.
  p.generation = 0;
  return false;
}

[[gnu::always_inline]] inline bool dfGUIManager::PieceSizesHold(const dfRenderCache::Piece& p,
                                                                 const dfRenderData& source, bool direct) {
  return p.generation != 0 && (p.world == nullptr) == direct && p.source == &source &&
         p.vertices == source.Vertices.Count() && p.indices == source.Triangles.Count();
}

[[gnu::always_inline]] inline void dfGUIManager::RecordPiece(dfRenderCache::Piece& p, const dfRenderData& source) {
  p.source = &source;
  p.vertices = source.Vertices.Count();
  p.indices = source.Triangles.Count();
  p.generation = NextGeneration();
}

[[gnu::always_inline]] inline bool dfGUIManager::appendDirectPiece(int& drawCall, dfRenderCache::Piece& p,
                                                                    dfRenderData& source, bool reuse,
                                                                    bool unchangedData) {
  // What appendControlGeometry does for a piece without clipping planes of a control's
  // own data: no bounds, no region, no matrix of the piece's own to compare.
  const bool known = unchangedData && DirectPieceKnown(p, source);
  if (!DrawsAnything(p, source, known)) return false;
  const bool same = known || (reuse && PieceSizesHold(p, source, true));
  if (!same) {
    if (p.world != nullptr) p.world->Release();
    p.world = nullptr;
    RecordPiece(p, source);
  }
  appendPiece(drawCall, source, source, p.generation, &source.Transform);
  return !same;
}

[[gnu::always_inline]] inline bool dfGUIManager::continuesDrawCall(int drawCall, const dfRenderData& source) const {
  // Geometry that names a shader of its own always starts a draw call. Handles of one
  // live object are equal; the source's material is alive (read by the caller).
  // A handle that names nothing (key 0) resolves to none without the lookup.
  if (drawCall < 0) return false;
  const dfRenderData& buffer = *drawCalls_[static_cast<std::size_t>(drawCall)].buffer;
  return buffer.Material == source.Material && (source.Shader.key() == 0 || source.Shader.get() == nullptr) &&
         (buffer.Shader.key() == 0 || buffer.Shader.get() == nullptr);
}

[[gnu::always_inline]] inline bool dfGUIManager::StartsAtCursors(const DrawCall& drawCall, const Segment& segment) {
  // The cursors were just written one list at a time: compared one at a time, since a
  // wider read over narrower stores waits for them to retire instead of being forwarded.
  // Unrolled: a loop of six was most of a kept visit's instructions.
  bool same = true;
#pragma GCC unroll 6
  for (int k = 0; k < kLists; ++k) same &= segment.start[k] == drawCall.cursor[k];
  return same;
}

inline bool dfGUIManager::segmentInPlace(DrawCall& drawCall, std::size_t index, const dfRenderData& geometry,
                                         std::uint64_t generation) {
  // The segments and the lists are walked in order, but among so many other lines that
  // the hardware's own look-ahead does not keep up: asked for a few pieces ahead.
  if (index + 4 < drawCall.kept) __builtin_prefetch(&drawCall.segments[index + 4], 1);
  if (index >= drawCall.kept) return false;
  const Segment& kept = drawCall.segments[index];
  if (kept.geometry != &geometry || kept.generation != generation) return false;
  assert(!drawCall.atKeptStart || StartsAtCursors(drawCall, kept));
  if (!drawCall.atKeptStart) {
    if (!StartsAtCursors(drawCall, kept)) return false;
    // The kept segment after this one starts where this one ends.
    drawCall.atKeptStart = true;
  }
#pragma GCC unroll 6
  for (int k = 0; k < kLists; ++k) drawCall.cursor[k] += kept.count[k];
  return true;
}

// Whether the kept segment at the draw call's count (if any) starts at its cursors, for a
// write that may have changed the layout.
void dfGUIManager::recheckKeptStart(DrawCall& drawCall) {
  drawCall.atKeptStart =
      drawCall.count >= drawCall.kept || StartsAtCursors(drawCall, drawCall.segments[drawCall.count]);
}

[[gnu::always_inline]] inline void dfGUIManager::appendPiece(int& drawCall, const dfRenderData& source, const dfRenderData& geometry,
                                      std::uint64_t generation, const engine::Matrix4x4* vertexTransform) {
  // Most pieces go on in the draw call: the test is inlined at each caller, the start of
  // a draw call is not.
  if (!continuesDrawCall(drawCall, source)) startDrawCall(drawCall, source);
  writeSegment(drawCalls_[static_cast<std::size_t>(drawCall)], geometry, generation, vertexTransform);
}

[[gnu::noinline]] void dfGUIManager::startDrawCall(int& drawCall, const dfRenderData& source) {
  // Resolved only here: a piece that continues its draw call compares handles alone.
  engine::Material* material = source.Material.get();
  drawCall = takeDrawCallBuffer(material, source.Shader.get());
  dfRenderData* buffer = drawCalls_[static_cast<std::size_t>(drawCall)].buffer;
  buffer->Material = material;
  // The shader travels with the draw call, never into the shared material: the material
  // array gives such a draw call a material of its own.
  buffer->Shader = source.Shader.get();
}

int dfGUIManager::takeDrawCallBuffer(engine::Material* material, engine::Shader* shader) {
  if (ShareBuffersPerMaterial_ && material != nullptr) {
    // The shader must match too: the caller gives the buffer the source's shader, which
    // would otherwise change how the geometry already in it is drawn.
    for (int i = 0; i < drawCallCount_; ++i) {
      const dfRenderData* buffer = drawCalls_[static_cast<std::size_t>(i)].buffer;
      if (buffer->Material.get() == material && shadersMatch(buffer->Shader.get(), shader)) return i;
    }
  }
  if (static_cast<std::size_t>(drawCallCount_) == drawCalls_.size()) {
    drawCalls_.emplace_back();
    drawCalls_.back().buffer = dfRenderData::Obtain();
  }
  DrawCall& taken = drawCalls_[static_cast<std::size_t>(drawCallCount_)];
  taken.count = 0;
  ++taken.pass;
  for (int k = 0; k < kLists; ++k) {
    taken.cursor[k] = 0;
    taken.dirtyFrom[k] = std::numeric_limits<int>::max();
    taken.dirtyTo[k] = 0;
  }
  recheckKeptStart(taken);
  taken.buffer->Material = material;
  drawCallBuffers_->Add(taken.buffer);
  return drawCallCount_++;
}

namespace {
// Asks for a line a little past `at` in a list being rewritten in order. The address is
// made as a number: past the list's end it is never read, and a prefetch never faults.
template <class T>
[[gnu::always_inline]] inline void PrefetchPast(const T* at) {
  __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(at) + 256), 1);
}
}  // namespace

// TransformPoints for the quad segment just begun (the draw call's last), unless its points
// and matrix are those its vertices were made from at this place in the draw call's pass
// before: they still hold those bits, which moving the points again would give.
[[gnu::always_inline]] inline bool dfGUIManager::moveQuadVertices(DrawCall& drawCall, int at, const Vector3* points,
                                           const engine::Matrix4x4& matrix, Vector3* vertices) {
  static_assert(sizeof(QuadSource::points) == 48 && sizeof(engine::Matrix4x4) == 64, "compared in 16-byte steps");
  const std::size_t index = drawCall.count - 1;
  // Grown to the segments' length at once: the next segments of a longer walk find room.
  if (index >= drawCall.quadSources.size()) drawCall.quadSources.resize(drawCall.segments.size());
  QuadSource& last = drawCall.quadSources[index];
  const bool holds = last.pass + 1 == drawCall.pass && last.start == at && SameBytes(last.points, points, 48) &&
                     SameBytes(&last.matrix, &matrix, 64);
  last.pass = drawCall.pass;
  if (holds) return false;
  last.start = at;
  std::memcpy(last.points, points, sizeof last.points);
  last.matrix = matrix;
  return engine::TransformPoints(matrix, points, vertices, 4);
}

[[gnu::always_inline]] inline bool dfGUIManager::IsQuad(const dfRenderData& geometry) {
  return geometry.Vertices.Count() == 4 && geometry.UV.Count() == 4 && geometry.Colors.Count() == 4 &&
         geometry.Triangles.Count() == 6 && geometry.Normals.Count() == 0 && geometry.Tangents.Count() == 0;
}

[[gnu::always_inline]] inline void dfGUIManager::AdvanceList(DrawCall& drawCall, int k, int at, int n, bool moved) {
  if (moved) {
    drawCall.dirtyFrom[k] = std::min(drawCall.dirtyFrom[k], at);
    drawCall.dirtyTo[k] = std::max(drawCall.dirtyTo[k], at + n);
  }
  drawCall.cursor[k] = at + n;
}

// Widens each list's written range where `moved` says a value changed and moves the
// cursors past the segment.
[[gnu::always_inline]] inline void dfGUIManager::advanceCursors(DrawCall& drawCall, const int (&at)[kLists],
                                                                 const int (&n)[kLists], const bool (&moved)[kLists]) {
  // Written out, each step forced inline: as a loop over the four lists, or a lambda
  // g++ calls, the arrays stay on the stack.
  AdvanceList(drawCall, 0, at[0], n[0], moved[0]);
  AdvanceList(drawCall, 1, at[1], n[1], moved[1]);
  AdvanceList(drawCall, 2, at[2], n[2], moved[2]);
  AdvanceList(drawCall, kIndexList, at[kIndexList], n[kIndexList], moved[kIndexList]);
}

// A quad's four lists written over the values at `at` (the caller knows they fit), the
// written ranges widened where a value changed, the cursors moved on: the same calls as
// any other count, with counts the compiler knows, so their loops unroll.
[[gnu::always_inline]] inline void dfGUIManager::writeQuadAt(DrawCall& drawCall, const dfRenderData& geometry,
                                                              const engine::Matrix4x4& vertexTransform,
                                                              const int (&at)[kLists]) {
  dfRenderData& into = *drawCall.buffer;
  assert(at[0] + 4 <= into.Vertices.Count() && at[1] + 4 <= into.UV.Count() && at[2] + 4 <= into.Colors.Count() &&
         at[kIndexList] + 6 <= into.Triangles.Count());
  Vector3* vertices = into.Vertices.Items() + at[0];
  engine::Vector2* uv = into.UV.Items() + at[1];
  engine::Color32* colors = into.Colors.Items() + at[2];
  int* indices = into.Triangles.Items() + at[kIndexList];
  PrefetchPast(vertices);
  PrefetchPast(uv);
  PrefetchPast(colors);
  PrefetchPast(indices);
  const bool moved[kLists] = {
      moveQuadVertices(drawCall, at[0], geometry.Vertices.Items(), vertexTransform, vertices),
      OverwriteWords(uv, geometry.UV.Items(), 4),
      OverwriteWords(colors, geometry.Colors.Items(), 4),
      false,
      false,
      OverwriteWords(indices, geometry.Triangles.Items(), 6, static_cast<std::uint32_t>(at[0]))};
  constexpr int kCounts[kLists] = {4, 4, 4, 0, 0, 6};
  advanceCursors(drawCall, at, kCounts, moved);
}

// The segment the last render put at `index` when it is a quad made from this geometry,
// at the place the cursors stand, and the geometry is a quad still: the data was rebuilt
// (a new generation), its layout was not. The lists were cut to the last render's
// cursors, which lie past every one of its segments, so the segment is inside them; only
// the generation and the values are new.
[[gnu::always_inline]] inline bool dfGUIManager::rewriteKeptQuad(DrawCall& drawCall, std::size_t index,
                                                                  const dfRenderData& geometry,
                                                                  std::uint64_t generation,
                                                                  const engine::Matrix4x4& vertexTransform) {
  if (!drawCall.atKeptStart || index >= drawCall.kept) return false;
  Segment& kept = drawCall.segments[index];
  // Each test a branch of its own: most segments pass them all, and a chain of them is
  // fewer instructions than six flags folded together.
  if (kept.geometry != &geometry || !IsQuad(geometry) || kept.count[0] != 4 || kept.count[1] != 4 ||
      kept.count[2] != 4 || kept.count[kNormalList] != 0 || kept.count[kTangentList] != 0 ||
      kept.count[kIndexList] != 6) {
    return false;
  }
  assert(StartsAtCursors(drawCall, kept));
  kept.generation = generation;
  const int at[kLists] = {kept.start[0], kept.start[1], kept.start[2], 0, 0, kept.start[kIndexList]};
  writeQuadAt(drawCall, geometry, vertexTransform, at);
  return true;
}

// The writes of rewriteListsInPlace: each list's values over those at its cursor (the
// caller knows they fit).
[[gnu::always_inline]] inline void dfGUIManager::rewriteListsAt(DrawCall& drawCall, const dfRenderData& geometry,
                                                                 const engine::Matrix4x4& vertexTransform) {
  const int* cursor = drawCall.cursor;
  const int at[kLists] = {cursor[0], cursor[1], cursor[2], 0, 0, cursor[kIndexList]};
  if (IsQuad(geometry)) {
    writeQuadAt(drawCall, geometry, vertexTransform, at);
    return;
  }
  dfRenderData& into = *drawCall.buffer;
  const int n[kLists] = {geometry.Vertices.Count(), geometry.UV.Count(), geometry.Colors.Count(), 0, 0,
                         geometry.Triangles.Count()};
  Vector3* vertices = into.Vertices.Items() + at[0];
  engine::Vector2* uv = into.UV.Items() + at[1];
  engine::Color32* colors = into.Colors.Items() + at[2];
  int* indices = into.Triangles.Items() + at[kIndexList];
  // An empty list writes nothing and widens no range, as the general path.
  const bool moved[kLists] = {
      n[0] > 0 && engine::TransformPoints(vertexTransform, geometry.Vertices.Items(), vertices, n[0]),
      n[1] > 0 && OverwriteWords(uv, geometry.UV.Items(), n[1]),
      n[2] > 0 && OverwriteWords(colors, geometry.Colors.Items(), n[2]),
      false,
      false,
      n[kIndexList] > 0 && OverwriteWords(indices, geometry.Triangles.Items(), n[kIndexList],
                                          static_cast<std::uint32_t>(at[0]))};
  advanceCursors(drawCall, at, n, moved);
}

// What the general path below does for the usual segment of a rebuild, in one straight
// pass: geometry without normals or tangents, moved by its matrix, written over what the
// last render left inside each list. The same calls compare and write each list, so the
// values, the written ranges and the cursors are those of the general path.
inline bool dfGUIManager::rewriteListsInPlace(DrawCall& drawCall, Segment& segment, const dfRenderData& geometry,
                                           const engine::Matrix4x4* vertexTransform) {
  if (vertexTransform == nullptr || geometry.Normals.Count() != 0 || geometry.Tangents.Count() != 0) return false;
  const dfRenderData& into = *drawCall.buffer;
  const int nv = geometry.Vertices.Count();
  const int nu = geometry.UV.Count();
  const int nc = geometry.Colors.Count();
  const int ni = geometry.Triangles.Count();
  const int* cursor = drawCall.cursor;
  if (cursor[0] + nv > into.Vertices.Count() || cursor[1] + nu > into.UV.Count() ||
      cursor[2] + nc > into.Colors.Count() || cursor[kIndexList] + ni > into.Triangles.Count()) {
    return false;
  }
  segment.count[0] = nv;
  segment.count[1] = nu;
  segment.count[2] = nc;
  segment.count[kNormalList] = 0;
  segment.count[kTangentList] = 0;
  segment.count[kIndexList] = ni;
  rewriteListsAt(drawCall, geometry, *vertexTransform);
  return true;
}

void dfGUIManager::writeSegment(DrawCall& drawCall, const dfRenderData& geometry, std::uint64_t generation,
                                const engine::Matrix4x4* vertexTransform) {
  const std::size_t index = drawCall.count++;
  if (segmentInPlace(drawCall, index, geometry, generation)) return;
  if (vertexTransform != nullptr && rewriteKeptQuad(drawCall, index, geometry, generation, *vertexTransform)) return;
  writeSegmentAnew(drawCall, index, geometry, generation, vertexTransform);
}

[[gnu::noinline]] void dfGUIManager::writeSegmentAnew(DrawCall& drawCall, std::size_t index, const dfRenderData& geometry,
                                                      std::uint64_t generation, const engine::Matrix4x4* vertexTransform) {
  // Written where it stays: a segment made on the stack one count at a time and copied
  // out in wider words waits for those stores to retire.
  if (index == drawCall.segments.size()) drawCall.segments.emplace_back();
  Segment& segment = drawCall.segments[index];
  segment.geometry = &geometry;
  segment.generation = generation;
  // Six stores, not a library copy of the array: the call costs more than they do.
  for (int k = 0; k < kLists; ++k) segment.start[k] = drawCall.cursor[k];
  // Written anew: its counts may differ from the kept segment's, which moves the rest.
  const struct Recheck {
    DrawCall& drawCall;
    ~Recheck() { recheckKeptStart(drawCall); }
  } recheck{drawCall};
  if (rewriteListsInPlace(drawCall, segment, geometry, vertexTransform)) return;
  const int base = drawCall.cursor[0];
  ForEachList(*drawCall.buffer, geometry, [&](int k, auto& into, const auto& from) {
    const int at = drawCall.cursor[k];
    const int n = from.Count();
    if (n > 0) {
      using Element = std::remove_cvref_t<decltype(*from.Items())>;
      constexpr int kAheadItems = static_cast<int>(256 / sizeof(Element));
      const int length = into.Count();
      if (at + kAheadItems < length) __builtin_prefetch(into.Items() + at + kAheadItems, 1);
      // Only the vertices move with the matrix; normals are copied as they are.
      const bool moved = std::is_same_v<Element, Vector3> && k == 0 && vertexTransform != nullptr;
      // Inside the list (a rebuild writes over what the last render left), each value is
      // compared as it is written: what holds the bits it held needs no copy onwards, so
      // only changed values count as written.
      bool changed = true;
      if (at + n <= length) {
        Element* items = into.Items() + at;
        if constexpr (std::is_same_v<Element, int>) {
          changed = OverwriteWords(items, from.Items(), n, static_cast<std::uint32_t>(base));
        } else if constexpr (std::is_same_v<Element, Vector3>) {
          changed = moved ? engine::TransformPoints(*vertexTransform, from.Items(), items, n) : OverwriteWords(items, from.Items(), n);
        } else {
          changed = OverwriteWords(items, from.Items(), n);
        }
      } else if constexpr (std::is_same_v<Element, int>) {
        PutRange(into, at, from.Items(), n, [base](int i) { return i + base; });
      } else if constexpr (std::is_same_v<Element, Vector3>) {
        if (moved) {
          PutRange(into, at, from.Items(), n, [vertexTransform](const Vector3& v) { return vertexTransform->MultiplyPoint(v); });
        } else {
          PutRange(into, at, from.Items(), n, CopyAsIs{});
        }
      } else {
        PutRange(into, at, from.Items(), n, CopyAsIs{});
      }
      if (changed) {
        drawCall.dirtyFrom[k] = std::min(drawCall.dirtyFrom[k], at);
        drawCall.dirtyTo[k] = std::max(drawCall.dirtyTo[k], at + n);
      }
    }
    segment.count[k] = n;
    drawCall.cursor[k] = at + n;
  });
}

void dfGUIManager::finishDrawCalls() {
  for (int i = 0; i < drawCallCount_; ++i) {
    DrawCall& drawCall = drawCalls_[static_cast<std::size_t>(i)];
    ForEachList(*drawCall.buffer, *drawCall.buffer, [&](int k, auto& list, const auto&) {
      if (list.Count() > drawCall.cursor[k]) list.RemoveRange(drawCall.cursor[k], list.Count() - drawCall.cursor[k]);
    });
    drawCall.kept = drawCall.count;
  }
  // Draw calls this render did not use go back to the pool.
  for (std::size_t i = static_cast<std::size_t>(drawCallCount_); i < drawCalls_.size(); ++i) drawCalls_[i].buffer->Release();
  drawCalls_.resize(static_cast<std::size_t>(drawCallCount_));
}

void dfGUIManager::beginViewKey() {
  const engine::Camera* camera = RenderCamera_.get();
  const std::uint32_t version = camera != nullptr ? camera->matricesVersion() : 0;
  const engine::Rect pixels = camera != nullptr ? camera->pixelRect() : engine::Rect();
  const int height = engine::Screen::height();
  if (camera == viewCamera_ && version == viewCameraVersion_ && pixels == viewPixelRect_ && height == viewScreenHeight_) {
    return;
  }
  viewCamera_ = camera;
  viewCameraVersion_ = version;
  viewPixelRect_ = pixels;
  viewScreenHeight_ = height;
  ++viewKey_;
}

engine::Rect dfGUIManager::hitRectOf(dfControl* control) {
  if (!control->get_IsInteractive()) return engine::Rect();
  const engine::Rect r = control->GetScreenRect();
  const Vector2 s = control->get_HotZoneScale();
  const Vector2 size(r.width * s.x, r.height * s.y);
  return engine::Rect(r.x - (size.x - r.width) * 0.5f, r.y - (size.y - r.height) * 0.5f, size.x, size.y);
}

dfRenderData* dfGUIManager::buildCombinedBuffer() {
  dfRenderData& combined = CombinedBuffer();
  submeshes_.clear();
  combined.Clear();
  int total = 0;
  for (dfRenderData* buffer : *drawCallBuffers_) total += buffer->Vertices.Count();
  combined.EnsureCapacity(total);
  for (dfRenderData* buffer : *drawCallBuffers_) {
    submeshes_.push_back(combined.Triangles.Count());
    if (BuildNormals_ && buffer->Normals.Count() == 0) addFacingNormals(*buffer);
    combined.Merge(*buffer, false);
  }
  combined.ApplyTransform(transform()->worldToLocalMatrix());
  return &combined;
}

dfRenderData* dfGUIManager::patchCombinedBuffer() {
  // The same values buildCombinedBuffer gives, rewriting only the parts of each draw
  // call that this render changed, or all of it where it moved in the combined buffer.
  if (!combined_) combined_ = std::make_unique<dfRenderData>(kCombinedBufferCapacity);
  dfRenderData& combined = *combined_;
  const engine::Matrix4x4 matrix = transform()->worldToLocalMatrix();
  const bool all = !combinedValid_ || !SameBits(matrix, combinedMatrix_);
  combinedValid_ = false;
  int countsBefore[kLists];
  ForEachList(combined, combined, [&](int k, auto& list, const auto&) { countsBefore[k] = list.Count(); });
  for (int k = 0; k < kLists; ++k) {
    combinedWrittenFrom_[k] = std::numeric_limits<int>::max();
    combinedWrittenTo_[k] = 0;
  }
  previousSubmeshes_.swap(submeshes_);
  submeshes_.clear();
  int base[kLists] = {};
  for (DrawCall& drawCall : drawCalls_) {
    const dfRenderData& buffer = *drawCall.buffer;
    if (buffer.Vertices.Count() == 0) {
      // Not in the combined buffer: next time it counts as moved.
      std::fill(std::begin(drawCall.combinedStart), std::end(drawCall.combinedStart), -1);
      continue;
    }
    submeshes_.push_back(base[kIndexList]);
    // Indices carry the vertex base: they move with it.
    const bool verticesMoved = drawCall.combinedStart[0] != base[0];
    const int vertexBase = base[0];
    ForEachList(combined, buffer, [&](int k, auto& into, const auto& from) {
      if (k == kNormalList || k == kTangentList) return;  // the mesh takes them only with BuildNormals
      const int n = from.Count();
      const bool whole = all || drawCall.combinedStart[k] != base[k] || drawCall.combinedCount[k] != n ||
                         (k == kIndexList && verticesMoved);
      const int first = whole ? 0 : std::min(drawCall.dirtyFrom[k], n);
      const int last = whole ? n : std::min(drawCall.dirtyTo[k], n);
      if (last > first) {
        using Element = std::remove_cvref_t<decltype(*from.Items())>;
        const Element* source = from.Items() + first;
        if constexpr (std::is_same_v<Element, Vector3>) {
          // Only the vertices: normals and tangents stopped above.
          const int at = base[k] + first;
          const int count = last - first;
          if (at + count <= into.Count()) {
            engine::TransformPoints(matrix, source, into.Items() + at, count);
          } else {
            PutRange(into, at, source, count, [&matrix](const Vector3& v) { return matrix.MultiplyPoint(v); });
          }
        } else if constexpr (std::is_same_v<Element, int>) {
          PutRange(into, base[k] + first, source, last - first, [vertexBase](int i) { return i + vertexBase; });
        } else {
          PutRange(into, base[k] + first, source, last - first, CopyAsIs{});
        }
        combinedWrittenFrom_[k] = std::min(combinedWrittenFrom_[k], base[k] + first);
        combinedWrittenTo_[k] = std::max(combinedWrittenTo_[k], base[k] + last);
      }
      drawCall.combinedStart[k] = base[k];
      drawCall.combinedCount[k] = n;
      base[k] += n;
    });
  }
  ForEachList(combined, combined, [&](int k, auto& list, const auto&) {
    const int keep = (k == kNormalList || k == kTangentList) ? 0 : base[k];
    if (list.Count() > keep) list.RemoveRange(keep, list.Count() - keep);
  });
  // Where the layout stayed (every count and every sub-mesh start), the meshes differ
  // from the combined buffer only in the ranges written since each was filled.
  bool layoutKept = !all && submeshes_ == previousSubmeshes_;
  ForEachList(combined, combined, [&](int k, auto& list, const auto&) { layoutKept &= list.Count() == countsBefore[k]; });
  for (MeshSync& sync : meshSync_) {
    if (!layoutKept) {
      sync.whole = true;
      continue;
    }
    for (int k = 0; k < kLists; ++k) {
      sync.from[k] = std::min(sync.from[k], combinedWrittenFrom_[k]);
      sync.to[k] = std::max(sync.to[k], combinedWrittenTo_[k]);
    }
  }
  combinedMatrix_ = matrix;
  combinedValid_ = true;
  return &combined;
}

void dfGUIManager::uploadMesh(engine::Mesh& mesh, MeshSync& sync, const dfRenderData& combined) {
  const int n = combined.Vertices.Count();
  const int indexCount = combined.Triangles.Count();
  // The mesh holds the combined buffer as it stood when it was filled, unless someone
  // else changed it since: then only the ranges written since then are copied.
  if (!sync.whole && mesh.version() == sync.version) {
    bool done = true;
    auto range = [&sync](int k, int limit, int& from, int& to) {
      from = sync.from[k];
      to = std::min(sync.to[k], limit);
      return to > from;
    };
    int from = 0, to = 0;
    if (range(0, n, from, to)) done &= mesh.UpdateVertices(from, std::span<const Vector3>(combined.Vertices.Items() + from, to - from));
    if (range(1, std::min(n, combined.UV.Count()), from, to)) {
      done &= mesh.UpdateUVs(from, std::span<const Vector2>(combined.UV.Items() + from, to - from));
    }
    if (range(2, std::min(n, combined.Colors.Count()), from, to)) {
      done &= mesh.UpdateColors32(from, std::span<const engine::Color32>(combined.Colors.Items() + from, to - from));
    }
    if (range(kIndexList, indexCount, from, to)) {
      for (std::size_t k = 0; k < submeshes_.size(); ++k) {
        const int start = submeshes_[k];
        const int end = k + 1 < submeshes_.size() ? submeshes_[k + 1] : indexCount;
        const int a = std::max(from, start);
        const int b = std::min(to, end);
        if (b > a) done &= mesh.UpdateTriangles(static_cast<int>(k), a - start, std::span<const int>(combined.Triangles.Items() + a, b - a));
      }
    }
    if (done) {
      sync.Reset(mesh.version());
      return;
    }
  }
  mesh.Clear(true);
  mesh.SetVertices(std::span<const Vector3>(combined.Vertices.Items(), n));
  mesh.SetUVs(std::span<const Vector2>(combined.UV.Items(), std::min(n, combined.UV.Count())));
  mesh.SetColors32(std::span<const engine::Color32>(combined.Colors.Items(), std::min(n, combined.Colors.Count())));
  if (BuildNormals_ && combined.Normals.Count() == n) {
    mesh.SetNormals(std::span<const Vector3>(combined.Normals.Items(), n));
    mesh.SetTangents(std::span<const engine::Vector4>(combined.Tangents.Items(), n));
  }
  mesh.set_subMeshCount(static_cast<int>(submeshes_.size()));
  for (std::size_t k = 0; k < submeshes_.size(); ++k) {
    const int start = submeshes_[k];
    const int end = k + 1 < submeshes_.size() ? submeshes_[k + 1] : indexCount;
    mesh.SetTriangles(std::span<const int>(combined.Triangles.Items() + start, end - start), static_cast<int>(k));
  }
  sync.Reset(mesh.version());
}

void dfGUIManager::addFacingNormals(dfRenderData& buffer) {
  const Vector3 n = buffer.Transform.MultiplyVector(Vector3::back).normalized();
  const Vector3 t = buffer.Transform.MultiplyVector(Vector3::right).normalized();
  for (int i = 0; i < buffer.Vertices.Count(); ++i) {
    buffer.Normals.Add(n);
    buffer.Tangents.Add(engine::Vector4(t.x, t.y, t.z, -1.0f));
  }
}

void dfGUIManager::applyMaterials() {
  if (!meshRenderer_) createRenderObjects();
  engine::MeshRenderer* renderer = meshRenderer_.get();
  if (renderer == nullptr) return;
  buildMaterialArray();
  renderer->set_sharedMaterials(std::span<engine::Material* const>(materialArray_.data(), materialArray_.size()));
  int queue = FirstRenderQueue_ + static_cast<int>(materialArray_.size());
  for (auto& ref : renderGroups_) {
    if (dfRenderGroup* group = ref.get()) group->gatherMaterials(queue);
  }
}

void dfGUIManager::buildMaterialArray() {
  materialArray_.clear();
  int queue = FirstRenderQueue_;
  for (dfRenderData* buffer : *drawCallBuffers_) {
    engine::Material* base = buffer->Material.get();
    if (base == nullptr) continue;
    engine::Material* copy = dfMaterialCache::Lookup(base);
    engine::Shader* shader = buffer->Shader.get();
    // The cache's first answer is the shared material itself: a draw call that needs
    // another shader takes the next copy instead of changing the shared one.
    if (shader != nullptr && copy == base && shader != base->shader()) copy = dfMaterialCache::Lookup(base);
    copy->set_mainTexture(base->mainTexture());
    // Copies are handed out again in later frames: one that carried another draw call's
    // shader then must get the base shader back.
    copy->set_shader(shader != nullptr ? shader : base->shader());
    copy->set_renderQueue(queue++);
    copy->mainTextureOffset = Vector2(0.0f, 0.0f);
    copy->mainTextureScale = Vector2(0.0f, 0.0f);
    materialArray_.push_back(copy);
  }
}

// [SECTION] Camera, GUI area and hit test
const Vector3* dfGUIManager::GetGuiCorners() {
  const Vector2 size = GetScreenSize() * PixelsToUnits();
  const Vector3 tl(-size.x * 0.5f, size.y * 0.5f, 0.0f);
  const Vector3 tr = tl + Vector3(size.x, 0.0f, 0.0f);
  const Vector3 bl = tl + Vector3(0.0f, -size.y, 0.0f);
  const Vector3 br = tr + Vector3(0.0f, -size.y, 0.0f);
  const engine::Matrix4x4 m = transform()->localToWorldMatrix();
  corners_[0] = m.MultiplyPoint(tl);
  corners_[1] = m.MultiplyPoint(tr);
  corners_[2] = m.MultiplyPoint(br);
  corners_[3] = m.MultiplyPoint(bl);
  return corners_;
}

const engine::Plane* dfGUIManager::GetGuiClippingPlanes() {
  const Vector3* corners = GetGuiCorners();
  engine::Transform* t = transform();
  engine::Plane* planes = SharedPlanes();
  planes[0] = engine::Plane(t->TransformDirection(Vector3::right), corners[0]);
  planes[1] = engine::Plane(t->TransformDirection(Vector3::left), corners[1]);
  planes[2] = engine::Plane(t->TransformDirection(Vector3::up), corners[2]);
  planes[3] = engine::Plane(t->TransformDirection(Vector3::down), corners[0]);
  return planes;
}

bool dfGUIManager::usesHalfPixelOffset() {
  // The half-pixel correction is for one Windows graphics interface only; this platform
  // never needs it.
  if (halfPixelVerdict_ < 0) halfPixelVerdict_ = 0;
  return halfPixelVerdict_ == 1;
}

void dfGUIManager::refreshViewSetup() {
  engine::Camera* camera = RenderCamera_.get();
  if (camera == nullptr) return;
  if (!OverrideCamera_) configureCamera(*camera);
  engine::Transform* t = transform();
  if (t->hasChanged()) {
    const Vector3 s = t->localScale();
    if (s.x < Mathf::Epsilon || !Mathf::Approximately(s.y, s.x) || !Mathf::Approximately(s.z, s.x)) {
      const float m = std::max(s.x, 0.001f);
      t->set_localScale(Vector3(m, m, m));
    }
  }
  if (!OverrideCamera_ && PixelPerfectMode_) {
    const float size = static_cast<float>(camera->pixelHeight()) / static_cast<float>(FixedHeight_);
    camera->set_orthographicSize(size);
    camera->set_fieldOfView(size * 60.0f);
  }
  camera->set_transparencySortMode(engine::TransparencySortMode::Orthographic);
  if (cachedScreenSize_.sqrMagnitude() <= Mathf::Epsilon) {
    cachedScreenSize_ = Vector2(static_cast<float>(FixedWidth_), static_cast<float>(FixedHeight_));
  }
  t->set_hasChanged(false);
}

void dfGUIManager::configureCamera(engine::Camera& c) {
  c.set_clearFlags(engine::CameraClearFlags::SolidColor);
  c.set_backgroundColor(c.targetTexture() != nullptr ? engine::Color(0.0f, 0.0f, 0.0f, 0.0f)
                                                     : engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
  Vector3 offset = Vector3(-ViewOffset_.x, -ViewOffset_.y, 0.0f) * PixelsToUnits();
  if (c.orthographic()) {
    c.set_nearClipPlane(std::min(c.nearClipPlane(), -1.0f));
    c.set_farClipPlane(std::max(c.farClipPlane(), 1.0f));
  } else {
    const float k = UIScaleMultiplies_ ? 1.0f : ScaleFactor_;
    const Vector3* corners = GetGuiCorners();
    const float h = Vector3::Distance(corners[3], corners[0]);
    const float d = k * h / (2.0f * std::tan(c.fieldOfView() * 0.017453292f * 0.5f));
    const Vector3 v = transform()->TransformDirection(Vector3::back) * d;
    c.set_farClipPlane(std::max(2.0f * d, c.farClipPlane()));
    offset = offset + v / ScaleFactor_;
  }
  const float pixelHeight = static_cast<float>(c.pixelHeight());
  const float p = 2.0f / pixelHeight * (pixelHeight / static_cast<float>(FixedHeight_));
  const float half = p * 0.5f;
  if (usesHalfPixelOffset()) offset = offset + Vector3(half, -half, 0.0f);
  c.set_renderingPath(engine::RenderingPath::Forward);
  const Vector3 target(engine::Screen::width() % 2 != 0 ? offset.x + half : offset.x,
                       engine::Screen::height() % 2 != 0 ? offset.y + half : offset.y, offset.z);
  engine::Transform* ct = c.transform();
  if ((ct->localPosition() - target).sqrMagnitude() > Mathf::Epsilon) ct->set_localPosition(target);
  ct->set_hasChanged(false);
}

dfControl* dfGUIManager::PickControl(float x, float y) {
  engine::Camera* camera = RenderCamera_.get();
  if (camera == nullptr) return nullptr;
  const engine::Ray ray = camera->ScreenPointToRay(Vector3(x, y, 0.0f));
  const float range = camera->farClipPlane() - camera->nearClipPlane();
  dfControl* modal = GetModalControl();
  if (controlsRendered_->Count() != hitRects_->Count()) {
    engine::Debug::LogWarning(kHitListsMessage);
    return nullptr;
  }
  const int height = camera->pixelHeight();
  // Which hit rectangles hold the point depends only on the point and the last render:
  // found once, then only those controls are tested again.
  if (!(pickValid_ && pickX_ == x && pickY_ == y && pickHeight_ == height && pickRender_ == renderSerial_)) {
    const float gy = static_cast<float>(height) - y;
    pickCandidates_.clear();
    for (int i = controlsRendered_->Count() - 1; i >= 0; --i) {
      const engine::Rect& r = (*hitRects_)[i];
      // Left and top edges inside, right and bottom edges outside.
      if (x >= r.x && x < r.x + r.width && gy >= r.y && gy < r.y + r.height) pickCandidates_.push_back(i);
    }
    pickValid_ = true;
    pickX_ = x;
    pickY_ = y;
    pickHeight_ = height;
    pickRender_ = renderSerial_;
  }
  for (int i : pickCandidates_) {
    dfControl* control = (*controlsRendered_)[i].get();
    if (control == nullptr) continue;
    engine::BoxCollider* box = control->get_Collider();
    engine::RaycastHit hit;
    if (box == nullptr || !box->Raycast(ray, hit, range)) continue;
    if (modal != nullptr && !control->transform()->IsChildOf(modal->transform())) continue;
    if (!control->get_IsInteractive() || !control->get_IsEnabled()) continue;
    if (passesParentClipping(control, hit.point)) return control;
  }
  return nullptr;
}

dfControl* dfGUIManager::PickControlAcrossManagers(Vector2 screen) {
  dfControl* best = nullptr;
  float depth = std::numeric_limits<float>::lowest();
  for (dfGUIManager* manager : Managers()) {
    engine::Camera* camera = manager->RenderCamera_.get();
    if (camera == nullptr) continue;  // a manager that draws nothing cannot be hit
    if (camera->depth() < depth) continue;
    if (dfControl* hit = manager->PickControl(screen.x, screen.y)) {
      best = hit;
      depth = camera->depth();
    }
  }
  return best;
}

bool dfGUIManager::passesParentClipping(dfControl* control, const Vector3& point) {
  for (dfControl* c = control; c != nullptr; c = c->get_Parent()) {
    if (!c->get_ClipChildren()) continue;
    for (const engine::Plane& plane : c->GetClippingPlanes()) {
      if (!plane.GetSide(point)) return false;
    }
  }
  return true;
}

// [SECTION] Focus and modal stack
dfControl* dfGUIManager::get_FocusedControl() { return Focused().get(); }

void dfGUIManager::SetFocus(dfControl* control) {
  dfControl* old = Focused().get();
  if (control == old) return;
  if (control != nullptr && !control->get_CanFocus()) return;
  Focused() = control;
  dfFocusEventArgs args(control, old);
  std::vector<engine::Ref<dfControl>> oldChain;
  std::vector<engine::Ref<dfControl>> newChain;
  for (dfControl* c = old; c != nullptr; c = c->get_Parent()) oldChain.emplace_back(c);
  for (dfControl* c = control; c != nullptr; c = c->get_Parent()) newChain.emplace_back(c);
  auto contains = [](const std::vector<engine::Ref<dfControl>>& chain, const engine::Ref<dfControl>& c) {
    return std::find(chain.begin(), chain.end(), c) != chain.end();
  };
  if (old != nullptr) {
    for (const auto& c : oldChain) {
      if (!contains(newChain, c) && c) c->OnLeaveFocus(&args);
    }
    if (dfControl* o = oldChain.front().get()) o->OnLostFocus(&args);
  }
  if (control != nullptr) {
    for (const auto& c : newChain) {
      if (!contains(oldChain, c) && c) c->OnEnterFocus(&args);
    }
    if (dfControl* n = newChain.front().get()) n->OnGotFocus(&args);
  }
}

bool dfGUIManager::HasFocus(const dfControl* control) {
  return control != nullptr && Focused().get() == control;
}

bool dfGUIManager::ContainsFocus(const dfControl* control) {
  dfControl* focused = Focused().get();
  if (focused == control) return true;
  if (focused == nullptr || control == nullptr) return false;
  return focused->transform()->IsChildOf(control->transform());
}

void dfGUIManager::PushModalWithCallback(dfControl* control, ModalClosedHandler onClosed) {
  if (control == nullptr || control->isDestroyed()) throw std::invalid_argument(kPushNullMessage);
  ModalStack().push_back(ModalControlReference{engine::Ref<dfControl>(control), std::move(onClosed)});
}

dfControl* dfGUIManager::GetModalControl() {
  auto& stack = ModalStack();
  return stack.empty() ? nullptr : stack.back().control.get();
}

void dfGUIManager::PopModal() {
  auto& stack = ModalStack();
  if (stack.empty()) throw std::logic_error(kPopEmptyMessage);
  ModalControlReference entry = std::move(stack.back());
  stack.pop_back();
  if (entry.onClosed) entry.onClosed(entry.control.get());
}

int dfGUIManager::ModalStackCount() { return static_cast<int>(ModalStack().size()); }

dfAtlas* dfGUIManager::get_DefaultAtlas() const { return DefaultAtlas_.get(); }
dfInputManager* dfGUIManager::get_InputManager() const { return inputManager_.get(); }
