#pragma once
// Suspends a control's layout for a scope and resumes it also when an error escapes,
// as the containers' bulk child moves require.
#include "ui/core/df_control.h"

class dfLayoutSuspension {
 public:
  explicit dfLayoutSuspension(dfControl& control) : control_(control) { control_.SuspendLayout(); }
  ~dfLayoutSuspension() { control_.ResumeLayout(); }
  dfLayoutSuspension(const dfLayoutSuspension&) = delete;
  dfLayoutSuspension& operator=(const dfLayoutSuspension&) = delete;

 private:
  dfControl& control_;
};
