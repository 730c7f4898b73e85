#pragma once
// dfRichTextLabel: markup text (paragraphs, headings, lists, emphasis, links, line
// breaks, preformatted text, inline images) in a dynamic font, scrolled by keys, wheel,
// drag, two-finger drag and optional scrollbars, with optional momentum. The text is
// parsed into elements (df_markup_parser.h) that lay themselves out into boxes
// (df_markup_box.h); every visible box becomes one render buffer, moved by the scroll
// position and clipped to the control. A click on a link raises LinkClicked.
//
// The text is laid out again only when a property changed (isLayoutDirty); scrolling
// re-gathers the boxes of the existing layout. In languages that break by character the
// game's word wrapper re-wraps each text piece on every invalidation.
//
// The label keeps its localization key apart from the shown text (see dfLabel), and a
// two-finger drag starts over when the multi-touch ends.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/ref.h"
#include "engine/render/font.h"
#include "ui/controls/df_scrollbar.h"
#include "ui/core/df_control.h"
#include "ui/core/df_event_handlers.h"
#include "ui/core/df_gui_manager.h"
#include "ui/text/controls/df_text_control_enums.h"
#include "ui/text/fonts/df_dynamic_font.h"
#include "ui/text/fonts/i_dynamic_font_user.h"
#include "ui/text/markup/df_markup_style.h"

class dfAtlas;
class dfMarkupBox;
class dfMarkupElement;
class dfMarkupTag;
class dfMarkupTagAnchor;

class dfRichTextLabel : public dfControl, public dfBufferListSource, public IDynamicFontUser {
 public:
  using LinkClickEventHandler = std::function<void(dfRichTextLabel* sender, dfMarkupTagAnchor* anchor)>;
  using LinkClickEvent = engine::Event<dfRichTextLabel*, dfMarkupTagAnchor*>;

  static constexpr std::u16string_view kDefaultText = u"Rich Text Label";
  // Messages sent to the components of the label's object (the scroll message goes up
  // the object hierarchy until one has a receiver).
  static constexpr std::string_view kTextChangedMessage = "OnTextChanged";
  static constexpr std::string_view kScrollChangedMessage = "OnScrollPositionChanged";
  static constexpr std::string_view kLinkClickedMessage = "OnLinkClicked";
  static constexpr std::string_view kMouseWheelMessage = "OnMouseWheel";
  static constexpr const char* kRenderError = "Error rendering the rich text label: ";
  // Scroll targets past any content: the clamp turns them into the far edge.
  static constexpr float kFarEdge = 2147483648.0f;
  // The device generation of the third-generation iPad, whose drags read positions.
  static constexpr int kIPad3Generation = 12;
  // A press and release further apart than this (in scroll pixels) follows no link.
  static constexpr float kClickSlop = 2.0f;

  dfRichTextLabel();
  dfRichTextLabel(const dfRichTextLabel&) = delete;
  dfRichTextLabel& operator=(const dfRichTextLabel&) = delete;
  ~dfRichTextLabel() override;

  dfPropertyChangedEvent<std::u16string> TextChanged;
  dfPropertyChangedEvent<engine::Vector2> ScrollPositionChanged;
  LinkClickEvent LinkClicked;

  // [properties]
  const std::u16string& get_Text() const { return text_; }
  void set_Text(std::u16string_view value);
  dfDynamicFont* get_Font() const { return font_.get(); }
  void set_Font(dfDynamicFont* value);
  dfAtlas* get_Atlas();
  void set_Atlas(dfAtlas* value);
  int get_FontSize() const { return fontSize_; }
  // At least 6; also sets LineHeight to the new size.
  void set_FontSize(int value);
  int get_LineHeight() const { return lineHeight_; }
  // At least FontSize.
  void set_LineHeight(int value);
  dfTextScaleMode get_TextScaleMode() const { return textScaleMode_; }
  void set_TextScaleMode(dfTextScaleMode value);
  engine::FontStyle get_FontStyle() const { return fontStyle_; }
  void set_FontStyle(engine::FontStyle value);
  bool get_PreserveWhitespace() const { return preserveWhitespace_; }
  void set_PreserveWhitespace(bool value);
  const std::string& get_BlankTextureSprite() const { return blankTextureSprite_; }
  void set_BlankTextureSprite(std::string value);
  dfMarkupTextAlign get_TextAlignment() const { return textAlignment_; }
  void set_TextAlignment(dfMarkupTextAlign value);
  bool get_AllowScrolling() const { return allowScrolling_; }
  void set_AllowScrolling(bool value);
  dfScrollbar* get_HorizontalScrollbar() const { return horizontalScrollbar_.get(); }
  void set_HorizontalScrollbar(dfScrollbar* value);
  dfScrollbar* get_VerticalScrollbar() const { return verticalScrollbar_.get(); }
  void set_VerticalScrollbar(dfScrollbar* value);
  bool get_UseScrollMomentum() const { return useScrollMomentum_; }
  void set_UseScrollMomentum(bool value);
  bool get_AutoHeight() const { return autoHeight_; }
  void set_AutoHeight(bool value);
  bool get_ForceTextWrap() const { return forceTextWrap_; }
  // Stores and invalidates every time.
  void set_ForceTextWrap(bool value);
  engine::Vector2 get_ScrollPosition() const { return scrollPosition_; }
  // Unclamped: the journal shows a page by placing the view anywhere.
  void set_ScrollPosition(engine::Vector2 value);
  // The laid-out content's size, or the control's size before the first layout.
  engine::Vector2 get_ContentSize() const;
  // Scene settings without properties: the vertical snap of a resting view.
  float scrollSnapStep = 1.0f;
  bool scrollSnapEnabled = false;

  // [operations]
  // Clamped to the content; (0, 0) while scrolling is off or the height follows the text.
  void ScrollTo(float x, float y);
  void ScrollToTop();
  void ScrollToBottom();
  void ScrollToLeft();
  void ScrollToRight();
  // The text's pieces: tags ('<' to '>') and the text between them, in order. A '<'
  // without a later '>' starts one last piece holding the rest of the text.
  static std::vector<std::u16string> SplitTags(std::u16string_view text);
  // The root of the current layout, or null.
  dfMarkupBox* get_ViewportBox() const { return viewportBox_; }

  dfList<dfRenderData*>* GetRenderBuffers() override { return RenderMultiple(); }
  // One buffer per visible box; a move without changes only updates their matrices.
  dfList<dfRenderData*>* RenderMultiple();
  void UpdateFontInfo() override;

  // [dfControl]
  void Invalidate() override;
  void OnLocalize() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnKeyDown(dfKeyEventArgs* args) override;
  void OnMouseEnter(dfMouseEventArgs* args) override;
  void OnMouseDown(dfMouseEventArgs* args) override;
  void OnMouseUp(dfMouseEventArgs* args) override;
  void OnMouseMove(dfMouseEventArgs* args) override;
  void OnMouseWheel(dfMouseEventArgs* args) override;
  void OnDragEnd(dfDragEventArgs* args) override;
  void OnMultiTouch(dfTouchEventArgs* args) override;
  void OnMultiTouchEnd() override;

 protected:
  virtual void OnTextChanged();
  virtual void OnScrollPositionChanged();

 private:
  // Shows `value` (already looked up) without touching the key.
  void showText(std::u16string value);
  void performLayout();
  void releaseMarkupReferences();
  float getTextScaleMultiplier();
  void gatherRenderBuffers(dfMarkupBox* box);
  bool isVisibleBox(const dfMarkupBox* box, bool& partly) const;
  void clipToControl(dfRenderData& data);
  void updateScrollbars();
  void attachScrollbarEvents();
  void detachScrollbarEvents();
  void onHorizontalScroll(dfControl* control, float value);
  void onVerticalScroll(dfControl* control, float value);
  void scrollByDelta(engine::Vector2 delta);
  dfMarkupTag* hitTestTag(dfMouseEventArgs* args);
  void requestCharacters(dfMarkupBox* box);
  void bindTextureRebuildCallback();
  void unbindTextureRebuildCallback();
  void onFontTextureRebuilt(engine::Font* font);

  engine::Ref<dfAtlas> atlas_;
  engine::Ref<dfDynamicFont> font_;
  std::u16string text_{kDefaultText};
  int fontSize_ = 16;
  int lineHeight_ = 16;
  dfTextScaleMode textScaleMode_ = dfTextScaleMode::None;
  engine::FontStyle fontStyle_ = engine::FontStyle::Normal;
  bool preserveWhitespace_ = false;
  std::string blankTextureSprite_;
  dfMarkupTextAlign textAlignment_ = dfMarkupTextAlign::Left;
  bool allowScrolling_ = false;
  engine::Ref<dfScrollbar> horizontalScrollbar_;
  engine::Ref<dfScrollbar> verticalScrollbar_;
  bool useScrollMomentum_ = false;
  bool autoHeight_ = false;
  bool forceTextWrap_ = false;
  dfList<dfRenderData*>* buffers_;
  dfList<dfMarkupElement*>* elements_ = nullptr;
  dfMarkupBox* viewportBox_ = nullptr;
  dfMarkupTag* mouseDownTag_ = nullptr;
  engine::Vector2 mouseDownScrollPosition_{};
  engine::Vector2 scrollPosition_{};
  bool isInitialized_ = false;
  bool isMouseDown_ = false;
  engine::Vector2 touchStartPosition_{};
  engine::Vector2 scrollMomentum_{};
  bool isLayoutDirty_ = true;
  engine::Vector2 startSize_{};
  bool isFontCallbackAssigned_ = false;
  engine::Ref<engine::Font> boundFont_;
  engine::Vector2 snapVelocity_{};
  bool isMultiTouch_ = false;
  int multiTouchState_ = 0;
  engine::Vector2 touchStartCenter_{};
  engine::Vector2 lastTouchCenter_{};
  bool scrollHandlersAttached_ = false;
  // The scrollbars the handlers were attached to, so they come off the same ones.
  engine::Ref<dfScrollbar> attachedHorizontal_;
  engine::Ref<dfScrollbar> attachedVertical_;
};
