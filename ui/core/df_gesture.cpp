/*
 * Finds a gesture's control on first use and keeps a handle.
 */
#include "ui/core/df_gesture.h"

#include "ui/core/df_control.h"

dfControl* dfGesture::get_OwnerControl() {
  if (!owner_) owner_ = GetComponent<dfControl>();
  return owner_.get();
}
