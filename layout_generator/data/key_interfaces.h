#pragma once
// What components of tile prefabs implement to take part in locks and keys.

class KeyCatalogue;
struct KeyDefinition;

// A place in a tile where a key can be put.
class KeySpawnTarget {
 public:
  virtual void SpawnKey(const KeyDefinition& key, const KeyCatalogue& catalogue) = 0;

 protected:
  ~KeySpawnTarget() = default;
};

// Told which key belongs to the lock or key object it sits in.
class KeyAssignmentReceiver {
 public:
  virtual void OnKeyAssigned(const KeyDefinition& key, const KeyCatalogue& catalogue) = 0;

 protected:
  ~KeyAssignmentReceiver() = default;
};
