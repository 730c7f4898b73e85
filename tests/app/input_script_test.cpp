// The input script of --input-script: its line format and the timing of its events.
#include "app/input_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/player.h"

namespace {

using Kind = InputScriptEvent::Kind;

// Checks that script text becomes a list of events, and that a player hands those events to the
// scripted backend so that input polled in a frame sees them. The first two tests cover
// ParseInputScript alone, with its accepted and its refused lines. The later two step an engine
// player and read the result through engine::Input. That class holds shared static state, so those
// tests reset it before and after.
TEST(InputScript, ReadsEveryKindOfEventInFrameOrder) {
  // The frame 3 line stands before those of frames 1 and 2, so the result shows sorting and not
  // file order. One line ends in \r\n and one begins with a tab; neither may disturb the parsing.
  const std::string text =
      "# a comment, then a blank line\n"
      "\n"
      "3 key down Escape\n"
      "1 mouse move 10 20.5\r\n"
      "1 text  two spaces\\nand \\\\ \\b\n"
      "2 mouse down 1 5 6\n"
      "2 wheel 0 -1.5\n"
      "\t4   touch begin 2 100 200\n"
      "4 key tap Alpha1\n"
      "5 touch cancel 2 0 0\n";
  std::string error;
  const std::optional<InputScript> script = ParseInputScript(text, error);
  ASSERT_TRUE(script.has_value()) << error;
  ASSERT_EQ(script->events.size(), 8u);
  const std::vector<Kind> kinds = {Kind::MouseMove, Kind::Text, Kind::MouseDown, Kind::Wheel,
                                   Kind::KeyDown,   Kind::TouchBegin, Kind::KeyTap, Kind::TouchCancel};
  // Events of the same frame keep their order in the text: in frame 1 the move comes before the
  // text, in frame 4 the touch before the key.
  const std::vector<int> frames = {1, 1, 2, 2, 3, 4, 4, 5};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(script->events[i].kind, kinds[i]);
    EXPECT_EQ(script->events[i].frame, frames[i]);
  }
  EXPECT_FLOAT_EQ(script->events[0].position.y, 20.5f);
  EXPECT_EQ(script->events[1].text, u" two spaces\nand \\ \b");
  EXPECT_EQ(script->events[2].index, 1);
  // A wheel event carries its two amounts in position.
  EXPECT_FLOAT_EQ(script->events[3].position.y, -1.5f);
  EXPECT_EQ(script->events[4].key, engine::KeyCode::Escape);
  EXPECT_EQ(script->events[5].index, 2);
  EXPECT_EQ(script->events[6].key, engine::KeyCode::Alpha1);
}

// A refused line gives no script at all, even when the lines before it are good, as in the rows
// whose second line is at fault.
TEST(InputScript, RefusesWhatDoesNotReadNamingTheLine) {
  struct Row {
    const char* text;
    const char* error;
  };
  // Each expected error is a part of the message, so a row pins just the words it is about.
  // Numbers are checked by range too: button 3 and finger 64 are one past the end, and 1e30 is a
  // valid float but no accepted position.
  const Row rows[] = {
      {"key tap Escape", "line 1: a line starts with its frame number"},
      {"0 key tap Escape", "frame number"},
      {"1 key tap Escape\n-2 key tap Escape", "line 2:"},
      {"1 key press Escape", "unknown event 'key press'"},
      {"1 key tap Esc", "unknown key 'Esc'"},
      {"1 key tap None", "unknown key 'None'"},
      {"1 mouse down 3 0 0", "a button (0 to 2)"},
      {"1 mouse move 1", "mouse move needs a position"},
      {"1 mouse move 1 nan", "mouse move needs a position"},
      {"1 mouse move 1 1e30", "mouse move needs a position"},
      {"1 touch begin 64 0 0", "a finger (0 to 63)"},
      {"1 wheel 1", "wheel needs two numbers"},
      {"1 key tap A B", "unexpected words"},
      {"1 text ends in \\", "lone backslash"},
      {"1 text \\t", "unknown escape \\t"},
      {"1 jump", "unknown event 'jump'"},
      {"99999999999 key tap A", "frame number"},
      {"1 key tap A\nwhen", "line 2: when needs a text"},
      {"when \n1 key tap A", "line 1: when needs a text"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::string error;
    EXPECT_FALSE(ParseInputScript(row.text, error).has_value());
    EXPECT_NE(error.find(row.error), std::string::npos) << error;
  }
}

TEST(InputScript, EachFrameSeesItsEventsWhateverTheHookOrder) {
  engine::Player player;
  engine::Input::Reset();
  auto backend = std::make_unique<engine::ScriptedInputBackend>();
  std::string error;
  std::optional<InputScript> script = ParseInputScript(
      "1 key down Escape\n"
      "2 key up Escape\n"
      "2 text ok\n"
      "4 mouse down 0 30 40\n",
      error);
  ASSERT_TRUE(script.has_value()) << error;
  // The player takes a reference to the backend before the pointer is moved into Input. The move
  // hands over the same object, so the reference still holds, while *backend after the move would
  // dereference null.
  InputScriptPlayer scriptPlayer(std::move(*script), *backend);
  engine::Input::SetBackend(std::move(backend));
  // Attached before the poll hook on purpose: events still reach their own frame.
  scriptPlayer.Attach(player);
  engine::Input::InstallPollHook(player);

  // The first Step is frame 1 of the script.
  player.Step();
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
  EXPECT_TRUE(engine::Input::GetButtonDown(engine::Input::kBackButton));
  player.Step();
  EXPECT_TRUE(engine::Input::GetKeyUp(engine::KeyCode::Escape));
  EXPECT_EQ(engine::Input::inputString(), u"ok");
  player.Step();
  // Frame 4's press is handed over at the end of frame 3, unseen until frame 4 polls.
  EXPECT_FALSE(engine::Input::GetMouseButton(0));
  // All four events count as played after three steps, because an event is counted when it is
  // handed to the backend, one frame before the poll that shows it.
  EXPECT_EQ(scriptPlayer.played(), 4u);
  player.Step();
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(engine::Input::mousePosition().x, 30.0f);
  EXPECT_EQ(scriptPlayer.played(), scriptPlayer.eventCount());
  engine::Input::Reset();
}

TEST(InputScript, SectionsCountTheirFramesFromTheirLogLineInOrder) {
  engine::Player player;
  engine::Input::Reset();
  auto backend = std::make_unique<engine::ScriptedInputBackend>();
  std::string error;
  std::optional<InputScript> script = ParseInputScript(
      "when door open\n"
      "2 key down E\n"
      "1 key down W\n"
      "when  two  spaces\n"
      "1 key up W\n"
      "2 key down Escape\n",
      error);
  ASSERT_TRUE(script.has_value()) << error;
  // One space after "when" is the separator and the rest is kept as written, so " two  spaces"
  // retains its leading and its double space.
  EXPECT_EQ(script->anchors, (std::vector<std::string>{"door open", " two  spaces"}));
  ASSERT_EQ(script->events.size(), 4u);
  EXPECT_EQ(script->events[0].key, engine::KeyCode::W) << "ordered by frame within its section";
  // Sections with an anchor count from 1: anchors[0] opens section 1, anchors[1] section 2.
  EXPECT_EQ(script->events[0].section, 1);
  EXPECT_EQ(script->events[3].section, 2);
  InputScriptPlayer scriptPlayer(std::move(*script), *backend);
  engine::Input::SetBackend(std::move(backend));
  engine::Input::InstallPollHook(player);
  scriptPlayer.Attach(player);
  // The game logs during its frames: a frame of this test logs the line it is given.
  std::string line;
  // Clearing the line after logging it makes each given text appear in one frame only; a repeated
  // line could open a later section by itself.
  player.AddFrameHook(engine::FramePhase::Update, [&line] {
    if (!line.empty()) engine::Debug::Log(line);
    line.clear();
  });
  auto frameLogging = [&](const char* text) {
    line = text;
    player.Step();
  };

  for (int i = 0; i < 5; ++i) player.Step();
  EXPECT_EQ(scriptPlayer.played(), 0u) << "nothing before its line";
  // The second section's line first: it waits for the first section's.
  frameLogging("...  two  spaces ...");
  // reached() starts at 1 before any anchor has matched, so it is the number of the section being
  // waited for. It becomes 2 after "door open" and 3 after the second anchor.
  EXPECT_EQ(scriptPlayer.reached(), 1u);
  frameLogging("the door is ajar");
  EXPECT_EQ(scriptPlayer.reached(), 1u) << "a part of the line, as written";
  frameLogging("front door open");
  EXPECT_EQ(scriptPlayer.reached(), 2u);
  EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::W)) << "not in the frame of the line";
  player.Step();
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::W)) << "frame 1 is the frame after the line";
  EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::E));
  // This step is frame 2 of the first section and also logs the second anchor, so E goes down in
  // the same frame in which the next section opens.
  frameLogging("  two  spaces");
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::E)) << "the first section's frame 2";
  EXPECT_EQ(scriptPlayer.reached(), 3u);
  player.Step();
  EXPECT_TRUE(engine::Input::GetKeyUp(engine::KeyCode::W)) << "the next section counts from its own line";
  player.Step();
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
  EXPECT_EQ(scriptPlayer.played(), scriptPlayer.eventCount());
  engine::Input::Reset();
}

}  // namespace
