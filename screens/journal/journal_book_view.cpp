/*
 * Moves, zooms and pages the journal's book in answer to gestures and session events. Pans and
 * nudges go through ApplyPan, which keeps the vertical limits, and leave a remainder in offset_
 * that Update spends while no drag runs. The slides write the position directly. Session events
 * are hooked twice: Awake connects the handlers that switch the view off and on, Start those that
 * move the book. PutAway records the scale in userScale_ and blocks page flicks; Return zooms back
 * to that scale and frees them when its time is up.
 */
#include "screens/journal/journal_book_view.h"

#include <algorithm>

#include "engine/math/color32.h"
#include "engine/math/mathf.h"
#include "engine/math/vector3.h"
#include "engine/object.h"
#include "engine/reflection.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "framework/resolution_manager.h"
#include "screens/level/screen_metrics.h"
#include "simulation/session_manager.h"
#include "ui/controls/animation/df_easing_functions.h"
#include "ui/controls/gestures/df_flick_gesture.h"
#include "ui/controls/gestures/df_pan_gesture.h"
#include "ui/controls/gestures/df_resize_gesture.h"
#include "ui/core/df_control.h"

// The book's gestures reach the view by their messages' names.
ENGINE_REFLECT(JournalBookView, engine::Behaviour) {
  // Flick and resize are the gestures registered by name; the pan's three messages are connected
  // in Start through the gesture's own listener lists.
  r.Method("OnFlick", &JournalBookView::OnFlick);
  r.Method("OnResize", &JournalBookView::OnResize);
}

namespace {

// The session's events that move the book: the side panel opening and closing, the
// next-day presentation beginning and ending, and the nudge signal.
constexpr SessionEvent kSidePanelOpened = SessionEvent::JournalResumed;
constexpr SessionEvent kSidePanelClosed = SessionEvent::JournalPaused;
constexpr SessionEvent kNextDayBegins = SessionEvent::PagesHidden;
constexpr SessionEvent kNextDayEnds = SessionEvent::PagesShown;
constexpr SessionEvent kNudgeSignal = SessionEvent::Signal31;

}  // namespace

// [SECTION] engine callbacks

dfControl* JournalBookView::get_Book() const { return book_.get(); }

void JournalBookView::Awake() {
  if (const auto* resolution = engine::Object::FindObjectOfType<ResolutionManager>()) {
    // Only a 4:3 screen keeps the factor that makes the book always spring back.
    if (!ResolutionManager::AspectEquals(resolution->get_CurrentResolution().get_Aspect(), 1.33f)) heightFactor = 1.0f;
  } else {
    // With no resolution manager the aspect is unknown, and the book is treated as on any screen
    // that is not 4:3.
    heightFactor = 1.0f;
  }
  if (SessionManager* s = session.get()) {
    s->get_Event(kSidePanelOpened).AddListener(this, &JournalBookView::DisableSelf);
    s->get_Event(kNextDayBegins).AddListener(this, &JournalBookView::DisableSelf);
    s->get_Event(kSidePanelClosed).AddListener(this, &JournalBookView::EnableSelf);
    s->get_Event(kNextDayEnds).AddListener(this, &JournalBookView::EnableSelf);
  }
}

void JournalBookView::Start() {
  book_ = GetComponent<dfControl>();
  panGesture_ = GetComponent<dfPanGesture>();
  if (dfPanGesture* pan = panGesture_.get()) {
    pan->PanStart.AddListener(this, &JournalBookView::OnPanStart);
    pan->PanMove.AddListener(this, &JournalBookView::OnPanMove);
    pan->PanEnd.AddListener(this, &JournalBookView::OnPanEnd);
  }
  // A diagonal under 6 inches takes phoneScale, 6 or more tabletScale. This records the value and
  // leaves the transform alone; a later PutAway replaces it with the scale the book has then.
  const float scale = ScreenMetrics::GetDiagonalInches() < kPhoneDiagonalInches ? phoneScale : tabletScale;
  userScale_ = std::clamp(scale, minScale, maxScale);
  if (SessionManager* s = session.get()) {
    s->get_Event(kSidePanelOpened).AddListener(this, &JournalBookView::PutAwayLeft);
    s->get_Event(kSidePanelClosed).AddListener(this, &JournalBookView::ReturnA);
    s->get_Event(kNextDayBegins).AddListener(this, &JournalBookView::PutAwayRight);
    s->get_Event(kNextDayEnds).AddListener(this, &JournalBookView::ReturnB);
    s->get_Event(kNudgeSignal).AddListener(this, &JournalBookView::NudgeLater);
  }
}

void JournalBookView::OnDestroy() {
  // tapSubscribed_ tells whether the listener added by PutAwayLeft is still attached. Left on a
  // book that outlives this view, it would call into a destroyed object.
  if (dfControl* book = book_.get(); book != nullptr && tapSubscribed_) {
    book->MouseDown.RemoveListener(this, &JournalBookView::OnBookTapped);
  }
}

void JournalBookView::Update() {
  // A drag applies its own steps in OnPanMove, so applying offset_ here as well would move the
  // book twice. Without a drag ApplyPan runs even for a zero offset: that call springs a fitting
  // book back and clamps it again after a zoom.
  if (dragging_) return;
  ApplyPan(offset_);
  offset_ = engine::Vector2::SmoothDamp(offset_, engine::Vector2(0, 0), velocity_, kOffsetSmoothTime, kOffsetMaxSpeed,
                                        engine::Time::deltaTime());
}

// [SECTION] gestures

void JournalBookView::OnPanStart(dfPanGesture* gesture) {
  dragging_ = true;
  // Drops the glide left from an earlier pan, so that the first step is not averaged with old
  // movement.
  offset_ = engine::Vector2(0, 0);
  OnPanMove(gesture);
}

void JournalBookView::OnPanMove(dfPanGesture* gesture) {
  dragging_ = true;
  const engine::Vector2 step(0.0f, -gesture->get_Delta().y);
  // A running average of the steps becomes the glide after release: three steps of 10 give 5, 7.5
  // and 8.75. The current step itself is applied in full below.
  offset_ = (offset_ + step) * 0.5f;
  StartHintFade();
  ApplyPan(step);
}

void JournalBookView::OnPanEnd(dfPanGesture*) { dragging_ = false; }

void JournalBookView::OnFlick(dfFlickGesture* gesture) {
  if (!pageDragEnabled_) return;
  StartHintFade();
  dfControl* book = book_.get();
  SessionManager* s = session.get();
  if (book == nullptr || s == nullptr) return;
  const float travel = (gesture->get_CurrentPosition().x - gesture->get_StartPosition().x) * book->PixelsToUnits();
  // With a threshold of 5, a travel of 6 pages back and -6 pages forward; 5 or -5 exactly does
  // nothing.
  if (travel > flickThreshold) {
    s->PageBack();
  } else if (travel < -flickThreshold) {
    s->PageForward();
  }
}

void JournalBookView::OnResize(dfResizeGesture* gesture) {
  StartHintFade();
  ZoomBy(gesture->get_SizeDelta() * kResizeZoomFactor);
}

void JournalBookView::OnBookTapped(dfControl*, dfMouseEventArgs*) {
  // One tap is enough, so the listener goes before the journal is refreshed, and the cleared flag
  // lets the next PutAwayLeft subscribe again.
  if (dfControl* book = book_.get()) book->MouseDown.RemoveListener(this, &JournalBookView::OnBookTapped);
  tapSubscribed_ = false;
  if (SessionManager* s = session.get()) s->RefreshJournal();
}

void JournalBookView::Nudge() {
  // The whole distance is applied now and half of it is left as a glide: 200 moves the book by 200
  // and starts offset_ at 100.
  offset_ = engine::Vector2(0.0f, nudgeDistance) * 0.5f;
  ApplyPan(engine::Vector2(0.0f, nudgeDistance));
}

void JournalBookView::NudgeLater() {
  StartCoroutine(WaitThenAct(nudgeDelay, [this] {
    // Tested when the delay ends, not when the signal comes, so a book put away in the meantime is
    // not nudged.
    if (!putAway_) Nudge();
  }));
}

float JournalBookView::CurrentScale() const {
  const dfControl* book = book_.get();
  return book != nullptr ? book->transform()->localScale().x : 1.0f;
}

void JournalBookView::SetScale(float scale) {
  if (dfControl* book = book_.get()) book->transform()->set_localScale(engine::Vector3(scale, scale, scale));
}

void JournalBookView::ZoomBy(float delta) {
  dfControl* book = book_.get();
  if (book == nullptr) return;
  const float current = CurrentScale();
  const float width = book->get_Width() * current;
  if (width == 0.0f) return;
  // A size delta of 20 arrives as 100 pixels; a book 1000 wide at scale 1 then goes to 1100 / 1000
  // = 1.1. A zero width has returned above, before this division.
  SetScale(std::clamp(current * (width + delta) / width, minScale, maxScale));
}

void JournalBookView::ApplyPan(engine::Vector2 step) {
  dfControl* book = book_.get();
  if (book == nullptr) return;
  const engine::Vector3 position = book->get_RelativePosition();
  const engine::Vector3 target = position + engine::Vector3(step.x, step.y, 0.0f);
  const float panelHeight = panel ? panel->get_Height() : 0.0f;
  const float screenHeight = static_cast<float>(engine::Screen::height());
  // On a 1080-pixel screen with factor 1, a panel 1500 high at scale 1 gives extra = -1500 and
  // room = -420, so the book may pan. A factor of -200 makes extra positive, and the book always
  // counts as fitting.
  const float extra = panelHeight * heightFactor * transform()->localScale().y * screenHeight / -kDesignHeight;
  const float room = screenHeight + extra;
  if (room > 0.0f) {
    // The book fits the screen: it springs back to y 0 and the pan is ignored. The
    // spring has no speed limit; the frame's time is the step's.
    engine::Vector3 velocity{};
    book->set_RelativePosition(engine::Vector3::SmoothDamp(position, engine::Vector3(position.x, 0.0f, position.z),
                                                           velocity, smoothTime, engine::Mathf::Infinity,
                                                           engine::Time::deltaTime()));
    return;
  }
  // The overhang is shared between both directions: room -420 lets y run from -210 to 210.
  const float limit = -room / 2.0f;
  book->set_RelativePosition(engine::Vector3(target.x, std::clamp(target.y, -limit, limit), target.z));
}

// [SECTION] moves on session events

void JournalBookView::PutAway(float duration, float x) {
  pageDragEnabled_ = false;
  putAway_ = true;
  // Must be read before Zoom starts changing the scale, or Return would bring back a size from the
  // middle of the animation.
  userScale_ = CurrentScale();
  StartCoroutine(Slide(duration, x, false));
  StartCoroutine(Slide(duration, kPutAwayY, true));
  StartCoroutine(Zoom(duration, CurrentScale(), 1.0f));
}

void JournalBookView::PutAwayRight() { PutAway(putAwayRightDuration, kPutAwayRightX); }

void JournalBookView::PutAwayLeft() {
  PutAway(putAwayLeftDuration, kPutAwayLeftX);
  // Once the book is aside, a tap on it closes the side panel.
  StartCoroutine(WaitThenAct(putAwayLeftDuration, [this] {
    dfControl* book = book_.get();
    // Two put-aways without a tap between them must not attach the listener twice.
    if (book == nullptr || tapSubscribed_) return;
    book->MouseDown.AddListener(this, &JournalBookView::OnBookTapped);
    tapSubscribed_ = true;
  }));
}

void JournalBookView::Return(float duration) {
  // Cleared at the start of the return, so nudges work again at once, while page flicks wait until
  // the slide has had its full duration.
  putAway_ = false;
  userScale_ = std::clamp(userScale_, minScale, maxScale);
  // Slides x alone. ApplyPan brings y back within its limits through the nudges that Zoom makes.
  StartCoroutine(Slide(duration, kReturnX, false));
  StartCoroutine(Zoom(duration, CurrentScale(), userScale_));
  StartCoroutine(WaitThenAct(duration, [this] { pageDragEnabled_ = true; }));
}

void JournalBookView::ReturnA() { Return(returnADuration); }

void JournalBookView::ReturnB() { Return(returnBDuration); }

// [SECTION] routines

void JournalBookView::StartHintFade() {
  engine::GameObject* hintObject = hint.get();
  // An absent or inactive hint leaves hintFaded_ false, so a hint shown later can still fade. The
  // flag is set before the routine starts, which keeps repeated pan messages from starting a
  // second fade.
  if (hintFaded_ || hintObject == nullptr || !hintObject->activeInHierarchy()) return;
  hintFaded_ = true;
  StartCoroutine(HintFade());
}

engine::Routine JournalBookView::Slide(float duration, float target, bool vertical) {
  // One coordinate of the book's relative position eases to the target; the others stay.
  auto with = [vertical](engine::Vector3 p, float value) {
    (vertical ? p.y : p.x) = value;
    return p;
  };
  const engine::Vector3 from = book_ ? book_->get_RelativePosition() : engine::Vector3{};
  const float start = vertical ? from.y : from.x;
  for (float t = 0.0f; t < 1.0f; t += engine::Time::deltaTime() / duration) {
    if (dfControl* book = book_.get()) {
      // The position is read again each frame and one coordinate replaced, so a horizontal and a
      // vertical slide can run together without undoing each other.
      book->set_RelativePosition(with(book->get_RelativePosition(), dfEasingFunctions::QuintEaseInOut(start, target, t)));
    }
    co_await engine::NextFrame{};
  }
  // The loop ends before t reaches 1, so the exact target is written here.
  if (dfControl* book = book_.get()) book->set_RelativePosition(with(book->get_RelativePosition(), target));
}

engine::Routine JournalBookView::Zoom(float duration, float start, float target) {
  offset_ = engine::Vector2(0, 0);
  target = std::clamp(target, minScale, maxScale);
  for (float t = 0.0f; t < 1.0f; t += engine::Time::deltaTime() / duration) {
    SetScale(dfEasingFunctions::QuintEaseInOut(start, target, t));
    // The nudge goes through ApplyPan, which clamps y against the scale just set; SetScale
    // therefore comes first.
    Nudge();
    co_await engine::NextFrame{};
  }
  SetScale(target);
}

engine::Routine JournalBookView::HintFade() {
  engine::GameObject* hintObject = hint.get();
  if (hintObject == nullptr) co_return;
  hintControls_.clear();
  for (dfControl* control : hintObject->GetComponentsInChildren<dfControl>(true)) hintControls_.emplace_back(control);
  dfControl* own = hintObject->GetComponent<dfControl>();
  for (float t = 0.0f; t < 1.0f; t += engine::Time::deltaTime() / hintFadeDuration) {
    const float opacity = dfEasingFunctions::CubicEaseIn(1.0f, 0.0f, t);
    // own is a bare pointer kept across frames, so hint is tested again each time in case its
    // object has gone.
    if (own != nullptr && hint) own->set_Opacity(opacity);
    // From white to black as the hint fades.
    const auto shade = static_cast<std::uint8_t>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f);
    for (const auto& control : hintControls_) {
      if (dfControl* c = control.get()) c->set_Color(engine::Color32(shade, shade, shade, 255));
    }
    co_await engine::NextFrame{};
  }
  if (own != nullptr && hint) own->set_Opacity(0.0f);
  co_await engine::NextFrame{};
  if (engine::GameObject* h = hint.get()) h->SetActive(false);
}

engine::Routine JournalBookView::WaitThenAct(float seconds, std::function<void()> action) {
  co_await engine::WaitForSeconds(seconds);
  action();
}
