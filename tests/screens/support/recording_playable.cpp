#include "screens/support/recording_playable.h"

#include "engine/reflection.h"

// Tween bindings call the playable's operations by name.
ENGINE_REFLECT(RecordingPlayable, dfPlayableBase) {
  r.Method("Play", &RecordingPlayable::Play);
  r.Method("Stop", &RecordingPlayable::Stop);
  r.Method("Reset", &RecordingPlayable::Reset);
}
