/*
 * Turns the bound options and message into one mail, sends it beside the frames and reports the
 * outcome. Send gathers the settings and the form's state, then starts AwaitSend; the coroutine
 * handle kept in sending_ marks the form as busy. AwaitSend ends either by closing the panel or by
 * keeping the reason in lastError_ and showing a localized status. The names reflected at the end
 * must stay in step with those feedback_page.cpp binds to.
 */
#include "screens/level/feedback_form.h"

#include <cstdlib>
#include <string_view>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/reflection.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "screens/level/level_screen_names.h"
#include "screens/level/localized.h"
#include "ui/core/df_control.h"

namespace {

// An unset variable gives an empty string; the null from getenv must not reach the std::string
// constructor.
std::string Environment(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

FeedbackMailSettings FeedbackMailSettings::FromEnvironment() {
  namespace names = feedback_names;
  FeedbackMailSettings settings;
  settings.from = Environment(names::kFromSetting);
  settings.recipients = Environment(names::kRecipientsSetting);
  settings.subject = Environment(names::kSubjectSetting);
  for (std::size_t i = 0; i < settings.tags.size(); ++i) settings.tags[i] = Environment(names::kTagSettings[i]);
  settings.server.host = Environment(names::kHostSetting);
  // An unset or empty port variable leaves the default already held by settings.server.
  const std::string port = Environment(names::kPortSetting);
  if (!port.empty()) settings.server.port = std::atoi(port.c_str());
  settings.server.user = Environment(names::kUserSetting);
  settings.server.password = Environment(names::kPasswordSetting);
  settings.server.caFile = Environment(names::kCaFileSetting);
  return settings;
}

// The settings are read on first use and then kept, so later changes to the environment go
// unnoticed. Calling set_Settings beforehand means the environment is not read at all.
const FeedbackMailSettings& FeedbackForm::get_Settings() const {
  if (!settings_) settings_ = FeedbackMailSettings::FromEnvironment();
  return *settings_;
}

void FeedbackForm::Start() {
  if (auto* control = GetComponent<dfControl>()) {
    control->BringToFront();
    control->Focus();
  }
}

std::string FeedbackForm::ComposeSubject() const {
  const FeedbackMailSettings& settings = get_Settings();
  std::string subject = settings.subject;
  // With the subject "Feedback" and the tags "[A]" to "[D]", ticking options 1 and 3 gives
  // "Feedback[A][C]".
  for (std::size_t i = 0; i < options_.size(); ++i)
    if (options_[i]) subject += settings.tags[i];
  return subject;
}

void FeedbackForm::Send() {
  if (sending_.isRunning()) return;
  const FeedbackMailSettings& settings = get_Settings();
  engine::MailMessage mail;
  mail.from = settings.from;
  mail.to = engine::MailRequest::SplitAddresses(settings.recipients);
  mail.subject = ComposeSubject();
  mail.body = engine::ToUtf8(message_);
  // The last failure is wiped before the new attempt starts, so an old error does not stay on
  // screen while this mail is on its way.
  lastError_.clear();
  ShowStatus(u"");
  sending_ = StartCoroutine(AwaitSend(engine::MailRequest::Send(settings.server, mail)));
}

engine::Routine FeedbackForm::AwaitSend(engine::MailRequest request) {
  co_await request.operation();
  if (request.succeeded()) {
    // Close deactivates the panel this coroutine's object sits under, so it comes last on this
    // path.
    Close();
    co_return;
  }
  lastError_ = request.error();
  // The reason only: addresses and the account stay out of the log.
  engine::Debug::LogWarning(std::string(feedback_names::kNotSentLog) + lastError_);
  ShowStatus(LocalizedText(feedback_names::kNotSentKey));
}

void FeedbackForm::ShowStatus(std::u16string_view text) {
  if (dfLabel* label = statusLabel_.get()) label->set_Text(text);
}

void FeedbackForm::Close() {
  if (engine::Transform* parent = transform()->parent()) parent->gameObject()->SetActive(false);
}

// The page's data bindings reach the options and the message by these names.
ENGINE_REFLECT(FeedbackForm, engine::Behaviour) {
  r.Property("Option1", &FeedbackForm::get_Option1, &FeedbackForm::set_Option1);
  r.Property("Option2", &FeedbackForm::get_Option2, &FeedbackForm::set_Option2);
  r.Property("Option3", &FeedbackForm::get_Option3, &FeedbackForm::set_Option3);
  r.Property("Option4", &FeedbackForm::get_Option4, &FeedbackForm::set_Option4);
  r.Property("Message", &FeedbackForm::get_Message, &FeedbackForm::set_Message);
}
