#pragma once
// The font families the game ships with, found where their Debian packages put them:
// DejaVu Sans (fonts-dejavu-core for regular and bold, fonts-dejavu-extra for the oblique
// faces) and Droid Sans Fallback (fonts-droid-fallback) for the languages that need CJK
// glyphs, which synthesises its bold and italic.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/freetype_face.h"

namespace engine {

enum class SystemFontFamily { Sans = 0, Cjk = 1 };

struct SystemFontFile {
  std::filesystem::path path;
  // The Debian package that installs the file.
  std::string package;
};

class SystemFonts {
 public:
  // Every file of the family, regular first (empty paths are synthesised styles).
  static FreeTypeFace::Files FilesOf(SystemFontFamily family);
  // Every file the game needs, with the package that provides it.
  static std::vector<SystemFontFile> RequiredFiles();
  // Empty when every required file is in place; else one line per missing file, naming it
  // and the package to install.
  static std::string CheckInstalled();
  // The family as an engine font of the nominal size; null with `error` (which names the
  // package of a missing file) when it cannot be loaded.
  static std::unique_ptr<Font> Load(SystemFontFamily family, int fontSize, std::string* error = nullptr);
};

}  // namespace engine
