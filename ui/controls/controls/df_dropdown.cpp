/*
 * Shows one item of a list and lets the user pick another from a dfListbox that exists only while
 * the list is open. OpenPopup creates and fills that list and subscribes to it; its selection
 * changes come back through onPopupSelectedIndexChanged into set_SelectedIndex, and ClosePopup
 * unsubscribes and destroys it. Focus keeps the list alive: once neither it nor a child has focus,
 * onPopupLeaveFocus or LateUpdate closes it. RenderMultiple draws the background and the selected
 * item's text into two buffers. Many calls run outside handlers that may destroy the control,
 * hence the dfLivenessGuard tests.
 */
#include "ui/controls/controls/df_dropdown.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_pivot_point.h"
#include "ui/core/df_rect_offset_extensions.h"
#include "ui/text/controls/df_text_control_support.h"
#include "ui/text/fonts/df_font_base.h"
#include "ui/text/fonts/df_text_renderer.h"

namespace {

using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;

int Key(KeyCode key) { return static_cast<int>(key); }

// Anchor flags of the popup (top and left) and of its scrollbar (top and bottom).
constexpr int kPopupAnchor = 5;
constexpr int kScrollbarAnchor = 3;

}  // namespace

dfDropdown::dfDropdown() : buffers_(dfList<dfRenderData*>::Obtain()) {}

// The font callback captures this object, so it is unbound before anything is released. The
// caption buffer may not have been created yet, while the buffer list exists from the constructor
// on.
dfDropdown::~dfDropdown() {
  fontBinding_.Unbind();
  if (textRenderData_ != nullptr) textRenderData_->Release();
  buffers_->Release();
}

// [properties] -------------------------------------------------------------------------

dfFontBase* dfDropdown::get_Font() { return dfFontOrDefault(*this, font_); }

// The open list was given the old font, so it is closed, and the rebuild callback moves from the
// old font to the new one.
void dfDropdown::set_Font(dfFontBase* value) {
  if (value == font_.get()) return;
  ClosePopup();
  fontBinding_.Unbind();
  font_ = value;
  bindTextureRebuildCallback();
  Invalidate();
}

// Clamps to -1 (nothing selected) up to the last item: with three items 7 becomes 2 and -5 becomes
// -1, and with no items every value becomes -1. An index that equals the current one after
// clamping raises no event.
void dfDropdown::set_SelectedIndex(int value) {
  value = std::min(static_cast<int>(items_.size()) - 1, std::max(-1, value));
  if (value == selectedIndex_) return;
  const dfLivenessGuard guard(this);
  if (dfListbox* popup = popup_.get()) {
    popup->set_SelectedIndex(value);
    if (!guard) return;
  }
  selectedIndex_ = value;
  OnSelectedIndexChanged();
  if (guard) Invalidate();
}

// Needs a selection: an index of -1 turns into a huge unsigned value, for which at() throws
// std::out_of_range.
const std::u16string& dfDropdown::get_SelectedValue() const {
  return items_.at(static_cast<std::size_t>(selectedIndex_));
}

// Picks the first of several equal items, or -1 when none matches. The index is written directly,
// so OnSelectedIndexChanged does not run here.
void dfDropdown::set_SelectedValue(std::u16string_view value) {
  const auto found = std::find(items_.begin(), items_.end(), value);
  selectedIndex_ = found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
  Invalidate();
}

// The given texts serve both as keys and as shown items until OnLocalize replaces the shown ones.
// The list is closed first because it was filled from the old items.
void dfDropdown::set_Items(std::vector<std::u16string> value) {
  ClosePopup();
  itemKeys_ = value;
  items_ = std::move(value);
  Invalidate();
  // The setter clamps an index past the new end and leaves one in range alone.
  set_SelectedIndex(selectedIndex_);
}

// Keys and shown items must grow together, since OnLocalize rebuilds the second from the first by
// position. No repaint is needed: appending leaves the selected item's text as it was.
void dfDropdown::AddItem(std::u16string_view item) {
  itemKeys_.emplace_back(item);
  items_.emplace_back(item);
}

// The old subscription has to go first, because attachTriggerEvents does nothing while
// triggerSubscribed_ is set.
void dfDropdown::set_TriggerButton(dfControl* value) {
  if (value == triggerButton_.get()) return;
  detachTriggerEvents();
  triggerButton_ = value;
  attachTriggerEvents();
  Invalidate();
}

void dfDropdown::set_DisabledTextColor(engine::Color32 value) {
  ClosePopup();
  disabledTextColor_ = value;
  Invalidate();
}

void dfDropdown::set_TextColor(engine::Color32 value) {
  ClosePopup();
  textColor_ = value;
  Invalidate();
}

// Scales below 0.1 are raised to 0.1. The list is closed because it received the old scale when it
// was opened.
void dfDropdown::set_TextScale(float value) {
  value = std::max(0.1f, value);
  if (engine::Mathf::Approximately(value, textScale_)) return;
  ClosePopup();
  dfFontTracker::Invalidate(get_Font());
  textScale_ = value;
  Invalidate();
}

void dfDropdown::set_TextFieldPadding(const engine::RectOffset& value) {
  engine::RectOffset constrained = value;
  dfRectOffsetExtensions::ConstrainPadding(constrained);
  if (dfStoreIfChanged(textFieldPadding_, constrained)) Invalidate();
}

void dfDropdown::set_ListPosition(PopupListPosition value) {
  if (value == listPosition_) return;
  ClosePopup();
  listPosition_ = value;
  Invalidate();
}

// Takes effect on size when the next list is opened, as CalculatePopupSize is called from
// OpenPopup.
void dfDropdown::set_MaxListHeight(int value) {
  maxListHeight_ = value;
  Invalidate();
}

void dfDropdown::set_ListPadding(const engine::RectOffset& value) {
  engine::RectOffset constrained = value;
  dfRectOffsetExtensions::ConstrainPadding(constrained);
  if (dfStoreIfChanged(listPadding_, constrained)) Invalidate();
}

void dfDropdown::set_ListScrollbar(dfScrollbar* value) {
  if (value == listScrollbar_.get()) return;
  listScrollbar_ = value;
  Invalidate();
}

// At least one unit, so that a list with items always has rows of some height.
void dfDropdown::set_ItemHeight(int value) {
  value = std::max(1, value);
  if (value == itemHeight_) return;
  ClosePopup();
  itemHeight_ = value;
  Invalidate();
}

void dfDropdown::set_ItemHighlight(std::string value) {
  if (value == itemHighlight_) return;
  ClosePopup();
  itemHighlight_ = std::move(value);
  Invalidate();
}

void dfDropdown::set_ItemHover(std::string value) {
  if (dfStoreIfChanged(itemHover_, std::move(value))) Invalidate();
}

void dfDropdown::set_ListBackground(std::string value) {
  if (value == listBackground_) return;
  ClosePopup();
  listBackground_ = std::move(value);
  Invalidate();
}

// Moves of one unit or less are ignored: going from (0, 0) to (0.6, 0.6) is a distance of about
// 0.85 and changes nothing.
void dfDropdown::set_ListOffset(engine::Vector2 value) {
  if (Vector2::Distance(listOffset_, value) <= 1.0f) return;
  listOffset_ = value;
  Invalidate();
}

// The message goes up the hierarchy before the event is raised, and a receiver may destroy the
// control in between.
void dfDropdown::OnSelectedIndexChanged() {
  const dfLivenessGuard guard(this);
  const engine::Value args[] = {engine::Value(this), engine::Value(selectedIndex_)};
  SignalHierarchy(kSelectedIndexChangedMessage, args);
  if (!guard) return;
  SelectedIndexChanged.Invoke(this, selectedIndex_);
}

// [popup] ------------------------------------------------------------------------------

engine::Vector2 dfDropdown::CalculatePopupSize() {
  const float width = listWidth_ > 0 ? static_cast<float>(listWidth_) : get_Size().x;
  const int count = static_cast<int>(items_.size());
  int height = count > 0 ? itemHeight_ * count + listPadding_.vertical() : listPadding_.vertical() + itemHeight_ / 2;
  height = std::min(height, maxListHeight_);
  return Vector2(width, static_cast<float>(height));
}

// Works in world units from the control's upper left corner, with pixel lengths scaled by p. Below
// steps down by the control's height, Above steps up by the list's height, taken from the open
// list if there is one.
engine::Vector3 dfDropdown::CalculatePopupPosition(int popupHeight) {
  const float p = PixelsToUnits();
  const Vector3 corner = transform()->position() + dfPivotPointExtensions::TransformToUpperLeft(get_Pivot(), get_Size()) * p;
  const Vector3 down = getScaledDirection(Vector3(0.0f, -1.0f, 0.0f));
  const Vector3 offset = getCenterOffset(listOffset_.x, listOffset_.y);
  const Vector3 below = corner + offset + down * get_Size().y * p;
  const float currentHeight = popup_ ? popup_->get_Size().y : static_cast<float>(popupHeight);
  const Vector3 above = corner + offset - down * currentHeight * p;
  switch (listPosition_) {
    case PopupListPosition::Below: return below;
    case PopupListPosition::Above: return above;
    case PopupListPosition::Automatic: break;
  }
  dfGUIManager* manager = GetManager();
  const float screenHeight = manager != nullptr ? manager->GetScreenSize().y : 0.0f;
  // Automatic prefers below and switches when the list would reach the screen's lower edge. On a
  // screen 1080 high, a control at 900 with height 30 and a list of 200 gives 1130, so above; at
  // 700 it gives 930, so below.
  return GetAbsolutePosition().y + get_Size().y + static_cast<float>(popupHeight) >= screenHeight ? above : below;
}

// Does nothing when a list is open, when there are no items or when no manager is found. The list
// belongs to the manager rather than to this control, so atlas, font, colours and item settings
// are all copied over here; a setting added to the drop-down for its list must be passed on here
// too.
void dfDropdown::OpenPopup() {
  dfGUIManager* manager = GetManager();
  if (popup_ || items_.empty() || manager == nullptr) return;
  const Vector2 size = CalculatePopupSize();
  dfListbox* popup = manager->AddControl<dfListbox>();
  popup_ = popup;
  popup->gameObject()->set_name(gameObject()->name() + std::string(kPopupNameSuffix));
  popup->set_Atlas(get_Atlas());
  popup->set_Anchor(static_cast<dfAnchorFlags>(kPopupAnchor));
  popup->set_Color(get_Color());
  popup->set_Font(get_Font());
  popup->set_Pivot(dfPivotPoint::TopLeft);
  popup->set_Size(size);
  popup->set_ItemHeight(itemHeight_);
  popup->set_ItemHighlight(itemHighlight_);
  popup->set_ItemHover(itemHover_);
  popup->set_ItemPadding(textFieldPadding_);
  popup->set_ItemTextColor(textColor_);
  popup->set_ItemTextScale(textScale_);
  popup->set_Items(items_);
  popup->set_ListPadding(listPadding_);
  popup->set_BackgroundSprite(listBackground_);
  popup->set_Shadow(shadow_);
  popup->set_ShadowColor(shadowColor_);
  popup->set_ShadowOffset(shadowOffset_);
  popup->BringToFront();
  // While another control is modal the list is pushed on top of it, and ClosePopup pops it again.
  if (dfGUIManager::GetModalControl() != nullptr) dfGUIManager::PushModal(popup);

  const float p = PixelsToUnits();
  // The scrollbar property is only a template: each opened list gets its own copy. A list exactly
  // as high as the maximum gets one as well.
  if (size.y >= static_cast<float>(maxListHeight_) && listScrollbar_) {
    engine::GameObject* copy = engine::Object::Instantiate(*listScrollbar_->gameObject());
    if (auto* bar = copy->GetComponent<dfScrollbar>()) {
      const float barWidth = bar->get_Width();
      // Measured from the list's top left pivot before the list is narrowed: for a width of 200
      // and a bar of 16 the bar starts at 184, just where the narrowed list ends.
      const Vector3 at = popup->transform()->position() +
                         popup->transform()->TransformDirection(Vector3::right) * (size.x - barWidth) * p;
      popup->AddChild(bar);
      popup->set_Width(popup->get_Width() - barWidth);
      popup->set_Scrollbar(bar);
      // The listener keeps a handle, so a bar destroyed before the list is skipped on a later
      // resize.
      const engine::Ref<dfScrollbar> held(bar);
      popup->SizeChanged.AddListener(popup, [held](dfControl* list, Vector2) {
        if (dfScrollbar* scrollbar = held.get()) scrollbar->set_Height(list->get_Height());
      });
      // Parented before it is placed, so the bar follows when the list moves to its final position
      // below.
      bar->transform()->set_parent(popup->transform());
      bar->transform()->set_position(at);
      bar->set_Anchor(static_cast<dfAnchorFlags>(kScrollbarAnchor));
      bar->set_Height(popup->get_Height());
    }
  }
  // Comes after the scrollbar set-up because the position above the control depends on the list's
  // final height.
  popup->transform()->set_position(CalculatePopupPosition(static_cast<int>(popup->get_Size().y)));
  popup->transform()->set_rotation(transform()->rotation());

  popup->SelectedIndexChanged.AddListener(this, &dfDropdown::onPopupSelectedIndexChanged);
  popup->LeaveFocus.AddListener(this, &dfDropdown::onPopupLeaveFocus);
  popup->ItemClicked.AddListener(this, &dfDropdown::onPopupItemClicked);
  popup->KeyDown.AddListener(this, &dfDropdown::onPopupKeyDown);

  const dfLivenessGuard guard(this, popup);
  // With nothing selected the list starts on its first row. The listeners are already attached, so
  // a change raised here reaches the drop-down's own selection.
  popup->set_SelectedIndex(std::max(0, selectedIndex_));
  if (!guard) return;
  popup->EnsureVisible(popup->get_SelectedIndex());
  // Without focus the list would be closed by the next LateUpdate.
  popup->Focus();
  if (!guard) return;
  bool overridden = false;
  DropdownOpen.Invoke(this, popup, overridden);
  if (!guard) return;
  Signal(kDropdownOpenMessage, engine::Value(this), engine::Value(popup));
}

// Mirrors the four subscriptions this control makes in OpenPopup; a listener added there must be
// removed here as well.
void dfDropdown::detachPopupEvents(dfListbox* popup) {
  popup->LeaveFocus.RemoveListener(this, &dfDropdown::onPopupLeaveFocus);
  popup->SelectedIndexChanged.RemoveListener(this, &dfDropdown::onPopupSelectedIndexChanged);
  popup->ItemClicked.RemoveListener(this, &dfDropdown::onPopupItemClicked);
  popup->KeyDown.RemoveListener(this, &dfDropdown::onPopupKeyDown);
}

// A DropdownClose handler can set overridden to keep the list: then no close message is sent and
// the list is not destroyed, which leaves its removal to the handler. With allowOverride false no
// handler is asked and the list is destroyed straight away, as OnDisable and OnDestroy need.
void dfDropdown::ClosePopup(bool allowOverride) {
  dfListbox* popup = popup_.get();
  if (popup == nullptr) return;
  // Cleared first: whatever a close handler does, this drop-down is closed.
  popup_.reset();
  if (dfGUIManager::ModalStackCount() > 0 && dfGUIManager::GetModalControl() == popup) dfGUIManager::PopModal();
  // Unsubscribed before any handler runs or the list is destroyed, so a focus loss during closing
  // does not call back into this control.
  detachPopupEvents(popup);
  bool overridden = false;
  if (allowOverride) {
    const dfLivenessGuard guard(this, popup);
    DropdownClose.Invoke(this, popup, overridden);
    if (!guard) return;
    if (!overridden) {
      Signal(kDropdownCloseMessage, engine::Value(this), engine::Value(popup));
      if (!guard) return;
    }
  }
  if (!overridden) engine::Object::Destroy(popup->gameObject());
}

void dfDropdown::togglePopup() {
  if (popup_) {
    ClosePopup();
  } else {
    OpenPopup();
  }
}

void dfDropdown::onPopupSelectedIndexChanged(dfControl*, int index) {
  const dfLivenessGuard guard(this);
  set_SelectedIndex(index);
  if (guard) Invalidate();
}

// Taking the focus back is what closes the list after a click, because its loss of focus leads to
// onPopupLeaveFocus.
void dfDropdown::onPopupItemClicked(dfControl*, int) { Focus(); }

// Focus that moves to a child of the list, such as its scrollbar, still counts as contained and
// leaves the list open.
void dfDropdown::onPopupLeaveFocus(dfControl*, dfFocusEventArgs*) {
  if (dfListbox* popup = popup_.get(); popup != nullptr && !popup->get_ContainsFocus()) ClosePopup();
}

// Escape and Return act alike: the selection has followed the list all along, so Escape does not
// bring back an earlier one.
void dfDropdown::onPopupKeyDown(dfControl*, dfKeyEventArgs* args) {
  if (args->KeyCode != Key(KeyCode::Escape) && args->KeyCode != Key(KeyCode::Return)) return;
  const dfLivenessGuard guard(this);
  ClosePopup();
  if (guard) Focus();
}

// Closes the list on a left press outside it, found by casting the pointer's ray against the
// colliders of the controls involved. A control that is null or has no collider counts as not hit.
void dfDropdown::checkForPopupClose() {
  dfListbox* popup = popup_.get();
  if (popup == nullptr || !engine::Input::GetMouseButtonDown(0)) return;
  engine::Camera* camera = GetCamera();
  if (camera == nullptr) return;
  const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
  const float distance = camera->farClipPlane();
  const auto hits = [&ray, distance](dfControl* control) {
    engine::BoxCollider* collider = control != nullptr ? control->get_Collider() : nullptr;
    engine::RaycastHit hit;
    return collider != nullptr && collider->Raycast(ray, hit, distance);
  };
  // The trigger and the drop-down itself are left out because their own handlers toggle the list;
  // closing it here first would make that toggle open it again.
  if (hits(triggerButton_.get()) || hits(popup) || hits(popup->get_Scrollbar()) || hits(this)) return;
  ClosePopup();
}

// [input] ------------------------------------------------------------------------------

void dfDropdown::OnMouseDown(dfMouseEventArgs* args) {
  // Reacts to the left button alone, and only when the press began on this control. The event is
  // marked used before the base class passes it on, so that later receivers can see it was taken.
  if (openOnMouseDown_ && !args->Used && args->Buttons == dfMouseButtons::Left && args->Source == this) {
    args->Use();
    const dfLivenessGuard guard(this);
    dfInteractiveBase::OnMouseDown(args);
    if (guard) togglePopup();
    return;
  }
  dfInteractiveBase::OnMouseDown(args);
}

void dfDropdown::OnMouseWheel(dfMouseEventArgs* args) {
  const dfLivenessGuard guard(this);
  // A positive delta moves towards the start: from index 3, a delta of 1 gives 2 and -1 gives 4.
  // It stops at 0 here and at the last item in the setter.
  set_SelectedIndex(std::max(0, selectedIndex_ - engine::Mathf::RoundToInt(args->WheelDelta)));
  if (!guard) return;
  args->Use();
  dfInteractiveBase::OnMouseWheel(args);
}

// Return and Space only open the list; closing by key is left to onPopupKeyDown. From no selection
// both arrows go to the first item. For an empty list the setter clamps every target to -1.
void dfDropdown::OnKeyDown(dfKeyEventArgs* args) {
  const int key = args->KeyCode;
  const int last = static_cast<int>(items_.size()) - 1;
  const dfLivenessGuard guard(this);
  if (key == Key(KeyCode::Return) || key == Key(KeyCode::Space)) {
    if (openOnSpaceOrEnter_ && get_IsInteractive()) OpenPopup();
  } else if (key == Key(KeyCode::UpArrow)) {
    set_SelectedIndex(std::max(0, selectedIndex_ - 1));
  } else if (key == Key(KeyCode::DownArrow)) {
    set_SelectedIndex(std::min(last, selectedIndex_ + 1));
  } else if (key == Key(KeyCode::Home)) {
    set_SelectedIndex(0);
  } else if (key == Key(KeyCode::End)) {
    set_SelectedIndex(last);
  }
  if (!guard) return;
  dfInteractiveBase::OnKeyDown(args);
}

void dfDropdown::onTriggerClick(dfControl*, dfMouseEventArgs* args) {
  // Clicks that come from another control, such as a child of the trigger, or that were already
  // used do not toggle the list.
  if (args->Source != triggerButton_.get() || args->Used) return;
  args->Use();
  togglePopup();
}

// Called from each LateUpdate in play, so the flag keeps it to a single subscription. The
// subscribed control is remembered apart from the property, so detaching reaches the right one.
void dfDropdown::attachTriggerEvents() {
  dfControl* trigger = triggerButton_.get();
  if (trigger == nullptr || triggerSubscribed_) return;
  trigger->Click.AddListener(this, &dfDropdown::onTriggerClick);
  subscribedTrigger_ = trigger;
  triggerSubscribed_ = true;
}

void dfDropdown::detachTriggerEvents() {
  if (!triggerSubscribed_) return;
  if (dfControl* trigger = subscribedTrigger_.get()) trigger->Click.RemoveListener(this, &dfDropdown::onTriggerClick);
  subscribedTrigger_.reset();
  triggerSubscribed_ = false;
}

void dfDropdown::OnLocalize() {
  dfInteractiveBase::OnLocalize();
  std::vector<std::u16string> shown;
  shown.reserve(itemKeys_.size());
  // Looks up the stored keys rather than the shown texts, so a second language switch still finds
  // its entries.
  for (const std::u16string& key : itemKeys_) shown.push_back(getLocalizedValue(key));
  if (shown == items_) return;
  items_ = std::move(shown);
  Invalidate();
}

// [render] -----------------------------------------------------------------------------

dfList<dfRenderData*>* dfDropdown::RenderMultiple() {
  // Null means nothing to draw. When dfBeginTwoBufferRender returns false, the buffers are handed
  // back as they stand and no drawing follows.
  dfAtlas* atlas = get_Atlas();
  if (atlas == nullptr || get_Font() == nullptr || !get_IsVisibleSelf()) return nullptr;
  if (!dfBeginTwoBufferRender(*this, renderData_, textRenderData_, *buffers_, atlas->get_Material())) return buffers_;
  renderBackground();
  renderText();
  clearRenderDataDirty();
  updateCollider();
  return buffers_;
}

void dfDropdown::renderText() {
  // No selection leaves the caption empty.
  if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(items_.size())) return;
  const float p = PixelsToUnits();
  const Vector2 size = get_Size();
  // Text is limited to the control less its padding: 200 by 30 with 20 horizontal and 6 vertical
  // padding leaves 180 by 24.
  const Vector2 area(size.x - static_cast<float>(textFieldPadding_.horizontal()),
                     size.y - static_cast<float>(textFieldPadding_.vertical()));
  const Vector3 origin = dfPaddedOrigin(*this, textFieldPadding_.left, textFieldPadding_.top);
  const dfTextRenderer::Scoped renderer(get_Font()->ObtainRenderer());
  renderer->set_MaxSize(area);
  renderer->set_PixelRatio(p);
  renderer->set_ProcessMarkup(true);
  renderer->set_TextScale(textScale_);
  renderer->set_Origin(origin);
  renderer->set_TextAlignment(0);
  renderer->set_DefaultColor(get_IsEnabled() ? textColor_ : disabledTextColor_);
  renderer->set_Opacity(CalculateOpacity());
  ApplyShadow(*renderer);
  dfSetSpriteTarget(*renderer, get_Atlas(), textRenderData_);
  renderer->Render(items_[static_cast<std::size_t>(selectedIndex_)], *textRenderData_);
}

void dfDropdown::UpdateFontInfo() {
  if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(items_.size())) return;
  dfRequestCharacters(get_Font(), items_[static_cast<std::size_t>(selectedIndex_)], textScale_);
}

// After the font's texture is rebuilt, the caption's characters are requested again and the
// control repaints with their new places. The callback uses this object directly, so OnDisable and
// the destructor must unbind it.
void dfDropdown::bindTextureRebuildCallback() {
  fontBinding_.Bind(font_.get(), this, [this] {
    UpdateFontInfo();
    Invalidate();
  });
}

// [lifecycle] --------------------------------------------------------------------------

void dfDropdown::OnEnable() {
  dfInteractiveBase::OnEnable();
  // An unusable font is replaced before binding, so that the callback is tied to the font in use.
  dfTakeDefaultFontIfUnusable(*this, font_);
  bindTextureRebuildCallback();
}

// Closes the list without asking handlers, so none can keep it open for a disabled control.
void dfDropdown::OnDisable() {
  dfInteractiveBase::OnDisable();
  fontBinding_.Unbind();
  ClosePopup(false);
}

void dfDropdown::OnDestroy() {
  dfInteractiveBase::OnDestroy();
  ClosePopup(false);
  detachTriggerEvents();
}

void dfDropdown::Update() {
  dfInteractiveBase::Update();
  checkForPopupClose();
}

// Subscribes to a trigger set before play began, and closes a list that has lost focus even if
// onPopupLeaveFocus did not.
void dfDropdown::LateUpdate() {
  dfInteractiveBase::LateUpdate();
  if (!engine::Application::isPlaying()) return;
  attachTriggerEvents();
  if (dfListbox* popup = popup_.get(); popup != nullptr && !popup->get_ContainsFocus()) ClosePopup();
}
