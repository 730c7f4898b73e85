/*
 * Copies the engine's current touches into touches_ on each Update, so get_Touches returns the
 * list of the last Update, while get_TouchCount and GetTouch ask the engine at the moment of the
 * call.
 */
#include "ui/core/df_mobile_touch_input_source.h"

#include "engine/input/input.h"

dfMobileTouchInputSource* dfMobileTouchInputSource::get_Instance() {
  static dfMobileTouchInputSource instance;
  return &instance;
}

int dfMobileTouchInputSource::get_TouchCount() { return engine::Input::touchCount(); }

void dfMobileTouchInputSource::Update() {
  touches_.clear();
  const int count = engine::Input::touchCount();
  for (int i = 0; i < count; ++i) touches_.push_back(GetTouch(i));
}

dfTouchInfo dfMobileTouchInputSource::GetTouch(int index) { return dfTouchInfo::FromTouch(engine::Input::GetTouch(index)); }
