#pragma once
// The input script of --input-script: timed pointer, key and text events fed into the
// scripted input backend, for tests and end-to-end runs. A text file, one event a line:
//
//   # a comment; blank lines are skipped
//   FRAME key down|up|tap KEY        KEY an engine key name: Escape, Return, A, Alpha1, LeftArrow
//   FRAME text TEXT                  the rest of the line, UTF-8; \n is return, \b backspace, \\ a backslash
//   FRAME mouse move X Y
//   FRAME mouse down|up BUTTON X Y   BUTTON 0 left, 1 right, 2 middle
//   FRAME wheel DX DY                positive DY scrolls up
//   FRAME touch begin|move|end|cancel FINGER X Y
//   when TEXT                        the rest of the line: a part of a log line to wait for
//
// FRAME (1 or more) is the frame whose input poll first sees the event: frame 1 is the
// run's first frame. X and Y are screen pixels from the bottom-left corner. Events of one
// frame apply in the order written; lines may come in any frame order.
//
// A `when` line starts a section: the frames of the events after it count from the frame
// in which a log line containing TEXT is written (frame 1 is the frame after it). Each
// section waits for its own line, written after the previous section's, and its events
// come after those of the sections before it. So a script follows the game however long
// its steps take.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/math/vector2.h"
#include "engine/player.h"

namespace engine {
class ScriptedInputBackend;
}

struct InputScriptEvent {
  enum class Kind { KeyDown, KeyUp, KeyTap, Text, MouseMove, MouseDown, MouseUp, Wheel, TouchBegin, TouchMove, TouchEnd, TouchCancel };
  int frame = 1;
  Kind kind = Kind::KeyTap;
  engine::KeyCode key = engine::KeyCode::None;
  std::u16string text;
  // Position of pointer events, or the wheel's delta.
  engine::Vector2 position;
  // Mouse button or finger id.
  int index = 0;
  // 0 before the first `when`; section k counts its frames from the line of anchors[k - 1].
  int section = 0;
};

struct InputScript {
  // Bounds on what a script may ask, so a hostile file cannot exhaust memory.
  static constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;
  static constexpr std::size_t kMaxEvents = 1'000'000;
  static constexpr int kMaxFrame = 100'000'000;
  static constexpr float kMaxCoordinate = 1'000'000.0f;
  static constexpr int kMaxFinger = 63;

  // Ordered by section, then by frame, then by line.
  std::vector<InputScriptEvent> events;
  // The log texts the sections wait for, in order (UTF-8, as the log writes).
  std::vector<std::string> anchors;
};

// Null, with `error` naming the line and what is wrong, for a script that does not read.
std::optional<InputScript> ParseInputScript(std::string_view text, std::string& error);

// Feeds a script into a scripted backend during a run: each frame's events reach the
// backend before that frame's input poll, whatever order the frame hooks were added in.
class InputScriptPlayer {
 public:
  // `backend` must stay engine::Input's backend while the player runs.
  InputScriptPlayer(InputScript script, engine::ScriptedInputBackend& backend);
  ~InputScriptPlayer();
  InputScriptPlayer(const InputScriptPlayer&) = delete;
  InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;
  // Feeds the first frame's events now and the later ones at the end of each frame.
  void Attach(engine::Player& player);
  // Events fed so far, of eventCount.
  std::size_t played() const { return next_; }
  std::size_t eventCount() const { return script_.events.size(); }
  // Sections whose log line has been seen (the first section needs none).
  std::size_t reached() const { return bases_.size(); }

 private:
  void Feed(int frame);
  void OnLog(const std::string& message);

  InputScript script_;
  engine::ScriptedInputBackend& backend_;
  std::size_t next_ = 0;
  // The frame each reached section counts from; the first section's is 0.
  std::vector<int> bases_{0};
  std::uint64_t logToken_ = 0;
};
