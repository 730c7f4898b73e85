#pragma once
// An engine UI text of its own type, so scenes can tell these labels apart by type.
#include "engine/ui/text.h"

class ScreenText : public engine::ui::Text {};
