#pragma once
// The guided level's presentation of the director's texts: the page box at the bottom of
// the screen and the instruction line at the top. It follows the game manager's events:
// a page shown (Event10) or the pages ended (Event11), the instruction shown (Event13)
// or hidden (Event14). The manager stores a text after raising its event, so the panel
// takes the texts once the frame's events are over, in its late update.
//
// The level scene hands it to the manager as the scripted panel: kept in the guided
// level, removed in every other mode, hidden by the end sequence.
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/ref.h"

class GameManager;

namespace engine {
class Font;
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

class TutorialPanel : public engine::Behaviour {
 public:
  TutorialPanel();
  ~TutorialPanel() override;

  // Builds the panel on the level's canvas (laid out for 1024 x 768), hidden.
  static TutorialPanel* Build(engine::GameObject* canvas);

  void Start() override;
  void LateUpdate() override;

  void OnPageShown() { pageShown_ = true; }
  void OnPagesEnded() { pageShown_ = false; }
  void OnInstructionShown() { instructionShown_ = true; }
  void OnInstructionHidden() { instructionShown_ = false; }

  bool get_PageShown() const { return pageShown_; }
  bool get_InstructionShown() const { return instructionShown_; }
  // The instruction's box along the top edge, shown and hidden by the steps.
  engine::GameObject* get_InstructionBox() const { return instructionBox_.get(); }
  // The pages' box in the bottom-left corner, shown while a page is.
  engine::GameObject* get_PageBox() const { return pageBox_.get(); }
  const std::u16string& get_PageText() const;
  const std::u16string& get_InstructionText() const;

  // Scene data.
  void set_GameManager(GameManager* manager);
  void SetParts(engine::GameObject* pageBox, engine::ui::Text* pageText, engine::GameObject* instructionBox,
                engine::ui::Text* instructionText);

 private:
  GameManager* Manager();

  engine::Ref<GameManager> manager_;
  bool pageShown_ = false;
  bool instructionShown_ = false;
  engine::Ref<engine::GameObject> pageBox_;
  engine::Ref<engine::ui::Text> pageText_;
  engine::Ref<engine::GameObject> instructionBox_;
  engine::Ref<engine::ui::Text> instructionText_;
  std::unique_ptr<engine::Font> font_;
};
