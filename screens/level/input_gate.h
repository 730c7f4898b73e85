#pragma once
// The scene's input gate: screens handle their keys (the menu's Escape) only while it is
// enabled. Page tweens keep it disabled while they play and the screen fader keeps it
// disabled until the scene is fully shown; the components that switch it find it by type.
#include "engine/behaviour.h"

class InputGate final : public engine::Behaviour {};
