/*
 * Holds the text, cursor, selection and keyboard state of a one-line text box and turns input into
 * changes of them. Text arrives through set_Text, from code or from the on-screen keyboard that
 * Update polls, while an accepted Tab is inserted by processKeyPress. Cursor and selection are
 * indices into text_, and the setters here clamp them and call Invalidate so that the next render
 * shows the result. Gaining the focus saves an undo text, starts the blinking and may open the
 * keyboard; leaving it reverses this. Listeners may destroy the box, so liveness guards surround
 * many notifications.
 */
#include "ui/text/controls/df_textbox.h"

#include <algorithm>
#include <utility>

#include "engine/application.h"
#include "engine/math/mathf.h"
#include "engine/reflection.h"
#include "engine/static_reset.h"
#include "engine/text/char_class.h"
#include "engine/time.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_rect_offset_extensions.h"
#include "ui/text/controls/df_text_control_support.h"
#include "ui/text/fonts/df_font_base.h"
#include "ui/text/fonts/df_font_tracker.h"

// Reflection reaches the text through the setter, so a reflected write is cut to length, stripped
// of line breaks and announced like any other.
ENGINE_REFLECT(dfTextbox, dfControl) {
  r.Property("Text", &dfTextbox::get_Text, &dfTextbox::set_Text);
}

namespace {

constexpr char16_t kTab = u'\t';

float Now() { return engine::Time::realtimeSinceStartup(); }

}  // namespace

dfTextbox::dfTextbox() : renderDataBuffers_(dfList<dfRenderData*>::Obtain()) {}

// Unbinds first, because the rebuild callback captures this box. textRenderData_ stays null until
// something has been rendered, while the buffer list is obtained in the constructor and so needs
// no check.
dfTextbox::~dfTextbox() {
  fontBinding_.Unbind();
  if (textRenderData_ != nullptr) textRenderData_->Release();
  renderDataBuffers_->Release();
}

// [properties] -------------------------------------------------------------------------

dfFontBase* dfTextbox::get_Font() { return dfFontOrDefault(*this, font_); }

// The binding follows the font: the old one is dropped before font_ changes, then the new one is
// bound. Compares with the box's own font_, not with what get_Font returns.
void dfTextbox::set_Font(dfFontBase* value) {
  if (value == font_.get()) return;
  fontBinding_.Unbind();
  font_ = value;
  bindTextureRebuildCallback();
  Invalidate();
}

// Keeps 0 <= start <= end <= length by pushing the end along. With ten characters and a selection
// of 2 to 4, a start of 7 gives the empty selection 7 to 7.
void dfTextbox::set_SelectionStart(int value) {
  if (value == selectionStart_) return;
  selectionStart_ = std::clamp(value, 0, static_cast<int>(text_.size()));
  selectionEnd_ = std::max(selectionEnd_, selectionStart_);
  Invalidate();
}

// The mirror of set_SelectionStart: here the start gives way. An end of 1 on a selection of 2 to 4
// gives 1 to 1.
void dfTextbox::set_SelectionEnd(int value) {
  if (value == selectionEnd_) return;
  selectionEnd_ = std::clamp(value, 0, static_cast<int>(text_.size()));
  selectionStart_ = std::min(selectionStart_, selectionEnd_);
  Invalidate();
}

std::u16string dfTextbox::get_SelectedText() const {
  if (selectionStart_ == selectionEnd_) return std::u16string();
  return text_.substr(static_cast<std::size_t>(selectionStart_),
                      static_cast<std::size_t>(selectionEnd_ - selectionStart_));
}

void dfTextbox::set_Padding(const engine::RectOffset& value) {
  engine::RectOffset constrained = value;
  // Constrained before the comparison, so a value that only differs by what the constraint removes
  // causes no redraw.
  dfRectOffsetExtensions::ConstrainPadding(constrained);
  if (constrained == padding_) return;
  padding_ = constrained;
  Invalidate();
}

void dfTextbox::set_IsPasswordField(bool value) {
  if (dfStoreIfChanged(isPasswordField_, value)) Invalidate();
}

void dfTextbox::set_PasswordCharacter(std::u16string_view value) {
  // Keeping the current character: an empty mask would show the text in clear.
  if (value.empty()) return;
  passwordCharacter_ = std::u16string(value.substr(0, 1));
  // The handler runs listeners that may destroy this box; the guard tells whether it can still be
  // touched afterwards.
  const dfLivenessGuard guard(this);
  OnPasswordCharacterChanged();
  if (guard) Invalidate();
}

void dfTextbox::set_ReadOnly(bool value) {
  if (value == readOnly_) return;
  readOnly_ = value;
  const dfLivenessGuard guard(this);
  OnReadOnlyChanged();
  if (guard) Invalidate();
}

// Cuts to maxLength_, replaces line breaks one for one, and only then compares. Assigning "a\nb"
// to a box that already holds "a b" therefore changes nothing and raises no event. A real change
// sends the cursor and the scroll back to the start, so a caller that wants the cursor at the end
// must call MoveToEnd afterwards.
void dfTextbox::set_Text(std::u16string_view value) {
  std::u16string text(value.substr(0, static_cast<std::size_t>(std::max(0, maxLength_))));
  std::replace(text.begin(), text.end(), kLineBreak, kLineBreakReplacement);
  if (text == text_) return;
  text_ = std::move(text);
  scrollIndex_ = 0;
  cursorIndex_ = 0;
  // The selection is left as it was but never past the text.
  selectionEnd_ = std::min(selectionEnd_, static_cast<int>(text_.size()));
  // Must follow the clamp of the end, as it relies on the new value: a selection of 4 to 8 on a
  // text cut to three characters becomes 3 to 3.
  selectionStart_ = std::min(selectionStart_, selectionEnd_);
  const dfLivenessGuard guard(this);
  OnTextChanged();
  if (guard) Invalidate();
}

void dfTextbox::set_TextColor(engine::Color32 value) {
  textColor_ = value;
  Invalidate();
}

void dfTextbox::set_SelectionBackgroundColor(engine::Color32 value) {
  selectionBackground_ = value;
  Invalidate();
}

void dfTextbox::set_CursorColor(engine::Color32 value) {
  cursorColor_ = value;
  Invalidate();
}

void dfTextbox::set_SelectionSprite(std::string value) {
  if (dfStoreIfChanged(selectionSprite_, std::move(value))) Invalidate();
}

void dfTextbox::set_TextScale(float value) {
  // Zero and negative scales become 0.1, and the comparison below sees the raised value.
  value = std::max(0.1f, value);
  if (engine::Mathf::Approximately(value, textScale_)) return;
  dfFontTracker::Invalidate(get_Font());
  textScale_ = value;
  Invalidate();
}

void dfTextbox::set_TextScaleMode(dfTextScaleMode value) {
  textScaleMode_ = value;
  Invalidate();
}

void dfTextbox::set_MaxLength(int value) {
  if (value == maxLength_) return;
  maxLength_ = std::max(0, value);
  // The view points into text_ itself, which works because set_Text copies it into a new string
  // before replacing text_. Shortening raises the text-changed notifications.
  if (static_cast<int>(text_.size()) > maxLength_) set_Text(std::u16string_view(text_).substr(0, maxLength_));
  Invalidate();
}

void dfTextbox::set_TextAlignment(int value) {
  if (dfStoreIfChanged(textAlign_, value)) Invalidate();
}

std::u16string dfTextbox::GetDisplayText() const {
  if (!isPasswordField_) return text_;
  // A mask read from scene data may be empty: the default stands in.
  const char16_t mask = passwordCharacter_.empty() ? kDefaultPasswordCharacter[0] : passwordCharacter_[0];
  // One mask character for each character of the text, so cursor, selection and scroll indices
  // mean the same in both strings.
  return std::u16string(text_.size(), mask);
}

// startSize_ is the size recorded in Awake, so the multiplier is worked out against that height
// and not the current one.
float dfTextbox::GetTextScaleMultiplier() { return dfTextScaleMultiplier(textScaleMode_, *this, startSize_.y); }

// [notifications] ----------------------------------------------------------------------

void dfTextbox::OnTextChanged() {
  // The hierarchy hears of the change before the event's subscribers do. If a handler destroys the
  // box, TextChanged goes with it, hence the check between the two.
  const dfLivenessGuard guard(this);
  const engine::Value args[] = {engine::Value(this), engine::Value(text_)};
  SignalHierarchy(kTextChangedMessage, args);
  if (!guard) return;
  TextChanged.Invoke(this, text_);
}

void dfTextbox::OnReadOnlyChanged() { ReadOnlyChanged.Invoke(this, readOnly_); }

void dfTextbox::OnPasswordCharacterChanged() { PasswordCharacterChanged.Invoke(this, passwordCharacter_); }

void dfTextbox::OnSubmit() {
  const dfLivenessGuard guard(this);
  const engine::Value args[] = {engine::Value(this), engine::Value(text_)};
  SignalHierarchy(kSubmitMessage, args);
  if (!guard) return;
  TextSubmitted.Invoke(this, text_);
}

// Puts back the text saved when the focus was gained. The arguments are built after the setter has
// run, so listeners receive the text now in the box.
void dfTextbox::OnCancel() {
  const dfLivenessGuard guard(this);
  // Through the setter: the box redraws, and listeners hear of a text that came back.
  set_Text(undoText_);
  if (!guard) return;
  const engine::Value args[] = {engine::Value(this), engine::Value(text_)};
  SignalHierarchy(kCancelMessage, args);
  if (!guard) return;
  TextCancelled.Invoke(this, text_);
}

// [selection and cursor] ---------------------------------------------------------------

void dfTextbox::SelectAll() {
  selectionStart_ = 0;
  selectionEnd_ = static_cast<int>(text_.size());
  scrollIndex_ = 0;
  SetCursorPosition(0);
  Invalidate();
}

void dfTextbox::SelectToEnd() {
  const int length = static_cast<int>(text_.size());
  // With the cursor already at the end nothing happens, and an existing selection stays.
  // openKeyboard clears the selection first for that reason.
  if (cursorIndex_ == length) return;
  selectionStart_ = cursorIndex_;
  selectionEnd_ = length;
  SetCursorPosition(length);
  Invalidate();
}

void dfTextbox::MoveToEnd() {
  ClearSelection();
  SetCursorPosition(static_cast<int>(text_.size()));
}

// An equal start and end means no selection; 0 to 0 is the form used here. The cursor does not
// move.
void dfTextbox::ClearSelection() {
  selectionStart_ = 0;
  selectionEnd_ = 0;
  mouseSelectionAnchor_ = 0;
  Invalidate();
}

// Grows outwards over letters and digits from the index. In "ab cd" index 4 selects 3 to 5,
// whereas index 2, the space, selects only itself, 2 to 3.
void dfTextbox::SelectWordAtIndex(int index) {
  if (text_.empty()) return;
  const int length = static_cast<int>(text_.size());
  // A pointer beyond the last character gives an index equal to the length, which is brought back
  // to the last character.
  index = std::clamp(index, 0, length - 1);
  if (engine::IsLetterOrDigit(text_[static_cast<std::size_t>(index)])) {
    int start = index;
    while (start > 0 && engine::IsLetterOrDigit(text_[static_cast<std::size_t>(start - 1)])) --start;
    int end = index;
    while (end < length && engine::IsLetterOrDigit(text_[static_cast<std::size_t>(end)])) ++end;
    selectionStart_ = start;
    selectionEnd_ = end;
    SetCursorPosition(start);
  } else {
    selectionStart_ = index;
    selectionEnd_ = index + 1;
    mouseSelectionAnchor_ = 0;
    SetCursorPosition(index);
  }
  Invalidate();
}

void dfTextbox::SetCursorPosition(int index) {
  index = std::clamp(index, 0, static_cast<int>(text_.size()));
  if (index == cursorIndex_) return;
  cursorIndex_ = index;
  // A moved cursor shows at once in a focused box, without waiting for the blink, and stays hidden
  // in one without the focus.
  cursorShown_ = get_HasFocus();
  // Scrolls back when the cursor moves left of the first visible character. Scrolling forward
  // needs the character widths and is left to renderText.
  scrollIndex_ = std::min(scrollIndex_, cursorIndex_);
  Invalidate();
}

void dfTextbox::deleteSelection() {
  if (selectionStart_ == selectionEnd_) return;
  text_.erase(static_cast<std::size_t>(selectionStart_), static_cast<std::size_t>(selectionEnd_ - selectionStart_));
  // The cursor must move before ClearSelection, which sets selectionStart_ to zero.
  SetCursorPosition(selectionStart_);
  ClearSelection();
  const dfLivenessGuard guard(this);
  OnTextChanged();
  if (guard) Invalidate();
}

void dfTextbox::processKeyPress(dfKeyEventArgs* args) {
  // Marked as used before the read-only test, so a Tab that a read-only box accepts is consumed
  // even though nothing is typed.
  args->Use();
  // The player cannot edit a read-only box; Text set from code still changes it.
  if (readOnly_) return;
  const dfLivenessGuard guard(this);
  // The selection goes before the length is tested, so typing over a selection works in a full
  // box. The deletion raises its own change notification, and a listener may alter the text or
  // destroy the box before the character is inserted.
  deleteSelection();
  if (!guard) return;
  if (static_cast<int>(text_.size()) >= maxLength_) return;
  if (cursorIndex_ == static_cast<int>(text_.size())) {
    text_.push_back(args->Character);
  } else {
    text_.insert(text_.begin() + cursorIndex_, args->Character);
  }
  ++cursorIndex_;
  OnTextChanged();
  if (guard) Invalidate();
}

// [keys] -------------------------------------------------------------------------------

void dfTextbox::OnTabKeyPressed(dfKeyEventArgs* args) {
  if (!acceptsTab_) {
    dfInteractiveBase::OnTabKeyPressed(args);
    return;
  }
  const dfLivenessGuard guard(this);
  // The Tab is offered as an ordinary key press, and not through the base Tab handler, so that the
  // focus stays here. A listener that uses the event prevents the character from being typed.
  dfInteractiveBase::OnKeyPress(args);
  if (!guard || args->Used) return;
  args->Character = kTab;
  processKeyPress(args);
}

void dfTextbox::OnKeyPress(dfKeyEventArgs* args) { dfInteractiveBase::OnKeyPress(args); }

void dfTextbox::OnKeyDown(dfKeyEventArgs* args) {
  // In a read-only box the event ends here and does not reach the base handler.
  if (readOnly_) return;
  dfInteractiveBase::OnKeyDown(args);
}

// [pointer] ----------------------------------------------------------------------------

bool dfTextbox::acceptsPointer(const dfMouseEventArgs& args) const {
  return args.Source == this && !readOnly_ && dfMouseButtonsExtensions::IsSet(args.Buttons, dfMouseButtons::Left);
}

void dfTextbox::OnMouseDown(dfMouseEventArgs* args) {
  if (acceptsPointer(*args)) {
    // The press that gives the focus must not place the cursor, since that would collapse the
    // selection made by selectOnFocus_.
    const bool justFocused = (get_HasFocus() || selectOnFocus_) && Now() - whenGotFocus_ < kClickAfterFocusSeconds;
    if (!justFocused) {
      const int index = GetCharIndexOfMouse(*args);
      if (index != cursorIndex_) {
        SetCursorPosition(index);
        cursorShown_ = true;
        Invalidate();
        args->Use();
      }
      // A drag extends from this anchor. The selection collapses onto the cursor, so a plain click
      // deselects.
      mouseSelectionAnchor_ = cursorIndex_;
      selectionStart_ = selectionEnd_ = cursorIndex_;
      // OnDoubleClick stamps the timer. After a double click at 10.0 s a press at 10.2 s selects
      // everything, while one at 10.3 s only places the cursor. Clearing the timer keeps a further
      // press from counting again.
      if (Now() - tripleClickTimer_ < kClickAfterFocusSeconds) {
        SelectAll();
        tripleClickTimer_ = 0.0f;
      }
    }
  }
  dfInteractiveBase::OnMouseDown(args);
}

void dfTextbox::OnMouseMove(dfMouseEventArgs* args) {
  if (acceptsPointer(*args) && get_HasFocus()) {
    const int index = GetCharIndexOfMouse(*args);
    if (index != cursorIndex_) {
      SetCursorPosition(index);
      cursorShown_ = true;
      Invalidate();
      args->Use();
      // The anchor stays fixed while the pointer may pass to either side: with an anchor of 5,
      // index 2 selects 2 to 5 and index 8 selects 5 to 8.
      selectionStart_ = std::min(mouseSelectionAnchor_, index);
      selectionEnd_ = std::max(mouseSelectionAnchor_, index);
      return;
    }
  }
  dfInteractiveBase::OnMouseMove(args);
}

void dfTextbox::OnDoubleClick(dfMouseEventArgs* args) {
  if (acceptsPointer(*args)) {
    tripleClickTimer_ = Now();
    // Double clicks soon after gaining the focus select no word: with the focus gained at 5.0 s,
    // one at 5.4 s is passed over and one at 5.6 s selects.
    if (get_HasFocus() && Now() - whenGotFocus_ > kWordSelectAfterFocusSeconds) {
      SelectWordAtIndex(GetCharIndexOfMouse(*args));
    }
  }
  dfInteractiveBase::OnDoubleClick(args);
}

void dfTextbox::OnClick(dfMouseEventArgs* args) {
  if (!acceptsPointer(*args)) {
    dfInteractiveBase::OnClick(args);
    return;
  }
  // Both the base handler and Focus can run listeners, so the guard is tested after each.
  const dfLivenessGuard guard(this);
  dfInteractiveBase::OnClick(args);
  if (!guard) return;
  Focus();
  if (!guard) return;
  if (useMobileKeyboard_ && mobileKeyboardTrigger_ == dfMobileKeyboardTrigger::ShowOnClick) openKeyboard();
}

// [focus and keyboard] -----------------------------------------------------------------

void dfTextbox::OnEnterFocus(dfFocusEventArgs* args) {
  const dfLivenessGuard guard(this);
  dfInteractiveBase::OnEnterFocus(args);
  if (!guard) return;
  // Saved for OnCancel, even in a read-only box.
  undoText_ = text_;
  if (!readOnly_) {
    whenGotFocus_ = Now();
    // Stops an earlier blink loop first; two loops running together would toggle the same flag.
    StopAllCoroutines();
    StartCoroutine(blinkCursor());
    if (selectOnFocus_) {
      selectionStart_ = 0;
      selectionEnd_ = static_cast<int>(text_.size());
    } else {
      selectionStart_ = selectionEnd_ = 0;
    }
    // The keyboard is shared by all text boxes, so gaining the focus opens one only when none is
    // held.
    if (useMobileKeyboard_ && mobileKeyboard_ == nullptr &&
        mobileKeyboardTrigger_ == dfMobileKeyboardTrigger::ShowOnFocus) {
      openKeyboard();
    }
  }
  Invalidate();
}

void dfTextbox::OnLeaveFocus(dfFocusEventArgs* args) {
  const dfLivenessGuard guard(this);
  dfInteractiveBase::OnLeaveFocus(args);
  if (!guard) return;
  // Closing the keyboard here neither submits nor cancels: the box keeps whatever text it has
  // received so far.
  if (mobileKeyboard_ != nullptr) {
    mobileKeyboard_->set_active(false);
    mobileKeyboard_.reset();
  }
  StopAllCoroutines();
  cursorShown_ = false;
  selectionStart_ = selectionEnd_ = mouseSelectionAnchor_ = 0;
  Invalidate();
  whenGotFocus_ = 0.0f;
}

// Shows the cursor for one blink period, then toggles it until the focus is gone. Outside play
// mode it ends at once and leaves cursorShown_ alone.
engine::Routine dfTextbox::blinkCursor() {
  if (!engine::Application::isPlaying()) co_return;
  cursorShown_ = true;
  while (get_ContainsFocus()) {
    co_await engine::WaitForSeconds(cursorBlinkTime_);
    cursorShown_ = !cursorShown_;
    Invalidate();
  }
  cursorShown_ = false;
}

void dfTextbox::openKeyboard() {
  // The player cannot edit a read-only box, so it gets no keyboard.
  if (readOnly_) return;
  // Starts from no selection, then selects from the cursor to the end. This also replaces a
  // selection made by selectOnFocus_.
  ClearSelection();
  SelectToEnd();
  engine::TouchScreenKeyboard::set_hideInput(mobileHideInputField_);
  engine::TouchScreenKeyboard::Options options;
  options.type = mobileKeyboardType_;
  options.autocorrection = mobileAutoCorrect_;
  options.multiline = false;
  options.secure = isPasswordField_;
  options.alert = false;
  // Kept across players only while a player lives: a teardown forgets it.
  engine::StaticReset::Register([] { mobileKeyboard_.reset(); });
  mobileKeyboard_ = engine::TouchScreenKeyboard::Open(text_, options);
}

void dfTextbox::Update() {
  dfInteractiveBase::Update();
  // Only the focused box may read the shared keyboard; otherwise each box would take over its
  // text.
  if (engine::Application::isEditor() || mobileKeyboard_ == nullptr || !get_HasFocus()) return;
  // The local copy keeps the keyboard alive through this call, even after the shared pointer is
  // reset.
  const std::shared_ptr<engine::TouchScreenKeyboard> keyboard = mobileKeyboard_;
  if (keyboard->done()) {
    ClearSelection();
    set_Text(keyboard->text());
    mobileKeyboard_.reset();
    OnSubmit();
  } else if (keyboard->wasCanceled()) {
    mobileKeyboard_.reset();
    OnCancel();
  } else if (mobileHideInputField_) {
    set_Text(keyboard->text());
    MoveToEnd();
  }
}

// [lifecycle] --------------------------------------------------------------------------

void dfTextbox::bindTextureRebuildCallback() {
  // Binds font_ itself, so the font must be settled before this is called. The callback captures
  // this box and has to be unbound when the box is disabled or destroyed.
  fontBinding_.Bind(font_.get(), this, [this] {
    UpdateFontInfo();
    Invalidate();
  });
}

// Requests the characters at the same combined scale that renderText gives the renderer.
void dfTextbox::UpdateFontInfo() { dfRequestCharacters(get_Font(), text_, textScale_ * GetTextScaleMultiplier()); }

void dfTextbox::Awake() {
  dfInteractiveBase::Awake();
  startSize_ = get_Size();
}

void dfTextbox::OnEnable() {
  dfInteractiveBase::OnEnable();
  const engine::Vector2 size = get_Size();
  // The squared length is zero only when both sides are zero, so a box of 0 by 20 keeps its size.
  if (size.x * size.x + size.y * size.y <= 0.0f) set_Size(kEnabledDefaultSize);
  cursorShown_ = false;
  scrollIndex_ = 0;
  cursorIndex_ = 0;
  // Comes before the binding, which attaches to whatever font_ holds by then.
  dfTakeDefaultFontIfUnusable(*this, font_);
  bindTextureRebuildCallback();
}

void dfTextbox::OnDisable() {
  dfInteractiveBase::OnDisable();
  fontBinding_.Unbind();
}
