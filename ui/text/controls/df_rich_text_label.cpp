/*
 * Lays out a marked-up string as a tree of boxes in a scrollable viewport, then draws and
 * hit-tests those boxes. Text arrives through set_Text or OnLocalize and showText; performLayout
 * parses it into elements and builds viewportBox_ from them, and RenderMultiple gathers the
 * buffers of the visible boxes into buffers_. Invalidate asks for a new layout, while scrolling
 * uses only the base invalidation and gathers the existing boxes again. Keys, wheel, drags,
 * momentum and scrollbars all scroll through ScrollTo, which clamps the position. Boxes, elements
 * and the pressed tag last only until the next layout.
 */
#include "ui/text/controls/df_rich_text_label.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/math/mathf.h"
#include "engine/platform/device.h"
#include "engine/reflection.h"
#include "engine/render/camera.h"
#include "engine/screen.h"
#include "engine/text/char_class.h"
#include "engine/text/utf16.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "ui/controls/df_scrollbar.h"
#include "ui/controls/df_sprite.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_clipping_util.h"
#include "ui/core/df_game_hooks.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_pivot_point.h"
#include "ui/text/fonts/df_dynamic_font.h"
#include "ui/text/fonts/df_font_tracker.h"
#include "ui/text/markup/df_markup_box.h"
#include "ui/text/markup/df_markup_element.h"
#include "ui/text/markup/df_markup_parser.h"
#include "ui/text/markup/df_markup_tags.h"
#include "ui/text/markup/df_markup_text_box.h"

ENGINE_REFLECT(dfRichTextLabel, dfControl) {
  r.Event("TextChanged", &dfRichTextLabel::TextChanged);
  r.Property("Text", &dfRichTextLabel::get_Text, &dfRichTextLabel::set_Text);
}

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
// The word wrapper's balanced mode, which every text control asks for.
constexpr int kBalancedWrap = 1;
// The lower limit of set_FontSize, which also keeps the division by the font size in Invalidate
// away from zero.
constexpr int kMinimumFontSize = 6;
// The size, line height and font size a label of size zero takes when enabled.
constexpr Vector2 kEnabledDefaultSize{320.0f, 200.0f};
constexpr int kEnabledDefaultFontSize = 16;
// Momentum below this length (pixels per frame) has run out.
constexpr float kMomentumRest = 4.0f;

// The squared length is compared with the smallest positive float, so in effect only a true zero
// passes.
bool IsZeroSize(Vector2 size) { return size.sqrMagnitude() <= kEpsilon; }

// The scratch buffer of partly visible boxes, shared by every label (main thread only).
dfRenderData& ClipScratch() {
  // Its content lasts only until the next clipping, by whichever label, so no reference to it may
  // be kept across calls.
  static dfRenderData scratch(32);
  return scratch;
}

}  // namespace

dfRichTextLabel::dfRichTextLabel() : buffers_(dfList<dfRenderData*>::Obtain()) {}

// The markup goes first, because it empties buffers_ of entries that belong to the boxes. The
// listeners go before the members they use, and the list returns to its pool last.
dfRichTextLabel::~dfRichTextLabel() {
  releaseMarkupReferences();
  detachScrollbarEvents();
  unbindTextureRebuildCallback();
  buffers_->Release();
}

// [properties] ---------------------------------------------------------------------------

void dfRichTextLabel::set_Text(std::u16string_view value) {
  // The key is stored even when the looked-up text equals the one shown, because another language
  // may give the two keys different texts.
  set_LocalizationKey(std::u16string(value));
  std::u16string shown = getLocalizedValue(value);
  if (shown == text_) return;
  showText(std::move(shown));
}

void dfRichTextLabel::showText(std::u16string value) {
  dfFontTracker::Invalidate(font_.get());
  text_ = std::move(value);
  // Written directly rather than through ScrollTo, so no scroll event goes out. The scrollbars
  // catch up in the next render.
  scrollPosition_ = Vector2();
  Invalidate();
  OnTextChanged();
}

void dfRichTextLabel::set_Font(dfDynamicFont* value) {
  if (value == font_.get()) return;
  unbindTextureRebuildCallback();
  font_ = value;
  bindTextureRebuildCallback();
  // The line height follows the new font's own size but stays at or above fontSize_: a font of
  // size 12 with fontSize_ 16 gives 16.
  if (value != nullptr) set_LineHeight(value->get_FontSize());
  dfFontTracker::Invalidate(value);
  Invalidate();
}

dfAtlas* dfRichTextLabel::get_Atlas() { return dfSprite::AtlasOrDefault(*this, atlas_); }

void dfRichTextLabel::set_Atlas(dfAtlas* value) { dfSprite::StoreAtlas(*this, atlas_, value); }

// The font size must be stored before the line height, which is clamped against it. The line
// height is reset on every call, even for an unchanged size, so a larger one has to be set
// afterwards. A value of 4 is stored as 6.
void dfRichTextLabel::set_FontSize(int value) {
  value = std::max(kMinimumFontSize, value);
  if (value != fontSize_) {
    dfFontTracker::Invalidate(font_.get());
    fontSize_ = value;
    Invalidate();
  }
  set_LineHeight(value);
}

void dfRichTextLabel::set_LineHeight(int value) {
  value = std::max(fontSize_, value);
  if (value == lineHeight_) return;
  lineHeight_ = value;
  Invalidate();
}

void dfRichTextLabel::set_TextScaleMode(dfTextScaleMode value) {
  textScaleMode_ = value;
  Invalidate();
}

void dfRichTextLabel::set_FontStyle(engine::FontStyle value) {
  if (value == fontStyle_) return;
  fontStyle_ = value;
  Invalidate();
}

void dfRichTextLabel::set_PreserveWhitespace(bool value) {
  if (value == preserveWhitespace_) return;
  preserveWhitespace_ = value;
  Invalidate();
}

void dfRichTextLabel::set_BlankTextureSprite(std::string value) {
  if (value == blankTextureSprite_) return;
  blankTextureSprite_ = std::move(value);
  Invalidate();
}

void dfRichTextLabel::set_TextAlignment(dfMarkupTextAlign value) {
  if (value == textAlignment_) return;
  textAlignment_ = value;
  Invalidate();
}

// The flag is stored first. Turning scrolling off also brings the content back to its upper-left
// corner.
void dfRichTextLabel::set_AllowScrolling(bool value) {
  allowScrolling_ = value;
  if (!value) ScrollTo(0.0f, 0.0f);
}

// If listeners are attached, updateScrollbars also moves them from the old bar to the new one.
void dfRichTextLabel::set_HorizontalScrollbar(dfScrollbar* value) {
  horizontalScrollbar_ = value;
  updateScrollbars();
}

void dfRichTextLabel::set_VerticalScrollbar(dfScrollbar* value) {
  verticalScrollbar_ = value;
  updateScrollbars();
}

void dfRichTextLabel::set_UseScrollMomentum(bool value) {
  useScrollMomentum_ = value;
  scrollMomentum_ = Vector2();
}

// A control as tall as its content has nothing to scroll vertically, so the position starts again
// from zero.
void dfRichTextLabel::set_AutoHeight(bool value) {
  if (value == autoHeight_) return;
  autoHeight_ = value;
  scrollPosition_ = Vector2();
  Invalidate();
}

void dfRichTextLabel::set_ForceTextWrap(bool value) {
  forceTextWrap_ = value;
  Invalidate();
}

// Unlike ScrollTo, this neither clamps the value nor looks at allowScrolling_ or a pending layout,
// so the caller answers for the range.
void dfRichTextLabel::set_ScrollPosition(Vector2 value) {
  if ((value - scrollPosition_).sqrMagnitude() <= kEpsilon) return;
  scrollPosition_ = value;
  updateScrollbars();
  OnScrollPositionChanged();
}

Vector2 dfRichTextLabel::get_ContentSize() const { return viewportBox_ != nullptr ? viewportBox_->Size : get_Size(); }

// [scrolling] ----------------------------------------------------------------------------

void dfRichTextLabel::ScrollTo(float x, float y) {
  Vector2 target(x, y);
  // With scrolling off, or with auto-height on, each request turns into a return to the upper-left
  // corner.
  if (!allowScrolling_ || autoHeight_) target = Vector2();
  // Clamping needs the size of the current content, so a pending layout is done now instead of at
  // the next render.
  if (isLayoutDirty_) {
    performLayout();
    isLayoutDirty_ = false;
  }
  const Vector2 size = get_Size();
  const Vector2 content = viewportBox_ != nullptr ? viewportBox_->Size : size;
  // Max has to come last: content smaller than the control makes the limit negative, and Max lifts
  // it to 0. In a control 200 high, content of 500 turns y 400 into 300, and content of 150 gives
  // the limit -50 and so 0.
  target = Vector2::Max(Vector2(), Vector2::Min(content - size, target));
  // A request that changes nothing after clamping, such as scrolling on at the edge, ends here
  // without events.
  if ((target - scrollPosition_).sqrMagnitude() <= kEpsilon) return;
  scrollPosition_ = target;
  updateScrollbars();
  OnScrollPositionChanged();
}

void dfRichTextLabel::ScrollToTop() { ScrollTo(scrollPosition_.x, 0.0f); }
// kFarEdge is only a target beyond the content; the clamp in ScrollTo turns it into the last valid
// position.
void dfRichTextLabel::ScrollToBottom() { ScrollTo(scrollPosition_.x, kFarEdge); }
void dfRichTextLabel::ScrollToLeft() { ScrollTo(0.0f, scrollPosition_.y); }
void dfRichTextLabel::ScrollToRight() { ScrollTo(kFarEdge, scrollPosition_.y); }

void dfRichTextLabel::updateScrollbars() {
  const Vector2 size = get_Size();
  const Vector2 content = viewportBox_ != nullptr ? viewportBox_->Size : size;
  // Listeners are put back only if they were on, so this call does not attach them before
  // LateUpdate has.
  const bool attached = scrollHandlersAttached_;
  // The scrollbars' own value events must not scroll the label back while it sets them.
  detachScrollbarEvents();
  if (dfScrollbar* bar = horizontalScrollbar_.get()) {
    // The range goes in before the value, so a bar that limits its value to its range works with
    // the new one.
    bar->set_MinValue(0.0f);
    bar->set_MaxValue(content.x);
    bar->set_ScrollSize(size.x);
    bar->set_Value(scrollPosition_.x);
  }
  if (dfScrollbar* bar = verticalScrollbar_.get()) {
    bar->set_MinValue(0.0f);
    bar->set_MaxValue(content.y);
    bar->set_ScrollSize(size.y);
    bar->set_Value(scrollPosition_.y);
  }
  if (attached) attachScrollbarEvents();
}

// The bars listened to are recorded separately, because the scrollbar properties may already name
// other bars when the listeners are removed.
void dfRichTextLabel::attachScrollbarEvents() {
  if (scrollHandlersAttached_) return;
  scrollHandlersAttached_ = true;
  attachedHorizontal_ = horizontalScrollbar_;
  attachedVertical_ = verticalScrollbar_;
  if (dfScrollbar* bar = attachedHorizontal_.get()) bar->ValueChanged.AddListener(this, &dfRichTextLabel::onHorizontalScroll);
  if (dfScrollbar* bar = attachedVertical_.get()) bar->ValueChanged.AddListener(this, &dfRichTextLabel::onVerticalScroll);
}

void dfRichTextLabel::detachScrollbarEvents() {
  if (!scrollHandlersAttached_) return;
  scrollHandlersAttached_ = false;
  if (dfScrollbar* bar = attachedHorizontal_.get()) {
    bar->ValueChanged.RemoveListener(this, &dfRichTextLabel::onHorizontalScroll);
  }
  if (dfScrollbar* bar = attachedVertical_.get()) bar->ValueChanged.RemoveListener(this, &dfRichTextLabel::onVerticalScroll);
  attachedHorizontal_.reset();
  attachedVertical_.reset();
}

// While the button is down the drag owns the position, so the bar's events are ignored. Otherwise
// moving the bar also ends any momentum. The vertical handler works the same way.
void dfRichTextLabel::onHorizontalScroll(dfControl* /*control*/, float value) {
  if (isMouseDown_) return;
  ScrollTo(value, scrollPosition_.y);
  scrollMomentum_ = Vector2();
}

void dfRichTextLabel::onVerticalScroll(dfControl* /*control*/, float value) {
  if (isMouseDown_) return;
  ScrollTo(scrollPosition_.x, value);
  scrollMomentum_ = Vector2();
}

void dfRichTextLabel::OnScrollPositionChanged() {
  // The base invalidation only: scrolling gathers the boxes again without a new layout.
  dfControl::Invalidate();
  // Handlers up the hierarchy may destroy the label, so the guard is tested before the event
  // member is used.
  const dfLivenessGuard guard(this);
  const engine::Value values[] = {engine::Value(this), engine::Value(scrollPosition_)};
  SignalHierarchy(kScrollChangedMessage, std::span<const engine::Value>(values));
  if (!guard) return;
  ScrollPositionChanged.Invoke(this, scrollPosition_);
}

void dfRichTextLabel::scrollByDelta(Vector2 delta) {
  Vector2 scaled = delta;
  dfGUIManager* manager = GetManager();
  engine::Camera* camera = engine::Camera::main();
  // The control's own camera is asked for only when there is no main camera but there is a
  // manager.
  if (camera == nullptr && manager != nullptr) camera = GetCamera();
  // Without a manager or a camera there is no screen to scale by: the delta is in pixels.
  if (manager != nullptr && camera != nullptr && camera->pixelWidth() > 0 && camera->pixelHeight() > 0) {
    const Vector2 screen = manager->GetScreenSize();
    // Converts camera pixels into the manager's screen units: with a screen 1920 wide and a camera
    // 960 pixels wide, a delta of 10 becomes 20.
    scaled = Vector2(screen.x * delta.x / static_cast<float>(camera->pixelWidth()),
                     screen.y * delta.y / static_cast<float>(camera->pixelHeight()));
  }
  ScrollTo(scrollPosition_.x + scaled.x, scrollPosition_.y + scaled.y);
  // Mixes the new delta with what is left of the earlier ones. A steady delta of 10 gives 3, then
  // 3.9, then 4.17, and levels off near 4.3.
  scrollMomentum_ = (scrollMomentum_ + scaled) * 0.3f;
}

// [text] ---------------------------------------------------------------------------------

void dfRichTextLabel::OnTextChanged() {
  Invalidate();
  const dfLivenessGuard guard(this);
  Signal(kTextChangedMessage, engine::Value(this), engine::Value(text_));
  if (!guard) return;
  TextChanged.Invoke(this, text_);
}

void dfRichTextLabel::OnLocalize() {
  dfControl::OnLocalize();
  // A label whose text was never assigned in code shows its authored text as the key.
  if (get_LocalizationKey().empty()) set_LocalizationKey(text_);
  std::u16string value = getLocalizedValue(get_LocalizationKey());
  // A language that gives the same text keeps both the layout and the scroll position.
  if (value == text_) return;
  showText(std::move(value));
}

// Cuts the text into tags, brackets included, and the runs between them. No piece is empty and
// joining them in order gives the input again, which Invalidate relies on when it rebuilds the
// text. A word, a tag and another word give three pieces; empty text gives none.
std::vector<std::u16string> dfRichTextLabel::SplitTags(std::u16string_view text) {
  std::vector<std::u16string> pieces;
  std::size_t end = 0;
  while (end < text.size()) {
    std::size_t i = text.find(u'<', end);
    if (i == end) {
      const std::size_t close = text.find(u'>', end);
      // A '<' that nothing closes: the rest is one last piece.
      i = close == std::u16string_view::npos ? text.size() : close + 1;
    } else if (i == std::u16string_view::npos) {
      i = text.size();
    }
    pieces.emplace_back(text.substr(end, i - end));
    end = i;
  }
  return pieces;
}

void dfRichTextLabel::Invalidate() {
  dfControl::Invalidate();
  dfFontTracker::Invalidate(font_.get());
  isLayoutDirty_ = true;
  if (!dfGameHooks::CharacterWrapActive()) return;
  dfGameHooks* hooks = dfGameHooks::get_Instance();
  if (text_.find(hooks->get_WrapSeparator()) == std::u16string::npos) return;
  // Counts each character as wide as the font size: a width of 320 at size 16 holds 20.
  const int maxChars = static_cast<int>(get_Size().x / static_cast<float>(fontSize_));
  std::u16string wrapped;
  wrapped.reserve(text_.size());
  for (const std::u16string& piece : SplitTags(text_)) {
    if (piece.empty()) continue;
    // Tags are copied untouched so that no break can land inside one, and so are pieces that begin
    // with white space. Every other run is wrapped by itself against the full line length.
    if (engine::IsWhiteSpace(piece.front()) || piece.front() == u'<') {
      wrapped += piece;
    } else {
      wrapped += hooks->WrapText(piece, maxChars, kBalancedWrap);
    }
  }
  // Only the shown text is replaced; the localization key keeps the unwrapped form for the next
  // lookup.
  text_ = std::move(wrapped);
}

// [layout] -------------------------------------------------------------------------------

void dfRichTextLabel::releaseMarkupReferences() {
  // The pressed tag points into the elements released below. A new layout between press and
  // release therefore cancels the click, since OnMouseUp finds no tag.
  mouseDownTag_ = nullptr;
  // Boxes refer to their elements through Element, so they are given back before the elements are.
  if (viewportBox_ != nullptr) {
    viewportBox_->Release();
    viewportBox_ = nullptr;
  }
  // The buffers belonged to the boxes just given back.
  buffers_->Clear();
  if (elements_ != nullptr) {
    for (dfMarkupElement* element : *elements_) dfMarkupElement::ReleaseTree(element);
    elements_->Release();
    elements_ = nullptr;
  }
}

float dfRichTextLabel::getTextScaleMultiplier() {
  if (textScaleMode_ == dfTextScaleMode::None || !engine::Application::isPlaying()) return 1.0f;
  if (textScaleMode_ == dfTextScaleMode::ScreenResolution) {
    dfGUIManager* manager = GetManager();
    if (manager == nullptr || manager->get_FixedHeight() <= 0) return 1.0f;
    // A screen 1080 high with a fixed height of 720 gives 1.5.
    return static_cast<float>(engine::Screen::height()) / static_cast<float>(manager->get_FixedHeight());
  }
  // Scales by how much the control has grown since Awake: from 200 to 300 high gives 1.5. A
  // starting height of zero would mean a division by zero, so the scale stays 1.
  if (startSize_.y <= 0.0f) return 1.0f;
  return get_Size().y / startSize_.y;
}

void dfRichTextLabel::performLayout() {
  // The old tree has to be released before the next line overwrites elements_, or it would be
  // lost.
  releaseMarkupReferences();
  elements_ = dfMarkupParser::Parse(this, text_);
  const float k = getTextScaleMultiplier();
  dfMarkupStyle style;
  style.Host = this;
  style.Atlas = get_Atlas();
  style.Font = font_.get();
  // Rounded up to a whole size: font size 16 at scale 1.1 is 17.6 and becomes 18.
  style.FontSize = engine::Mathf::CeilToInt(k * static_cast<float>(fontSize_));
  style.FontStyle = fontStyle_;
  style.set_LineHeight(engine::Mathf::CeilToInt(k * static_cast<float>(lineHeight_)));
  style.Color = engine::Color(ApplyOpacity(get_Color()));
  style.Opacity = CalculateOpacity();
  style.TextAlign = textAlignment_;
  style.PreserveWhitespace = preserveWhitespace_;
  viewportBox_ = dfMarkupBox::Obtain(nullptr, dfMarkupDisplayType::Block, style);
  // The viewport starts at the control's size, which is the room the elements are laid out in;
  // fitting it at the end turns it into the size of the content.
  viewportBox_->Size = get_Size();
  for (dfMarkupElement* element : *elements_) element->PerformLayout(viewportBox_, style);
  // Sized at once: a scroll right after a change of text clamps against the new content,
  // not against the control.
  viewportBox_->FitToContents();
}

// [render] -------------------------------------------------------------------------------

dfList<dfRenderData*>* dfRichTextLabel::RenderMultiple() {
  if (!get_IsVisibleSelf() || !font_) return nullptr;
  const engine::Matrix4x4 matrix = transform()->localToWorldMatrix();
  // Without an invalidation the gathered buffers are reused and only their matrix is refreshed. A
  // viewport box must exist, or there is nothing to reuse.
  if (!get_IsControlInvalidated() && viewportBox_ != nullptr) {
    for (dfRenderData* buffer : *buffers_) buffer->Transform = matrix;
    return buffers_;
  }
  const dfLivenessGuard guard(this);
  try {
    // Cleared before the work starts, so an invalidation raised during the render is kept for the
    // next one.
    clearRenderDataDirty();
    if (isLayoutDirty_) {
      isLayoutDirty_ = false;
      performLayout();
    }
    viewportBox_->FitToContents();
    if (autoHeight_) {
      set_Height(viewportBox_->Size.y);
      // A handler of the resize may have destroyed the label, and its boxes and buffers with it.
      if (!guard) return nullptr;
    }
    // Follows the fitting and the auto-height, so the bars get the final sizes of content and
    // control.
    updateScrollbars();
    buffers_->Clear();
    gatherRenderBuffers(viewportBox_);
  } catch (const std::exception& error) {
    engine::Debug::LogError(std::string(kRenderError) + error.what());
  }
  if (!guard) return nullptr;
  updateCollider();
  return buffers_;
}

// Tests the box in the control's own coordinates, from the upper-left corner with y downwards.
// With the control 200 high and scrolled by 50, a box from 240 to 260 lies at 190 to 210 and is
// partly visible; one starting at 250 lies at 200, only touches the edge and is not. `partly`
// tells the caller to clip.
bool dfRichTextLabel::isVisibleBox(const dfMarkupBox* box, bool& partly) const {
  partly = false;
  if (box->Display == dfMarkupDisplayType::None) return false;
  const Vector2 size = get_Size();
  const Vector2 o = box->GetOffset() - scrollPosition_;
  const Vector2 e = o + box->Size;
  if (e.x <= 0.0f || e.y <= 0.0f || o.x >= size.x || o.y >= size.y) return false;
  partly = o.x < 0.0f || o.y < 0.0f || e.x > size.x || e.y > size.y;
  return true;
}

// A box out of view takes its whole subtree with it, so a child is drawn only if each of its
// ancestors is in view. Parents enter the list before their children.
void dfRichTextLabel::gatherRenderBuffers(dfMarkupBox* box) {
  bool partly = false;
  if (!isVisibleBox(box, partly)) return;
  if (dfRenderData* data = box->Render()) {
    if (!data->Material && get_Atlas() != nullptr) data->Material = get_Atlas()->get_Material();
    const Vector2 offset = box->GetOffset();
    // The layout's y runs downwards and the control's local y upwards, hence the minus. The scroll
    // position is rounded to whole pixels: offset 240 scrolled by 49.6 gives -(240 - 50) = -190,
    // to which the way from the pivot to the upper-left corner is added.
    const Vector3 origin =
        Vector3(offset.x - engine::Mathf::Round(scrollPosition_.x), -(offset.y - engine::Mathf::Round(scrollPosition_.y)),
                0.0f) +
        dfPivotPointExtensions::TransformToUpperLeft(get_Pivot(), get_Size());
    const float p2u = PixelsToUnits();
    // The vertices are changed in place, so this relies on Render giving box-relative vertices on
    // each gathering; vertices already moved would be shifted twice.
    for (int i = 0; i < data->Vertices.Count(); ++i) data->Vertices[i] = (origin + data->Vertices[i]) * p2u;
    // Must follow the scaling, because the clip planes are in the control's scaled local units.
    if (partly) clipToControl(*data);
    data->Transform = transform()->localToWorldMatrix();
    buffers_->Add(data);
  }
  for (dfMarkupBox* child : box->Children) gatherRenderBuffers(child);
}

void dfRichTextLabel::clipToControl(dfRenderData& data) {
  // The corners come in world space and the vertices are in local space, so the corners are
  // converted before the planes are built.
  const engine::Matrix4x4 toLocal = transform()->worldToLocalMatrix();
  const std::array<Vector3, 4>& world = GetCorners();
  const Vector3 topLeft = toLocal.MultiplyPoint(world[0]);
  const Vector3 topRight = toLocal.MultiplyPoint(world[1]);
  const Vector3 bottomLeft = toLocal.MultiplyPoint(world[2]);
  // Each normal points into the control: rightwards from the left edge, leftwards from the right,
  // up from the bottom and down from the top.
  const std::array<engine::Plane, 4> planes = {
      engine::Plane(Vector3(1, 0, 0), topLeft), engine::Plane(Vector3(-1, 0, 0), topRight),
      engine::Plane(Vector3(0, 1, 0), bottomLeft), engine::Plane(Vector3(0, -1, 0), topLeft)};
  dfRenderData& scratch = ClipScratch();
  scratch.Clear();
  dfClippingUtil::Clip(planes, data, scratch);
  // Material and transform are kept aside while the buffer is emptied and refilled with the
  // clipped triangles, then put back.
  const engine::Ref<engine::Material> material = data.Material;
  const engine::Matrix4x4 matrix = data.Transform;
  data.Clear();
  data.Merge(scratch, false);
  data.Material = material;
  data.Transform = matrix;
}

// [fonts] --------------------------------------------------------------------------------

void dfRichTextLabel::UpdateFontInfo() {
  // Requests are made only while the tracker lists the font as invalid; empty text needs no
  // characters.
  if (!dfFontTracker::IsInvalid(font_.get()) || text_.empty()) return;
  requestCharacters(viewportBox_);
}

void dfRichTextLabel::requestCharacters(dfMarkupBox* box) {
  if (box == nullptr) return;
  bool partly = false;
  // Skips what is out of view, as the gathering does, so only characters about to be drawn are
  // requested. The viewport itself is exempt, so the walk reaches its children even when its own
  // test would fail.
  if (box != viewportBox_ && !isVisibleBox(box, partly)) return;
  if (auto* text = dynamic_cast<dfMarkupTextBox*>(box)) {
    if (dfDynamicFont* font = text->Style.Font) {
      font->AddCharacterRequest(text->get_Text(), text->Style.FontSize, text->Style.FontStyle);
    }
  }
  for (dfMarkupBox* child : box->Children) requestCharacters(child);
}

// A font without a base font has no texture to listen to, so the flag stays false and a later call
// can try again.
void dfRichTextLabel::bindTextureRebuildCallback() {
  if (isFontCallbackAssigned_) return;
  dfDynamicFont* font = font_.get();
  if (font == nullptr || font->get_BaseFont() == nullptr) return;
  boundFont_ = font->get_BaseFont();
  boundFont_->textureRebuilt.AddListener(this, &dfRichTextLabel::onFontTextureRebuilt);
  isFontCallbackAssigned_ = true;
}

void dfRichTextLabel::unbindTextureRebuildCallback() {
  if (!isFontCallbackAssigned_) return;
  if (engine::Font* font = boundFont_.get()) {
    font->textureRebuilt.RemoveListener(this, &dfRichTextLabel::onFontTextureRebuilt);
  }
  boundFont_.reset();
  isFontCallbackAssigned_ = false;
}

// The new layout comes only with the next render or scroll, so the characters are requested for
// the boxes that exist now.
void dfRichTextLabel::onFontTextureRebuilt(engine::Font* /*font*/) {
  Invalidate();
  requestCharacters(viewportBox_);
}

// [input] --------------------------------------------------------------------------------

void dfRichTextLabel::OnKeyDown(dfKeyEventArgs* args) {
  if (!args->get_Used()) {
    // One key press moves by one font size, and ScrollTo keeps the result within the content. A
    // handled key is marked as used before the base class sees it.
    const auto s = static_cast<float>(fontSize_);
    bool handled = true;
    switch (args->KeyCode) {
      case 273: ScrollTo(scrollPosition_.x, scrollPosition_.y - s); break;
      case 274: ScrollTo(scrollPosition_.x, scrollPosition_.y + s); break;
      case 275: ScrollTo(scrollPosition_.x + s, scrollPosition_.y); break;
      case 276: ScrollTo(scrollPosition_.x - s, scrollPosition_.y); break;
      case 278: ScrollToTop(); break;
      case 279: ScrollToBottom(); break;
      default: handled = false; break;
    }
    if (handled) args->Use();
  }
  dfControl::OnKeyDown(args);
}

void dfRichTextLabel::OnMouseWheel(dfMouseEventArgs* args) {
  const dfLivenessGuard guard(this);
  if (!args->get_Used() && allowScrolling_ && !autoHeight_) {
      dfScrollbar* bar = verticalScrollbar_.get();
      // The scrollbar's increment decides if there is a bar. Without one, a notch moves by one
      // font size when momentum will carry on, or by three when it will not: 16 or 48 at size 16.
      const float step =
          bar != nullptr ? bar->get_IncrementAmount() : static_cast<float>(fontSize_) * (useScrollMomentum_ ? 1.0f : 3.0f);
      try {
        ScrollTo(scrollPosition_.x, scrollPosition_.y - step * args->WheelDelta);
        // Replaces any earlier momentum and points the way just scrolled: a wheel delta of 1 with
        // step 16 moves the position by -16 and leaves -16 as momentum.
        scrollMomentum_ = Vector2(0.0f, args->WheelDelta * -step);
        args->Use();
        const engine::Value values[] = {engine::Value(this), engine::Value::Lend(args)};
        Signal(kMouseWheelMessage, std::span<const engine::Value>(values));
      } catch (...) {
        // The base behaviour runs in every case, also when a handler above throws.
        if (guard) dfControl::OnMouseWheel(args);
        throw;
      }
  }
  if (guard) dfControl::OnMouseWheel(args);
}

void dfRichTextLabel::OnMouseEnter(dfMouseEventArgs* args) {
  dfControl::OnMouseEnter(args);
  // A first reference point for OnMouseMove, where the delta may be taken between positions.
  touchStartPosition_ = args->Position;
}

void dfRichTextLabel::OnMouseDown(dfMouseEventArgs* args) {
  const dfLivenessGuard guard(this);
  dfControl::OnMouseDown(args);
  if (!guard) return;
  // OnMouseUp compares its own hit with this tag and its scroll position with the one below, to
  // tell a click from a drag.
  mouseDownTag_ = hitTestTag(args);
  mouseDownScrollPosition_ = scrollPosition_;
  scrollMomentum_ = Vector2();
  touchStartPosition_ = args->Position;
  isMouseDown_ = true;
}

void dfRichTextLabel::OnDragEnd(dfDragEventArgs* args) {
  const dfLivenessGuard guard(this);
  dfControl::OnDragEnd(args);
  if (!guard) return;
  // Update and the scrollbar handlers stand still while this is set, so the end of a drag has to
  // clear it as well as OnMouseUp.
  isMouseDown_ = false;
}

void dfRichTextLabel::OnMouseMove(dfMouseEventArgs* args) {
  const dfLivenessGuard guard(this);
  dfControl::OnMouseMove(args);
  if (!guard) return;
  if (!allowScrolling_ || autoHeight_) return;
  // A touch scrolls as it moves, a mouse only while its button is held.
  if (dynamic_cast<dfTouchEventArgs*>(args) == nullptr && !isMouseDown_) return;
  Vector2 delta;
  if (engine::Device::generation() == kIPad3Generation) {
    delta = args->Position - touchStartPosition_;
    // The reference point moves along, so the next delta covers only the movement since this
    // event.
    touchStartPosition_ = args->Position;
  } else {
    // Horizontally the content follows the pointer: a move of 5 to the right lowers the scroll
    // position by 5.
    delta = Vector2(-args->MoveDelta.x, args->MoveDelta.y);
  }
  scrollByDelta(delta);
}

void dfRichTextLabel::OnMultiTouch(dfTouchEventArgs* args) {
  Vector2 center;
  const auto& touches = args->get_Touches();
  if (!touches.empty()) {
    for (const dfTouchInfo& touch : touches) center += touch.get_Position();
    center = center / static_cast<float>(touches.size());
  }
  // The first event only records the centre of the touches, the second scrolls from that centre,
  // and later ones from the centre before. Centres at 100, 104 and 110 scroll by nothing, 4 and 6.
  if (!isMultiTouch_) {
    isMultiTouch_ = true;
    multiTouchState_ = 1;
    touchStartCenter_ = center;
  } else if (multiTouchState_ == 1) {
    multiTouchState_ = 2;
    lastTouchCenter_ = center;
    scrollByDelta(center - touchStartCenter_);
  } else {
    multiTouchState_ = 3;
    const Vector2 delta = center - lastTouchCenter_;
    lastTouchCenter_ = center;
    scrollByDelta(delta);
  }
  dfControl::OnMultiTouch(args);
}

void dfRichTextLabel::OnMultiTouchEnd() {
  // The next two-finger drag starts from its own first centre.
  isMultiTouch_ = false;
  multiTouchState_ = 0;
  dfControl::OnMultiTouchEnd();
}

void dfRichTextLabel::OnMouseUp(dfMouseEventArgs* args) {
  const dfLivenessGuard guard(this);
  dfControl::OnMouseUp(args);
  if (!guard) return;
  isMouseDown_ = false;
  // Counts as a click only if the content has hardly moved since the press and the release hits
  // the same tag.
  if ((scrollPosition_ - mouseDownScrollPosition_).magnitude() <= kClickSlop && mouseDownTag_ != nullptr &&
      hitTestTag(args) == mouseDownTag_) {
    // Climbs from the tag to the nearest enclosing anchor, so a click on styled text inside a link
    // counts for the link. The search ends at that anchor or at the first parent that is not a
    // tag.
    for (dfMarkupElement* element = mouseDownTag_; element != nullptr; element = element->Parent) {
      auto* tag = dynamic_cast<dfMarkupTag*>(element);
      if (tag == nullptr) break;
      if (auto* anchor = dynamic_cast<dfMarkupTagAnchor*>(tag)) {
        const engine::Value values[] = {engine::Value(this), engine::Value::Lend(anchor)};
        Signal(kLinkClickedMessage, std::span<const engine::Value>(values));
        if (!guard) return;
        LinkClicked.Invoke(this, anchor);
        if (!guard) return;
        break;
      }
    }
  }
  mouseDownTag_ = nullptr;
  mouseDownScrollPosition_ = scrollPosition_;
}

dfMarkupTag* dfRichTextLabel::hitTestTag(dfMouseEventArgs* args) {
  if (viewportBox_ == nullptr) return nullptr;
  // Boxes are placed in content coordinates, so the scroll position is added: a hit at y 20
  // scrolled by 100 tests y 120.
  const Vector2 point = GetHitPositionFromArgs(*args) + scrollPosition_;
  dfMarkupBox* box = viewportBox_->HitTest(point);
  if (box == nullptr) return nullptr;
  // The box's own element need not be a tag, so the search climbs to the first one that is.
  for (dfMarkupElement* element = box->Element; element != nullptr; element = element->Parent) {
    if (auto* tag = dynamic_cast<dfMarkupTag*>(element)) return tag;
  }
  return nullptr;
}

// [lifecycle] ----------------------------------------------------------------------------

void dfRichTextLabel::Awake() {
  dfControl::Awake();
  // The height is the reference for the scale mode that follows the control's size.
  startSize_ = get_Size();
}

void dfRichTextLabel::OnEnable() {
  dfControl::OnEnable();
  bindTextureRebuildCallback();
  if (IsZeroSize(get_Size())) {
    set_Size(kEnabledDefaultSize);
    set_LineHeight(kEnabledDefaultFontSize);
    // Comes last because it also resets the line height to 16; the call before it would be held up
    // by a larger font size.
    set_FontSize(kEnabledDefaultFontSize);
  }
}

void dfRichTextLabel::OnDisable() {
  dfControl::OnDisable();
  unbindTextureRebuildCallback();
}

void dfRichTextLabel::Start() {
  dfControl::Start();
  if (get_LocalizationKey().empty()) set_LocalizationKey(text_);
}

void dfRichTextLabel::Update() {
  dfControl::Update();
  if (!useScrollMomentum_ || isMouseDown_) return;
  const float frame = engine::Time::deltaTime();
  // While momentum is above the resting length it moves the content and is eased towards zero.
  if (scrollMomentum_.magnitude() > kMomentumRest) {
    ScrollTo(scrollPosition_.x + scrollMomentum_.x, scrollPosition_.y + scrollMomentum_.y);
    scrollMomentum_ = Vector2::SmoothDamp(scrollMomentum_, Vector2(), snapVelocity_, 0.35f, 10.0f, frame);
    if (snapVelocity_.magnitude() < kEpsilon) scrollMomentum_ = Vector2();
    return;
  }
  // Momentum that has run down but is not zero lets the position glide to a multiple of
  // scrollSnapStep in the direction of travel: y 130 with step 50 is 2.6 steps, so 150 going down
  // and 100 going up. The momentum is left as it is, so the direction stays known in the next
  // frames.
  if (scrollSnapEnabled && scrollMomentum_.magnitude() > 0.0f && scrollSnapStep != 0.0f) {
    const float steps = scrollPosition_.y / scrollSnapStep;
    const float n = scrollMomentum_.y > 0.0f ? engine::Mathf::Ceil(steps) : engine::Mathf::Floor(steps);
    const Vector2 target(scrollPosition_.x, n * scrollSnapStep);
    const Vector2 next = Vector2::SmoothDamp(scrollPosition_, target, snapVelocity_, 0.2f, 10.0f, frame);
    ScrollTo(next.x, next.y);
  }
}

void dfRichTextLabel::LateUpdate() {
  dfControl::LateUpdate();
  // The setup below runs once, in the first late update; the scrollbar listeners are added only
  // during play.
  if (isInitialized_) return;
  isInitialized_ = true;
  if (engine::Application::isPlaying()) attachScrollbarEvents();
  Invalidate();
  // Forces the layout just requested, so the bars get the size of the real content. If the
  // position is already zero, ScrollTo returns before updating them, hence the explicit call after
  // it.
  ScrollTo(0.0f, 0.0f);
  updateScrollbars();
}
