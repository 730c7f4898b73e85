/*
 * Keeps a static list of distinct highlighters and a dirty mark stored as a frame number, so the
 * mark lapses by itself once the frame count moves on.
 */
#include "world/highlighting/highlighter_registry.h"

#include <algorithm>

#include "engine/static_reset.h"
#include "engine/time.h"
#include "world/highlighting/highlighter.h"

void HighlighterRegistry::Add(Highlighter* h) {
  engine::StaticReset::Register(&HighlighterRegistry::Reset);
  if (std::find(list_.begin(), list_.end(), h) == list_.end()) list_.push_back(h);
}

void HighlighterRegistry::Remove(Highlighter* h) {
  auto it = std::find(list_.begin(), list_.end(), h);
  if (it == list_.end()) return;
  list_.erase(it);
  // Reads the object, so it must still be alive here.
  if (h->get_IsHighlighted()) SetDirty(true);
}

void HighlighterRegistry::SetDirty(bool value) { dirtyFrame_ = value ? engine::Time::frameCount() : -1; }

bool HighlighterRegistry::IsDirty() { return dirtyFrame_ == engine::Time::frameCount(); }

void HighlighterRegistry::Reset() {
  list_.clear();
  dirtyFrame_ = -1;
}
