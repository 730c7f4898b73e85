#pragma once
// dfTabstrip: the tab strip control. Its tabs are grouped buttons whose state it drives,
// so a button under a tab strip keeps its focused look when pressed.
#include "ui/core/df_control.h"

class dfTabstrip : public dfControl {};
