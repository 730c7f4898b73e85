#pragma once
// The aspect rows the game's resolution manager chooses from: one enabled row per screen
// shape the game is laid out for, with the sizes each stands for.
#include <vector>

#include "framework/resolution_manager.h"

std::vector<ResolutionEntry> GameResolutionTable();
