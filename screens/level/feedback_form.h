#pragma once
// The feedback form: four check boxes and a message, bound to the properties below, and
// a send button. Send composes one mail (the subject with a tag per ticked option) and
// hands it to the mail transfer, which runs beside the frames; on success the form
// closes, on failure it stays open as it was and shows that the mail was not sent.
// Server, account, addresses, subject and tags are deployment settings read from the
// environment; none is built into the program and none is logged.
#include <array>
#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/web/mail_request.h"
#include "ui/text/controls/df_label.h"

struct FeedbackMailSettings {
  std::string from;
  // Comma-separated.
  std::string recipients;
  std::string subject;
  std::array<std::string, 4> tags;
  engine::MailServer server;

  // From the SHELTER_FEEDBACK_* environment variables; the port defaults to 587.
  static FeedbackMailSettings FromEnvironment();
};

class FeedbackForm : public engine::Behaviour {
 public:
  bool get_Option1() const { return options_[0]; }
  void set_Option1(bool value) { options_[0] = value; }
  bool get_Option2() const { return options_[1]; }
  void set_Option2(bool value) { options_[1] = value; }
  bool get_Option3() const { return options_[2]; }
  void set_Option3(bool value) { options_[2] = value; }
  bool get_Option4() const { return options_[3]; }
  void set_Option4(bool value) { options_[3] = value; }
  const std::u16string& get_Message() const { return message_; }
  void set_Message(std::u16string value) { message_ = std::move(value); }

  void Start() override;
  // Ignored while a mail is on its way. A send cut off by the form's deactivation is
  // over, so the next one goes.
  void Send();
  // Deactivates the form panel (this object's parent).
  void Close();

  // The subject with the tags of the ticked options, in order, without separators.
  std::string ComposeSubject() const;
  bool get_IsSending() const { return sending_.isRunning(); }
  // The reason of the last failed send, for diagnostics; empty otherwise.
  const std::string& get_LastError() const { return lastError_; }

  // Scene data and configuration.
  void set_Settings(FeedbackMailSettings value) { settings_ = std::move(value); }
  const FeedbackMailSettings& get_Settings() const;
  void set_StatusLabel(dfLabel* value) { statusLabel_ = value; }

 private:
  engine::Routine AwaitSend(engine::MailRequest request);
  void ShowStatus(std::u16string_view text);

  std::array<bool, 4> options_{};
  std::u16string message_;
  mutable std::optional<FeedbackMailSettings> settings_;
  engine::Ref<dfLabel> statusLabel_;
  engine::Coroutine sending_;
  std::string lastError_;
};
