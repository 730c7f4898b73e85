#pragma once
// dfGUIManager: owns a tree of controls (the dfControl components under its object),
// draws them into one mesh of its own through its camera, and decides where input goes.
//
// Sections: [set-up and screen size] [render pipeline] [camera and hit test]
//           [focus and modal stack]
//
// Rendering is lazy: anything visible that changes marks the manager dirty, and the first
// enabled manager renders every dirty manager in its LateUpdate. A render walks the
// controls depth first in render order, skips what cannot be seen, clips against the
// clip regions of controls that clip their children, batches consecutive geometry that
// one material can draw into draw-call buffers, and writes them into the next of two
// alternating meshes, one sub-mesh and one material per draw call.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/math/bounds.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/plane.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "ui/core/df_list.h"
#include "ui/core/df_render_aborted_exception.h"
#include "engine/static_reset.h"
#include "ui/core/df_render_cache.h"
#include "ui/core/df_render_data.h"
#include "ui/core/df_type_name.h"
#include "ui/core/df_triangle_clipping_region.h"
#include "ui/text/fonts/df_font_base.h"

class dfAtlas;
class dfControl;
class dfRenderGroup;
class dfInputManager;

// A control that draws several buffers per render (instead of its one render data).
class dfBufferListSource {
 public:
  virtual ~dfBufferListSource() = default;
  // Lent for the current render; null for none.
  virtual dfList<dfRenderData*>* GetRenderBuffers() = 0;
};

class dfGUIManager : public engine::Behaviour {
 public:
  using RenderEventHandler = std::function<void(dfGUIManager*)>;
  using ModalClosedHandler = std::function<void(dfControl*)>;

  // Entry of the modal stack: the control (a weak handle, so a destroyed control reads
  // as none until its entry is popped) and the callback run when it is popped.
  struct ModalControlReference {
    engine::Ref<dfControl> control;
    ModalClosedHandler onClosed;
  };

  // The combined buffer starts with room for this many vertices.
  static constexpr int kCombinedBufferCapacity = 4096;
  static constexpr int kHitRectCapacity = 256;

  dfGUIManager();
  dfGUIManager(const dfGUIManager&) = delete;
  ~dfGUIManager() override;

  // [set-up and screen size] ---------------------------------------------------------

  float get_ScaleFactor() const { return ScaleFactor_; }
  // Ignored when approximately equal to the current scale.
  void set_ScaleFactor(float value);
  // True: the virtual screen is multiplied by ScaleFactor; false: divided by it.
  bool get_UIScaleMultiplies() const { return UIScaleMultiplies_; }
  void set_UIScaleMultiplies(bool value);
  // Design width in pixels; negative: derived from the height when the render objects
  // are made.
  int get_FixedWidth() const { return FixedWidth_; }
  void set_FixedWidth(int value);
  int get_FixedHeight() const { return FixedHeight_; }
  void set_FixedHeight(int value);
  dfAtlas* get_DefaultAtlas() const;
  void set_DefaultAtlas(dfAtlas* value);
  // Font for controls that name none (bitmap or dynamic; null when unset).
  dfFontBase* get_DefaultFont() const;
  void set_DefaultFont(dfFontBase* value);
  // Batches every control of one material into one draw call, wherever it is drawn.
  bool get_ShareBuffersPerMaterial() const { return ShareBuffersPerMaterial_; }
  void set_ShareBuffersPerMaterial(bool value);
  // One design pixel is one screen pixel vertically.
  bool get_PixelPerfectMode() const { return PixelPerfectMode_; }
  void set_PixelPerfectMode(bool value);
  engine::Camera* get_RenderCamera() const { return RenderCamera_.get(); }
  void set_RenderCamera(engine::Camera* value);
  bool get_BuildNormals() const { return BuildNormals_; }
  void set_BuildNormals(bool value);
  // Leaves the camera's projection, clip planes and position alone.
  bool get_OverrideCamera() const { return OverrideCamera_; }
  void set_OverrideCamera(bool value) { OverrideCamera_ = value; }
  int get_FirstRenderQueue() const { return FirstRenderQueue_; }
  void set_FirstRenderQueue(int value);
  // Offset of the view in design pixels.
  engine::Vector2 get_ViewOffset() const { return ViewOffset_; }
  void set_ViewOffset(engine::Vector2 value);
  dfInputManager* get_InputManager() const;

  // World units per design pixel: ScaleFactor x 2 / FixedHeight.
  float PixelsToUnits() const;
  // The virtual screen in design pixels.
  engine::Vector2 GetScreenSize() const;
  // Screen pixels (origin bottom-left) to GUI pixels (origin top-left).
  engine::Vector2 ScreenToGui(engine::Vector2 screen) const;
  engine::Vector2 WorldToGuiPoint(const engine::Vector3& world) const;

  // Creates a control of type T as a new root at the front.
  template <class T>
  T* AddControl();
  // Moves an existing control under the manager's object.
  void AddControl(dfControl* control);
  // Instantiates a prefab whose root carries a control and brings it to the front;
  // throws std::bad_cast when it carries none.
  dfControl* AddFromPrefab(const engine::GameObject& prefab);
  // Moves the control's root container in front of (behind) every other root.
  void MoveToFront(dfControl* control);
  void MoveToBack(dfControl* control);

  // The enabled managers, in render and hit-test order. Valid for the current call.
  static const std::vector<dfGUIManager*>& EnabledManagers();
  // Orders managers by render queue, then camera depth.
  int CompareTo(const dfGUIManager* other) const;

  // Stops processing screen-size changes (the application is shutting down).
  void markShuttingDown() { shuttingDown_ = true; }
  void flushPools();

  // [render pipeline] ----------------------------------------------------------------

  void Invalidate();
  static void InvalidateAll();
  // Invalidates every control of every manager and renders at once when forced.
  static void RefreshAll(bool force = false);
  void SuspendRendering() { ++suspendCount_; }
  void ResumeRendering();
  // Stops the render in progress; it runs again in a later frame.
  void CancelRender() { abortRendering_ = true; }
  bool isDirty() const { return isDirty_; }
  // Rebuilds the mesh now.
  void Render();
  void RenumberControls() { renumberControls(nullptr); }
  // Throws like the list's indexer for an index out of range.
  dfRenderData* DrawCallBufferAt(int index);

  // Lists of the last render, valid until the next one.
  // Weak handles: a control destroyed since the render reads as null.
  dfList<engine::Ref<dfControl>>& get_ControlsRendered() { return *controlsRendered_; }
  dfList<engine::Rect>& get_HitRects() { return *hitRects_; }
  dfList<int>& get_DrawCallIndices() { return *drawCallIndices_; }
  int get_TotalDrawCalls() const { return TotalDrawCalls_; }
  void set_TotalDrawCalls(int value) { TotalDrawCalls_ = value; }
  int get_TotalTriangles() const { return TotalTriangles_; }
  void set_TotalTriangles(int value) { TotalTriangles_ = value; }
  int get_ControlsRenderedCount() const { return ControlsRenderedCount_; }
  void set_ControlsRenderedCount(int value) { ControlsRenderedCount_ = value; }
  int get_FramesRendered() const { return FramesRendered_; }
  void set_FramesRendered(int value) { FramesRendered_ = value; }
  // Controls whose geometry was rebuilt by renders since the last reset (benchmarks).
  int get_ControlsRebuilt() const { return controlsRebuilt_; }
  void CountRebuild() { ++controlsRebuilt_; }
  // Controls the last render collected anew (world geometry and bounds made again)
  // rather than reusing what they had.
  int get_ControlsRecollected() const { return controlsRecollected_; }
  // Makes the next render collect every control anew and rebuild its draw calls and
  // combined buffer from scratch, as if nothing had been kept.
  void ForgetRenderState() {
    incrementalValid_ = false;
    ++cacheEpoch_;
  }
  // The mesh the last render filled (null before the first).
  engine::Mesh* get_CurrentMesh() const;

  static engine::Event<dfGUIManager*> RenderStarting;
  static engine::Event<dfGUIManager*> RenderFinished;

  // [camera and hit test] -------------------------------------------------------------

  // Top-left, top-right, bottom-right, bottom-left corners of the GUI area in world
  // space. The array is the manager's own and is overwritten by the next call.
  const engine::Vector3* GetGuiCorners();
  // Left, right, bottom and top edges of the GUI area, normals inward. One array shared
  // by every manager, overwritten by the next call.
  const engine::Plane* GetGuiClippingPlanes();
  // The top-most interactive, enabled control under a screen point (origin bottom-left).
  dfControl* PickControl(float x, float y);
  static dfControl* PickControlAcrossManagers(engine::Vector2 screen);
  static bool passesParentClipping(dfControl* control, const engine::Vector3& point);
  void refreshViewSetup();

  // [focus and modal stack] ------------------------------------------------------------

  static dfControl* get_FocusedControl();
  static void SetFocus(dfControl* control);
  static bool HasFocus(const dfControl* control);
  static bool ContainsFocus(const dfControl* control);
  // Throws std::invalid_argument for a null or destroyed control.
  static void PushModalWithCallback(dfControl* control, ModalClosedHandler onClosed);
  static void PushModal(dfControl* control) { PushModalWithCallback(control, nullptr); }
  // The top entry's control; null when the stack is empty or that control is destroyed.
  static dfControl* GetModalControl();
  // Throws std::logic_error when the stack is empty.
  static void PopModal();
  static int ModalStackCount();

  // Engine callbacks.
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

 private:
  // Set-up and screen size.
  void createRenderObjects();
  void refreshScreenSize();
  void handleHeightChange(float oldHeight, float newHeight);
  void handleScreenSizeChange(engine::Vector2 previous, engine::Vector2 current);
  void invalidateControls();
  int highestRootZOrder();
  void prepare();
  template <class T>
  T* PrepareNewRoot(T* control);

  // Render pipeline.
  dfList<dfControl*>* collectRootControls();
  void collectRootControls(dfList<dfControl*>& into);
  void renumberControls(dfList<dfControl*>* roots);
  // The roots in render order, numbered: found again only after a structural change
  // (dfControl::HierarchyVersion()).
  dfList<dfControl*>& currentRoots();
  // One draw-call buffer kept from render to render, with the pieces of control
  // geometry it holds, so a render rewrites only what moved or changed.
  struct Segment {
    const dfRenderData* geometry = nullptr;
    std::uint64_t generation = 0;
    // Where it starts in each list (vertices, UV, colours, normals, tangents, indices)
    // and how many entries it has there.
    int start[6] = {};
    int count[6] = {};
  };
  // A quad segment's four points and matrix as its vertices were last made from them, at
  // which vertex and in which pass of its draw call. Every write of a pass lands at the
  // draw call's cursor, which only moves on, so in the next pass the vertices there are
  // still those until the segment's own turn: the same points through the same matrix at
  // the same place need not be moved again.
  struct QuadSource {
    engine::Matrix4x4 matrix;
    engine::Vector3 points[4];
    std::uint64_t pass = 0;
    int start = -1;
  };
  struct DrawCall {
    dfRenderData* buffer = nullptr;
    // This render's segments so far (the first `count`) written over the last render's
    // (the first `kept`): a visit reads the old segment at its index, then writes its
    // own there, so the walk touches one array rather than two.
    std::vector<Segment> segments;
    std::size_t count = 0;
    std::size_t kept = 0;
    int cursor[6] = {};
    // Whether the kept segment at `count` (while count < kept) starts where the cursors
    // stand: every write keeps this true or says it no longer is, so the writes that go
    // on over the kept layout need not compare six starts each.
    bool atKeptStart = false;
    // Ranges of each list written by this render, [from, to).
    int dirtyFrom[6] = {};
    int dirtyTo[6] = {};
    // Where the buffer sat in the combined buffer last time (-1: nowhere).
    int combinedStart[6] = {-1, -1, -1, -1, -1, -1};
    int combinedCount[6] = {};
    // Counts the renders that took this draw call afresh (its cursors back at 0).
    std::uint64_t pass = 0;
    // By segment index: what each quad segment's vertices were last made from.
    std::vector<QuadSource> quadSources;
  };

  static constexpr int kLists = 6;
  static constexpr int kNormalList = 3;
  static constexpr int kTangentList = 4;
  static constexpr int kIndexList = 5;
  // The rewrite of a usual rebuilt segment inside its draw call's lists (see writeSegment);
  // false, with nothing written, where the general path must run.
  bool moveQuadVertices(DrawCall& drawCall, int at, const engine::Vector3* points, const engine::Matrix4x4& matrix,
                        engine::Vector3* vertices);
  bool rewriteListsInPlace(DrawCall& drawCall, Segment& segment, const dfRenderData& geometry,
                           const engine::Matrix4x4* vertexTransform);
  // A rebuilt quad over its kept segment (see writeSegment), and the writes both take.
  bool rewriteKeptQuad(DrawCall& drawCall, std::size_t index, const dfRenderData& geometry, std::uint64_t generation,
                       const engine::Matrix4x4& vertexTransform);
  static bool IsQuad(const dfRenderData& geometry);
  void writeQuadAt(DrawCall& drawCall, const dfRenderData& geometry, const engine::Matrix4x4& vertexTransform,
                   const int (&at)[kLists]);
  static void AdvanceList(DrawCall& drawCall, int k, int at, int n, bool moved);
  static void advanceCursors(DrawCall& drawCall, const int (&at)[kLists], const int (&n)[kLists], const bool (&moved)[kLists]);
  void rewriteListsAt(DrawCall& drawCall, const dfRenderData& geometry, const engine::Matrix4x4& vertexTransform);
  template <class F>
  static void ForEachList(dfRenderData& into, const dfRenderData& from, F f);
  // A control's bounds, read only when something has to be collected anew.
  struct Bounds {
    bool needed = false;
    bool known = false;
    engine::Bounds value;
  };
  void collectControl(int& drawCall, dfControl* control, std::uint32_t checksum, float opacity);
  // What one control's visit read and gave in the last render, kept in walk order in one
  // dense array: the next render checks an unchanged control against its entry instead
  // of against the render cache in the control. One line an entry: with the control's
  // third line and its transform's change version, that is all an unchanged control's
  // visit reads. The keys of its hit rectangle are the control's visit version (which
  // covers its shape), its place and its interactive flag (the view is the walk's own
  // key); its data's material and shader are known from the entry as well.
  struct alignas(64) WalkEntry {
    // The control, with the flags below in the low bits its alignment leaves free.
    std::uintptr_t control = 0;
    // Collected as one direct piece (or data that drew nothing), outside any clipping,
    // with its keys as recorded and data that names no shader of its own: the next visit
    // may take the entry as it stands.
    static constexpr std::uintptr_t kKept = 1;
    // Had no children. Every change of a child list changes the hierarchy version, which
    // the walk holds under: a kept visit of a leaf need not read the list.
    static constexpr std::uintptr_t kLeaf = 2;
    static constexpr std::uintptr_t kInteractive = 4;
    static constexpr std::uintptr_t kFlags = kKept | kLeaf | kInteractive;
    // The control's handle, as the rendered list takes it, and its data's material.
    engine::Ref<dfControl> handle;
    engine::Ref<engine::Material> material;
    engine::Rect hitRect;
    // Of the one direct piece drawn.
    std::uint64_t generation = 0;
    std::uint32_t visit = 0;
    std::uint32_t placement = 0;
    // What the parent's visit passed down (a kept visit passes on what it computes from
    // this and the control's version).
    std::uint32_t checksumIn = 0;
    float opacityIn = 0.0f;

    dfControl* get() const { return reinterpret_cast<dfControl*>(control & ~kFlags); }
    bool kept() const { return (control & kKept) != 0; }
    bool leaf() const { return (control & kLeaf) != 0; }
    bool interactive() const { return (control & kInteractive) != 0; }
    void set(std::uintptr_t flag, bool on) { control = on ? control | flag : control & ~flag; }
    // Whether the keys of a kept visit hold for `control` (the entry's own, rendered
    // since): its visit version, what its parent passed down, its place, its data built
    // and its interactive flag. Inlined into both kept visits, which run it per control.
    bool keysHold(const dfControl& control, std::uint32_t checksum, float opacity) const;
  };
  // The entry of `control` in the last render's walk, when that walk still describes the
  // tree up to here; asks for the lines of the controls a few entries on.
  const WalkEntry* keptEntryFor(const dfControl* control);
  void prefetchWalkAhead(std::size_t at) const;
  // The visit of a control whose entry in the last walk still holds, made from the entry
  // (its children included); false, with nothing done, when the entry does not hold.
  bool collectKept(int& drawCall, dfControl* control, std::uint32_t checksum, float opacity);
  // The children of a visited control (entry `entryIndex` of the walk), in render order.
  void collectChildren(int& drawCall, dfControl& control, std::size_t entryIndex, std::uint32_t checksum, float opacity);
  // What a visit whose entry holds gives: its piece (when its material is alive) and
  // its place in the three lists.
  void appendKept(int& drawCall, const WalkEntry& kept, dfRenderData& data, bool drawn);
  // The visits of the children from `from` on whose entries in the last walk hold and
  // who had no children, as collectKept makes them; the index of the first child not
  // visited.
  int collectKeptLeaves(int& drawCall, dfList<dfControl*>& children, int from, std::uint32_t checksum, float opacityIn);
  // Appends one piece of `source` (its material and shader choose the draw call): the
  // geometry itself, through `vertexTransform` when given.
  void appendPiece(int& drawCall, const dfRenderData& source, const dfRenderData& geometry, std::uint64_t generation,
                   const engine::Matrix4x4* vertexTransform);
  // True when the piece was made anew.
  bool appendControlGeometry(int& drawCall, dfControl& control, dfRenderCache& cache, std::size_t piece,
                             dfRenderData& source, bool reuse, Bounds& bounds, dfTriangleClippingRegion* region,
                             std::uint32_t checksum, bool unchangedData = false);
  // appendControlGeometry for a control's own data drawn without clipping planes.
  bool appendDirectPiece(int& drawCall, dfRenderCache::Piece& p, dfRenderData& source, bool reuse, bool unchangedData);
  // The steps of both: whether a piece made from `source` before may be taken as it is
  // without reading the data's lists, whether anything is drawn (a piece that draws
  // nothing is forgotten), whether the piece's sizes still hold, and what a new piece
  // records of its source.
  static bool DirectPieceKnown(const dfRenderCache::Piece& p, const dfRenderData& source);
  static bool DrawsAnything(dfRenderCache::Piece& p, const dfRenderData& source, bool known);
  static bool PieceSizesHold(const dfRenderCache::Piece& p, const dfRenderData& source, bool direct);
  static void RecordPiece(dfRenderCache::Piece& p, const dfRenderData& source);
  // Whether `source` goes on in the draw call the walk is in (its material, no shader of
  // its own) rather than starting one.
  bool continuesDrawCall(int drawCall, const dfRenderData& source) const;
  // Asks for the segments a few on. The piece is still in place when the last render put
  // this very geometry at this very position (segment `index`): nothing before it was
  // written longer or shorter. Then nothing is written and the geometry itself need not
  // be read: the cursors pass over the kept segment, which is the new one.
  static bool segmentInPlace(DrawCall& drawCall, std::size_t index, const dfRenderData& geometry,
                             std::uint64_t generation);
  static bool StartsAtCursors(const DrawCall& drawCall, const Segment& segment);
  // Sets the draw call's atKeptStart after a write that may have changed the layout.
  static void recheckKeptStart(DrawCall& drawCall);
  // Takes the draw call `source` starts (its material and shader).
  void startDrawCall(int& drawCall, const dfRenderData& source);
  int takeDrawCallBuffer(engine::Material* material, engine::Shader* shader);
  // With a matrix, the vertices go through it on their way in (geometry drawn without
  // clipping is kept in its control's own space and taken to world space here).
  void writeSegment(DrawCall& drawCall, const dfRenderData& geometry, std::uint64_t generation,
                    const engine::Matrix4x4* vertexTransform = nullptr);
  // writeSegment's way where the kept segment cannot be taken or rewritten as it lies.
  void writeSegmentAnew(DrawCall& drawCall, std::size_t index, const dfRenderData& geometry, std::uint64_t generation,
                        const engine::Matrix4x4* vertexTransform);
  void finishDrawCalls();
  void beginViewKey();
  engine::Rect hitRectOf(dfControl* control);
  dfRenderData* buildCombinedBuffer();
  dfRenderData* patchCombinedBuffer();
  // What one of the two meshes lacks of the combined buffer: everything, or the ranges
  // of each list written since it was last filled (valid while its version is the one
  // it was left at).
  struct MeshSync {
    bool whole = true;
    std::uint32_t version = 0;
    int from[6];
    int to[6];
    MeshSync() {
      Reset(0);
      whole = true;
    }
    void Reset(std::uint32_t meshVersion) {
      whole = false;
      version = meshVersion;
      std::fill(std::begin(from), std::end(from), std::numeric_limits<int>::max());
      std::fill(std::begin(to), std::end(to), 0);
    }
  };
  void uploadMesh(engine::Mesh& mesh, MeshSync& sync, const dfRenderData& combined);
  void addFacingNormals(dfRenderData& buffer);
  void applyMaterials();
  void buildMaterialArray();
  void releaseDrawCallBuffers();
  void clearClipStack();
  static bool shadersMatch(const engine::Shader* a, const engine::Shader* b);

  // Camera.
  void configureCamera(engine::Camera& camera);
  bool usesHalfPixelOffset();

  // Settings.
  float ScaleFactor_ = 1.0f;
  bool UIScaleMultiplies_ = true;
  engine::Ref<dfInputManager> inputManager_;
  int FixedWidth_ = -1;
  int FixedHeight_ = 600;
  engine::Ref<dfAtlas> DefaultAtlas_;
  engine::Ref<dfFontBase> DefaultFont_;
  bool ShareBuffersPerMaterial_ = false;
  bool PixelPerfectMode_ = true;
  engine::Ref<engine::Camera> RenderCamera_;
  bool BuildNormals_ = false;
  bool OverrideCamera_ = false;
  int FirstRenderQueue_ = 3000;
  engine::Vector2 ViewOffset_{};

  // Run-time state.
  engine::Ref<engine::MeshFilter> meshFilter_;
  engine::Ref<engine::MeshRenderer> meshRenderer_;
  std::unique_ptr<engine::Mesh> meshes_[2];
  bool meshesCreated_ = false;
  int cachedChildCount_ = 0;
  engine::Vector2 cachedScreenSize_{};
  engine::Vector3 corners_[4];
  bool shuttingDown_ = false;
  bool prepared_ = false;
  int halfPixelVerdict_ = -1;

  bool isDirty_ = false;
  bool abortRendering_ = false;
  int suspendCount_ = 0;
  int activeMesh_ = 0;
  dfList<dfRenderData*>* drawCallBuffers_;
  int drawCallCount_ = 0;
  std::vector<dfTriangleClippingRegion*> clipStack_;
  std::vector<int> submeshes_;
  dfList<engine::Rect>* hitRects_;
  dfList<engine::Ref<dfControl>>* controlsRendered_;
  dfList<int>* drawCallIndices_;
  std::vector<engine::Material*> materialArray_;
  std::vector<engine::Ref<dfRenderGroup>> renderGroups_;
  int TotalDrawCalls_ = 0;
  int TotalTriangles_ = 0;
  int ControlsRenderedCount_ = 0;
  int FramesRendered_ = 0;
  int controlsRebuilt_ = 0;
  int controlsRecollected_ = 0;
  // The roots the last search found, and the hierarchy version they were found under.
  // A render inside one of this manager's renders searches afresh, leaving the list
  // the outer walk is in as it is.
  dfList<dfControl*> roots_;
  std::uint64_t rootsVersion_ = 0;
  int renderDepth_ = 0;
  // The controls a full refresh found last time, and the structure version they were
  // found under: they are the controls of the tree while that version stands.
  std::vector<dfControl*> foundControls_;
  std::uint64_t foundStructure_ = 0;
  bool foundValid_ = false;
  // Set by a full refresh until the next render: every control it visits rebuilds, so
  // the walk asks ahead for what rebuilds touch without looking at each control first.
  bool refreshed_ = false;
  // The last complete walk (its first walkSize_ entries), rewritten in place by each
  // render (walkCount_ entries so far), with what it holds under: the hierarchy
  // version, the view key and the cache epoch. A render nested in another records
  // nothing and leaves the outer walk untrusted.
  std::vector<WalkEntry> walk_;
  std::size_t walkSize_ = 0;
  std::size_t walkCount_ = 0;
  bool walkRecording_ = false;
  bool walkTrusted_ = false;
  bool walkValid_ = false;
  bool walkSpoiled_ = false;
  std::uint64_t walkHierarchy_ = 0;
  std::uint64_t walkViewKey_ = 0;
  std::uint64_t walkEpoch_ = 0;

  // Kept between renders: the draw calls (the first drawCallCount_ are this render's),
  // the combined buffer and what it was made under. Dropped after a cancelled or failed
  // render and while normals are built.
  std::vector<DrawCall> drawCalls_;
  bool incrementalValid_ = false;
  // The controls' caches hold only under the epoch they were made in.
  std::uint64_t cacheEpoch_ = 1;
  std::unique_ptr<dfRenderData> combined_;
  bool combinedValid_ = false;
  // The ranges of each list the last patch wrote, and the sub-mesh starts before it.
  int combinedWrittenFrom_[6] = {};
  int combinedWrittenTo_[6] = {};
  std::vector<int> previousSubmeshes_;
  MeshSync meshSync_[2];
  engine::Matrix4x4 combinedMatrix_;
  // The camera, its matrices and the screen the hit rectangles were made for.
  const engine::Camera* viewCamera_ = nullptr;
  std::uint32_t viewCameraVersion_ = 0;
  engine::Rect viewPixelRect_;
  int viewScreenHeight_ = -1;
  std::uint64_t viewKey_ = 0;

  // The hover pick: the hit rectangles that held the last point, in test order.
  std::uint64_t renderSerial_ = 0;
  bool pickValid_ = false;
  float pickX_ = 0.0f;
  float pickY_ = 0.0f;
  int pickHeight_ = 0;
  std::uint64_t pickRender_ = 0;
  std::vector<int> pickCandidates_;
};

template <class T>
T* dfGUIManager::AddControl() {
  engine::GameObject* object = engine::GameObject::Create(dfTypeName<T>(), transform());
  object->set_layer(gameObject()->layer());
  return PrepareNewRoot(object->AddComponent<T>());
}

template <class T>
T* dfGUIManager::PrepareNewRoot(T* control) {
  control->set_ZOrder(highestRootZOrder() + 1);
  return control;
}

// No run's render listeners reach the next player.
inline const bool kDfGUIManagerRenderEventsResetRegistered = (engine::StaticReset::Register([] {
  dfGUIManager::RenderStarting.Clear();
  dfGUIManager::RenderFinished.Clear();
}), true);
