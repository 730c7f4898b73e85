// The local social platform's report file (social_reports.json) in the persistent folder:
// read when the platform is made. A damaged file loses entries, never the game.
#include <cstdlib>

#include "engine/application.h"
#include "engine/platform/social_platform.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::PrepareProcess();
  using engine::LocalSocialPlatform;
  fuzz::WriteInput(engine::Application::persistentDataPath() / LocalSocialPlatform::kReportFileName,
                   fuzz::SpanOf(data, size));
  const LocalSocialPlatform platform;
  for (const engine::SocialAchievement& entry : platform.achievements()) {
    if (entry.completed != (entry.percentCompleted >= 100.0)) std::abort();
  }
  return 0;
}
