/*
 * Gives playables their printable text, their shared way of raising a notification, and the
 * operations that event bindings look up by name.
 */
#include "ui/tweens/df_playable_base.h"

#include "engine/reflection.h"
#include "engine/text/utf16.h"
#include "ui/core/df_liveness_guard.h"

std::u16string dfPlayableBase::ToString() const {
  std::u16string text = get_TweenName();
  text += kNameSeparator;
  text += engine::ToUtf16(name());
  return text;
}

void dfPlayableBase::Notify(std::string_view message, dfTweenNotification& event) {
  const dfLivenessGuard guard(this);
  SendMessage(message, engine::Value(this), engine::SendMessageOptions::DontRequireReceiver);
  // A component that receives the message may destroy this playable, so the event is raised only
  // if it is still alive.
  if (!guard) return;
  event.Invoke(this);
}

// Event bindings address the playable operations by name.
ENGINE_REFLECT(dfPlayableBase, engine::Behaviour) {
  r.Property("TweenName", &dfPlayableBase::get_TweenName, &dfPlayableBase::set_TweenName);
  // Registered with a getter only, so bindings can read the playing state but not set it.
  r.Property("IsPlaying", &dfPlayableBase::get_IsPlaying);
  r.Method("Play", &dfPlayableBase::Play);
  r.Method("Run", &dfPlayableBase::Run);
  r.Method("Stop", &dfPlayableBase::Stop);
  r.Method("Reset", &dfPlayableBase::Reset);
  r.Method("Enable", &dfPlayableBase::Enable);
  r.Method("Disable", &dfPlayableBase::Disable);
}
