/*
 * Shows a scrolling list of strings and keeps one of them selected through keys, pointer or code.
 * Input goes through set_SelectedIndex, which clamps the index, scrolls it into view and notifies
 * listeners, and through set_ScrollPosition. RenderMultiple then draws from the shared scroll,
 * selection and hover state into a sprite buffer and a text buffer, and cuts both at the list's
 * edges. Handlers may destroy the list box, so methods that call out hold a liveness guard and
 * stop once it turns false. Font and scrollbar callbacks come off in OnDisable.
 */
#include "ui/controls/controls/df_listbox.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/application.h"
#include "engine/input/key_code.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "ui/controls/df_sliced_sprite.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_number_extensions.h"
#include "ui/core/df_pivot_point.h"
#include "ui/core/df_rect_offset_extensions.h"
#include "ui/core/render_options.h"
#include "ui/text/controls/df_text_control_support.h"
#include "ui/text/fonts/df_font_base.h"
#include "ui/text/fonts/df_text_renderer.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::KeyCode;

int Key(KeyCode key) { return static_cast<int>(key); }

}  // namespace

// The buffer list is obtained here and released in the destructor, so it lives exactly as long as
// the control.
dfListbox::dfListbox() : buffers_(dfList<dfRenderData*>::Obtain()) {}

dfListbox::~dfListbox() {
  // Unbinding comes first, so that a font rebuild can't call into an object whose buffers are
  // gone. The text buffer may still be null if nothing was ever drawn.
  fontBinding_.Unbind();
  if (textRenderData_ != nullptr) textRenderData_->Release();
  buffers_->Release();
}

// [properties] -------------------------------------------------------------------------

dfFontBase* dfListbox::get_Font() { return dfFontOrDefault(*this, font_); }

void dfListbox::set_Font(dfFontBase* value) {
  // Compares with the stored font, not with get_Font(), which may answer with a default when none
  // is set.
  if (value == font_.get()) return;
  fontBinding_.Unbind();
  font_ = value;
  bindTextureRebuildCallback();
  Invalidate();
}

void dfListbox::set_ListPadding(const engine::RectOffset& value) {
  engine::RectOffset constrained = value;
  dfRectOffsetExtensions::ConstrainPadding(constrained);
  if (constrained == listPadding_) return;
  listPadding_ = constrained;
  Invalidate();
}

void dfListbox::set_ItemPadding(const engine::RectOffset& value) {
  engine::RectOffset constrained = value;
  dfRectOffsetExtensions::ConstrainPadding(constrained);
  if (constrained == itemPadding_) return;
  itemPadding_ = constrained;
  Invalidate();
}

void dfListbox::set_SelectedIndex(int value) {
  // With five items, 9 becomes 4 and -3 becomes -1. On an empty list the upper bound is -1, so any
  // request ends as no selection; taking the minimum last is what ensures this.
  const int index = std::min(static_cast<int>(items_.size()) - 1, std::max(-1, value));
  if (index == selectedIndex_) return;
  selectedIndex_ = index;
  // For -1 the item's top is one item height above the list, which the scroll setter raises to 0,
  // so clearing the selection scrolls back to the start.
  EnsureVisible(index);
  const dfLivenessGuard guard(this);
  OnSelectedIndexChanged();
  if (guard) Invalidate();
}

const std::u16string* dfListbox::get_SelectedItem() const {
  if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(items_.size())) return nullptr;
  return &items_[static_cast<std::size_t>(selectedIndex_)];
}

const std::u16string& dfListbox::get_SelectedValue() const {
  // Without a selection the cast turns -1 into the largest size_t, so at() throws
  // std::out_of_range. get_SelectedItem returns null in that case.
  return items_.at(static_cast<std::size_t>(selectedIndex_));
}

void dfListbox::set_SelectedValue(std::u16string_view value) {
  // Writes the field directly instead of calling set_SelectedIndex, so no handler runs and nothing
  // scrolls. The first of several equal texts wins, and the match is against the shown text, not
  // the key.
  selectedIndex_ = -1;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i] == value) {
      selectedIndex_ = static_cast<int>(i);
      break;
    }
  }
}

void dfListbox::set_ItemTextColor(engine::Color32 value) {
  if (dfStoreIfChanged(itemTextColor_, value)) Invalidate();
}

void dfListbox::set_ItemTextScale(float value) {
  value = std::max(0.1f, value);
  if (engine::Mathf::Approximately(value, itemTextScale_)) return;
  itemTextScale_ = value;
  Invalidate();
}

void dfListbox::set_ItemHeight(int value) {
  scrollPosition_ = 0.0f;
  // At least 1, because paging, hover and click code divide by the item height.
  value = std::max(1, value);
  if (value == itemHeight_) return;
  itemHeight_ = value;
  Invalidate();
}

void dfListbox::set_Items(std::vector<std::u16string> value) {
  // Compares with the keys, since items_ may hold translated text that differs from what the
  // caller passed earlier.
  if (value == itemKeys_) return;
  scrollPosition_ = 0.0f;
  itemKeys_ = value;
  items_ = std::move(value);
  Invalidate();
  // The setter clamps an index past the new end (which would read and draw an item that
  // is gone) and leaves one still in range alone.
  set_SelectedIndex(selectedIndex_);
}

void dfListbox::AddItem(std::u16string_view item) {
  // The key and the shown text are added together to keep both lists the same length; the shown
  // text equals the key until OnLocalize replaces it.
  itemKeys_.emplace_back(item);
  items_.emplace_back(item);
  Invalidate();
}

void dfListbox::set_ItemHighlight(std::string value) {
  if (dfStoreIfChanged(itemHighlight_, std::move(value))) Invalidate();
}

void dfListbox::set_ItemHover(std::string value) {
  if (dfStoreIfChanged(itemHover_, std::move(value))) Invalidate();
}

void dfListbox::set_Scrollbar(dfScrollbar* value) {
  scrollPosition_ = 0.0f;
  if (value == scrollbar_.get()) return;
  // The old bar has to lose its listeners before the field changes and the new one gains them, or
  // both bars would go on moving this list.
  detachScrollbarEvents();
  scrollbar_ = value;
  attachScrollbarEvents();
  Invalidate();
}

void dfListbox::set_TextScaleMode(dfTextScaleMode value) {
  textScaleMode_ = value;
  Invalidate();
}

void dfListbox::set_ItemAlignment(int value) {
  if (dfStoreIfChanged(itemAlignment_, value)) Invalidate();
}

float dfListbox::visibleHeight() const {
  return get_Size().y - static_cast<float>(listPadding_.top) - static_cast<float>(listPadding_.bottom);
}

void dfListbox::set_ScrollPosition(float value) {
  if (engine::Mathf::Approximately(value, scrollPosition_)) return;
  value = std::max(0.0f, value);
  const float total = static_cast<float>(itemHeight_ * static_cast<int>(items_.size()));
  const float visible = visibleHeight();
  // Ten items of 25 make 250, so with 100 visible the largest position is 150 and a request for
  // 400 ends there. Three items make 75, less than the visible 100, and the position is 0.
  value = visible > total ? 0.0f : std::min(value, total - visible);
  scrollPosition_ = value;
  Invalidate();
}

void dfListbox::EnsureVisible(int index) {
  const float top = static_cast<float>(index * itemHeight_);
  if (scrollPosition_ > top) set_ScrollPosition(top);
  const float visible = visibleHeight();
  // Scrolls just far enough to show the item's bottom edge: for item 6 of height 25 with 100
  // visible, the top is 150 and the new position is 150 - 100 + 25 = 75.
  if (scrollPosition_ + visible < top + static_cast<float>(itemHeight_)) {
    set_ScrollPosition(top - visible + static_cast<float>(itemHeight_));
  }
}

// The height recorded in Awake is the reference from which a size-dependent scale mode starts.
float dfListbox::GetTextScaleMultiplier() { return dfTextScaleMultiplier(textScaleMode_, *this, startSize_.y); }

// [notifications] ----------------------------------------------------------------------

void dfListbox::OnSelectedIndexChanged() {
  const dfLivenessGuard guard(this);
  const engine::Value args[] = {engine::Value(this), engine::Value(selectedIndex_)};
  SignalHierarchy(kSelectedIndexChangedMessage, args);
  // A receiver of the message may have destroyed this control. If it changed the selection
  // instead, the event below passes the newer index, because the field is read again.
  if (!guard) return;
  SelectedIndexChanged.Invoke(this, selectedIndex_);
}

void dfListbox::OnItemClicked() {
  // Reached by clicks on the item that is already selected, too, where set_SelectedIndex returns
  // early and no change is reported.
  const dfLivenessGuard guard(this);
  Signal(kItemClickedMessage, engine::Value(this), engine::Value(selectedIndex_));
  if (!guard) return;
  ItemClicked.Invoke(this, selectedIndex_);
}

std::vector<std::u16string> dfListbox::localizedItems() const {
  std::vector<std::u16string> shown;
  shown.reserve(itemKeys_.size());
  // getLocalizedValue is not const, hence the cast. One text per key comes out in the same order,
  // so indices keep their meaning.
  auto* self = const_cast<dfListbox*>(this);
  for (const std::u16string& key : itemKeys_) shown.push_back(self->getLocalizedValue(key));
  return shown;
}

void dfListbox::OnLocalize() {
  dfInteractiveBase::OnLocalize();
  std::vector<std::u16string> shown = localizedItems();
  // An unchanged translation costs no redraw. The selection needs no adjustment, as the number of
  // items stays the same.
  if (shown == items_) return;
  items_ = std::move(shown);
  Invalidate();
}

// [scrollbar] --------------------------------------------------------------------------

void dfListbox::synchronizeScrollbar() {
  dfScrollbar* bar = scrollbar_.get();
  if (bar == nullptr) return;
  bar->set_IncrementAmount(static_cast<float>(itemHeight_));
  bar->set_MinValue(0.0f);
  bar->set_MaxValue(static_cast<float>(itemHeight_ * static_cast<int>(items_.size())));
  bar->set_ScrollSize(visibleHeight());
  // The value goes last, after the range it has to fit in. If the bar answers with ValueChanged,
  // set_ScrollPosition drops a value equal to the current one, which ends the loop.
  bar->set_Value(scrollPosition_);
}

void dfListbox::attachScrollbarEvents() {
  dfScrollbar* bar = scrollbar_.get();
  // LateUpdate calls this every frame while playing, and the flag keeps the listeners from being
  // added twice.
  if (bar == nullptr || eventsAttached_) return;
  eventsAttached_ = true;
  attachedScrollbar_ = bar;
  bar->ValueChanged.AddListener(this, &dfListbox::onScrollbarValueChanged);
  bar->GotFocus.AddListener(this, &dfListbox::onScrollbarGotFocus);
}

void dfListbox::detachScrollbarEvents() {
  if (!eventsAttached_) return;
  eventsAttached_ = false;
  // Works on the bar that was actually subscribed. Calling this again does nothing, so both
  // OnDisable and OnDestroy may do so.
  if (dfScrollbar* bar = attachedScrollbar_.get()) {
    bar->ValueChanged.RemoveListener(this, &dfListbox::onScrollbarValueChanged);
    bar->GotFocus.RemoveListener(this, &dfListbox::onScrollbarGotFocus);
  }
  attachedScrollbar_.reset();
}

void dfListbox::onScrollbarValueChanged(dfControl*, float value) { set_ScrollPosition(value); }
// Hands focus back to the list, so keys go on moving the selection after the bar is used.
void dfListbox::onScrollbarGotFocus(dfControl*, dfFocusEventArgs*) { Focus(); }

// [keys and pointer] -------------------------------------------------------------------

void dfListbox::OnKeyDown(dfKeyEventArgs* args) {
  const int s = selectedIndex_;
  const int n = static_cast<int>(items_.size());
  // Whole items per page: 110 visible units and items of 25 give 4. The index is read before any
  // handler runs, and steps past the end are left to the setter's clamp.
  const int page = static_cast<int>(std::floor(visibleHeight() / static_cast<float>(itemHeight_)));
  const int key = args->KeyCode;
  const dfLivenessGuard guard(this);
  if (key == Key(KeyCode::UpArrow)) {
    set_SelectedIndex(std::max(0, s - 1));
  } else if (key == Key(KeyCode::DownArrow)) {
    set_SelectedIndex(s + 1);
  } else if (key == Key(KeyCode::Home)) {
    set_SelectedIndex(0);
  } else if (key == Key(KeyCode::End)) {
    // One past the last index on purpose; the setter brings it down to the last item.
    set_SelectedIndex(n);
  } else if (key == Key(KeyCode::PageUp)) {
    set_SelectedIndex(std::max(0, s - page));
  } else if (key == Key(KeyCode::PageDown)) {
    set_SelectedIndex(s + page);
  }
  if (!guard) return;
  dfInteractiveBase::OnKeyDown(args);
}

void dfListbox::OnMouseDown(dfMouseEventArgs* args) {
  const dfLivenessGuard guard(this);
  dfInteractiveBase::OnMouseDown(args);
  if (!guard) return;
  // A touch just records where it began, because it may turn into a scroll; its selection waits
  // for OnMouseUp. A mouse press selects at once.
  if (dynamic_cast<dfTouchEventArgs*>(args) != nullptr) {
    touchStartPosition_ = args->Position;
  } else {
    selectItemUnderMouse(args);
  }
}

void dfListbox::OnMouseUp(dfMouseEventArgs* args) {
  hoverIndex_ = -1;
  const dfLivenessGuard guard(this);
  dfInteractiveBase::OnMouseUp(args);
  if (!guard) return;
  // A touch that ends less than one item height from its start, measured vertically, counts as a
  // tap.
  if (dynamic_cast<dfTouchEventArgs*>(args) != nullptr &&
      std::abs(args->Position.y - touchStartPosition_.y) < static_cast<float>(itemHeight_)) {
    selectItemUnderMouse(args);
  }
}

void dfListbox::OnMouseMove(dfMouseEventArgs* args) {
  const dfLivenessGuard guard(this);
  dfInteractiveBase::OnMouseMove(args);
  if (!guard) return;
  if (dynamic_cast<dfTouchEventArgs*>(args) != nullptr) {
    // Small movements of a finger don't scroll: for items of 25 the integer half is 12, so the
    // list stays put until the touch is 12 units from its start.
    if (std::abs(args->Position.y - touchStartPosition_.y) < static_cast<float>(itemHeight_ / 2)) return;
    set_ScrollPosition(std::max(0.0f, scrollPosition_ + args->MoveDelta.y));
    synchronizeScrollbar();
    hoverIndex_ = -1;
    return;
  }
  updateItemHover(args);
}

void dfListbox::OnMouseWheel(dfMouseEventArgs* args) {
  const dfLivenessGuard guard(this);
  dfInteractiveBase::OnMouseWheel(args);
  if (!guard) return;
  set_ScrollPosition(std::max(0.0f, scrollPosition_ - static_cast<float>(itemHeight_ * static_cast<int>(args->WheelDelta))));
  // Brings the bar along at once instead of waiting for Update. The hover is worked out again
  // afterwards, because scrolling puts another item under a pointer that hasn't moved.
  synchronizeScrollbar();
  updateItemHover(args);
}

void dfListbox::OnMouseEnter(dfMouseEventArgs* args) {
  const dfLivenessGuard guard(this);
  dfInteractiveBase::OnMouseEnter(args);
  if (!guard) return;
  Invalidate();
  // Gives a touch that slides in from outside a start point to be measured from.
  touchStartPosition_ = args->Position;
}

void dfListbox::OnMouseLeave(dfMouseEventArgs* args) {
  const dfLivenessGuard guard(this);
  dfInteractiveBase::OnMouseLeave(args);
  if (!guard) return;
  Invalidate();
  hoverIndex_ = -1;
}

bool dfListbox::selectItemUnderMouse(dfMouseEventArgs* args) {
  const float y = GetHitPositionFromArgs(*args).y - static_cast<float>(listPadding_.top);
  if (y < 0.0f || y > get_Size().y - static_cast<float>(listPadding_.bottom)) return true;
  const dfLivenessGuard guard(this);
  // With the list scrolled by 50, a click 30 below the top padding gives 80 / 25 = item 3. A click
  // in free space under the last item picks that last item through the clamp.
  set_SelectedIndex(static_cast<int>((y + scrollPosition_) / static_cast<float>(itemHeight_)));
  if (!guard) return false;
  OnItemClicked();
  // False means that a handler destroyed the list box, so the caller must not touch it; a click
  // outside the items still returns true.
  return static_cast<bool>(guard);
}

void dfListbox::updateItemHover(dfMouseEventArgs* args) {
  if (!engine::Application::isPlaying()) return;
  engine::BoxCollider* collider = get_Collider();
  engine::RaycastHit hit;
  if (collider == nullptr || !collider->Raycast(args->Ray, hit, kHoverRayLength)) {
    hoverIndex_ = -1;
    hoverTweenLocation_ = 0.0f;
    return;
  }
  Vector2 position;
  GetHitPositionClamped(args->Ray, position);
  const float y = position.y - static_cast<float>(listPadding_.top);
  // May lie past the last item when the list is short; renderHover checks the range before it
  // draws.
  const int index = static_cast<int>(scrollPosition_ + y) / itemHeight_;
  if (index == hoverIndex_) return;
  hoverIndex_ = index;
  Invalidate();
}

// [render] -----------------------------------------------------------------------------

dfList<dfRenderData*>* dfListbox::RenderMultiple() {
  dfAtlas* atlas = get_Atlas();
  if (atlas == nullptr || get_Font() == nullptr || !get_IsVisibleSelf()) return nullptr;
  // When this returns false nothing is rebuilt, and the buffers go back as the last render left
  // them.
  if (!dfBeginTwoBufferRender(*this, renderData_, textRenderData_, *buffers_, atlas->get_Material())) return buffers_;
  renderBackground();
  hoverGliding_ = false;
  // Marks where the background ends, so that it keeps its full size while the sprites added after
  // it are clipped. Hover goes in before selection, which puts the selection later in the buffer.
  const int spriteStart = renderData_->Vertices.Count();
  renderHover();
  renderSelection();
  renderItems();
  clipQuads(*renderData_, spriteStart);
  clipQuads(*textRenderData_, 0);
  // Has to come before the Invalidate below, or it would wipe out the request for another frame.
  clearRenderDataDirty();
  // A hover sprite still gliding needs the next frame too.
  if (hoverGliding_) Invalidate();
  updateCollider();
  return buffers_;
}

void dfListbox::renderItemSprite(const dfAtlasItem* sprite, float depth) {
  const Vector2 size = get_Size();
  const Vector3 pv = dfPivotPointExtensions::TransformToUpperLeft(get_Pivot(), size);
  RenderOptions options;
  options.atlas = get_Atlas();
  options.spriteInfo = sprite;
  options.color = ApplyOpacity(get_Color());
  options.pixelsToUnits = PixelsToUnits();
  options.size = Vector2(size.x - static_cast<float>(listPadding_.horizontal()), static_cast<float>(itemHeight_));
  options.fillAmount = 1.0f;
  // The depth is the distance from the first item's top, in pixels, and y points up: item 3 of
  // height 25 with a scroll of 50 gives 50 - 75, or 25 below the padded top.
  options.offset = Vector3(pv.x + static_cast<float>(listPadding_.left),
                           scrollPosition_ + pv.y - static_cast<float>(listPadding_.top) - depth, 0.0f);
  dfSlicedSprite::renderPlainOrSliced(*renderData_, options);
}

void dfListbox::renderSelection() {
  dfAtlas* atlas = get_Atlas();
  if (atlas == nullptr || selectedIndex_ < 0) return;
  const dfAtlasItem* sprite = atlas->get_Item(itemHighlight_);
  if (sprite == nullptr) return;
  renderItemSprite(sprite, static_cast<float>(selectedIndex_ * itemHeight_));
}

void dfListbox::renderHover() {
  dfAtlas* atlas = get_Atlas();
  if (!engine::Application::isPlaying() || atlas == nullptr || !get_IsEnabled() || hoverIndex_ < 0 ||
      hoverIndex_ > static_cast<int>(items_.size()) - 1 || itemHover_.empty()) {
    return;
  }
  const dfAtlasItem* sprite = atlas->get_Item(itemHover_);
  if (sprite == nullptr) return;
  const float u = PixelsToUnits();
  hoverGliding_ = false;
  const float target = static_cast<float>(hoverIndex_ * itemHeight_);
  if (animateHover_) {
    const float half = visibleHeight() / 2.0f;
    // Long jumps are shortened to half the visible height: with 200 visible, going from 0 to 500
    // restarts at 400, so the sprite glides just the last 100.
    if (std::abs(hoverTweenLocation_ - target) > half) {
      hoverTweenLocation_ = target + engine::Mathf::Sign(hoverTweenLocation_ - target) * half;
    }
    // The step is in pixels: at 0.01 units per pixel, a frame of 0.02 seconds moves the sprite by
    // 4.
    hoverTweenLocation_ = engine::Mathf::MoveTowards(hoverTweenLocation_, target, engine::Time::deltaTime() / u * 2.0f);
  } else {
    hoverTweenLocation_ = target;
  }
  renderItemSprite(sprite, dfNumberExtensions::Quantize(hoverTweenLocation_, u));
  // Compares the unrounded location. MoveTowards ends exactly on the target, so the glide, and
  // with it the redrawing, comes to an end.
  hoverGliding_ = hoverTweenLocation_ != target;
}

void dfListbox::renderItems() {
  dfFontBase* font = get_Font();
  if (font == nullptr || items_.empty()) return;
  const float u = PixelsToUnits();
  const Vector2 size = get_Size();
  const Vector3 pv = dfPivotPointExtensions::TransformToUpperLeft(get_Pivot(), size);
  const Vector2 clip(size.x - static_cast<float>(itemPadding_.horizontal() + listPadding_.horizontal()),
                     static_cast<float>(itemHeight_ - itemPadding_.vertical()));
  const Vector3 origin =
      dfPaddedOrigin(*this, itemPadding_.left + listPadding_.left, itemPadding_.top + listPadding_.top);
  // Scrolling lifts the first item's start; from there y walks down one item height at a time, in
  // world units.
  float y = origin.y + u * scrollPosition_;
  const float top = u * pv.y;
  const float bottom = top - u * size.y;
  const float step = u * static_cast<float>(itemHeight_);
  const engine::Color32 color = get_IsEnabled() ? itemTextColor_ : get_DisabledColor();
  const float scale = itemTextScale_ * GetTextScaleMultiplier();
  const float opacity = CalculateOpacity();
  for (const std::u16string& item : items_) {
    const float next = y - step;
    // Items wholly above the list are passed over without a renderer.
    if (next <= top) {
      const dfTextRenderer::Scoped renderer(font->ObtainRenderer());
      renderer->set_WordWrap(false);
      renderer->set_MaxSize(clip);
      renderer->set_PixelRatio(u);
      renderer->set_TextScale(scale);
      renderer->set_Origin(Vector3(origin.x, y, origin.z));
      renderer->set_LabelFlag(false);
      renderer->set_TextAlignment(itemAlignment_);
      renderer->set_ProcessMarkup(true);
      renderer->set_DefaultColor(color);
      renderer->set_DisabledLook(false);
      renderer->set_Opacity(opacity);
      ApplyShadow(*renderer);
      // Sprites inside the item text go to the sprite buffer, so the items must be drawn before
      // RenderMultiple clips that buffer.
      dfSetSpriteTarget(*renderer, get_Atlas(), renderData_);
      renderer->Render(item, *textRenderData_);
    }
    // This item crosses the bottom edge, so the following ones are out of sight; its overhang is
    // cut off by clipQuads.
    if (next < bottom) break;
    y = next;
  }
}

void dfListbox::clipQuads(dfRenderData& buffer, int startIndex) {
  const float u = PixelsToUnits();
  const Vector3 pv = dfPivotPointExtensions::TransformToUpperLeft(get_Pivot(), get_Size());
  const float T = u * (pv.y - static_cast<float>(listPadding_.top));
  const float B = T - u * visibleHeight();
  dfList<Vector3>& v = buffer.Vertices;
  dfList<Vector2>& t = buffer.UV;
  // Expects four vertices per quad, the first two on the top edge and the last two on the bottom.
  // Vertices are moved, never removed, so triangle indices stay valid.
  for (int i = startIndex; i + 3 < v.Count(); i += 4) {
    Vector3 q0 = v[i], q1 = v[i + 1], q2 = v[i + 2], q3 = v[i + 3];
    if (q3.y < B) {
      // For a quad from 10 down to -10 and a bottom limit of -5, f is 1 - 15/20 = 0.25, so the
      // texture is cut a quarter of the way up. A quad wholly below the limit collapses to zero
      // height.
      const float f = std::clamp(1.0f - std::abs(q0.y - B) / (q0.y - q3.y), 0.0f, 1.0f);
      const float uy = engine::Mathf::Lerp(t[i + 3].y, t[i].y, f);
      q0.y = std::max(q0.y, B);
      q1.y = std::max(q1.y, B);
      q2.y = std::max(q2.y, B);
      q3.y = std::max(q3.y, B);
      t[i + 3] = Vector2(t[i + 3].x, uy);
      t[i + 2] = Vector2(t[i + 2].x, uy);
    }
    if (q0.y > T) {
      // Works on the result of the bottom cut, whose texture coordinates are already updated, so a
      // quad taller than the list is trimmed correctly at both ends.
      const float f = std::abs(T - q0.y) / std::abs(q3.y - q0.y);
      const float uy = engine::Mathf::Lerp(t[i].y, t[i + 3].y, f);
      q0.y = std::min(T, q0.y);
      q1.y = std::min(T, q1.y);
      q2.y = std::min(T, q2.y);
      q3.y = std::min(T, q3.y);
      t[i] = Vector2(t[i].x, uy);
      t[i + 1] = Vector2(t[i + 1].x, uy);
    }
    v[i] = q0;
    v[i + 1] = q1;
    v[i + 2] = q2;
    v[i + 3] = q3;
  }
}

// [fonts] ------------------------------------------------------------------------------

void dfListbox::UpdateFontInfo() {
  if (items_.empty()) return;
  const float scale = GetTextScaleMultiplier();
  // Covers items scrolled out of view as well, so their glyphs are requested before they come into
  // sight.
  for (const std::u16string& item : items_) dfRequestCharacters(get_Font(), item, scale);
}

void dfListbox::bindTextureRebuildCallback() {
  // A rebuilt font texture can move its glyphs, so the characters are requested again and the text
  // redrawn. The lambda captures this, which is why the binding must be undone before the control
  // goes away.
  fontBinding_.Bind(font_.get(), this, [this] {
    UpdateFontInfo();
    Invalidate();
  });
}

// [lifecycle] --------------------------------------------------------------------------

void dfListbox::Awake() {
  dfInteractiveBase::Awake();
  startSize_ = get_Size();
}

void dfListbox::Update() {
  dfInteractiveBase::Update();
  // A control without any size gets the default one, stored directly rather than through the
  // ordinary setter.
  if (get_Size().sqrMagnitude() == 0.0f) storeSizeUnchecked(kDefaultSize);
  // Setters just invalidate; here their changes to item count, height or position reach the
  // scrollbar, once per frame.
  if (get_IsControlInvalidated()) synchronizeScrollbar();
}

void dfListbox::LateUpdate() {
  dfInteractiveBase::LateUpdate();
  // OnEnable doesn't subscribe to the scrollbar, so this also restores the listeners after the
  // control was disabled and enabled again.
  if (engine::Application::isPlaying()) attachScrollbarEvents();
}

void dfListbox::OnEnable() {
  dfInteractiveBase::OnEnable();
  bindTextureRebuildCallback();
}

void dfListbox::OnDisable() {
  dfInteractiveBase::OnDisable();
  fontBinding_.Unbind();
  detachScrollbarEvents();
}

void dfListbox::OnDestroy() {
  dfInteractiveBase::OnDestroy();
  detachScrollbarEvents();
}
