#pragma once
// Turns its object about its own axes at a fixed rate, 40 degrees a second about y
// unless scene data says otherwise: the constant rotator with its defaults, under the
// name effect prefabs use.
#include "framework/constant_rotator.h"

class Spinner : public ConstantRotator {};
