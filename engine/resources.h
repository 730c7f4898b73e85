#pragma once
// Shipped data under the assets folder, loaded by path the way the game's resource
// folders expect: `Resources::Load<T>("sounds/library")`, `Resources::LoadAll<T>("events/main")`.
// Paths are relative to the assets folder, use '/', and carry no extension.
//
// Data assets are JSON files read into a ScriptableObject subclass; text assets (CSV
// language tables and other text) are TextAsset. Loaded assets are cached and shared:
// every Load of the same path and type answers the same object until nobody but the
// cache holds it and UnloadUnusedAssets runs.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/object.h"

namespace engine {

// Base of data assets. A subclass is default-constructible and reads its fields from the
// JSON object of its file. The asset's name is the file name without extension.
class ScriptableObject : public Object {
 public:
  // Reads the asset's fields; returns false and sets `error` to reject the file.
  virtual bool ReadJson(const nlohmann::json& data, std::string& error) = 0;

 protected:
  ScriptableObject() = default;
  ScriptableObject(const ScriptableObject&) = default;
  void DestroyObject() override { MarkDestroyed(); }
};

// A text file under the assets folder (.csv, .txt or .json), kept as its bytes.
class TextAsset final : public Object {
 public:
  TextAsset(std::string name, std::string bytes) : Object(std::move(name)), bytes_(std::move(bytes)) {}
  // The file's bytes as stored (UTF-8).
  const std::string& bytes() const { return bytes_; }
  // The file's text as game text; a leading byte-order mark is dropped.
  std::u16string text() const;

 protected:
  void DestroyObject() override { MarkDestroyed(); }

 private:
  std::string bytes_;
};

class Resources {
 public:
  // The asset at `path`, or null (with a logged error) when there is none or it does
  // not read as T.
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(LoadUntyped(path, KindOf<T>()));
  }

  // Every asset of type T in `folder` and its subfolders, ordered by path. Files that
  // do not read as T, and folders or special files named like an asset, are skipped
  // with a logged error.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> result;
    for (auto& asset : LoadAllUntyped(folder, KindOf<T>())) result.push_back(std::static_pointer_cast<T>(asset));
    return result;
  }

  // Drops cached assets that nobody outside the cache holds any more.
  static void UnloadUnusedAssets();
  // Drops the whole cache and the listing of the assets folder that LoadAll keeps (the
  // frame loop's teardown, so each run starts from nothing).
  static void UnloadAll();

  // Number of cached assets (tests and diagnostics).
  static std::size_t CachedCount();

  // A resource path of plain names, safe to take from a file: no root, no parent steps,
  // no empty segment, nothing but [A-Za-z0-9_-] and '/' between names, at most 256 long.
  static bool IsPlainPath(std::string_view path);

 private:
  using Factory = std::shared_ptr<Object> (*)();
  struct Kind {
    std::type_index type;
    Factory make;  // null for text assets
  };

  template <class T>
  static std::shared_ptr<Object> Make() {
    return std::make_shared<T>();
  }

  template <class T>
  static Kind KindOf() {
    static_assert(std::is_base_of_v<ScriptableObject, T> || std::is_same_v<T, TextAsset>,
                  "Resources load data assets (ScriptableObject) and text assets");
    if constexpr (std::is_same_v<T, TextAsset>) {
      return Kind{typeid(TextAsset), nullptr};
    } else {
      return Kind{typeid(T), &Make<T>};
    }
  }

  static std::shared_ptr<Object> LoadUntyped(std::string_view path, const Kind& kind);
  static std::vector<std::shared_ptr<Object>> LoadAllUntyped(std::string_view folder, const Kind& kind);
};

}  // namespace engine
