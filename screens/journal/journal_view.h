#pragma once
// The journal of the shelter phase: the day's text builders and line records, the body
// text with its embedded localization keys, the pages it is laid out in, the page and
// open state the session's page flow drives, the decorations, the side control and the
// saved block. A plain class: the session manager owns exactly one.
//
// [SECTION] text and builders   [SECTION] line records   [SECTION] pages
// [SECTION] open, pause and panels   [SECTION] saved block
//
// The session raises its own events around the calls that announce something (title
// shown, journal opened); the view only keeps state.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ref.h"
#include "engine/routine.h"
#include "screens/journal/journal_line.h"

class CharacterPropRecord;
class CharacterStats;
class EventAsset;
class ItemData;
class NamedEntry;
class dfAtlas;
class dfControl;
class dfLabel;
class dfPlayableBase;
class dfRichTextLabel;
class dfSprite;
class ItemSlot;

namespace engine {
class BinaryWriter;
class BinaryReader;
class Component;
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

class JournalView {
 public:
  // Fixed literals of the text pipeline.
  static constexpr std::u16string_view kLineBreak = u"\n";
  static constexpr std::u16string_view kPaddingMarker = u"\u2063";
  static constexpr std::u16string_view kKeyMarker = u"@";
  static constexpr std::size_t kInitialLineCapacity = 50;
  static constexpr int kMaxLayoutPages = 101;
  // Bounds on a loaded block.
  static constexpr std::int32_t kMaxSavedChildren = 1024;
  static constexpr std::size_t kMaxSavedText = 1u << 20;

  JournalView();

  // [SECTION] text and builders
  std::u16string& get_TitleBuilder() { return titleBuilder_; }
  std::u16string& get_BodyBuilder() { return bodyBuilder_; }
  std::u16string& get_FirstExtraBuilder() { return firstExtraBuilder_; }
  std::u16string& get_SecondExtraBuilder() { return secondExtraBuilder_; }
  std::u16string& get_ChoiceBuilder() { return choiceBuilder_; }
  const std::u16string& get_FormattedText() const { return formattedText_; }
  const std::u16string& get_RawText() const { return rawText_; }
  const std::u16string& get_EventTitleText() const { return eventTitleText_; }
  const std::u16string& get_TitleText() const { return titleText_; }
  const std::u16string& get_TitleLabelText() const { return titleLabelText_; }
  bool get_TitleShown() const { return titleShown_; }

  // Shows (or hides) the title builder's text as the day title.
  void SetTitle(bool shown);
  void SetTitleLabelText(std::u16string_view text);
  // The body text (the body builder's when empty) with its keys localized.
  void SetBodyText(std::u16string_view text);
  static std::u16string LocalizeEmbeddedKeys(std::u16string_view text);
  void SetCaption(std::u16string_view text);
  const std::u16string& get_CaptionText() const { return captionText_; }
  void RebuildText();
  static std::u16string& AppendLineBreaks(std::u16string& builder, int count, bool onlyIfNotEmpty, bool append,
                                          int insertIndex);
  static void TrimTrailingBreaks(std::u16string& builder, int count);
  void ClearBuilders();
  void ClearBodyText();
  void ClearChoiceBuilder();
  void ClearPages();
  // Replaces the tooltip of every tooltip control (it holds a key) by its localized text.
  void LocalizeLabels();

  // [SECTION] line records
  void AddLine(std::u16string_view text, int kind, int breaks, int spacers, bool force);
  void ReuseLine(int index, std::u16string_view text, int kind, int breaks, int spacers);
  // Inserts between the first neighbours compatible with afterKind and beforeKind.
  void InsertLineBetween(std::u16string_view text, int kind, int breaks, int spacers, int afterKind, int beforeKind,
                         bool force);
  void SetLastLineBreaks(int breaks);
  void LinkLines();
  void ComposeBody(std::u16string& builder) const;
  void ResetLines();
  int FindLine(int start, int kind, int neighbourKind, int mode) const;
  const std::vector<JournalLine>& get_Lines() const { return lines_; }
  int get_LinesInUse() const { return linesInUse_; }

  // [SECTION] pages
  int get_CurrentPage() const { return currentPage_; }
  void set_CurrentPage(int value) { currentPage_ = value; }
  int get_PageCount() const { return pageCount_; }
  void set_PageCount(int value) { pageCount_ = value; }
  bool HasMorePages() const { return pageCount_ > 1; }
  int get_PageSide() const { return side_; }
  void set_PageSide(int value) { side_ = value; }
  // False while a page turn animates.
  bool get_KeepPage() const { return keepPage_; }
  void set_KeepPage(bool value) { keepPage_ = value; }
  // Set while the day's pages are closed for the next-day presentation.
  bool get_NextDayShown() const { return nextDayShown_; }
  void set_NextDayShown(bool value) { nextDayShown_ = value; }
  // Lays the body text out in pages; without page labels to measure, nothing changes.
  void LayoutPages(std::u16string_view extraText, int extraPages);
  // What the first page label measured after laying out the current text.
  struct PageMeasure {
    float contentHeight = 0;  // the laid-out text's height
    float labelHeight = 0;    // one page
    float fontSize = 0;       // in pixels
  };
  // The page layout from a measure: the page count (capped), the trailing breaks not
  // counted as text, and the blank lines that fill the last page.
  struct PageLayout {
    int pages = 1;
    int trailingBreaks = 0;
    bool padded = false;
    float gap = 0;
    int paddingBreaks = 0;
  };
  static PageLayout ComputePageLayout(const PageMeasure& measure, std::u16string_view formattedText);
  // Lays the formatted text out by a measure: pads the last page, appends the extra
  // text and sets the page count; answers the text the page labels are to show.
  std::u16string ApplyPageLayout(const PageMeasure& measure, std::u16string_view extraText, int extraPages,
                                 bool characterWrap);
  // Shows the page on a side's label: at a first page scrolled to the end turned to
  // (bottom forward, top back), else by whole label heights to the current page.
  void ShowPageLabel(int side, bool forward, bool atFirstPage);
  // The open book as a side shows the current page: that side's label shows; with the
  // right side showing, the left one keeps the page before it (scrolled to it), and
  // with the left side showing, the right one is blank until the next turn. The text
  // read last stays when the reading moves on to the day's status and choice.
  void ShowSpread(int side);
  // Both sides' labels hidden: the book is closed.
  void HidePageLabels();
  // The leaf turning over the spine when a turn changes the page side: the forward or
  // the back turn plays from its start, the other one stops.
  void PlayPageTurn(bool forward);
  // The chosen decorations of a page on a side; the second only where the padding left
  // more than half a page blank.
  void ShowPageDecorations(int page, int side);
  void ShowDecoration(int page, int side, int decorationPage, std::u16string_view decorationName, bool allowed);
  // Each pick first hides the previous choice under every decoration host.
  void PickFirstDecoration(int chancePercent);
  void PickSecondDecoration(int chancePercent);
  const std::u16string& get_FirstDecorationName() const { return firstDecorationName_; }
  int get_FirstDecorationPage() const { return firstDecorationPage_; }
  const std::u16string& get_SecondDecorationName() const { return secondDecorationName_; }
  int get_SecondDecorationPage() const { return secondDecorationPage_; }
  void set_DecorationNames(std::vector<std::u16string> first, std::vector<std::u16string> second) {
    firstDecorationNames_ = std::move(first), secondDecorationNames_ = std::move(second);
  }
  float get_PageGap() const { return pageGap_; }

  // [SECTION] open, pause and panels
  bool get_IsOpen() const { return isOpen_; }
  // Opening plays the open playable (unless it plays); closing stops the close playable.
  void set_IsOpen(bool open);
  // The session's book-opened event when true, book-closed when false.
  void RaiseOpenedOrClosed(bool opened);
  // Running: pages cannot be turned. Pausing the view is what lets the player turn.
  bool get_IsRunning() const { return !isPaused_; }
  bool get_IsPaused() const { return isPaused_; }
  // True for the second after a pause change; further changes are refused meanwhile.
  bool get_Busy() const { return busy_; }
  void set_Busy(bool value) { busy_ = value; }
  // The side-panel routine, for the session to start on itself: busy for one second of
  // game time, then the callback (when there is one). Disposed early, it calls nothing.
  engine::Routine MakeResumeClosure(std::function<void()> callback);
  // Applies a pause change; false when refused (busy, or already in that state). The
  // caller runs the follow-up (the session's notification) on success.
  bool SetPaused(bool paused);
  // Hidden side control stays hidden while `locked`; shows by its object's active flag.
  void SetSideControlVisible(bool show, bool remember, bool locked);
  bool get_SideControlVisible() const { return sideVisible_; }
  bool get_SideWanted() const { return sideWanted_; }
  // The pause menu's handlers: hide without remembering, and show again when wanted.
  void HideSidePanelTemporarily();
  void RestoreSidePanel();
  // The next-day presentation: done ends it, otherwise it begins.
  void NotifyNextDay(bool done);
  // At the session's start: follows the pause menu, sizes the caption for the language
  // that needs it, and shows the current hint again.
  void Initialize();
  static constexpr std::u16string_view kLargeCaptionLanguage = u"ja";
  static constexpr int kLargeCaptionFontSize = 31;
  static constexpr float kLargeCaptionY = 0.13f;
  // Shows or hides the status panel; shown, fills bar B with first and bar A with second.
  void ShowStatusBars(bool show, float first, float second);
  // Shows floor(value) whole sprites, the next one filled by the fraction, and past the
  // last sprite the overflow label (its prefix and the amount beyond the bar).
  static void FillBar(const std::vector<engine::Ref<dfSprite>>& sprites, dfLabel* overflow, float value);
  static constexpr std::u16string_view kOverflowPrefix = u"+";
  static constexpr std::u16string_view kStatusLabelName = u"StatusText";
  void SetStatusText(std::u16string_view text);
  bool get_StatusShown() const { return statusShown_; }
  float get_StatusFirst() const { return statusFirst_; }
  float get_StatusSecond() const { return statusSecond_; }
  void SetEventTexts(std::u16string_view title, std::u16string_view a, std::u16string_view b, std::u16string_view c,
                     std::u16string_view d);
  const std::vector<std::u16string>& get_EventTexts() const { return eventTexts_; }
  // Each entry panel shows exactly when its object has that name (empty hides all).
  void ShowEntryByName(std::u16string_view name);
  const std::u16string& get_EntryName() const { return entryName_; }
  void SetBackgroundActive(bool active);
  bool get_BackgroundActive() const { return backgroundActive_; }
  void ToggleOverlayControl();
  bool get_OverlayToggled() const { return overlayToggled_; }
  void SetInputBlockerActive(bool active);
  bool get_InputBlockerActive() const { return inputBlocker_; }
  // Shows the continue control, or hides it (the rescue countdown keeps it hidden).
  void ShowContinueControl(bool show);
  bool get_ContinueShown() const { return continueShown_; }
  void SetExtraPanelVisible(bool visible);
  void SetMainControlShown(bool shown);
  // The overlay and its two choice controls, both back at the unselected opacity.
  static constexpr std::u16string_view kChoiceControlName1 = u"ChoiceOne";
  static constexpr std::u16string_view kChoiceControlName2 = u"ChoiceTwo";
  static constexpr float kUnselectedOpacity = 0.3f;
  void ShowOverlay(bool show);
  static void SetNamedControlOpacity(std::u16string_view name, bool selected, bool alsoVisibility,
                                     float selectedOpacity, float otherOpacity);
  // The hint line: the key's text, the default hint for no key, nothing for kNoHintKey.
  static constexpr std::u16string_view kNoHintKey = u"hint_none";
  void SetHintKey(std::u16string_view key);
  void ClearHint() { SetHintKey({}); }
  // The character panel's two child containers.
  static constexpr std::u16string_view kCharacterSlotsName = u"Slots";
  static constexpr std::u16string_view kCharacterOthersName = u"Others";
  const std::vector<engine::Ref<ItemSlot>>& get_CharacterSlots() const { return characterSlots; }
  // Redraws the ration buttons of every character but the one whose ration is pending.
  void RefreshCharacterSlots();
  void ShowCharacterPanel(bool show, bool refreshOthers, const CharacterStats* character);
  const std::u16string& get_HintKey() const { return hintKey_; }
  void set_HintKey(std::u16string_view key) { hintKey_.assign(key.begin(), key.end()); }

  // Shows or hides a scene object (hiding hides its children first).
  // An object with a toolkit control shows by the control's visibility; the shelter's
  // objects without one (the family members held as items, which show as portraits)
  // show by their active flag.
  static void SetChildControlsEnabled(engine::GameObject* object, bool enable);
  static bool IsControlVisible(const engine::GameObject* object);
  // Finds the named object (under parent when given, nearest first, else in the scene), applies
  // SetChildControlsEnabled and answers it; null when not found.
  static engine::GameObject* FindAndSetChildControls(std::u16string_view name, bool enable,
                                                     engine::GameObject* parent);
  static engine::GameObject* FindChildControl(std::u16string_view name, engine::GameObject* parent);
  static bool IsChildControlVisible(std::u16string_view name, engine::GameObject* parent);
  // The panel whose direct children's visibility is saved.
  void set_MainPanel(engine::GameObject* panel);

  // [SECTION] pointer marker
  // The scene object of the marker placed where the player touches.
  static constexpr std::u16string_view kPointerMarkerName = u"PointerMarker";
  static constexpr int kMarkerCounterStep = 7;
  // Shows the marker where the pointer's ray meets the marker's parent; the first time
  // it shows, the event manager's counter grows by kMarkerCounterStep.
  void PlacePointerMarker();
  void HandleClick() { PlacePointerMarker(); }

  // [SECTION] event cards
  // Item icons are named by ItemData::IconName; a request of more than one names the
  // icon with its count.
  static constexpr std::u16string_view kIconCountFormat = u"{0}_{1}";
  // The card of an event with that many items (1 to 4), or null.
  dfControl* CardFor(int itemCount) const;
  // Fills the card of the event's item count: each choice button the event's item i.
  void ShowEventCard(const EventAsset* event);
  // Shows or hides the current event's card; with filter, clears every choice but the
  // offered item (and, asked, all but the first or the second supply).
  void ShowCurrentEvent(bool show, bool filter, const ItemData* item, bool filterFirst, bool filterSecond);

  // [SECTION] item labels
  // Shows an item change at a screen point: the label with the text (when there is
  // one), the icon with the sprite name lifted above it, the label's x on the icon's.
  void ShowItemIconAt(bool show, std::u16string_view name, std::u16string_view text, float screenX, float screenY);
  // Places a label 25 pixels (plus its height and the lift) above a screen point, kept
  // on the screen; an icon's text is its sprite name.
  void ShowLabelNear(dfControl* label, bool show, std::u16string_view text, float liftX, float liftY, float screenX,
                     float screenY);
  static constexpr float kLabelGap = 25.0f;
  // Whether (x, y) lies within the control's local pixel rectangle, bounds included.
  static bool IsPointInside(dfControl* control, float x, float y);

  // [SECTION] prop sprites and atlases
  // The entry value naming the atlas of a variant's sprites, and what joins the parts
  // of a sprite name.
  static constexpr std::u16string_view kAtlasKey = u"atlas";
  static constexpr std::u16string_view kSpriteNameSeparator = u"_";
  // Each prop's sprite: with an entry, from the atlas the entry names, called
  // entry id + separator + variant + separator + the prop's extra; without, no sprite.
  void BuildItemText(const std::vector<std::shared_ptr<CharacterPropRecord>>& props, const NamedEntry* entry,
                     std::u16string_view variant);
  // The sprites of a character's variant props (no variant: none).
  void ApplyVariantSprites(bool hasVariant, const std::vector<std::shared_ptr<CharacterPropRecord>>& props,
                           const NamedEntry* entry, std::u16string_view characterName);
  // The first atlas of that object name, loaded; null when there is none.
  dfAtlas* FindAtlas(std::u16string_view name);
  void UnloadAtlases();

  // [SECTION] scene references (set by the scene builder; any may be missing)
  std::vector<engine::Ref<dfAtlas>> atlases;
  // One card per event item count, 1 to 4.
  std::vector<engine::Ref<dfControl>> eventCards;
  engine::Ref<dfControl> itemIcon;
  engine::Ref<dfLabel> itemLabel;
  engine::Ref<dfControl> statusPanel;
  std::vector<engine::Ref<dfSprite>> barSegmentsA;
  std::vector<engine::Ref<dfSprite>> barSegmentsB;
  engine::Ref<dfLabel> barLabelA;
  engine::Ref<dfLabel> barLabelB;
  engine::Ref<engine::ui::Text> titleText;
  engine::Ref<dfLabel> titleLabel;
  // One per page side: the decorations are their named children.
  std::vector<engine::Ref<dfControl>> decorationHosts;
  // One per page side, all holding the whole text; the first one is measured.
  std::vector<engine::Ref<dfRichTextLabel>> pageLabels;
  engine::Ref<dfRichTextLabel> captionLabel;
  engine::Ref<dfRichTextLabel> eventTitleLabel;
  engine::Ref<dfLabel> eventTextLabelA;
  engine::Ref<dfLabel> eventTextLabelB;
  engine::Ref<dfLabel> eventTextLabelC;
  engine::Ref<dfLabel> eventNoteLabel;
  engine::Ref<dfControl> extraPanel;
  engine::Ref<dfControl> characterPanel;
  engine::Ref<dfControl> defaultHint;
  engine::Ref<dfLabel> hintLabel;
  engine::Ref<dfControl> overlay;
  engine::Ref<dfControl> continueControl;
  engine::Ref<dfControl> overlayToggle;
  engine::Ref<engine::Component> inputBlocker;
  engine::Ref<engine::GameObject> background;
  engine::Ref<dfPlayableBase> openPlayable;
  engine::Ref<dfPlayableBase> closePlayable;
  engine::Ref<dfPlayableBase> pageTurnForward;
  engine::Ref<dfPlayableBase> pageTurnBack;
  std::vector<engine::Ref<dfControl>> tooltipControls;
  std::vector<engine::Ref<dfControl>> entryPanels;
  std::vector<engine::Ref<engine::GameObject>> rationSlots;
  std::vector<engine::Ref<ItemSlot>> characterSlots;
  engine::Ref<engine::Component> sideControl;

  // [SECTION] saved block
  void SaveState(engine::BinaryWriter& writer) const;
  // Reads into this view only when the whole block reads; false leaves it unchanged.
  bool LoadState(engine::BinaryReader& reader);
  // The block as read, before anything of a view is touched: a load reads every block of
  // the save first and applies them only once all have read.
  struct SavedState {
    bool open = false;
    std::vector<std::pair<std::u16string, bool>> children;
    std::u16string raw;
    std::u16string secondName;
    int secondPage = 0;
    std::u16string firstName;
    int firstPage = 0;
    std::u16string hint;
  };
  static bool ReadState(engine::BinaryReader& reader, SavedState& state);
  void ApplyState(SavedState&& state);

 private:
  void SetPageLabelTexts(std::u16string_view text);
  void HideDecorationEverywhere(std::u16string_view name);

  engine::Ref<engine::GameObject> mainPanel_;
  std::vector<std::u16string> firstDecorationNames_;
  std::vector<std::u16string> secondDecorationNames_;
  bool nextDayShown_ = false;
  bool isPaused_ = false;
  bool busy_ = false;
  bool isOpen_ = false;
  bool sideWanted_ = false;
  bool sideVisible_ = false;
  bool keepPage_ = true;
  float pageGap_ = 0.0f;
  int currentPage_ = 0;
  int pageCount_ = 1;
  int side_ = 0;
  std::u16string formattedText_;
  std::u16string rawText_;
  std::u16string captionText_;
  std::u16string eventTitleText_;
  std::u16string hintKey_;
  std::u16string firstDecorationName_;
  int firstDecorationPage_ = -1;
  std::u16string secondDecorationName_;
  int secondDecorationPage_ = -1;
  std::u16string titleBuilder_;
  std::u16string bodyBuilder_;
  std::u16string firstExtraBuilder_;
  std::u16string secondExtraBuilder_;
  std::u16string choiceBuilder_;
  int linesInUse_ = 0;
  std::vector<JournalLine> lines_;
  std::u16string titleText_;
  std::u16string titleLabelText_;
  bool titleShown_ = false;
  bool statusShown_ = false;
  float statusFirst_ = 0.0f;
  float statusSecond_ = 0.0f;
  std::vector<std::u16string> eventTexts_;
  std::u16string entryName_;
  bool backgroundActive_ = false;
  bool overlayToggled_ = false;
  bool inputBlocker_ = false;
  bool continueShown_ = false;
};
