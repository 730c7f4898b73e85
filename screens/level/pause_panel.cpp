#include "screens/level/pause_panel.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/game_object.h"
#include "engine/math/color32.h"
#include "engine/ref.h"
#include "engine/text/utf16.h"
#include "framework/settings_manager.h"
#include "screens/level/feedback_page.h"
#include "screens/level/level_screen_names.h"
#include "screens/level/localized.h"
#include "screens/level/pause_menu.h"
#include "screens/level/toolkit_placement.h"
#include "ui/controls/controls/df_button.h"
#include "ui/controls/controls/df_panel.h"
#include "ui/controls/df_slider.h"
#include "ui/controls/df_sprite.h"
#include "ui/core/df_gui_manager.h"
#include "ui/text/controls/df_label.h"

namespace {

const engine::Color32 kLightInk(240, 232, 214, 255);

struct PanelParts {
  dfGUIManager* manager;
  const PausePanelLook& look;

  dfLabel* Label(dfControl* parent, std::string_view name, std::u16string_view text, float x, float y, float w, float h,
                 float scale) const {
    auto* label = PlaceControl<dfLabel>(manager, parent, name, x, y, w, h);
    label->set_Atlas(look.atlas);
    label->set_Font(look.font);
    label->set_TextScale(scale);
    label->set_Color(kLightInk);
    label->set_WordWrap(true);
    label->set_IsInteractive(false);
    label->set_Text(std::u16string(text));
    return label;
  }

  dfButton* Button(dfControl* parent, std::string_view name, std::string_view sprite, std::u16string_view text, float x,
                   float y, float w, float h) const {
    auto* button = PlaceControl<dfButton>(manager, parent, name, x, y, w, h);
    button->set_Atlas(look.atlas);
    button->set_Font(look.font);
    button->set_BackgroundSprite(std::string(sprite));
    button->set_PressedSprite(std::string(sprite) + "_pressed");
    button->set_TextColor(kLightInk);
    button->set_Text(std::u16string(text));
    return button;
  }
};

}  // namespace

dfPanel* BuildPausePanel(PauseMenu& menu, dfGUIManager* manager, const PausePanelLook& look) {
  const PanelParts parts{manager, look};
  auto* panel = PlaceControl<dfPanel>(manager, look.parent, "PausePanel", look.place.x, look.place.y,
                                      kPausePanelWidth, kPausePanelHeight);
  panel->set_Atlas(look.atlas);
  panel->set_BackgroundSprite("pause_panel");
  panel->set_ZOrder(1000);
  parts.Label(panel, "PauseTitle", LocalizedText(pause_names::kTitleKey), 40, 36, 520, 60, 2.0f)->set_TextAlignment(1);
  // Each slider is the player's setting: a move reaches the settings at once, a volume the
  // audio manager too, and the file is written as the panel closes after a move.
  struct SliderSetting {
    std::u16string_view name;
    std::u16string_view captionKey;
    float (*get)();
    void (*set)(float);
    void (SettingsManager::*apply)();
  };
  const std::array<SliderSetting, 3> sliders = {{
      {PauseMenu::kMusicSliderName, pause_names::kMusicKey, &PauseMenu::get_MusicVolume, &PauseMenu::set_MusicVolume,
       &SettingsManager::ApplyMusicVolume},
      {PauseMenu::kSoundSliderName, pause_names::kSoundKey, &PauseMenu::get_SoundVolume, &PauseMenu::set_SoundVolume,
       &SettingsManager::ApplyEffectsVolume},
      {PauseMenu::kCameraSliderName, pause_names::kCameraKey, &PauseMenu::get_CameraSensitivity,
       &PauseMenu::set_CameraSensitivity, nullptr},
  }};
  auto moved = std::make_shared<bool>(false);
  float y = 130;
  for (const SliderSetting& setting : sliders) {
    parts.Label(panel, "Caption", LocalizedText(setting.captionKey), 50, y, 160, 40, 1.2f);
    auto* slider = PlaceControl<dfSlider>(manager, panel, engine::ToUtf8(setting.name), 220, y + 8, 320, 24);
    slider->set_Atlas(look.atlas);
    slider->set_BackgroundSprite("slider_track");
    slider->set_MinValue(0.0f);
    slider->set_MaxValue(1.0f);
    // Continuous, as the menu's sliders: a step would round the stored value as the menu
    // fills the slider, and the rounded value would become the setting.
    slider->set_StepSize(0.0f);
    // The menu's fill notifies with the stored value itself; only a value that differs
    // is the player's move.
    slider->ValueChanged.AddListener([setting, moved](dfControl*, float value) {
      SettingsManager* settings = SettingsManager::Instance();
      if (settings == nullptr || value == setting.get()) return;
      setting.set(value);
      if (setting.apply != nullptr) (settings->*setting.apply)();
      *moved = true;
    });
    slider->set_Progress(PlaceSprite(manager, slider, "Fill", look.atlas, "slider_fill", 0, 4, 320, 16));
    dfSprite* thumb = PlaceSprite(manager, slider, "Thumb", look.atlas, "slider_thumb", 0, -6, 36, 36);
    // The slider places its thumb along the track; an anchor would put it back where it
    // was made whenever the panel is laid out.
    thumb->set_Anchor(dfAnchorFlags::None);
    slider->set_Thumb(thumb);
    y += 90;
  }
  // The feedback form is a page of its own over the pause panel.
  dfPanel* feedback = BuildFeedbackPage(manager, {look.atlas, look.font, look.feedbackPlace});
  dfButton* feedbackButton = parts.Button(panel, "Feedback", "button_option", LocalizedText(feedback_names::kOpenKey),
                                          200, 362, 200, 64);
  engine::Ref<dfPanel> feedbackPage(feedback);
  OnClick(feedbackButton, [feedbackPage] { OpenFeedbackPage(feedbackPage.get()); });
  engine::Ref<PauseMenu> ref(&menu);
  OnClick(parts.Button(panel, "Resume", "button_option", LocalizedText(pause_names::kResumeKey), 80, 440, 200, 72), [ref] {
    if (PauseMenu* p = ref.get()) p->TogglePause();
  });
  OnClick(parts.Button(panel, "Quit", "button_menu", LocalizedText(pause_names::kQuitKey), 320, 440, 200, 72), [ref] {
    if (PauseMenu* p = ref.get()) p->QuitSession();
  });
  panel->Hide();
  engine::Ref<dfPanel> shown(panel);
  // Over everything: the screens bring their own controls forward as they go.
  menu.add_Paused([shown] {
    if (dfPanel* p = shown.get()) {
      p->Show();
      p->BringToFront();
    }
  });
  menu.add_Resumed([shown, feedbackPage, moved] {
    if (dfPanel* p = shown.get()) p->Hide();
    if (dfPanel* page = feedbackPage.get()) page->gameObject()->SetActive(false);
    if (*moved && SettingsManager::Instance() != nullptr) {
      *moved = false;
      PauseMenu::ApplyAudioSettings();
    }
  });
  return panel;
}
