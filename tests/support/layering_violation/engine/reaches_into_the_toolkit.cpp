// A deliberate layering fault: the engine must never include the toolkit.
#include "ui/core/df_control.h"
