// dfControl: the control tree mirrored from the transforms, z-order, the owning GUI
// manager, lookups, focus operations and the engine callbacks.
#include <algorithm>
#include <climits>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/physics/box_collider.h"
#include "engine/reflection.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "ui/core/df_control.h"
#include "ui/core/df_gui_manager.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_reflection_extensions.h"
#include "ui/text/df_language_manager.h"

namespace {
constexpr const char* kNoManagerMessage = "dfControl: no GUI manager found for this control";

// Shared by every control: found once, then kept.
engine::Ref<dfLanguageManager>& CachedLanguageManager() {
  static engine::Ref<dfLanguageManager> manager;
  return manager;
}
}  // namespace

dfList<dfControl*>& dfControl::ActiveInstances() {
  static dfList<dfControl*>* instances = new dfList<dfControl*>();  // lives for the program
  return *instances;
}

void dfControl::ListActive() {
  if (listedActive_) return;
  ActiveInstances().Add(this);
  listedActive_ = true;
  ++activeInstancesVersion_;
  touchHierarchy();
}

void dfControl::UnlistActive() {
  if (!listedActive_) return;
  ActiveInstances().Remove(this);
  listedActive_ = false;
  ++activeInstancesVersion_;
  touchHierarchy();
}

void dfControl::set_IsInteractive(bool value) {
  if (get_HasFocus() && !value) dfGUIManager::SetFocus(nullptr);
  isInteractive_ = value;
}

// [tree] ----------------------------------------------------------------------------------

void dfControl::AddChild(dfControl* child) {
  if (child == nullptr || child->transform() == nullptr) throw std::invalid_argument("dfControl::AddChild: the child has no transform");
  if (dfControl* old = child->parent_.get(); old != nullptr && old != this) old->RemoveControl(child);
  touchHierarchy();
  if (!controls_->Contains(child)) {
    controls_->Add(child);
    child->parent_ = this;
    child->transform()->SetParent(transform(), true);
    child->cachedManager_ = cachedManager_;
    child->cachedParentTransform_ = transform();
  }
  if (child->zindex_ == -1) {
    SetControlIndex(child, INT_MAX);
  } else {
    controls_->Sort([](dfControl* const& a, dfControl* const& b) { return a->CompareTo(b); });
  }
  const dfLivenessGuard guard(child);
  OnControlAdded(child);
  if (guard) child->Invalidate();
}

dfControl* dfControl::AddPrefab(const engine::GameObject& prefab) {
  if (prefab.GetComponent<dfControl>() == nullptr) throw std::bad_cast();
  engine::GameObject* instance = engine::Object::Instantiate(prefab, transform());
  instance->set_layer(gameObject()->layer());
  dfControl* control = instance->GetComponent<dfControl>();
  touchHierarchy();
  control->parent_ = this;
  control->zindex_ = -1;
  AddChild(control);
  return control;
}

void dfControl::RemoveControl(dfControl* child) {
  if (isDestroying_ || child == nullptr) return;
  touchHierarchy();
  if (child->parent_.get() == this) child->parent_.reset();
  if (controls_->Remove(child)) {
    const dfLivenessGuard guard(this, child);
    OnControlRemoved(child);
    if (!guard) return;
    child->Invalidate();
    Invalidate();
  }
}

void dfControl::SetControlIndex(dfControl* child, int index) {
  auto byZ = [](dfControl* const& a, dfControl* const& b) { return a->CompareTo(b); };
  touchHierarchy();
  controls_->Sort(byZ);
  controls_->Remove(child);
  if (index < 0) index = INT_MAX;
  if (index < controls_->Count()) {
    controls_->Insert(index, child);
  } else {
    controls_->Add(child);
  }
  child->zindex_ = index;
  touchHierarchy();
  renumberFromListPositions();
}

void dfControl::RenumberChildren() {
  touchHierarchy();
  controls_->Sort([](dfControl* const& a, dfControl* const& b) { return a->CompareTo(b); });
  renumberFromListPositions();
}

void dfControl::renumberFromListPositions() {
  // A z-order handler may destroy this control; a destroyed child leaves the list itself.
  const dfLivenessGuard guard(this);
  for (int i = 0; guard && i < controls_->Count(); ++i) {
    dfControl* c = (*controls_)[i];
    if (c->zindex_ != i) {
      c->zindex_ = i;
      // Before the handler, which may render.
      touchHierarchy();
      c->OnZOrderChanged();
    }
  }
}

int dfControl::GetMaxChildZOrder() const {
  int result = -1;
  for (const dfControl* c : *controls_) result = std::max(result, c->zindex_);
  return result;
}

void dfControl::BringToFront() {
  if (dfControl* parent = parent_.get()) {
    parent->SetControlIndex(this, INT_MAX);
  } else if (dfGUIManager* manager = GetManager()) {
    manager->MoveToFront(this);
  }
  Invalidate();
}

void dfControl::SendToBack() {
  if (dfControl* parent = parent_.get()) {
    parent->SetControlIndex(this, 0);
  } else if (dfGUIManager* manager = GetManager()) {
    manager->MoveToBack(this);
  }
  Invalidate();
}

void dfControl::updateControlHierarchy(bool force) {
  engine::Transform* t = transform();
  const int n = t->childCount();
  if (!force && n == cachedChildCount_) return;
  cachedChildCount_ = n;

  dfList<dfControl*>* fresh = dfList<dfControl*>::Obtain(n);
  for (int i = 0; i < n; ++i) {
    engine::GameObject* child = t->GetChild(i)->gameObject();
    if (!child->activeSelf()) continue;
    if (dfControl* control = child->GetComponent<dfControl>()) fresh->Add(control);
  }
  // An added or removed handler may destroy this control: the walk then ends.
  const dfLivenessGuard guard(this);
  for (int i = 0; i < fresh->Count(); ++i) {
    dfControl* c = (*fresh)[i];
    if (controls_->Contains(c)) continue;
    c->parent_ = this;
    touchHierarchy();
    c->cachedParentTransform_ = t;
    const engine::Ref<dfControl> added(c);
    OnControlAdded(c);
    if (guard && added) c->updateControlHierarchy(false);
    if (!guard) {
      fresh->Release();
      return;
    }
  }
  // Old entries may have been destroyed outside the toolkit; their list slots were
  // already dropped by the child's own teardown, so every entry here is alive.
  for (int i = 0; i < controls_->Count(); ++i) {
    dfControl* c = (*controls_)[i];
    if (fresh->Contains(c)) continue;
    const engine::Ref<dfControl> removed(c);
    OnControlRemoved(c);
    if (!guard) {
      fresh->Release();
      return;
    }
    if (removed && c->parent_.get() == this) c->parent_.reset();
    touchHierarchy();
  }
  controls_->Release();
  controls_ = fresh;
  touchHierarchy();
  RenumberChildren();
}

// [lookups] -------------------------------------------------------------------------------

dfGUIManager* dfControl::GetManager() {
  // Checked through the handle rather than made again: a new handle reads the object
  // itself, a line no other part of an invalidation needs. A handle that still resolves
  // to the object is the one a new handle would be (a destroyed object resolves to none).
  if (engine::GameObject* object = gameObject(); cachedGameObject_.get() != object) cachedGameObject_ = object;
  if (dfGUIManager* cached = cachedManager_.get()) return cached;
  if (!gameObject()->activeInHierarchy()) return nullptr;
  if (dfControl* parent = parent_.get()) {
    if (dfGUIManager* inherited = parent->cachedManager_.get()) {
      touchHierarchy();
      cachedManager_ = inherited;
      return inherited;
    }
  }
  for (engine::Transform* t = transform(); t != nullptr; t = t->parent()) {
    if (dfGUIManager* manager = t->gameObject()->GetComponent<dfGUIManager>()) {
      touchHierarchy();
      cachedManager_ = manager;
      return manager;
    }
  }
  // Not cached: a manager created later may still claim this control.
  const auto& managers = dfGUIManager::EnabledManagers();
  return managers.empty() ? nullptr : managers.front();
}

engine::Camera* dfControl::GetCamera() {
  dfGUIManager* manager = GetManager();
  if (manager == nullptr) {
    engine::Debug::LogError(kNoManagerMessage);
    return nullptr;
  }
  return manager->get_RenderCamera();
}

bool dfControl::IsTopLevelOf(const dfGUIManager* manager) const {
  return parent_.get() == nullptr && cachedManager_.get() == manager && manager != nullptr;
}

dfControl* dfControl::Find(std::string_view name) {
  if (gameObject()->name() == name) return this;
  updateControlHierarchy(true);
  for (dfControl* c : *controls_) {
    if (c->gameObject()->name() == name) return c;
  }
  for (dfControl* c : *controls_) {
    if (dfControl* found = c->Find(name)) return found;
  }
  return nullptr;
}

dfControl* dfControl::GetRootContainer() {
  dfControl* control = this;
  while (dfControl* parent = control->parent_.get()) control = parent;
  return control;
}

bool dfControl::Contains(const dfControl* control) const {
  if (control == nullptr) return false;
  return control->transform()->IsChildOf(transform());
}

// [focus and visibility] ------------------------------------------------------------------

bool dfControl::get_HasFocus() const { return dfGUIManager::HasFocus(this); }
bool dfControl::get_ContainsFocus() const { return dfGUIManager::ContainsFocus(this); }

void dfControl::Focus() {
  if (!get_CanFocus() || get_HasFocus() || !get_IsEnabled() || !get_IsVisible()) return;
  const dfLivenessGuard guard(this);
  dfGUIManager::SetFocus(this);  // the focus handlers run here
  if (guard) Invalidate();
}

void dfControl::Unfocus() {
  if (get_ContainsFocus()) dfGUIManager::SetFocus(nullptr);
}

void dfControl::SimulateClick() {
  engine::Camera* camera = GetCamera();
  if (camera == nullptr) return;  // no camera: no screen point to click at
  const engine::Vector3 screen = camera->WorldToScreenPoint(GetCenter());
  const engine::Ray ray = camera->ScreenPointToRay(screen);
  dfMouseEventArgs args(this, dfMouseButtons::Left, 1, ray, engine::Vector2(screen.x, screen.y), 0.0f);
  OnClick(&args);
}

void dfControl::Enable() {
  if (isEnabled_) return;
  isEnabled_ = true;
  OnIsEnabledChanged();
}

void dfControl::Disable() {
  if (!isEnabled_) return;
  isEnabled_ = false;
  OnIsEnabledChanged();
}

bool dfControl::IsTabStop(const dfControl* candidate) const {
  return candidate != this && candidate->tabIndex_ >= 0 && candidate->get_IsInteractive() && candidate->get_CanFocus() &&
         candidate->get_IsVisible();
}

int dfControl::CompareTabOrder(const dfControl* a, const dfControl* b) {
  if (a->tabIndex_ != b->tabIndex_) return a->tabIndex_ < b->tabIndex_ ? -1 : 1;
  if (a->renderOrder_ != b->renderOrder_) return a->renderOrder_ < b->renderOrder_ ? -1 : 1;
  return 0;
}

void dfControl::OnTabKeyPressed(dfKeyEventArgs* args) {
  dfGUIManager* manager = GetManager();
  if (manager == nullptr) return;
  std::vector<dfControl*> stops;
  for (dfControl* c : manager->gameObject()->GetComponentsInChildren<dfControl>()) {
    if (IsTabStop(c)) stops.push_back(c);
  }
  if (stops.empty()) return;
  std::stable_sort(stops.begin(), stops.end(),
                   [](const dfControl* a, const dfControl* b) { return CompareTabOrder(a, b) < 0; });
  dfControl* next = nullptr;
  if (args->get_Shift()) {
    for (auto it = stops.rbegin(); it != stops.rend() && next == nullptr; ++it) {
      if ((*it)->tabIndex_ <= tabIndex_) next = *it;
    }
    if (next == nullptr) next = stops.back();
  } else {
    for (auto it = stops.begin(); it != stops.end() && next == nullptr; ++it) {
      if ((*it)->tabIndex_ >= tabIndex_) next = *it;
    }
    if (next == nullptr) next = stops.front();
  }
  next->Focus();
  args->Use();
}

// [localization] ----------------------------------------------------------------------------

void dfControl::set_IsLocalized(bool value) {
  isLocalized_ = value;
  if (value) Localize();
}

void dfControl::Localize() {
  if (!isLocalized_) return;
  auto& cache = CachedLanguageManager();
  if (!cache) cache = engine::Object::FindObjectOfType<dfLanguageManager>();
  if (!cache) return;
  OnLocalize();
}

std::u16string dfControl::getLocalizedValue(std::u16string_view key) {
  if (!isLocalized_) return std::u16string(key);
  auto& cache = CachedLanguageManager();
  if (!cache) {
    // One search per control; a later search by another control can still fill the cache.
    if (languageManagerSearched_) return std::u16string(key);
    languageManagerSearched_ = true;
    cache = engine::Object::FindObjectOfType<dfLanguageManager>();
    if (!cache) return std::u16string(key);
  }
  return cache->GetValue(key);
}

// Every event of the control's registered type and its bases; a control type that
// registers its own events has them cleared too.
void dfControl::ClearEventHandlers(std::string_view name) {
  const engine::Instance self = engine::Reflection::InstanceOf(this);
  for (const engine::MemberInfo* field : dfReflectionExtensions::GetAllFields(self.type)) {
    if (field->kind != engine::MemberKind::Event || !field->clear || field->name != name) continue;
    field->clear(engine::Bind(self, field).object);
    return;
  }
}

void dfControl::ClearAllEventHandlers() {
  const engine::Instance self = engine::Reflection::InstanceOf(this);
  for (const engine::MemberInfo* field : dfReflectionExtensions::GetAllFields(self.type)) {
    if (field->kind == engine::MemberKind::Event && field->clear) field->clear(engine::Bind(self, field).object);
  }
}

// [lifecycle] -----------------------------------------------------------------------------

void dfControl::Awake() {
  // The base callbacks know when they have work; a subclass's own may not.
  const std::type_info* update = updateDeclaredBy();
  const std::type_info* late = lateUpdateDeclaredBy();
  ownsUpdatePass_ = update != nullptr && *update == typeid(dfControl);
  ownsLateUpdatePass_ = late != nullptr && *late == typeid(dfControl);
  if (ownsUpdatePass_) SetUpdateOnTransformChange(true);
  if (ownsLateUpdatePass_) SetInLateUpdatePass(hasPendingLayout());
  cachedParentTransform_ = transform()->parent();
  if (anchor_ == dfAnchorFlags::None && layoutState_) anchor_ = layoutState_->get_AnchorStyle();
  updateCollider();
  cachedGameObject_ = gameObject();
}

void dfControl::OnEnable() {
  SetInUpdatePass(true);
  touchHierarchy();
  cachedManager_.reset();
  hasCachedBounds_ = false;
  cachedChildCount_ = 0;
  cachedParentTransform_.reset();
  // Restarting at zero makes the first Update report a control away from the origin as
  // moved.
  cachedPosition_ = engine::Vector3(0.0f, 0.0f, 0.0f);
  cachedRelativePosition_ = engine::Vector3(0.0f, 0.0f, 0.0f);
  cachedRotation_ = engine::Quaternion(0.0f, 0.0f, 0.0f, 1.0f);
  cachedScale_ = engine::Vector3(1.0f, 1.0f, 1.0f);
  ListActive();
  InitializeControl();
  if (isLocalized_) Localize();
  OnIsEnabledChanged();
}

void dfControl::InitializeControl() {
  engine::Transform* parentTransform = transform()->parent();
  if (parentTransform == nullptr) return;
  // Controls live under GUI managers and other controls only.
  engine::GameObject* host = parentTransform->gameObject();
  dfControl* parentControl = host->GetComponent<dfControl>();
  if (parentControl == nullptr && host->GetComponent<dfGUIManager>() == nullptr) return;
  if (parentControl != nullptr) {
    touchHierarchy();
    parent_ = parentControl;
    parentControl->AddChild(this);
  }
  if (renderOrder_ == -1) renderOrder_ = zindex_;
  updateCollider();
  EnsureLayout();
  layoutState_->Attach(this);
  Invalidate();
  isControlInitialized_ = true;
}

void dfControl::Update() {
  if (!isControlInitialized_) InitializeControl();
  engine::Transform* t = transform();
  if (t->parent() != cachedParentTransform_.get()) {
    touchHierarchy();
    cachedManager_.reset();
    GetManager();
    cachedParentTransform_ = t->parent();
    resetLayout(false, true);
  }
  updateControlHierarchy(false);
  if (!t->hasChanged()) {
    leaveUpdatePassWhenIdle();
    return;
  }
  hasCachedBounds_ = false;
  const engine::Vector3 scale = t->localScale();
  if (cachedScale_ != scale) {
    cachedScale_ = scale;
    Invalidate();
  }
  if (engine::Vector3::Distance(cachedPosition_, t->localPosition()) > engine::Mathf::Epsilon) {
    cachedPosition_ = t->localPosition();
    OnPositionChanged();
  }
  const engine::Quaternion rotation = t->localRotation();
  if (cachedRotation_ != rotation) {
    cachedRotation_ = rotation;
    Invalidate();
  }
  t->set_hasChanged(false);
  leaveUpdatePassWhenIdle();
}

void dfControl::leaveUpdatePassWhenIdle() {
  if (!ownsUpdatePass_ || !isControlInitialized_) return;
  // Exactly the tests the next Update would make; any change to what they read puts the
  // control back (its transform's followers, OnEnable, a child's teardown).
  const engine::Transform* t = transform();
  if (t->hasChanged() || t->childCount() != cachedChildCount_ || t->parent() != cachedParentTransform_.get()) return;
  SetInUpdatePass(false);
}

bool dfControl::hasPendingLayout() const {
  return layoutState_ && layoutState_->get_HasPendingLayoutRequest() && !layoutState_->disposed();
}

void dfControl::LateUpdate() {
  if (hasPendingLayout()) {
    // One that cannot run yet stays pending and is tried again next frame.
    if (layoutState_->suspendCount() < 1) {
      // The layout's size and position handlers may destroy this control.
      const dfLivenessGuard guard(this);
      layoutState_->PerformLayout();
      if (!guard) return;
    }
  }
  if (ownsLateUpdatePass_ && !hasPendingLayout()) SetInLateUpdatePass(false);
}

void dfControl::OnApplicationQuit() {
  isDisposing_ = true;
  ClearAllEventHandlers();
}

void dfControl::OnDisable() {
  UnlistActive();
  const dfLivenessGuard guard(this);
  try {
    Invalidate();
    if (dfGUIManager::HasFocus(this)) {
      dfGUIManager::SetFocus(nullptr);
    } else if (dfGUIManager::GetModalControl() == this) {
      dfGUIManager::PopModal();
    }
    if (guard) OnIsEnabledChanged();
  } catch (...) {
    // Handlers of a control going away must not stop the engine's teardown.
  }
  if (guard) isControlInitialized_ = false;
}

void dfControl::OnDestroy() {
  // Its parent's child list, its children's parent and every handle to it change;
  // marked again once the handlers below have run.
  touchHierarchy();
  isDestroying_ = true;
  isControlInitialized_ = false;
  // Handlers held by others must not be called from the teardown that follows.
  if (engine::Application::isPlaying()) ClearAllEventHandlers();
  if (dfGUIManager::GetModalControl() == this) dfGUIManager::PopModal();
  if (layoutState_ && !layoutState_->disposed()) layoutState_->Dispose();
  if (dfControl* parent = parent_.get(); parent != nullptr && !parent->isDestroying_) {
    if (parent->controls_->Remove(this)) {
      --parent->cachedChildCount_;
      parent->SetInUpdatePass(true);
      parent->OnControlRemoved(this);
    }
  }
  for (dfControl* child : *controls_) {
    if (child->layoutState_) {
      child->layoutState_->Dispose();
      child->layoutState_.reset();
    }
    child->parent_.reset();
  }
  controls_->Clear();
  if (dfGUIManager* manager = cachedManager_.get()) manager->Invalidate();
  if (renderData_ != nullptr) {
    renderData_->Release();
    renderData_ = nullptr;
  }
  layoutState_.reset();
  parent_.reset();
  cachedManager_.reset();
  touchHierarchy();
}
