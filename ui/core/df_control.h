#pragma once
// dfControl: base of every toolkit control. A behaviour on a game object whose transform
// places it; holds the control's state (flags, colour and opacity, size and limits,
// pivot, z-order, tab index), its events, its links in the control tree and its render
// data. Input operations send a named message to the object's other behaviours, raise
// the matching event and bubble the same argument object to the parent.
//
// Sections: [properties] [events] [input operations] [named messages] [tree]
//           [layout] [geometry and render] [notifications] [lifecycle]
// Implementation: df_control.cpp (properties, events, messages, notifications),
// df_control_hierarchy.cpp, df_control_layout.cpp, df_control_geometry.cpp.
#include <array>
#include <memory>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/math/bounds.h"
#include "engine/math/color32.h"
#include "engine/math/mathf.h"
#include "engine/math/plane.h"
#include "engine/math/quaternion.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"
#include "engine/structure_version.h"
#include "engine/routine.h"
#include "engine/value.h"
#include "ui/core/df_control_event_args.h"
#include "ui/core/df_event_handlers.h"
#include "ui/core/df_list.h"
#include "ui/core/df_pivot_point.h"
#include "ui/core/df_render_cache.h"
#include "ui/core/df_render_data.h"
#include "ui/core/df_type_name.h"

namespace engine {
class BoxCollider;
class Camera;
struct RectOffset;
}  // namespace engine
class dfGUIManager;

// Anchor flags of a control (0: none chosen yet).
enum class dfAnchorFlags : int {
  None = 0,
  Top = 1,
  Bottom = 2,
  Left = 4,
  Right = 8,
  CenterHorizontal = 64,
  CenterVertical = 128,
  Proportional = 256,
};

// Aligned to a cache line, so that the line a render reads of an unchanged control is
// the same one for every control (see the fields below).
class alignas(64) dfControl : public engine::Behaviour {
  // What a render's visit of an unchanged control reads of it, declared first: they sit
  // in the control's third line, right after the base's fields. Of the rest it reads
  // nothing when its class keeps the base get_IsInteractive (else the first line, for
  // the call); everything else such a visit compares is in the manager's record of its
  // last walk, or in visitVersion_.
 private:
  bool isVisible_ = true;
  bool isInteractive_ = true;
  bool clipChildren_ = false;
  bool renderDataDirty_ = true;
  bool isRendering_ = false;
  // Whether renderData_'s matrix is the world matrix of the transform at change version
  // matrixPlacement_: while that version holds, a render need not read the matrix or
  // write it again.
  bool matrixWritten_ = false;
  // The class the control was made as runs the base get_IsInteractive: the flag is the
  // answer, and a walk may read it without the virtual call (which reads the control's
  // first line). False when not known (the control was not made by AddComponent).
  bool keepsBaseInteractive_ = false;
  engine::Color32 color_{255, 255, 255, 255};
  int version_ = 0;
  // Counts the rebuilds of renderData_: while it holds, the data is what the manager's
  // last collection read, so a render need not read its lists again.
  std::uint32_t renderDataBuilds_ = 0;
  // Grows with every new version, every rebuild of renderData_ and every write of the
  // pivot, the size, the hot zone or the pixel size. With the control's place, the view
  // and its interactive flag, those are what its data and hit rectangle are made from:
  // a render of an unchanged control compares this one number instead of them all.
  std::uint32_t visitVersion_ = 0;
  std::uint32_t matrixPlacement_ = 0;
  dfList<dfControl*>* controls_;
  // The object's transform (the same for the control's whole life), known once the
  // control has been rendered: a render that knows the control is unchanged reads its
  // place without reading its object.
  const engine::Transform* placement_ = nullptr;

 protected:
  // The control's geometry; null until first rendered.
  dfRenderData* renderData_ = nullptr;

 public:
  // Names of the named messages the base operations send.
  struct Messages {
    static constexpr std::string_view DragStart = "OnDragStart", DragEnd = "OnDragEnd", DragDrop = "OnDragDrop",
                                      DragEnter = "OnDragEnter", DragLeave = "OnDragLeave", DragOver = "OnDragOver",
                                      MultiTouch = "OnMultiTouch", MultiTouchEnd = "OnMultiTouchEnd",
                                      MouseEnter = "OnMouseEnter", MouseLeave = "OnMouseLeave",
                                      MouseMove = "OnMouseMove", MouseHover = "OnMouseHover",
                                      MouseWheel = "OnMouseWheel", MouseDown = "OnMouseDown", MouseUp = "OnMouseUp",
                                      Click = "OnClick", DoubleClick = "OnDoubleClick", KeyPress = "OnKeyPress",
                                      KeyDown = "OnKeyDown", KeyUp = "OnKeyUp", EnterFocus = "OnEnterFocus",
                                      LeaveFocus = "OnLeaveFocus", GotFocus = "OnGotFocus", LostFocus = "OnLostFocus",
                                      IsVisibleChanged = "OnIsVisibleChanged",
                                      IsEnabledChanged = "OnIsEnabledChanged";
  };
  static constexpr int kTabKeyCode = 9;

  dfControl();
  // A clone for prefabs: the settings (flags, colours, sizes, pivot, anchor, z-order, tab
  // index, focus flags) without links, caches, render data or event handlers; the clone
  // joins the tree when its object is placed.
  dfControl(const dfControl& other);
  dfControl& operator=(const dfControl&) = delete;
  ~dfControl() override;

  // [properties] -------------------------------------------------------------------

  virtual bool get_AllowSignalEvents() const { return allowSignalEvents_; }
  virtual void set_AllowSignalEvents(bool value) { allowSignalEvents_ = value; }
  virtual bool get_IsControlInvalidated() const { return renderDataDirty_; }

  // False while the component is disabled, its object is inactive, or an ancestor is
  // disabled.
  bool get_IsEnabled() const;
  void set_IsEnabled(bool value);
  // The own flag and every ancestor's.
  bool get_IsVisible() const;
  void set_IsVisible(bool value);
  bool get_IsVisibleSelf() const { return isVisible_; }
  virtual bool get_IsInteractive() const { return isInteractive_; }
  // get_IsInteractive, without the call when the control's class keeps the base one.
  bool readIsInteractive() const { return keepsBaseInteractive_ ? isInteractive_ : get_IsInteractive(); }
  // Told by GameObject::AddComponent the class the control is made as: whether that
  // class (or one between it and this) declares get_IsInteractive. One it cannot name
  // from here (not public, overloaded) counts as declared.
  template <class T>
  void OnAddedAs(std::type_identity<T>) {
    if constexpr (requires { &T::get_IsInteractive; }) {
      keepsBaseInteractive_ = std::is_same_v<decltype(&T::get_IsInteractive), bool (dfControl::*)() const>;
    } else {
      keepsBaseInteractive_ = false;
    }
  }
  // Taking interactivity away from the focused control clears the focus.
  virtual void set_IsInteractive(bool value);
  virtual bool get_CanFocus() const { return canFocus_ && get_IsInteractive(); }
  virtual void set_CanFocus(bool value) { canFocus_ = value; }

  const std::u16string& get_Tooltip() const { return tooltip_; }
  void set_Tooltip(std::u16string value);

  // A user object the control carries for its scene. The control does not own it: the
  // reference is weak and reads as none once that object is destroyed.
  engine::Object* get_Tag() const { return tag_.get(); }
  void set_Tag(engine::Object* value) { tag_ = value; }

  // Lays the control out first, so an unset anchor reads as Top | Left.
  dfAnchorFlags get_Anchor() {
    EnsureLayout();
    return anchor_;
  }
  void set_Anchor(dfAnchorFlags value);

  // Alpha byte of the colour / 255.
  float get_Opacity() const { return static_cast<float>(color_.a) / 255.0f; }
  void set_Opacity(float value);
  engine::Color32 get_Color() const { return color_; }
  // Keeps the current opacity whatever alpha `value` carries.
  void set_Color(engine::Color32 value);
  engine::Color32 get_DisabledColor() const { return disabledColor_; }
  void set_DisabledColor(engine::Color32 value);

  dfPivotPoint get_Pivot() const { return pivot_; }
  void set_Pivot(dfPivotPoint value);

  engine::Vector2 get_Size() const { return size_; }
  // Clamped to the minimum (CalculateMinimumSize) and the maximum; changes of a pixel or
  // less are ignored.
  void set_Size(engine::Vector2 value);
  float get_Width() const { return size_.x; }
  void set_Width(float value) { set_Size({value, size_.y}); }
  float get_Height() const { return size_.y; }
  void set_Height(float value) { set_Size({size_.x, value}); }
  engine::Vector2 get_MinimumSize() const { return minSize_; }
  void set_MinimumSize(engine::Vector2 value);
  engine::Vector2 get_MaximumSize() const { return maxSize_; }
  void set_MaximumSize(engine::Vector2 value);

  int get_ZOrder() const { return zindex_; }
  void set_ZOrder(int value);
  int get_TabIndex() const { return tabIndex_; }
  void set_TabIndex(int value);

  bool get_ClipChildren() const { return clipChildren_; }
  void set_ClipChildren(bool value);
  engine::Vector2 get_HotZoneScale() const { return hotZoneScale_; }
  void set_HotZoneScale(engine::Vector2 value);

  int get_Version() const { return version_; }
  std::uint32_t visitVersion() const { return visitVersion_; }
  // Grows with every write of the pivot, the size, the hot zone or the pixel size.
  std::uint32_t shapeVersion() const { return shapeVersion_; }
  bool get_IsMouseHovering() const { return isMouseHovering_; }
  int get_RenderOrder() const { return renderOrder_; }

  // Numbers the subtree in drawing order, parent before children.
  void AssignRenderOrder(int& counter);

  // Orders siblings by z-order: the integer comparison when this z-order is 0 or more;
  // when it is negative, 1 against a z-order of 0 or more and 0 against a negative one.
  int CompareTo(const dfControl* other) const;

  // [events] -----------------------------------------------------------------------

  dfChildControlEvent ControlAdded, ControlRemoved;
  dfFocusEvent GotFocus, EnterFocus, LostFocus, LeaveFocus;
  dfPropertyChangedEvent<bool> ControlShown, ControlHidden;
  dfPropertyChangedEvent<int> TabIndexChanged;
  dfPropertyChangedEvent<engine::Vector2> PositionChanged, SizeChanged;
  dfPropertyChangedEvent<engine::Color32> ColorChanged;
  dfPropertyChangedEvent<bool> IsVisibleChanged, IsEnabledChanged;
  dfPropertyChangedEvent<float> OpacityChanged;
  dfPropertyChangedEvent<dfAnchorFlags> AnchorChanged;
  dfPropertyChangedEvent<dfPivotPoint> PivotChanged;
  dfPropertyChangedEvent<int> ZOrderChanged;
  dfDragEvent DragStart, DragEnd, DragDrop, DragEnter, DragLeave, DragOver;
  dfKeyEvent KeyPress, KeyDown, KeyUp;
  dfMultiTouchEvent MultiTouch;
  dfMultiTouchEndEvent MultiTouchEnd;
  dfMouseEvent MouseEnter, MouseMove, MouseHover, MouseLeave, MouseDown, MouseUp, MouseWheel, Click, DoubleClick;

  // [input operations] -------------------------------------------------------------
  // The argument is lent for the call; the same object travels to the ancestors.

  virtual void OnDragStart(dfDragEventArgs* args) { Drag(Messages::DragStart, DragStart, &dfControl::OnDragStart, args); }
  virtual void OnDragEnd(dfDragEventArgs* args) { Drag(Messages::DragEnd, DragEnd, &dfControl::OnDragEnd, args); }
  virtual void OnDragDrop(dfDragEventArgs* args) { Drag(Messages::DragDrop, DragDrop, &dfControl::OnDragDrop, args); }
  virtual void OnDragEnter(dfDragEventArgs* args) { Drag(Messages::DragEnter, DragEnter, &dfControl::OnDragEnter, args); }
  virtual void OnDragLeave(dfDragEventArgs* args) { Drag(Messages::DragLeave, DragLeave, &dfControl::OnDragLeave, args); }
  virtual void OnDragOver(dfDragEventArgs* args) { Drag(Messages::DragOver, DragOver, &dfControl::OnDragOver, args); }
  virtual void OnMultiTouchEnd();
  virtual void OnMultiTouch(dfTouchEventArgs* args) { Plain(Messages::MultiTouch, MultiTouch, &dfControl::OnMultiTouch, args); }
  virtual void OnMouseEnter(dfMouseEventArgs* args);
  virtual void OnMouseLeave(dfMouseEventArgs* args);
  virtual void OnMouseMove(dfMouseEventArgs* args) { Plain(Messages::MouseMove, MouseMove, &dfControl::OnMouseMove, args); }
  virtual void OnMouseHover(dfMouseEventArgs* args) { Plain(Messages::MouseHover, MouseHover, &dfControl::OnMouseHover, args); }
  virtual void OnMouseWheel(dfMouseEventArgs* args) { Plain(Messages::MouseWheel, MouseWheel, &dfControl::OnMouseWheel, args); }
  virtual void OnMouseDown(dfMouseEventArgs* args);
  virtual void OnMouseUp(dfMouseEventArgs* args) { Plain(Messages::MouseUp, MouseUp, &dfControl::OnMouseUp, args); }
  virtual void OnClick(dfMouseEventArgs* args) { Plain(Messages::Click, Click, &dfControl::OnClick, args); }
  virtual void OnDoubleClick(dfMouseEventArgs* args) { Plain(Messages::DoubleClick, DoubleClick, &dfControl::OnDoubleClick, args); }
  virtual void OnKeyPress(dfKeyEventArgs* args);
  virtual void OnKeyDown(dfKeyEventArgs* args);
  // Moves the focus to the next (Shift: previous) tab stop of the GUI manager.
  virtual void OnTabKeyPressed(dfKeyEventArgs* args);
  virtual void OnKeyUp(dfKeyEventArgs* args);
  virtual void OnEnterFocus(dfFocusEventArgs* args);
  virtual void OnLeaveFocus(dfFocusEventArgs* args);
  virtual void OnGotFocus(dfFocusEventArgs* args) { Plain(Messages::GotFocus, GotFocus, &dfControl::OnGotFocus, args); }
  virtual void OnLostFocus(dfFocusEventArgs* args) { Plain(Messages::LostFocus, LostFocus, &dfControl::OnLostFocus, args); }

  // Events alone: no message, no bubbling, no Used test.
  void raiseMouseDownEvent(dfMouseEventArgs* args) { MouseDown.Invoke(this, args); }
  void raiseMouseMoveEvent(dfMouseEventArgs* args) { MouseMove.Invoke(this, args); }
  void raiseMouseWheelEvent(dfMouseEventArgs* args) { MouseWheel.Invoke(this, args); }

  // [named messages] ---------------------------------------------------------------
  // Each delivery builds its own argument list and receiver list, so a message sent from
  // inside a receiver never disturbs the delivery that called it. True when at least one
  // method was called. Receivers always get this control first.

  bool Signal(std::string_view eventName, const engine::Value& value);
  bool Signal(std::string_view eventName, const engine::Value& first, const engine::Value& second);
  bool Signal(std::string_view eventName, const engine::Value& first, const engine::Value& second,
              const engine::Value& third);
  bool Signal(std::string_view eventName, std::span<const engine::Value> args);
  bool Signal(engine::GameObject* target, std::string_view eventName, const engine::Value& value);
  bool Signal(engine::GameObject* target, std::string_view eventName, std::span<const engine::Value> args);
  // The control's object, then each ancestor object, until one has a receiver.
  bool SignalHierarchy(std::string_view eventName, std::span<const engine::Value> args);

  // Set when the application quits: the control sends nothing afterwards.
  void set_IsDisposing(bool value) { isDisposing_ = value; }

  // [tree] -------------------------------------------------------------------------

  dfControl* get_Parent() const { return parent_.get(); }
  // The child list, sorted by z-order; valid while this control lives.
  dfList<dfControl*>& get_Controls() { return *controls_; }
  // Every enabled control, in the order they were enabled. Valid for the current call.
  static dfList<dfControl*>& ActiveInstances();
  // Changes whenever a control joins or leaves ActiveInstances, so a walker may keep
  // what it found in the list until then.
  static std::uint64_t ActiveInstancesVersion() { return activeInstancesVersion_; }
  // Changes whenever anything a render's root search and numbering read may change: a
  // control's parent or manager, a z-order, a child list, the active list, a destroy.
  // While it holds, a manager keeps the roots and render orders it found last time.
  static std::uint64_t HierarchyVersion() { return hierarchyVersion_; }

  // Makes `child` a child of this control (its transform under this one, world position
  // kept) and places it by its z-order (-1: at the end). Throws std::invalid_argument for
  // a null child.
  void AddChild(dfControl* child);
  // Creates a child control of type T on a new object under this one.
  template <class T>
  T* AddControl();
  // The control of type T and that object name: this one, else a direct child, else the
  // first match depth-first below each child in turn. Null when none.
  template <class T>
  T* Find(std::string_view name);
  // Instantiates a prefab whose root carries a control as a child; std::bad_cast when it
  // carries none.
  dfControl* AddPrefab(const engine::GameObject& prefab);
  void RemoveControl(dfControl* child);
  // Moves `child` to list position `index` (negative: the end) and renumbers every child
  // whose z-order differs from its position.
  void SetControlIndex(dfControl* child, int index);
  void RenumberChildren();
  int GetMaxChildZOrder() const;
  virtual void BringToFront();
  virtual void SendToBack();
  // Mirrors the transform's children into the child list (only when their count changed,
  // unless forced).
  void updateControlHierarchy(bool force = false);

  // The owning GUI manager, or null.
  dfGUIManager* GetManager();
  // The manager's render camera; null (logged) without a manager.
  engine::Camera* GetCamera();
  // No parent and owned by `manager`.
  bool IsTopLevelOf(const dfGUIManager* manager) const;
  // This control or the first descendant (children before grandchildren) named `name`.
  dfControl* Find(std::string_view name);
  dfControl* GetRootContainer();
  // True for this control and its descendants.
  bool Contains(const dfControl* control) const;

  // Takes the focus when the control becomes visible or enabled (one frame later).
  bool get_AutoFocus() const { return autoFocus_; }
  void set_AutoFocus(bool value);
  void CheckAutoFocus();
  bool get_HasFocus() const;
  bool get_ContainsFocus() const;
  void Focus();
  void Unfocus();
  // A left click at the control's centre (the joystick's click).
  void SimulateClick();
  void Show() { set_IsVisible(true); }
  void Hide() { set_IsVisible(false); }
  void Enable();
  void Disable();
  // Whether `candidate` takes part in tab navigation from this control.
  bool IsTabStop(const dfControl* candidate) const;
  static int CompareTabOrder(const dfControl* a, const dfControl* b);
  // Localized controls take their texts from the scene's language manager.
  bool get_IsLocalized() const { return isLocalized_; }
  void set_IsLocalized(bool value);
  // The key a text control shows the translation of; empty while it has none. Kept
  // apart from the shown text, so each language switch looks the authored key up again.
  const std::u16string& get_LocalizationKey() const { return localizationKey_; }
  void set_LocalizationKey(std::u16string value) { localizationKey_ = std::move(value); }
  // Re-applies the texts (OnLocalize) once a language manager exists.
  void Localize();
  // The text for `key` in the current language; the key itself when the control is not
  // localized, there is no language manager or it has no such text.
  std::u16string getLocalizedValue(std::u16string_view key);
  // Text controls apply their texts again here.
  virtual void OnLocalize() {}
  // Drops every handler of the event of that name (no such event: nothing).
  void ClearEventHandlers(std::string_view name);
  // Drops every handler of every event (the application is quitting or the control dies).
  void ClearAllEventHandlers();

  // [layout] -----------------------------------------------------------------------

  class AnchorLayoutState;

  // The upper-left corner relative to the parent's upper-left corner, y down, in pixels
  // (a top-level control: relative to the GUI area, in whole pixels).
  engine::Vector3 get_RelativePosition() { return ComputeRelativePosition(); }
  void set_RelativePosition(const engine::Vector3& value) { ApplyRelativePosition(value); }
  // The upper-left corner in the parent transform's pixel frame, y up.
  engine::Vector3 get_Position();
  void set_Position(const engine::Vector3& value) { MoveToPixelPosition(value); }
  engine::Vector3 ComputeRelativePosition();
  void ApplyRelativePosition(const engine::Vector3& value);
  void MoveToPixelPosition(const engine::Vector3& value);

  void EnsureLayout();
  void resetLayout(bool recursive = false, bool force = false);
  void PerformLayout();
  void SuspendLayout();
  void ResumeLayout();
  bool get_IsLayoutSuspended() const;
  bool get_IsPerformingLayout() const;
  AnchorLayoutState* get_LayoutState() const { return layoutState_.get(); }
  void MakePixelPerfect(bool recursive = true);
  // The screen size changed from `previous` to `current` (width, height).
  virtual void OnResolutionChanged(engine::Vector2 previous, engine::Vector2 current);

  // [geometry and render] ------------------------------------------------------------

  // World units per pixel, from the GUI manager (0.0026 without one). Known once, it is
  // read where it is asked for (every rebuild of every control asks).
  float PixelsToUnits() {
    if (cachedPixelSize_ > engine::Mathf::Epsilon) return cachedPixelSize_;
    return lookUpPixelSize();
  }
  // World corners: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right. The array is
  // the control's own and is overwritten by the next call.
  const std::array<engine::Vector3, 4>& GetCorners();
  engine::Vector3 GetCenter();
  engine::Bounds GetBounds();
  engine::Vector3 GetAbsolutePosition();
  // Screen rectangle with its origin at the top of the screen; empty without a camera.
  engine::Rect GetScreenRect();
  // Left, right, bottom and top edges, normals inward. Overwritten by the next call.
  virtual const std::array<engine::Plane, 4>& GetClippingPlanes();
  engine::Vector3 getScaledDirection(const engine::Vector3& direction);
  engine::Vector3 getCenterOffset(float x, float y);
  bool IntersectsRay(const engine::Ray& ray);
  // Pixels from the top-left corner, x right, y down; (float min, float min) on a miss.
  engine::Vector2 GetHitPosition(const engine::Ray& ray);
  bool GetHitPositionClamped(const engine::Ray& ray, engine::Vector2& position);
  engine::Vector2 GetHitPositionFromArgs(const dfMouseEventArgs& args);
  static engine::Vector3 ClosestPointOnLine(bool clamp, const engine::Vector3& start, const engine::Vector3& end,
                                            const engine::Vector3& point);

  // The control's geometry for this frame (rebuilt only when invalidated); null while
  // hidden or disabled. Lent until the control is destroyed.
  dfRenderData* Render();
  // Render for a caller that knows the control enabled, on an active object, visible
  // and its data built and unchanged (a GUI manager's walk that holds): the same
  // result, without reading the control's object.
  dfRenderData* RenderUnchanged() {
    if (!isRendering_) writeRenderMatrix(*placement_);
    return renderData_;
  }
  // Null until the control has been rendered.
  const engine::Transform* renderPlacement() const { return placement_; }
  // A new version stamp, a rebuild of the render data at the next render and a dirty
  // GUI manager.
  virtual void Invalidate();
  void UpdateVersion();
  // The smallest size the control accepts; the base is MinimumSize.
  virtual engine::Vector2 CalculateMinimumSize() { return minSize_; }
  // Padding inside the control (panels have some); the base has none.
  virtual const engine::RectOffset& GetContentPadding();
  // Gives the render data the world matrix of `placement` (the control's transform),
  // unless it holds that one already.
  void writeRenderMatrix(const engine::Transform& placement) {
    const std::uint32_t version = placement.changeVersion();
    if (matrixWritten_ && matrixPlacement_ == version) return;
    renderData_->Transform = placement.worldMatrix();
    matrixPlacement_ = version;
    matrixWritten_ = true;
  }
  // Fills the (cleared) render data with the control's geometry.
  virtual void OnRebuildRenderData() {}
  // Own opacity times every ancestor's. The last answer holds while no control's alpha,
  // no parent link and no object changed since (any of them could change it).
  float CalculateOpacity() const {
    if (opacityMemo_.alphas == alphaVersion_ && opacityMemo_.hierarchy == hierarchyVersion_ &&
        opacityMemo_.structure == engine::StructureVersion()) {
      return opacityMemo_.value;
    }
    return calculateOpacityAlongParents();
  }
  // The colour with the control's effective opacity applied to its alpha (truncated).
  engine::Color32 ApplyOpacity(engine::Color32 color) const {
    color.a = static_cast<std::uint8_t>(static_cast<int>(CalculateOpacity() * static_cast<float>(color.a)));
    return color;
  }
  void updateCollider();
  engine::BoxCollider* get_Collider() const;
  // The GUI manager's record of this control's last collection.
  dfRenderCache& renderCache() { return renderCache_; }
  std::uint32_t renderDataBuilds() const { return renderDataBuilds_; }
  // A render's walk is bound by memory, not by its arithmetic: it asks for the lines it
  // will read of a control a few controls ahead, in three steps, each reading only
  // pointers the step before asked for: the control's own fields, then its object, data
  // and children, then its transform.
  // Each is inlined before the compiler weighs side effects: it counts a prefetch as
  // none and would drop the call of a function that only prefetches.
  [[gnu::always_inline]] void PrefetchForRender() const {
    PrefetchForKeptVisit();
    // The fields and the part of the cache a collection anew compares.
    PrefetchLines<0>(&parent_, &renderCache_.first.transform);
  }
  // Every line of [from, to): a step of a line from `from`, then the last byte. The
  // distance is known where both are members, so the loop unrolls into plain prefetches.
  template <int Write>
  [[gnu::always_inline]] static void PrefetchLines(const void* from, const void* to) {
    const char* const end = static_cast<const char*>(to);
    for (const char* at = static_cast<const char*>(from); at < end; at += 64) __builtin_prefetch(at, Write);
    __builtin_prefetch(end - 1, Write);
  }
  [[gnu::always_inline]] static void PrefetchHandleSlot(std::uint64_t key) {
    // An empty handle asks for the table's first slot, which is harmless.
    const auto slot = static_cast<std::uint32_t>(key >> 32);
    if (slot < engine::detail::gHandleSlotCount) __builtin_prefetch(&engine::detail::gHandleSlots[slot]);
  }
  // The control's first three lines (it is aligned to a line).
  [[gnu::always_inline]] void PrefetchForKeptVisit() const {
    const char* self = reinterpret_cast<const char*>(this);
    __builtin_prefetch(self);
    __builtin_prefetch(self + 64);
    __builtin_prefetch(self + 128);
  }
  // For a walk that knows the control unchanged: the line of it such a visit reads (the
  // third), then what that points at: the transform's change version, and the first
  // line when the class brings its own get_IsInteractive (the call reads it).
  [[gnu::always_inline]] void PrefetchUnchanged() const { __builtin_prefetch(&isVisible_); }
  [[gnu::always_inline]] void PrefetchUnchangedTargets() const {
    if (placement_ != nullptr) placement_->PrefetchChangeVersion();
    if (!keepsBaseInteractive_) __builtin_prefetch(this);
  }
  // Whether the next Render rebuilds the data (and so runs the control's own code).
  bool renderDataPending() const { return renderDataDirty_ || renderData_ == nullptr; }
  // The second step: what the control's own lines point at. Its object's state, the
  // slot its render resolves the object's handle in, its data's material and matrix (an
  // unchanged control's render writes the matrix and the walk reads the material; the
  // lists are read only where the data was rebuilt) and its child list's count and items.
  [[gnu::always_inline]] void PrefetchObjectForRender() const {
    if (const engine::GameObject* object = gameObject()) object->PrefetchState();
    PrefetchHandleSlot(cachedGameObject_.key());
    if (renderData_ != nullptr) PrefetchLines<0>(renderData_, &renderData_->Transform + 1);
    const char* children = reinterpret_cast<const char*>(controls_);
    __builtin_prefetch(children);
    __builtin_prefetch(children + 56);
  }
  // The third step: the transform's change version and world matrix, found through the
  // object the step before asked for.
  [[gnu::always_inline]] void PrefetchPlacementForRender() const {
    if (const engine::GameObject* object = gameObject()) {
      if (const engine::Transform* placement = object->transform()) placement->PrefetchWorld();
    }
  }

  // [notifications] ------------------------------------------------------------------

  virtual void OnControlAdded(dfControl* child);
  virtual void OnControlRemoved(dfControl* child);
  virtual void OnPositionChanged();
  void raiseSizeChangedEvent() { SizeChanged.Invoke(this, size_); }

  // [lifecycle] ----------------------------------------------------------------------

  void Awake() override;
  void Start() override {}
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // The base Update and LateUpdate take part in their passes only while they have work:
  // Update while the control is uninitialized, after OnEnable and after its transform
  // moved, changed parent or gained or lost a child; LateUpdate while a layout is
  // pending. A subclass that declares either one is in that pass every frame.
  void Update() override;
  void LateUpdate() override;
  void OnApplicationQuit() override;
  bool get_IsControlInitialized() const { return isControlInitialized_; }

 protected:
  virtual void OnSizeChanged();
  virtual void OnPivotChanged();
  virtual void OnAnchorChanged();
  virtual void OnOpacityChanged();
  virtual void OnColorChanged();
  virtual void OnZOrderChanged();
  virtual void OnTabIndexChanged();
  virtual void OnIsVisibleChanged();
  virtual void OnIsEnabledChanged();

  // Links the control into the tree and lays it out; retried by Update until the
  // transform has a parent that can host controls.
  void InitializeControl();
  engine::Routine FocusNextFrame();
  // Gives each child whose z-order differs from its list position that position.
  void renumberFromListPositions();

  // For controls that size themselves to their content while measuring: the size without
  // the setter's clamping and notification (the caller raises SizeChanged itself).
  void storeSizeUnchecked(engine::Vector2 value);
  // For controls that build several buffers outside Render (renderData_ among them,
  // whose matrix they write themselves).
  void clearRenderDataDirty() {
    renderDataDirty_ = false;
    matrixWritten_ = false;
  }

 private:
  inline static std::uint64_t activeInstancesVersion_ = 0;
  // Starts above a manager's initial key, so its first render searches.
  inline static std::uint64_t hierarchyVersion_ = 1;
  static void touchHierarchy() { ++hierarchyVersion_; }
  // Grows with every write of any control's alpha: with the hierarchy and the structure
  // versions, whether an answer of CalculateOpacity can have changed.
  inline static std::uint64_t alphaVersion_ = 1;
  struct OpacityMemo {
    std::uint64_t hierarchy = 0;
    std::uint64_t structure = 0;
    std::uint64_t alphas = 0;
    float value = 0.0f;
  };
  mutable OpacityMemo opacityMemo_;
  float calculateOpacityAlongParents() const;
  // The collider's update when the box or the visible answer must be found first.
  void updateColliderAnew();
  // The box's size and centre, written only when the shape or the box changed.
  void writeColliderShape(engine::BoxCollider& box);
  // The write itself: its computation (the pixel size may be looked up) kept out of the
  // test, which then saves no registers (out of line: g++ folds it back otherwise).
  void writeColliderShapeAnew(engine::BoxCollider& box);
  float lookUpPixelSize();
  void touchShape() {
    ++visitVersion_;
    ++shapeVersion_;
  }
  // Whether this control is in ActiveInstances, so enabling asks no search of the list.
  bool listedActive_ = false;
  void ListActive();
  void UnlistActive();
  template <class A>
  using Operation = void (dfControl::*)(A*);

  // Message and event when not used (the drag form tests Used again before the event),
  // then bubble to the parent.
  template <class A>
  void Drag(std::string_view message, engine::Event<dfControl*, A*>& event, Operation<A> operation, A* args);
  template <class A>
  void Plain(std::string_view message, engine::Event<dfControl*, A*>& event, Operation<A> operation, A* args);
  template <class A>
  bool SignalArgs(std::string_view message, A* args);

  // Leaves the Update pass when the next Update would find nothing to do.
  void leaveUpdatePassWhenIdle();
  // A layout became pending: LateUpdate must run.
  void joinLateUpdatePass() { SetInLateUpdatePass(true); }
  bool hasPendingLayout() const;

  bool isEnabled_ = true;
  std::u16string tooltip_;
  engine::Ref<engine::Object> tag_;
  engine::Color32 disabledColor_{255, 255, 255, 255};
  engine::Vector2 minSize_{};
  engine::Vector2 maxSize_{};
  int tabIndex_ = -1;
  bool canFocus_ = false;
  dfAnchorFlags anchor_ = dfAnchorFlags::None;
  bool allowSignalEvents_ = true;
  bool isMouseHovering_ = false;
  bool isDisposing_ = false;

  // Hierarchy, layout and geometry state.
  engine::Ref<engine::Transform> cachedParentTransform_;
  int cachedChildCount_ = 0;
  engine::Vector3 cachedPosition_{};
  engine::Quaternion cachedRotation_{0.0f, 0.0f, 0.0f, 1.0f};
  engine::Vector3 cachedScale_{1.0f, 1.0f, 1.0f};
  bool hasCachedBounds_ = false;
  engine::Bounds cachedBounds_{};
  bool isControlInitialized_ = false;
  bool autoFocus_ = false;
  bool isLocalized_ = false;
  std::u16string localizationKey_;
  bool languageManagerSearched_ = false;
  bool isDestroying_ = false;
  bool isPerformingLayout_ = false;
  // Update / LateUpdate are the base ones, so the control may leave their passes.
  bool ownsUpdatePass_ = false;
  bool ownsLateUpdatePass_ = false;
  std::unique_ptr<AnchorLayoutState> layoutState_;
  engine::Vector3 cachedRelativePosition_{};
  int cachedRelativePositionVersion_ = -1;
  std::array<engine::Vector3, 4> cachedCorners_{};
  std::array<engine::Plane, 4> cachedClippingPlanes_{};
  engine::Ref<engine::BoxCollider> collider_;

  // What a render reads of a control it collects anew (the root search and the
  // renumbering read the first four), kept together beside its render cache, so that
  // such a visit touches a few lines per control rather than the whole object.
  engine::Ref<dfControl> parent_;
  engine::Ref<dfGUIManager> cachedManager_;
  int zindex_ = 2147483647;
  int renderOrder_ = -1;
  dfPivotPoint pivot_ = dfPivotPoint::TopLeft;
  float cachedPixelSize_ = 0.0f;
  engine::Vector2 size_{};
  engine::Vector2 hotZoneScale_{1.0f, 1.0f};
  engine::Ref<engine::GameObject> cachedGameObject_;
  dfRenderCache renderCache_;

  friend class AnchorLayoutState;
  static int versionCounter_;

  // Grows whenever any control's own visible flag changes: with hierarchyVersion_, whether
  // a control's answer to get_IsVisible can have changed.
  inline static std::uint64_t visibilityVersion_ = 0;
  static void touchVisibility() { ++visibilityVersion_; }
  // What updateCollider last wrote to the box and what it computed it from, so that a
  // rebuild that changed none of it neither walks the parents nor recomputes the box.
  struct ColliderWrite {
    std::uint64_t hierarchy = 0;
    std::uint64_t visibility = 0;
    std::uint32_t shape = 0;
    bool visibilityKnown = false;
    bool visible = false;
    bool shapeKnown = false;
    engine::Vector3 size{};
    engine::Vector3 centre{};
  };
  ColliderWrite colliderWrite_;
  // Grows with every write of the pivot, the size, the hot zone or the pixel size only (not
  // with a new version or a rebuild, as visitVersion_ does): what the collider's box is made
  // from, so a full rebuild that changed no shape keeps the box.
  std::uint32_t shapeVersion_ = 0;
};

// Margins recorded against the parent: pixels, or fractions of the parent's size when
// the anchor is proportional. Order: left, top, right, bottom.
struct dfAnchorMargins {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

// Keeps a control at its margins when its parent's size changes.
class dfControl::AnchorLayoutState {
 public:
  explicit AnchorLayoutState(dfAnchorFlags anchor) : anchor_(anchor) {}
  AnchorLayoutState(dfAnchorFlags anchor, dfControl* owner);

  dfAnchorFlags get_AnchorStyle() const { return anchor_; }
  void set_AnchorStyle(dfAnchorFlags value);
  bool get_IsPerformingLayout() const { return performingLayout_; }
  bool get_IsLayoutSuspended() const { return suspendLayoutCount_ > 0; }
  bool get_HasPendingLayoutRequest() const { return pendingLayoutRequest_; }
  int suspendCount() const { return suspendLayoutCount_; }
  bool disposed() const { return disposed_; }
  const dfAnchorMargins* margins() const { return hasMargins_ ? &margins_ : nullptr; }

  void Attach(dfControl* owner);
  // Records the margins from the owner's current place.
  void Reset(bool force = false);
  void SuspendLayout() { ++suspendLayoutCount_; }
  void ResumeLayout();
  void RequestLayout();
  void PerformLayout();
  void Dispose();
  std::string ToString() const;

 private:
  friend class dfControl;
  engine::Vector2 GetParentSize() const;
  bool HasParentSize() const;
  void MarkPending();
  void LayoutAbsolute(float W, float H, float w, float h);
  void LayoutProportional(float W, float H, float w, float h);
  bool Has(dfAnchorFlags flag) const { return (static_cast<int>(anchor_) & static_cast<int>(flag)) != 0; }

  dfAnchorFlags anchor_ = dfAnchorFlags::None;
  dfAnchorMargins margins_{};
  bool hasMargins_ = false;
  engine::Ref<dfControl> owner_;
  int suspendLayoutCount_ = 0;
  bool performingLayout_ = false;
  bool disposed_ = false;
  bool pendingLayoutRequest_ = false;
};

template <class T>
T* dfControl::Find(std::string_view name) {
  if (gameObject()->name() == name) {
    if (T* self = dynamic_cast<T*>(this)) return self;
  }
  updateControlHierarchy(true);
  for (dfControl* child : *controls_) {
    T* typed = dynamic_cast<T*>(child);
    if (typed != nullptr && !typed->isDestroyed() && child->gameObject()->name() == name) return typed;
  }
  for (dfControl* child : *controls_) {
    T* found = child->Find<T>(name);
    if (found != nullptr && !found->isDestroyed()) return found;
  }
  return nullptr;
}

template <class T>
T* dfControl::AddControl() {
  engine::GameObject* object = engine::GameObject::Create(dfTypeName<T>(), transform());
  object->set_layer(gameObject()->layer());
  object->transform()->set_localPosition(engine::Vector3(size_.x * PixelsToUnits() * 0.5f,
                                                         size_.y * PixelsToUnits() * 0.5f, 0.0f));
  T* control = object->template AddComponent<T>();
  dfControl* base = control;
  touchHierarchy();
  base->parent_ = this;
  base->cachedManager_ = cachedManager_;
  base->zindex_ = -1;
  AddChild(base);
  return control;
}

inline dfAnchorFlags operator|(dfAnchorFlags a, dfAnchorFlags b) {
  return static_cast<dfAnchorFlags>(static_cast<int>(a) | static_cast<int>(b));
}
