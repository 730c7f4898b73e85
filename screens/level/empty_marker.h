#pragma once
// A behaviour with no fields and no operations: scenes find the objects it marks by type.
#include "engine/behaviour.h"

class EmptyMarker : public engine::Behaviour {};
