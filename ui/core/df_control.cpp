#include "ui/core/df_control.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/application.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/reflection.h"
#include "engine/routine.h"
#include "engine/transform.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_signal_method_cache.h"
#include "ui/core/df_vector_extensions.h"

int dfControl::versionCounter_ = 0;

// The events, by name: what ClearEventHandlers finds and what bindings subscribe to.
ENGINE_REFLECT(dfControl, engine::Behaviour) {
  r.Event("ControlAdded", &dfControl::ControlAdded);
  r.Event("ControlRemoved", &dfControl::ControlRemoved);
  r.Event("GotFocus", &dfControl::GotFocus);
  r.Event("EnterFocus", &dfControl::EnterFocus);
  r.Event("LostFocus", &dfControl::LostFocus);
  r.Event("LeaveFocus", &dfControl::LeaveFocus);
  r.Event("ControlShown", &dfControl::ControlShown);
  r.Event("ControlHidden", &dfControl::ControlHidden);
  r.Event("TabIndexChanged", &dfControl::TabIndexChanged);
  r.Event("PositionChanged", &dfControl::PositionChanged);
  r.Event("SizeChanged", &dfControl::SizeChanged);
  r.Event("ColorChanged", &dfControl::ColorChanged);
  r.Event("IsVisibleChanged", &dfControl::IsVisibleChanged);
  r.Event("IsEnabledChanged", &dfControl::IsEnabledChanged);
  r.Event("OpacityChanged", &dfControl::OpacityChanged);
  r.Event("AnchorChanged", &dfControl::AnchorChanged);
  r.Event("PivotChanged", &dfControl::PivotChanged);
  r.Event("ZOrderChanged", &dfControl::ZOrderChanged);
  r.Event("DragStart", &dfControl::DragStart);
  r.Event("DragEnd", &dfControl::DragEnd);
  r.Event("DragDrop", &dfControl::DragDrop);
  r.Event("DragEnter", &dfControl::DragEnter);
  r.Event("DragLeave", &dfControl::DragLeave);
  r.Event("DragOver", &dfControl::DragOver);
  r.Event("KeyPress", &dfControl::KeyPress);
  r.Event("KeyDown", &dfControl::KeyDown);
  r.Event("KeyUp", &dfControl::KeyUp);
  r.Event("MultiTouch", &dfControl::MultiTouch);
  r.Event("MultiTouchEnd", &dfControl::MultiTouchEnd);
  r.Event("MouseEnter", &dfControl::MouseEnter);
  r.Event("MouseMove", &dfControl::MouseMove);
  r.Event("MouseHover", &dfControl::MouseHover);
  r.Event("MouseLeave", &dfControl::MouseLeave);
  r.Event("MouseDown", &dfControl::MouseDown);
  r.Event("MouseUp", &dfControl::MouseUp);
  r.Event("MouseWheel", &dfControl::MouseWheel);
  r.Event("Click", &dfControl::Click);
  r.Event("DoubleClick", &dfControl::DoubleClick);
}


namespace {

// Receivers' argument lists: the sending control first, then the caller's arguments.
// Short lists live on the stack of their own delivery, so nothing is shared between an
// outer message and one sent from inside a receiver.
constexpr std::size_t kInlineArguments = 4;

// A delivery's receivers, held as handles before any call (a receiver may destroy a
// later one at once). An object's few behaviours fit on the stack of the delivery, so
// a message sent up a hierarchy every frame allocates nothing.
class ReceiverList {
 public:
  explicit ReceiverList(const engine::GameObject& target) {
    const std::size_t components = target.componentCount();
    for (std::size_t i = 0; i < components; ++i) {
      auto* behaviour = dynamic_cast<engine::Behaviour*>(target.GetComponentAt(i));
      if (behaviour == nullptr) continue;
      if (count_ < inline_.size()) {
        inline_[count_] = engine::Ref<engine::Behaviour>(behaviour);
      } else {
        if (overflow_.empty()) overflow_.assign(inline_.begin(), inline_.end());
        overflow_.emplace_back(behaviour);
      }
      ++count_;
    }
  }
  std::size_t size() const { return count_; }
  std::span<const engine::Ref<engine::Behaviour>> items() const {
    if (!overflow_.empty()) return overflow_;
    return std::span<const engine::Ref<engine::Behaviour>>(inline_.data(), count_);
  }

 private:
  std::array<engine::Ref<engine::Behaviour>, 8> inline_{};
  std::vector<engine::Ref<engine::Behaviour>> overflow_;
  std::size_t count_ = 0;
};

}  // namespace

dfControl::dfControl() : controls_(dfList<dfControl*>::Obtain()) {}

dfControl::dfControl(const dfControl& other)
    : engine::Behaviour(other),
      isVisible_(other.isVisible_),
      isInteractive_(other.isInteractive_),
      clipChildren_(other.clipChildren_),
      // A clone is made as the class of the original (AddComponent's cloner copies it).
      keepsBaseInteractive_(other.keepsBaseInteractive_),
      color_(other.color_),
      controls_(dfList<dfControl*>::Obtain()),
      isEnabled_(other.isEnabled_),
      tooltip_(other.tooltip_),
      disabledColor_(other.disabledColor_),
      minSize_(other.minSize_),
      maxSize_(other.maxSize_),
      tabIndex_(other.tabIndex_),
      canFocus_(other.canFocus_),
      anchor_(other.anchor_),
      allowSignalEvents_(other.allowSignalEvents_),
      autoFocus_(other.autoFocus_),
      isLocalized_(other.isLocalized_),
      localizationKey_(other.localizationKey_),
      zindex_(other.zindex_),
      pivot_(other.pivot_),
      size_(other.size_),
      hotZoneScale_(other.hotZoneScale_) {}

dfControl::~dfControl() {
  // Normally gone since OnDisable; a control torn down without it must not stay listed.
  UnlistActive();
  // Handles to it test false from now on, and its parent's list loses it.
  touchHierarchy();
  // Children hold this control by Ref, which tests false from now on; their memory may
  // already be gone, so they are not touched here.
  if (dfControl* parent = parent_.get()) parent->controls_->Remove(this);
  controls_->Release();
  if (renderData_ != nullptr) renderData_->Release();
}


// [properties] ------------------------------------------------------------------------

bool dfControl::get_IsEnabled() const {
  if (!enabled()) return false;
  if (const engine::GameObject* object = cachedGameObject_.get(); object != nullptr && !object->activeSelf()) return false;
  const dfControl* parent = parent_.get();
  if (parent == nullptr || !isEnabled_) return isEnabled_;
  return parent->get_IsEnabled();
}

void dfControl::set_IsEnabled(bool value) {
  if (value == isEnabled_) return;
  isEnabled_ = value;
  OnIsEnabledChanged();
}

bool dfControl::get_IsVisible() const {
  for (const dfControl* control = this; control != nullptr; control = control->parent_.get()) {
    if (!control->isVisible_) return false;
  }
  return true;
}

void dfControl::set_IsVisible(bool value) {
  if (value == isVisible_) return;
  // Outside a running game the collider follows the flag even on a non-interactive control.
  if (!engine::Application::isPlaying() || get_IsInteractive()) {
    updateCollider();
    // No box: the object carries a collider of another kind (updateCollider logged it), and
    // the control stays as it is.
    engine::BoxCollider* box = get_Collider();
    if (box == nullptr) return;
    box->set_enabled(value);
  } else if (engine::BoxCollider* box = get_Collider()) {
    box->set_enabled(false);
  }
  isVisible_ = value;
  touchVisibility();
  OnIsVisibleChanged();
}

void dfControl::set_Tooltip(std::u16string value) {
  if (value == tooltip_) return;
  tooltip_ = std::move(value);
  Invalidate();
}

void dfControl::set_Anchor(dfAnchorFlags value) {
  if (value == anchor_) return;
  anchor_ = value;
  OnAnchorChanged();
}

void dfControl::set_Opacity(float value) {
  const float v = std::max(0.0f, std::min(1.0f, value));
  if (engine::Mathf::Approximately(v, static_cast<float>(color_.a) / 255.0f)) return;
  // Truncated: 0.5 gives 127.
  color_.a = static_cast<std::uint8_t>(static_cast<int>(v * 255.0f));
  ++alphaVersion_;
  OnOpacityChanged();
}

void dfControl::set_Color(engine::Color32 value) {
  value.a = static_cast<std::uint8_t>(static_cast<int>(get_Opacity() * 255.0f));
  if (value == color_) return;
  color_ = value;
  OnColorChanged();
}

void dfControl::set_DisabledColor(engine::Color32 value) {
  if (value == disabledColor_) return;
  disabledColor_ = value;
  Invalidate();
}

void dfControl::set_Pivot(dfPivotPoint value) {
  if (value == pivot_) return;
  // The upper-left corner and the children stay where they are on screen.
  const engine::Vector3 before = get_Position();
  pivot_ = value;
  touchShape();
  const engine::Vector3 delta = get_Position() - before;
  // The moves raise position events, whose handlers may destroy this control.
  const dfLivenessGuard guard(this);
  SuspendLayout();
  try {
    MoveToPixelPosition(before);
    for (int i = 0; guard && i < controls_->Count(); ++i) {
      dfControl* child = (*controls_)[i];
      child->MoveToPixelPosition(child->get_Position() + delta);
    }
  } catch (...) {
    // The suspension ends with the change, also when a handler failed; the failure goes on.
    if (guard) ResumeLayout();
    throw;
  }
  if (!guard) return;
  // The layouts the resume lets run raise position events too.
  ResumeLayout();
  if (!guard) return;
  OnPivotChanged();
}

void dfControl::set_AutoFocus(bool value) {
  if (value == autoFocus_) return;
  autoFocus_ = value;
  if (value && get_IsEnabled() && get_CanFocus()) Focus();
}

void dfControl::CheckAutoFocus() {
  if (!get_IsEnabled() || !enabled() || !autoFocus_ || !get_CanFocus() || !get_IsVisible()) return;
  if (!gameObject()->activeSelf() || !gameObject()->activeInHierarchy()) return;
  StartCoroutine(FocusNextFrame());
}

engine::Routine dfControl::FocusNextFrame() {
  co_await engine::NextFrame{};
  // The routine ends with the control, so it is still alive here.
  Focus();
}

void dfControl::set_Size(engine::Vector2 value) {
  const engine::Vector2 min = CalculateMinimumSize();
  engine::Vector2 v{std::max(min.x, value.x), std::max(min.y, value.y)};
  // The maximum wins over the minimum.
  if (maxSize_.x > 0.0f) v.x = std::min(v.x, maxSize_.x);
  if (maxSize_.y > 0.0f) v.y = std::min(v.y, maxSize_.y);
  const float dx = v.x - size_.x, dy = v.y - size_.y;
  // About a pixel or less is no change; a NaN difference is one.
  if (dx * dx + dy * dy <= 1.0f) return;
  size_ = v;
  touchShape();
  OnSizeChanged();
}

void dfControl::storeSizeUnchecked(engine::Vector2 value) {
  size_ = value;
  touchShape();
}

void dfControl::set_MinimumSize(engine::Vector2 value) {
  const engine::Vector2 rounded = dfVectorExtensions::RoundToInt(value);
  const engine::Vector2 v{std::max(0.0f, rounded.x), std::max(0.0f, rounded.y)};
  if (v.x == minSize_.x && v.y == minSize_.y) return;
  minSize_ = v;
  Invalidate();
}

void dfControl::set_MaximumSize(engine::Vector2 value) {
  const engine::Vector2 rounded = dfVectorExtensions::RoundToInt(value);
  const engine::Vector2 v{std::max(0.0f, rounded.x), std::max(0.0f, rounded.y)};
  if (v.x == maxSize_.x && v.y == maxSize_.y) return;
  maxSize_ = v;
  Invalidate();
}

void dfControl::set_ZOrder(int value) {
  if (value == zindex_) return;
  if (dfControl* parent = parent_.get()) {
    // Stores the index and renumbers the siblings.
    parent->SetControlIndex(this, value);
  } else {
    touchHierarchy();
    zindex_ = std::max(-1, value);
  }
  OnZOrderChanged();
}

void dfControl::set_TabIndex(int value) {
  if (value == tabIndex_) return;
  tabIndex_ = std::max(-1, value);
  OnTabIndexChanged();
}

void dfControl::set_ClipChildren(bool value) {
  if (value == clipChildren_) return;
  clipChildren_ = value;
  Invalidate();
}

void dfControl::set_HotZoneScale(engine::Vector2 value) {
  hotZoneScale_ = {std::max(0.0f, value.x), std::max(0.0f, value.y)};
  touchShape();
  Invalidate();
}

void dfControl::AssignRenderOrder(int& counter) {
  // Every render numbers every control; most keep their number, and a line left clean
  // costs no write-back.
  if (renderOrder_ != ++counter) renderOrder_ = counter;
  for (dfControl* child : *controls_) {
    if (child != nullptr && !child->isDestroyed()) child->AssignRenderOrder(counter);
  }
}

int dfControl::CompareTo(const dfControl* other) const {
  if (other == nullptr) return 1;
  // A negative z-order (a control not yet placed) sorts after every placed control from
  // its own side and ties with another unplaced one. This is no strict weak order, which
  // the list's sort copes with.
  if (zindex_ < 0) return other->zindex_ >= 0 ? 1 : 0;
  return zindex_ < other->zindex_ ? -1 : (zindex_ > other->zindex_ ? 1 : 0);
}

// [input operations] ------------------------------------------------------------------------

template <class A>
bool dfControl::SignalArgs(std::string_view message, A* args) {
  const engine::Value values[] = {engine::Value(this), engine::Value::Lend(args)};
  return Signal(message, std::span<const engine::Value>(values));
}

// Every operation checks after each message and each event that its control still lives:
// a receiver may have destroyed it (or the whole GUI object), and the dispatch then ends
// there without bubbling.

template <class A>
void dfControl::Drag(std::string_view message, engine::Event<dfControl*, A*>& event, Operation<A> operation, A* args) {
  const dfLivenessGuard guard(this);
  if (!args->Used) {
    SignalArgs(message, args);
    if (!guard) return;
    if (!args->Used) event.Invoke(this, args);
    if (!guard) return;
  }
  if (dfControl* parent = parent_.get()) (parent->*operation)(args);
}

template <class A>
void dfControl::Plain(std::string_view message, engine::Event<dfControl*, A*>& event, Operation<A> operation, A* args) {
  const dfLivenessGuard guard(this);
  if (!args->Used) {
    SignalArgs(message, args);
    if (!guard) return;
    event.Invoke(this, args);
    if (!guard) return;
  }
  if (dfControl* parent = parent_.get()) (parent->*operation)(args);
}

void dfControl::OnMultiTouchEnd() {
  const dfLivenessGuard guard(this);
  const engine::Value values[] = {engine::Value(this)};
  Signal(Messages::MultiTouchEnd, std::span<const engine::Value>(values));
  if (!guard) return;
  MultiTouchEnd.Invoke(this);
  if (!guard) return;
  if (dfControl* parent = parent_.get()) parent->OnMultiTouchEnd();
}

void dfControl::OnMouseEnter(dfMouseEventArgs* args) {
  isMouseHovering_ = true;
  Plain(Messages::MouseEnter, MouseEnter, &dfControl::OnMouseEnter, args);
}

void dfControl::OnMouseLeave(dfMouseEventArgs* args) {
  isMouseHovering_ = false;
  Plain(Messages::MouseLeave, MouseLeave, &dfControl::OnMouseLeave, args);
}

void dfControl::OnMouseDown(dfMouseEventArgs* args) {
  // A control that holds the focus, or contains it, keeps it: the press reaches the
  // child first, so a parent reached by bubbling does not take the focus away.
  if (get_IsInteractive() && get_IsEnabled() && get_IsVisible() && get_CanFocus() && !get_ContainsFocus()) {
    const dfLivenessGuard guard(this);
    Focus();  // the focus handlers run here
    if (!guard) return;
  }
  Plain(Messages::MouseDown, MouseDown, &dfControl::OnMouseDown, args);
}

void dfControl::OnKeyPress(dfKeyEventArgs* args) {
  const dfLivenessGuard guard(this);
  if (get_IsInteractive() && !args->Used) {
    SignalArgs(Messages::KeyPress, args);
    if (!guard) return;
    KeyPress.Invoke(this, args);
    if (!guard) return;
  }
  if (dfControl* parent = parent_.get()) parent->OnKeyPress(args);
}

void dfControl::OnKeyDown(dfKeyEventArgs* args) {
  const dfLivenessGuard guard(this);
  if (get_IsInteractive() && !args->Used) {
    if (args->KeyCode == kTabKeyCode) OnTabKeyPressed(args);
    if (!guard) return;
    if (!args->Used) {
      SignalArgs(Messages::KeyDown, args);
      if (!guard) return;
      KeyDown.Invoke(this, args);
      if (!guard) return;
    }
  }
  if (dfControl* parent = parent_.get()) parent->OnKeyDown(args);
}

void dfControl::OnKeyUp(dfKeyEventArgs* args) {
  const dfLivenessGuard guard(this);
  if (get_IsInteractive()) {
    SignalArgs(Messages::KeyUp, args);
    if (!guard) return;
    KeyUp.Invoke(this, args);
    if (!guard) return;
  }
  if (dfControl* parent = parent_.get()) parent->OnKeyUp(args);
}

void dfControl::OnEnterFocus(dfFocusEventArgs* args) {
  const dfLivenessGuard guard(this);
  SignalArgs(Messages::EnterFocus, args);
  if (!guard) return;
  EnterFocus.Invoke(this, args);
}

void dfControl::OnLeaveFocus(dfFocusEventArgs* args) {
  const dfLivenessGuard guard(this);
  SignalArgs(Messages::LeaveFocus, args);
  if (!guard) return;
  LeaveFocus.Invoke(this, args);
}

// [named messages] ------------------------------------------------------------------------

bool dfControl::Signal(std::string_view eventName, const engine::Value& value) {
  const engine::Value values[] = {value};
  return Signal(cachedGameObject_.get(), eventName, std::span<const engine::Value>(values));
}

bool dfControl::Signal(std::string_view eventName, const engine::Value& first, const engine::Value& second) {
  const engine::Value values[] = {first, second};
  return Signal(cachedGameObject_.get(), eventName, std::span<const engine::Value>(values));
}

bool dfControl::Signal(std::string_view eventName, const engine::Value& first, const engine::Value& second,
                       const engine::Value& third) {
  const engine::Value values[] = {first, second, third};
  return Signal(cachedGameObject_.get(), eventName, std::span<const engine::Value>(values));
}

bool dfControl::Signal(std::string_view eventName, std::span<const engine::Value> args) {
  return Signal(cachedGameObject_.get(), eventName, args);
}

bool dfControl::Signal(engine::GameObject* target, std::string_view eventName, const engine::Value& value) {
  const engine::Value values[] = {value};
  return Signal(target, eventName, std::span<const engine::Value>(values));
}

bool dfControl::Signal(engine::GameObject* target, std::string_view eventName, std::span<const engine::Value> args) {
  if (!allowSignalEvents_) return false;
  // Outside a running game (scene set-up without a frame loop) nothing is delivered.
  if (target == nullptr || target->isDestroyed() || isDisposing_ || !engine::Application::isPlaying()) return false;
  const ReceiverList receivers(*target);
  if (target == cachedGameObject_.get() && receivers.size() == 1) return false;

  // This delivery's own argument list, with the sender first.
  std::array<engine::Value, kInlineArguments> inlineArgs;
  std::vector<engine::Value> longArgs;
  std::span<const engine::Value> argumentList = args;
  const engine::Ref<engine::Object>* first = args.empty() ? nullptr : args[0].TryGet<engine::Ref<engine::Object>>();
  if (first == nullptr || first->get() != this) {
    if (args.size() + 1 <= kInlineArguments) {
      inlineArgs[0] = engine::Value(this);
      std::copy(args.begin(), args.end(), inlineArgs.begin() + 1);
      argumentList = std::span<const engine::Value>(inlineArgs.data(), args.size() + 1);
    } else {
      longArgs.reserve(args.size() + 1);
      longArgs.emplace_back(this);
      longArgs.insert(longArgs.end(), args.begin(), args.end());
      argumentList = longArgs;
    }
  }

  bool result = false;
  const dfLivenessGuard guard(this);
  for (const engine::Ref<engine::Behaviour>& receiver : receivers.items()) {
    engine::Behaviour* component = receiver.get();
    if (component == nullptr || component == this || !component->enabled()) continue;
    engine::InvokeResult call;
    if (!dfSignalMethodCache::TryInvoke(component, eventName, argumentList, &call)) continue;
    result = true;
    // A receiver that destroyed itself gets no routine started.
    if (engine::Routine* routine = call.Boxed<engine::Routine>(); routine != nullptr && receiver) {
      receiver->StartCoroutine(std::move(*routine));
    }
    // A receiver may have destroyed the sender.
    if (!guard) break;
  }
  return result;
}

bool dfControl::SignalHierarchy(std::string_view eventName, std::span<const engine::Value> args) {
  if (!allowSignalEvents_) return false;
  const dfLivenessGuard guard(this);
  for (engine::Ref<engine::Transform> t = transform(); t; t = t->parent()) {
    if (Signal(t->gameObject(), eventName, args)) return true;
    // A receiver that destroyed this control or the level ends the walk.
    if (!guard || !t) return false;
  }
  return false;
}

// The input operations declared inline in the header use these; optimised builds do not
// keep implicit instantiations around, so every argument type is instantiated here.
template void dfControl::Plain<dfMouseEventArgs>(std::string_view, engine::Event<dfControl*, dfMouseEventArgs*>&,
                                                 Operation<dfMouseEventArgs>, dfMouseEventArgs*);
template void dfControl::Plain<dfTouchEventArgs>(std::string_view, engine::Event<dfControl*, dfTouchEventArgs*>&,
                                                 Operation<dfTouchEventArgs>, dfTouchEventArgs*);
template void dfControl::Plain<dfFocusEventArgs>(std::string_view, engine::Event<dfControl*, dfFocusEventArgs*>&,
                                                 Operation<dfFocusEventArgs>, dfFocusEventArgs*);
template void dfControl::Drag<dfDragEventArgs>(std::string_view, engine::Event<dfControl*, dfDragEventArgs*>&,
                                               Operation<dfDragEventArgs>, dfDragEventArgs*);
