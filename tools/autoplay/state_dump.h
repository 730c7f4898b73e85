#pragma once
// The whole saved game state as text: every value of every block, one line each, under
// the block's name, so two dumps compare field for field.

#include <string>

class ProfileStore;
class SessionManager;

std::string DumpGameState(const ProfileStore& profile, const SessionManager& session);
