#pragma once
// A deliberate layering fault: the toolkit must never include a game header. The
// layering check is run on this tree and must fail.
#include "engine/object.h"
#include "simulation/session_manager.h"
