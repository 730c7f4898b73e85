#include "engine/application.h"

#include <atomic>
#include <cstdlib>
#include <system_error>

#include "engine/debug.h"
#include "engine/file_io.h"
#include "engine/player.h"
#include "engine/static_reset.h"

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
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    const std::filesystem::path xdg = FromEnvironment("XDG_DATA_HOME");
    if (xdg.is_absolute()) {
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

std::filesystem::path Application::executablePath() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self;
}

std::vector<std::filesystem::path> Application::assetsCandidates() {
  std::vector<std::filesystem::path> candidates;
  const std::filesystem::path fromEnvironment = FromEnvironment(kAssetsVariable);
  if (!fromEnvironment.empty()) {
    candidates.push_back(fromEnvironment);
    return candidates;
  }
  const std::filesystem::path exe = executablePath();
  if (!exe.empty()) candidates.push_back((exe.parent_path() / ".." / "share" / "shelter" / "assets").lexically_normal());
  // The source tree's folder serves only a program that was built and not installed.
  const std::filesystem::path buildTree = std::filesystem::path(SHELTER_BUILD_DIR).lexically_normal();
  const std::filesystem::path relative = exe.lexically_normal().lexically_relative(buildTree);
  if (!exe.empty() && !relative.empty() && *relative.begin() != "..") candidates.push_back(SHELTER_DEFAULT_ASSETS_DIR);
  return candidates;
}

std::filesystem::path Application::assetsPath() {
  const std::vector<std::filesystem::path> candidates = assetsCandidates();
  for (const std::filesystem::path& candidate : candidates) {
    std::error_code ignored;
    if (std::filesystem::is_directory(candidate, ignored)) return candidate;
  }
  // None there: the first place looked, so what fails names it.
  return candidates.empty() ? std::filesystem::path(SHELTER_DEFAULT_ASSETS_DIR) : candidates.front();
}

bool Application::isPlaying() { return Player::current() != nullptr; }

void Application::Quit() { gQuitRequested.store(true); }
bool Application::isQuitRequested() { return gQuitRequested.load(); }
void Application::ClearQuitRequest() { gQuitRequested.store(false); }

namespace {
std::vector<std::string>& OpenedUrls() {
  static std::vector<std::string> urls;
  return urls;
}
const bool kOpenedUrlsResetRegistered = (StaticReset::Register(&Application::ResetOpenedURLs), true);
}  // namespace

void Application::OpenURL(std::string_view url) {
  OpenedUrls().emplace_back(url);
  Debug::Log("Application: open URL " + std::string(url));
  std::error_code error;
  const std::filesystem::path file = persistentDataPath() / "opened_urls.txt";
  std::string text = ReadFile(file).value_or(std::string());
  text.append(url);
  text.push_back('\n');
  if (error = WriteFileAtomic(file, text); error) Debug::LogWarning("Application: cannot record the URL: " + error.message());
}

const std::vector<std::string>& Application::openedURLs() { return OpenedUrls(); }

void Application::ResetOpenedURLs() { OpenedUrls().clear(); }

}  // namespace engine
