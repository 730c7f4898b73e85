/*
 * Maps each font family to fixed file paths and opens them through FreeType. One static table
 * feeds everything: FilesOf picks a family's paths from it, CheckInstalled tests every entry, and
 * Load tests just the requested family's files before opening a face and wrapping it in a Font.
 */
#include "engine/render/system_fonts.h"

#include <system_error>

namespace engine {

namespace {

#ifndef SHELTER_DEJAVU_DIR
// A build can predefine either directory macro to look elsewhere.
#define SHELTER_DEJAVU_DIR "/usr/share/fonts/truetype/dejavu"
#endif
#ifndef SHELTER_DROID_DIR
#define SHELTER_DROID_DIR "/usr/share/fonts/truetype/droid"
#endif

const std::filesystem::path kDejaVu = SHELTER_DEJAVU_DIR;
const std::filesystem::path kDroid = SHELTER_DROID_DIR;

const std::vector<SystemFontFile>& Files() {
  // Order matters, since FilesOf indexes this table: 0 to 3 are regular, bold, italic and bold
  // italic, 4 is the CJK file. It is built on the first call, which must come after kDejaVu and
  // kDroid are initialised.
  static const std::vector<SystemFontFile> files = {
      {kDejaVu / "DejaVuSans.ttf", "fonts-dejavu-core"},
      {kDejaVu / "DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
      {kDejaVu / "DejaVuSans-Oblique.ttf", "fonts-dejavu-extra"},
      {kDejaVu / "DejaVuSans-BoldOblique.ttf", "fonts-dejavu-extra"},
      {kDroid / "DroidSansFallbackFull.ttf", "fonts-droid-fallback"},
  };
  return files;
}

std::string PackageOf(const std::filesystem::path& path) {
  for (const SystemFontFile& file : Files()) {
    if (file.path == path) return file.package;
  }
  return {};
}

}  // namespace

FreeTypeFace::Files SystemFonts::FilesOf(SystemFontFamily family) {
  const auto& files = Files();
  if (family == SystemFontFamily::Cjk) return FreeTypeFace::Files{files[4].path, {}, {}, {}};
  return FreeTypeFace::Files{files[0].path, files[1].path, files[2].path, files[3].path};
}

std::vector<SystemFontFile> SystemFonts::RequiredFiles() { return Files(); }

std::string SystemFonts::CheckInstalled() {
  std::string report;
  for (const SystemFontFile& file : Files()) {
    std::error_code ec;
    // With the error_code overload, a failed lookup returns false instead of throwing, so an
    // unreachable path is reported as missing too.
    if (std::filesystem::is_regular_file(file.path, ec)) continue;
    report += "font file " + file.path.string() + " is missing: install the Debian package " + file.package + "\n";
  }
  return report;
}

std::unique_ptr<Font> SystemFonts::Load(SystemFontFamily family, int fontSize, std::string* error) {
  const FreeTypeFace::Files files = FilesOf(family);
  for (const std::filesystem::path* path : {&files.regular, &files.bold, &files.italic, &files.boldItalic}) {
    std::error_code ec;
    // Cjk leaves three paths empty; those styles have no file to check.
    if (path->empty() || std::filesystem::is_regular_file(*path, ec)) continue;
    // Stops at the first missing file, unlike CheckInstalled.
    if (error) *error = "font file " + path->string() + " is missing: install the Debian package " + PackageOf(*path);
    return nullptr;
  }
  std::unique_ptr<FreeTypeFace> face = FreeTypeFace::Open(files, error);
  if (!face) return nullptr;
  const std::string name = family == SystemFontFamily::Cjk ? "Droid Sans Fallback" : "DejaVu Sans";
  return std::make_unique<Font>(name, fontSize, std::move(face));
}

}  // namespace engine
