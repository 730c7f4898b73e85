/*
 * Turns a broken-down time into fixed-width stamps and finds a file name that is not yet taken.
 */
#include "framework/timestamped_name.h"

#include <cstdio>

namespace {

std::string Padded(int value, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
  return buffer;
}

}  // namespace

// tm_year counts from 1900 and tm_mon from 0, so 125, 0 and 5 give 20250105.
std::string DateStamp(const std::tm& t) { return Padded(t.tm_year + 1900, 4) + Padded(t.tm_mon + 1, 2) + Padded(t.tm_mday, 2); }

std::string TimeStamp(const std::tm& t) {
  return DateStamp(t) + "-" + Padded(t.tm_hour, 2) + Padded(t.tm_min, 2) + Padded(t.tm_sec, 2);
}

std::tm LocalTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return local;
}

std::filesystem::path FreePath(const std::filesystem::path& folder, std::string_view stem, std::string_view extension) {
  std::filesystem::path path = folder / (std::string(stem) + std::string(extension));
  // With log.txt and log-1.txt present the result is log-2.txt; the file itself is not created
  // here.
  for (int counter = 1; std::filesystem::exists(path); ++counter) {
    path = folder / (std::string(stem) + "-" + std::to_string(counter) + std::string(extension));
  }
  return path;
}
