#include "engine/resources.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/file_io.h"
#include "engine/text/utf16.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDataExtension = ".json";
// Tried in this order when a text asset is loaded by a path without extension.
constexpr std::string_view kTextExtensions[] = {".csv", ".txt", ".json"};

struct CacheKey {
  std::string path;  // relative, '/'-separated, without extension
  std::type_index type;
  bool operator<(const CacheKey& other) const {
    return path != other.path ? path < other.path : type < other.type;
  }
};

std::map<CacheKey, std::shared_ptr<Object>>& Cache() {
  static std::map<CacheKey, std::shared_ptr<Object>> cache;
  return cache;
}

// Every regular file under the assets folder, sorted as paths sort, read once for LoadAll:
// the folder does not change while the game runs, and walking it again for every LoadAll
// (a continued game fills its event pools from six folders) cost more than the loads.
// Finding the folder itself (the program's own path, a look at each candidate folder)
// cost as much again, so the listing keeps the folder it lists, and answers for it while
// the folder asked for by the environment is the same one. Dropped with the asset cache.
struct Listing {
  struct Entry {
    fs::path path;
    std::string key;  // the asset's cache key (see KeyOf), made once with the listing
    bool regular;     // a regular file; anything else is passed over when it is asked for
    bool operator<(const Entry& other) const { return path < other.path; }
  };
  std::optional<std::string> environment;  // the assets variable the folder was found with
  fs::path root;
  std::vector<Entry> entries;
};

std::string KeyOf(const fs::path& root, const fs::path& file) {
  fs::path relative = file.lexically_relative(root);
  relative.replace_extension();
  return relative.generic_string();
}

std::optional<Listing>& ListingSlot() {
  static std::optional<Listing> listing;
  return listing;
}

bool SameEnvironment(const std::optional<std::string>& kept, const char* now) {
  return now == nullptr ? !kept.has_value() : kept.has_value() && *kept == now;
}

const Listing& CurrentListing() {
  auto& listing = ListingSlot();
  const char* environment = std::getenv(Application::kAssetsVariable);
  if (listing && SameEnvironment(listing->environment, environment)) return *listing;
  listing = Listing{};
  if (environment != nullptr) listing->environment = environment;
  const fs::path root = Application::assetsPath();
  listing->root = root;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    const bool regular = it->is_regular_file(kind);
    // Plain folders only hold the entries below them.
    if (!regular && it->is_directory(kind) && !it->path().has_extension()) continue;
    listing->entries.push_back(Listing::Entry{it->path(), KeyOf(root, it->path()), regular});
  }
  std::sort(listing->entries.begin(), listing->entries.end());
  return *listing;
}

// True when `file` lies inside `folder` (compared part by part).
bool IsInside(const fs::path& file, const fs::path& folder) {
  auto f = file.begin();
  for (const fs::path& part : folder) {
    if (part.empty()) continue;  // the trailing separator of "dir/"
    if (f == file.end() || *f != part) return false;
    ++f;
  }
  return f != file.end();
}

// Paths come from data files; one that could leave the assets folder is refused.
bool IsSafeRelative(std::string_view path) {
  if (path.empty()) return true;
  const fs::path p{std::string(path)};
  if (p.is_absolute() || p.has_root_name()) return false;
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}

bool IsText(const std::type_index& type) { return type == std::type_index(typeid(TextAsset)); }

bool HasExtensionFor(const fs::path& file, bool text) {
  const std::string ext = file.extension().string();
  if (!text) return ext == kDataExtension;
  return std::find(std::begin(kTextExtensions), std::end(kTextExtensions), ext) != std::end(kTextExtensions);
}

std::shared_ptr<Object> ReadAsset(const fs::path& file, const std::string& key, const std::type_index& type,
                                  std::shared_ptr<Object> (*make)()) {
  auto cached = Cache().find(CacheKey{key, type});
  if (cached != Cache().end()) return cached->second;

  const auto bytes = ReadFile(file);
  if (!bytes) {
    Debug::LogError("Resources: cannot read " + file.string());
    return nullptr;
  }
  std::shared_ptr<Object> asset;
  const std::string name = file.stem().string();
  if (IsText(type)) {
    asset = std::make_shared<TextAsset>(name, *bytes);
  } else {
    const nlohmann::json data = nlohmann::json::parse(*bytes, nullptr, /*allow_exceptions=*/false);
    if (data.is_discarded()) {
      Debug::LogError("Resources: " + file.string() + " is not valid JSON");
      return nullptr;
    }
    asset = make();
    asset->set_name(name);
    std::string error;
    bool ok = false;
    try {
      ok = static_cast<ScriptableObject&>(*asset).ReadJson(data, error);
    } catch (const nlohmann::json::exception& e) {
      error = e.what();  // a field of the wrong JSON type
    }
    if (!ok) {
      Debug::LogError("Resources: " + file.string() + ": " + (error.empty() ? "rejected" : error));
      return nullptr;
    }
  }
  Cache().emplace(CacheKey{key, type}, asset);
  return asset;
}

// A folder or a special file (pipe, socket, device) where an asset file is expected is
// passed over with a note in the log; reading a pipe would block the game.
void LogSkipped(const fs::path& file) {
  Debug::LogError("Resources: skipped " + file.string() + ": not a regular file");
}

}  // namespace

std::u16string TextAsset::text() const {
  std::string_view view = bytes_;
  if (view.starts_with("\xEF\xBB\xBF")) view.remove_prefix(3);
  return ToUtf16(view);
}

std::shared_ptr<Object> Resources::LoadUntyped(std::string_view path, const Kind& kind) {
  if (!IsSafeRelative(path) || path.empty()) {
    Debug::LogError("Resources: refused asset path '" + std::string(path) + "'");
    return nullptr;
  }
  const fs::path root = Application::assetsPath();
  const bool text = IsText(kind.type);
  std::error_code ec;
  if (text) {
    for (std::string_view ext : kTextExtensions) {
      const fs::path file = root / (std::string(path) + std::string(ext));
      if (fs::is_regular_file(file, ec)) return ReadAsset(file, KeyOf(root, file), kind.type, kind.make);
      if (fs::exists(file, ec)) LogSkipped(file);
    }
  } else {
    const fs::path file = root / (std::string(path) + std::string(kDataExtension));
    if (fs::is_regular_file(file, ec)) return ReadAsset(file, KeyOf(root, file), kind.type, kind.make);
    if (fs::exists(file, ec)) LogSkipped(file);
  }
  Debug::LogError("Resources: no asset at '" + std::string(path) + "'");
  return nullptr;
}

std::vector<std::shared_ptr<Object>> Resources::LoadAllUntyped(std::string_view folder, const Kind& kind) {
  std::vector<std::shared_ptr<Object>> result;
  if (!IsSafeRelative(folder)) {
    Debug::LogError("Resources: refused asset folder '" + std::string(folder) + "'");
    return result;
  }
  const Listing& listing = CurrentListing();
  const fs::path& root = listing.root;
  const fs::path dir = root / std::string(folder);
  // The files of one folder sit together in the sorted listing; an absent folder simply
  // has no assets.
  const auto& entries = listing.entries;
  for (auto it = std::lower_bound(entries.begin(), entries.end(), Listing::Entry{dir, {}, false});
       it != entries.end() && IsInside(it->path, dir); ++it) {
    if (!HasExtensionFor(it->path, IsText(kind.type))) continue;
    if (!it->regular) {
      LogSkipped(it->path);
      continue;
    }
    if (auto asset = ReadAsset(it->path, it->key, kind.type, kind.make)) {
      result.push_back(std::move(asset));
    }
  }
  return result;
}

void Resources::UnloadUnusedAssets() {
  auto& cache = Cache();
  for (auto it = cache.begin(); it != cache.end();) {
    it = it->second.use_count() == 1 ? cache.erase(it) : std::next(it);
  }
}

void Resources::UnloadAll() {
  Cache().clear();
  ListingSlot().reset();
}

std::size_t Resources::CachedCount() { return Cache().size(); }

bool Resources::IsPlainPath(std::string_view path) {
  if (path.empty() || path.size() > 256 || path.front() == '/' || path.back() == '/') return false;
  std::size_t segment = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (i == segment) return false;
      segment = i + 1;
      continue;
    }
    const char c = path[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace engine
