#pragma once
// Names of files stamped with the local time: yyyyMMdd-HHmmss, zero-padded so that no two
// dates read the same, and a counter when the name is taken, so no file overwrites
// another made in the same second.
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

// yyyyMMdd.
std::string DateStamp(const std::tm& local);
// yyyyMMdd-HHmmss.
std::string TimeStamp(const std::tm& local);
std::tm LocalTime(std::time_t when);
// folder/stem+extension, or folder/stem-N+extension with the first N that is free.
std::filesystem::path FreePath(const std::filesystem::path& folder, std::string_view stem, std::string_view extension);
