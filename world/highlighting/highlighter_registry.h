#pragma once
// The enabled highlighters, in registration order, and the frame in which a drawn one
// left (the camera effect then rebuilds its command buffer in that same frame).
#include <vector>

class Highlighter;

class HighlighterRegistry {
 public:
  static void Add(Highlighter* h);
  static void Remove(Highlighter* h);
  static void SetDirty(bool value);
  static bool IsDirty();
  static const std::vector<Highlighter*>& Highlighters() { return list_; }
  static std::vector<Highlighter*>::const_iterator begin() { return list_.begin(); }
  static std::vector<Highlighter*>::const_iterator end() { return list_.end(); }
  static void Reset();

 private:
  inline static std::vector<Highlighter*> list_;
  inline static int dirtyFrame_ = -1;
};
