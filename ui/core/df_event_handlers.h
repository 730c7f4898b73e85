#pragma once
// Handler types of control events. An event (engine::Event) keeps its handlers in order of
// addition; a member handler is added and removed as (object, method), a callable by the
// token AddListener returns.
#include <functional>

#include "engine/event.h"
#include "engine/math/color32.h"
#include "engine/math/vector2.h"
#include "ui/core/df_control_event_args.h"

class dfControl;

using dfChildControlEventHandler = std::function<void(dfControl* container, dfControl* child)>;
using dfMultiTouchEndEventHandler = std::function<void(dfControl* control)>;
using dfMultiTouchEventHandler = std::function<void(dfControl* control, dfTouchEventArgs* args)>;
using dfDragEventHandler = std::function<void(dfControl* control, dfDragEventArgs* args)>;
using dfFocusEventHandler = std::function<void(dfControl* control, dfFocusEventArgs* args)>;
using dfMouseEventHandler = std::function<void(dfControl* control, dfMouseEventArgs* args)>;
using dfKeyEventHandler = std::function<void(dfControl* control, dfKeyEventArgs* args)>;
template <class T>
using dfPropertyChangedEventHandler = std::function<void(dfControl* control, T value)>;

using dfChildControlEvent = engine::Event<dfControl*, dfControl*>;
using dfMultiTouchEndEvent = engine::Event<dfControl*>;
using dfMultiTouchEvent = engine::Event<dfControl*, dfTouchEventArgs*>;
using dfDragEvent = engine::Event<dfControl*, dfDragEventArgs*>;
using dfFocusEvent = engine::Event<dfControl*, dfFocusEventArgs*>;
using dfMouseEvent = engine::Event<dfControl*, dfMouseEventArgs*>;
using dfKeyEvent = engine::Event<dfControl*, dfKeyEventArgs*>;
template <class T>
using dfPropertyChangedEvent = engine::Event<dfControl*, T>;
