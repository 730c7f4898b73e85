#include "engine/application.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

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

// What the folder was worked out from: the three variables as they were read.
constexpr const char* kDataVariables[3] = {"SHELTER_DATA_DIR", "XDG_DATA_HOME", "HOME"};
using DataFolderSource = std::array<std::optional<std::string>, 3>;

// Compared in place, so a call for an unchanged environment allocates nothing.
bool SameSource(const DataFolderSource& source) {
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char* value = std::getenv(kDataVariables[i]);
    if (value == nullptr ? source[i].has_value() : (!source[i] || *source[i] != value)) return false;
  }
  return true;
}

DataFolderSource CurrentSource() {
  DataFolderSource source;
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (const char* value = std::getenv(kDataVariables[i])) source[i] = value;
  }
  return source;
}

std::filesystem::path DataFolderFor(const DataFolderSource& source) {
  const auto& [dataDir, dataHome, homeDir] = source;
  if (dataDir && !dataDir->empty()) return *dataDir;
  // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
  const std::filesystem::path xdg = dataHome.value_or(std::string());
  if (xdg.is_absolute()) return xdg / "shelter";
  const std::filesystem::path home = homeDir.value_or(std::string());
  return (home.empty() ? std::filesystem::temp_directory_path() : home) / ".local" / "share" / "shelter";
}

// The folder made last, held open: while the variables are unchanged and the folder is
// still linked into the file system (a removed folder has no links left) a call costs one
// fstat instead of building the path and walking it for create_directories. Any change
// makes it again.
struct DataFolder {
  std::mutex mutex;
  DataFolderSource source;
  std::filesystem::path path;
  int descriptor = -1;

  bool StillStands() const {
    struct stat status {};
    return descriptor >= 0 && ::fstat(descriptor, &status) == 0 && status.st_nlink > 0;
  }
  void Make(DataFolderSource from) {
    if (descriptor >= 0) ::close(descriptor);
    source = std::move(from);
    path = DataFolderFor(source);
    std::error_code ignored;  // a folder that cannot be made shows up as failed writes
    std::filesystem::create_directories(path, ignored);
    descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
};

DataFolder& TheDataFolder() {
  static DataFolder* folder = new DataFolder();  // never destroyed: asked until the process ends
  return *folder;
}

}  // namespace

std::filesystem::path Application::persistentDataPath() {
  DataFolder& folder = TheDataFolder();
  const std::lock_guard<std::mutex> lock(folder.mutex);
  if (folder.descriptor < 0 || !SameSource(folder.source) || !folder.StillStands()) folder.Make(CurrentSource());
  return folder.path;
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
