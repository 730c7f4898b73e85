#pragma once
// The whole saved game state as text: every value of the save stream, one line each, so
// two dumps compare field for field.

#include <cstdint>
#include <span>
#include <string>

class ProfileStore;
class SessionManager;

// The values of a save stream (the payload of a save file).
std::string DumpSavedGame(std::span<const std::uint8_t> payload);
// The live game, serialized as a save would serialize it.
std::string DumpGameState(const ProfileStore& profile, const SessionManager& session);
