#pragma once
// Settings shared by the text controls (label, text box, button, list box).

// How a control's text scale follows the world: not at all, the control's height
// against its height at wake-up, or the screen height against the GUI's design height.
enum class dfTextScaleMode : int { None = 0, ControlSize = 1, ScreenResolution = 2 };

// Where a text block sits in the height of its control.
enum class dfVerticalAlignment : int { Top = 0, Middle = 1, Bottom = 2 };
