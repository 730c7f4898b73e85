#pragma once
// Renders the next frame of a headless run and keeps it as a PNG for a look: under
// SHELTER_PICTURES_DIR when that is set, else in the test's own data folder. The path is
// printed, so a run's output says where the picture went; `taken`, when given, gets the
// picture too.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/application.h"
#include "engine/player.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/image.h"
#include "engine/render/png_writer.h"
#include "engine/time.h"

namespace test_support {

inline void KeepPicture(engine::Player& player, const std::string& name, int width, engine::Image* taken = nullptr) {
  engine::Image picture;
  engine::FrameRenderer::RequestPixels(engine::Time::frameCount() + 1,
                                       [&](const engine::Image& frame) { picture = frame; });
  player.Step();
  ASSERT_EQ(picture.width(), width);
  const char* kept = std::getenv("SHELTER_PICTURES_DIR");
  const std::filesystem::path folder =
      kept != nullptr ? std::filesystem::path(kept) : engine::Application::persistentDataPath();
  const std::filesystem::path file = folder / (name + ".png");
  ASSERT_FALSE(engine::PngWriter::Write(file, picture));
  std::printf("picture: %s\n", file.c_str());
  if (taken != nullptr) *taken = picture;
}

}  // namespace test_support
