/*
 * Builds the feedback page in code and wires it to its form. BuildFeedbackPage creates an outer
 * page panel and an inner panel that carries the FeedbackForm, places the controls on the inner
 * one through the Parts helpers, and leaves the page inactive. From then on values travel through
 * two-way property bindings between controls and form, while the two buttons call the form
 * directly. OpenFeedbackPage and FeedbackForm::Close switch the same page object on and off, so
 * the controls are built once and reused.
 */
#include "screens/level/feedback_page.h"

#include <string>
#include <string_view>

#include "engine/game_object.h"
#include "engine/math/color32.h"
#include "engine/ref.h"
#include "engine/render/rect_offset.h"
#include "engine/transform.h"
#include "screens/level/feedback_form.h"
#include "screens/level/level_screen_names.h"
#include "screens/level/localized.h"
#include "screens/level/toolkit_placement.h"
#include "ui/controls/binding/df_property_binding.h"
#include "ui/controls/controls/df_button.h"
#include "ui/controls/controls/df_checkbox.h"
#include "ui/controls/controls/df_panel.h"
#include "ui/controls/df_sprite.h"
#include "ui/core/df_gui_manager.h"
#include "ui/text/controls/df_label.h"
#include "ui/text/controls/df_textbox.h"

namespace {

namespace names = feedback_names;

const engine::Color32 kLightInk{236, 228, 210, 255};
const engine::Color32 kDarkInk{40, 34, 28, 255};
const engine::Color32 kWarning{240, 150, 90, 255};
constexpr float kWidth = 640.0f;
constexpr float kHeight = 600.0f;

// Carries the manager and the look through the build, so that each helper needs only a parent, a
// name and a place.
struct Parts {
  dfGUIManager* manager;
  // Held by reference, so a Parts must not outlive the look it was given; the only one lives on
  // the stack of BuildFeedbackPage.
  const FeedbackPageLook& look;

  template <class T>
  T* Add(dfControl* parent, std::string_view name, float x, float y, float w, float h) const {
    return PlaceControl<T>(manager, parent, name, x, y, w, h);
  }

  dfSprite* Sprite(dfControl* parent, std::string_view name, std::string_view sprite, float x, float y, float w,
                   float h) const {
    return PlaceSprite(manager, parent, name, look.atlas, sprite, x, y, w, h);
  }

  dfLabel* Label(dfControl* parent, std::string_view name, std::u16string_view key, float x, float y, float w, float h,
                 engine::Color32 colour) const {
    auto* label = Add<dfLabel>(parent, name, x, y, w, h);
    label->set_Atlas(look.atlas);
    label->set_Font(look.font);
    label->set_Color(colour);
    label->set_WordWrap(true);
    // Captions lie on top of their check boxes, so a label takes no input of its own.
    label->set_IsInteractive(false);
    // A label's own default text would show until a status comes.
    label->set_Text(key.empty() ? std::u16string() : LocalizedText(key));
    return label;
  }

  dfButton* Button(dfControl* parent, std::string_view name, std::string_view sprite, std::u16string_view key, float x,
                   float y) const {
    auto* button = Add<dfButton>(parent, name, x, y, 200.0f, 64.0f);
    button->set_Atlas(look.atlas);
    button->set_Font(look.font);
    button->set_BackgroundSprite(std::string(sprite));
    // The atlas needs a second sprite for each button, named like the normal one with "_pressed"
    // appended.
    button->set_PressedSprite(std::string(sprite) + "_pressed");
    button->set_TextColor(kLightInk);
    button->set_Text(LocalizedText(key));
    return button;
  }
};

// A click that does its work here and goes no further.
template <class F>
void OnClick(dfControl* control, FeedbackForm* form, F action) {
  // The listener holds a Ref and tests it on each click, so a button that outlives the form does
  // nothing but mark the click as used.
  control->Click.AddListener([form = engine::Ref<FeedbackForm>(form), action](dfControl*, dfMouseEventArgs* args) {
    if (FeedbackForm* f = form.get()) action(*f);
    if (args != nullptr) args->Used = true;
  });
}

// Both ways: the control shows what the form holds when the page opens again.
void BindBothWays(engine::Component* control, const char16_t* controlMember, FeedbackForm* form,
                  const char16_t* formMember) {
  auto* binding = control->gameObject()->AddComponent<dfPropertyBinding>();
  // The direction and both ends are set before Bind, which puts the binding to work with them.
  binding->TwoWay = true;
  binding->DataSource = dfComponentMemberInfo(control, controlMember);
  binding->DataTarget = dfComponentMemberInfo(form, formMember);
  binding->Bind();
}

}  // namespace

dfPanel* BuildFeedbackPage(dfGUIManager* manager, const FeedbackPageLook& look) {
  const Parts b{manager, look};
  auto* page = b.Add<dfPanel>(nullptr, "FeedbackPage", look.place.x, look.place.y, kWidth, kHeight);
  page->set_Atlas(look.atlas);
  page->set_BackgroundSprite(std::string(names::kPageBackground));
  page->set_ZOrder(1100);
  auto* formPanel = b.Add<dfPanel>(page, "FeedbackForm", 0.0f, 0.0f, kWidth, kHeight);
  // The form sits on the inner panel, not on the page itself, because FeedbackForm::Close
  // deactivates its parent and that parent has to be the page.
  auto* form = formPanel->gameObject()->AddComponent<FeedbackForm>();
  dfLabel* title = b.Label(formPanel, "Title", names::kTitleKey, 40.0f, 30.0f, kWidth - 80.0f, 56.0f, kLightInk);
  title->set_TextScale(1.6f);
  title->set_TextAlignment(1);

  // These must match the property names reflected in feedback_form.cpp, in the same order as the
  // captions in kOptionKeys.
  static const char16_t* const kOptionMembers[] = {u"Option1", u"Option2", u"Option3", u"Option4"};
  for (int i = 0; i < 4; ++i) {
    // Two columns by two rows: i = 3 gives column 1 and row 1, so x = 50 + 280 = 330 and y = 110 +
    // 56 = 166. A box is 276 wide, which leaves a gap of 4 between the columns.
    const float x = 50.0f + static_cast<float>(i % 2) * 280.0f;
    const float y = 110.0f + static_cast<float>(i / 2) * 56.0f;
    auto* box = b.Add<dfCheckbox>(formPanel, "Option" + std::to_string(i + 1), x, y, 276.0f, 40.0f);
    // The mark is 28 wide inside a frame of 36, inset by 4 on each side. The caption starts at 48
    // and is 228 wide, so it ends exactly at the box's width of 276.
    b.Sprite(box, "Frame", names::kBoxSprite, 0.0f, 2.0f, 36.0f, 36.0f);
    box->set_CheckIcon(b.Sprite(box, "Mark", names::kCheckSprite, 4.0f, 6.0f, 28.0f, 28.0f));
    dfLabel* caption = b.Label(box, "Caption", names::kOptionKeys[i], 48.0f, 8.0f, 228.0f, 32.0f, kLightInk);
    caption->set_TextScale(0.8f);
    box->set_Label(caption);
    // Unticked, to agree with the form's options, which start out false.
    box->set_IsChecked(false);
    BindBothWays(box, u"IsChecked", form, kOptionMembers[i]);
  }

  b.Label(formPanel, "MessageCaption", names::kMessageKey, 50.0f, 230.0f, kWidth - 100.0f, 42.0f, kLightInk);
  auto* message = b.Add<dfTextbox>(formPanel, "Message", 50.0f, 276.0f, kWidth - 100.0f, 48.0f);
  message->set_Atlas(look.atlas);
  message->set_Font(look.font);
  message->set_BackgroundSprite(std::string(names::kFieldSprite));
  message->set_TextColor(kDarkInk);
  message->set_Padding(engine::RectOffset(10, 10, 10, 8));
  BindBothWays(message, u"Text", form, u"Message");

  // An empty key makes the label start blank; the form fills it when a send fails and blanks it
  // when the next one starts.
  form->set_StatusLabel(b.Label(formPanel, "Status", {}, 50.0f, 340.0f, kWidth - 100.0f, 80.0f, kWarning));
  // Both buttons are 200 wide, so they cover 80 to 280 and 360 to 560 and leave a margin of 80 at
  // either side of the 640 wide page.
  OnClick(b.Button(formPanel, "Send", names::kSendSprite, names::kSendKey, 80.0f, 480.0f), form,
          [](FeedbackForm& f) { f.Send(); });
  OnClick(b.Button(formPanel, "Close", names::kCloseSprite, names::kCloseKey, 360.0f, 480.0f), form,
          [](FeedbackForm& f) { f.Close(); });
  page->gameObject()->SetActive(false);
  return page;
}

void OpenFeedbackPage(dfPanel* page) {
  if (page == nullptr) return;
  // Activating the object undoes both the hidden state the page is built in and an earlier Close.
  // It comes before the calls that show and raise the control.
  page->gameObject()->SetActive(true);
  page->Show();
  page->BringToFront();
}

// Searches the children because the form is on the inner panel; a null page gives null.
FeedbackForm* GetFeedbackForm(dfPanel* page) {
  return page != nullptr ? page->gameObject()->GetComponentInChildren<FeedbackForm>(true) : nullptr;
}
