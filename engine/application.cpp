#include "engine/application.h"

#include <atomic>
#include <cstdlib>
#include <system_error>

#include "engine/player.h"

namespace engine {
namespace {
std::atomic<bool> gQuitRequested{false};

std::filesystem::path FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return (value != nullptr && *value != '\0') ? std::filesystem::path(value) : std::filesystem::path();
}
}  // namespace

std::filesystem::path Application::persistentDataPath() {
  std::filesystem::path path = FromEnvironment("SHELTER_DATA_DIR");
  if (path.empty()) {
    const std::filesystem::path xdg = FromEnvironment("XDG_DATA_HOME");
    if (!xdg.empty()) {
      path = xdg / "shelter";
    } else {
      const std::filesystem::path home = FromEnvironment("HOME");
      path = (home.empty() ? std::filesystem::temp_directory_path() : home) / ".local" / "share" / "shelter";
    }
  }
  std::error_code ignored;  // a folder that cannot be made shows up as failed writes
  std::filesystem::create_directories(path, ignored);
  return path;
}

std::filesystem::path Application::assetsPath() {
  std::filesystem::path path = FromEnvironment("SHELTER_ASSETS_DIR");
  return path.empty() ? std::filesystem::path(SHELTER_DEFAULT_ASSETS_DIR) : path;
}

bool Application::isPlaying() { return Player::current() != nullptr; }

void Application::Quit() { gQuitRequested.store(true); }
bool Application::isQuitRequested() { return gQuitRequested.load(); }
void Application::ClearQuitRequest() { gQuitRequested.store(false); }

}  // namespace engine
