#pragma once
// Bookkeeping behind the dynamic fonts' glyph textures. Texts rendered or measured with a
// dynamic font mark it changed; once per frame, before any GUI manager renders, Flush
// makes every active text control queue its characters again with each changed font and
// hands the queued requests to the engine fonts, so every text drawn with a font has its
// glyphs in the texture after any other text's request.
#include <vector>

#include "engine/ref.h"

class dfFontBase;
class dfDynamicFont;

class dfFontTracker {
 public:
  // Marks a dynamic font changed (once); null and bitmap fonts are ignored.
  static void Invalidate(dfFontBase* font);
  static bool IsInvalid(const dfFontBase* font);
  // Registers a dynamic font that queued requests during this flush (once).
  static void RegisterChanged(dfFontBase* font);
  // Runs UpdateFontInfo on every active control that uses dynamic fonts, flushes the
  // fonts that queued requests, and empties both lists. True when any font had requests.
  static bool Flush();

  // Fonts marked changed and fonts pending (tests and diagnostics).
  static int ChangedCount();
  static int PendingCount();

 private:
  static std::vector<engine::Ref<dfDynamicFont>>& Changed();
  static std::vector<engine::Ref<dfDynamicFont>>& Pending();
};
