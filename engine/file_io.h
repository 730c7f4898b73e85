#pragma once
// Whole-file reads and crash-safe whole-file writes for the player's data.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {

// The file's bytes, or nothing when it cannot be read (missing, unreadable, a folder).
std::optional<std::string> ReadFile(const std::filesystem::path& path);
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path);

// Replaces `path` with `contents` so that a crash, a kill or a full disk at any moment
// leaves either the old file or the new one, whole: the bytes go to a temporary file in
// the same folder (full write loop, fsync, close), which is renamed over the old file,
// then the folder is synced. On failure the old file stays, the temporary file is
// removed and the error is returned; success returns an empty error code.
std::error_code WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> contents);
std::error_code WriteFileAtomic(const std::filesystem::path& path, std::string_view contents);

// Removes a file if it exists; false only when it exists and could not be removed.
bool RemoveFile(const std::filesystem::path& path);

}  // namespace engine
