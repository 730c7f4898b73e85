/*
 * Composes a journal day from line records, spreads it over pages, and drives the cards, bars,
 * icons and saved state around it. RebuildText links the records and joins them into bodyBuilder_;
 * SetBodyText keeps the raw text, localizes it and hands it to the page labels. LayoutPages
 * measures the first label, so it has to come after SetBodyText, and the decoration picks use the
 * page count it leaves. The labels hold the same text, and a page is a scroll position in it.
 */
#include "screens/journal/journal_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/binary_stream.h"
#include "engine/game_object.h"
#include "engine/math/mathf.h"
#include "engine/random.h"
#include "engine/routine.h"
#include "engine/text/char_class.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "framework/localization_table.h"
#include "framework/service_locator.h"
#include "simulation/event_asset.h"
#include "simulation/event_item_choice.h"
#include "simulation/session_manager.h"
#include "simulation/simulation_names.h"
#include "world/character/item_catalogue.h"
#include "world/character/item_data.h"
#include "framework/profile_store.h"
#include "engine/text/format.h"
#include "engine/text/text_util.h"
#include "framework/named_entry.h"
#include "simulation/character_prop_record.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_control.h"
#include "ui/core/df_gui_manager.h"
#include "engine/screen.h"
#include "ui/controls/df_sprite.h"
#include "ui/text/controls/df_label.h"
#include "ui/text/controls/df_rich_text_label.h"
#include "ui/tweens/df_playable_base.h"
#include "framework/settings_manager.h"
#include "screens/menu/ui_text_extensions.h"

namespace {

void ReplaceAll(std::u16string& text, std::u16string_view what, std::u16string_view with) {
  // An empty search text would be found at every position and the loop would never end.
  if (what.empty()) return;
  std::size_t at = 0;
  while ((at = text.find(what, at)) != std::u16string::npos) {
    text.replace(at, what.size(), with);
    // Steps past the replacement, so text just written is not searched again. Taking "ab" out of
    // "aabb" thus leaves "ab".
    at += with.size();
  }
}

bool IsKeyChar(char16_t c) { return engine::IsLetterOrDigit(c) || c == u'_'; }

void AppendWithUnmarkedKeys(std::u16string& out, std::u16string_view text) {
  // Saves written before the texts carried the key marker hold their keys bare
  // (`ev_trader_text`): a word of key characters with an underscore, that named with the
  // marker is a row of the table, is shown as that row. Other words stay as they are.
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsKeyChar(text[i])) {
      out += text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && IsKeyChar(text[end])) ++end;
    const std::u16string_view word = text.substr(i, end - i);
    bool replaced = false;
    // The underscore is the cheap first test: a plain word like "trader" is copied without asking
    // the table.
    if (word.find(u'_') != std::u16string_view::npos) {
      std::u16string marked(JournalView::kKeyMarker);
      marked += word;
      std::u16string localized = LocalizationTable::Lookup(marked);
      // A lookup that returns the key unchanged counts as no such row, and the word is then copied
      // as it stood.
      if (localized != marked) {
        out += localized;
        replaced = true;
      }
    }
    if (!replaced) out += word;
    i = end;
  }
}

}  // namespace

JournalView::JournalView() { lines_.reserve(kInitialLineCapacity); }

// [SECTION] text and builders

void JournalView::SetTitle(bool shown) {
  titleShown_ = shown;
  // Hiding changes the flag alone; the title's text is taken from the builder when it is shown.
  if (!shown) return;
  titleText_ = titleBuilder_;
  if (engine::ui::Text* text = titleText.get()) UITextExtensions::SetText(text, titleText_);
}

void JournalView::SetTitleLabelText(std::u16string_view text) {
  titleLabelText_.assign(text.begin(), text.end());
  if (dfLabel* label = titleLabel.get()) label->set_Text(titleLabelText_);
}

void JournalView::SetCaption(std::u16string_view text) {
  captionText_.assign(text.begin(), text.end());
  if (dfRichTextLabel* label = captionLabel.get()) label->set_Text(captionText_);
}

void JournalView::SetPageLabelTexts(std::u16string_view text) {
  for (const auto& ref : pageLabels) {
    if (dfRichTextLabel* label = ref.get()) label->set_Text(text);
  }
}

void JournalView::LocalizeLabels() {
  for (const auto& ref : tooltipControls) {
    // The tooltip's own text serves as the key, and the result is written over it.
    if (dfControl* control = ref.get()) control->set_Tooltip(LocalizationTable::Lookup(control->get_Tooltip()));
  }
}

void JournalView::SetBodyText(std::u16string_view text) {
  // An empty argument stands for whatever bodyBuilder_ holds, which is how RebuildText passes on
  // the text it has just composed.
  const std::u16string source = text.empty() ? bodyBuilder_ : std::u16string(text);
  // The source is kept whether or not it held keys: keeping an older body when it held
  // none would bring back a previous day's text after a reload.
  rawText_ = source;
  formattedText_ = LocalizeEmbeddedKeys(source);
  SetPageLabelTexts(formattedText_);
}

std::u16string JournalView::LocalizeEmbeddedKeys(std::u16string_view text) {
  if (text.empty()) return std::u16string();
  // Written in one pass, each key at its own place: replacing every occurrence of a key
  // in a copy would also rewrite the head of a longer key that starts with it
  // (`@jl_ted_status_low_a` inside `@jl_ted_status_low_a_warning`).
  std::u16string out;
  out.reserve(text.size());
  const char16_t m = kKeyMarker.front();
  std::size_t pos = 0;
  std::size_t copied = 0;
  bool closed = false;
  while (pos < text.size()) {
    pos = text.find(kKeyMarker, pos);
    if (pos == std::u16string_view::npos) break;
    // Starts past the marker's first character, so the marker itself does not end the key. With
    // "@" as the marker, "@a@b" is read as "@a", stopped by the second "@", and then as "@b".
    std::size_t n = closed ? 0 : 1;
    while (pos + n < text.size()) {
      const char16_t c = text[pos + n];
      if (!IsKeyChar(c)) break;
      if (!closed && c == m && text.compare(pos + n, kKeyMarker.size(), kKeyMarker) == 0) {
        closed = true;
        break;
      }
      closed = false;
      ++n;
    }
    // Only a marker made of key characters can close a key; with nothing read, step on.
    if (n == 0) n = kKeyMarker.size();
    // The text between the last key and this one goes out first, with its bare keys resolved. For
    // "Hi @jl_a." that is "Hi ", then the row for "@jl_a"; the full stop follows after the loop.
    AppendWithUnmarkedKeys(out, text.substr(copied, pos - copied));
    out += LocalizationTable::Lookup(text.substr(pos, n));
    pos += n;
    copied = pos;
  }
  AppendWithUnmarkedKeys(out, text.substr(copied));
  return out;
}

// g++ 12 warns falsely (-Wrestrict) about libstdc++'s own copy inside std::string
// concatenation once it is inlined here (GCC bug 105329); the code is correct.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
// The order matters: the breaks must be linked before the lines are joined, and SetBodyText reads
// the joined result. ComposeBody appends, so bodyBuilder_ has to be emptied beforehand or the
// earlier text would stay in front.
void JournalView::RebuildText() {
  LinkLines();
  ComposeBody(bodyBuilder_);
  SetBodyText({});
}

std::u16string& JournalView::AppendLineBreaks(std::u16string& builder, int count, bool onlyIfNotEmpty, bool append,
                                              int insertIndex) {
  // With onlyIfNotEmpty an empty builder gets no breaks, so a text never starts with blank lines.
  // The padding marker is removed below in either case.
  if (!(onlyIfNotEmpty && builder.empty())) {
    for (int i = 0; i < count; ++i) {
      if (append) {
        builder += kLineBreak;
      } else {
        // An index outside the text is pulled to its nearest end. All the breaks go in at the same
        // index and so stand together.
        const auto at = static_cast<std::size_t>(std::clamp(insertIndex, 0, static_cast<int>(builder.size())));
        builder.insert(at, kLineBreak);
      }
    }
  }
  ReplaceAll(builder, kPaddingMarker, u"");
  return builder;
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void JournalView::TrimTrailingBreaks(std::u16string& builder, int count) {
  if (builder.empty() || count <= 0) return;
  const auto span = static_cast<std::ptrdiff_t>(count) * static_cast<std::ptrdiff_t>(kLineBreak.size());
  // The window stops one character short of the end. With a text of 10, a count of 2 and a break
  // one character long, positions 7 and 8 are searched and the last character is kept. Other text
  // inside the window survives, since just the breaks are taken out of it.
  const auto start = static_cast<std::ptrdiff_t>(builder.size()) - (span + 1);
  // A builder no longer than the window and one or two characters is left untouched.
  if (start <= 0) return;
  std::u16string tail = builder.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(span));
  ReplaceAll(tail, kLineBreak, u"");
  builder.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(span), tail);
}

// Empties what a new day is built from. The formatted text and the labels keep their content until
// SetBodyText runs.
void JournalView::ClearBuilders() {
  titleBuilder_.clear();
  bodyBuilder_.clear();
  ResetLines();
  secondExtraBuilder_.clear();
  firstExtraBuilder_.clear();
}

void JournalView::ClearBodyText() {
  bodyBuilder_.clear();
  formattedText_.clear();
  ResetLines();
}

void JournalView::ClearChoiceBuilder() {
  choiceBuilder_.clear();
  eventTitleText_.clear();
}

void JournalView::ClearPages() {
  // An empty journal still counts as one page, which keeps page numbers such as pageCount_ - 1
  // from going below zero.
  pageCount_ = 1;
  SetPageLabelTexts({});
}

// [SECTION] line records

void JournalView::AddLine(std::u16string_view text, int kind, int breaks, int spacers, bool force) {
  if (text.empty() && !force) return;
  // Records in use come first in lines_, cleared spares after them. A spare is refilled before the
  // vector grows, and linesInUse_ marks the border.
  if (linesInUse_ < static_cast<int>(lines_.size())) {
    ReuseLine(linesInUse_, text, kind, breaks, spacers);
  } else {
    lines_.emplace_back(text, kind, breaks, spacers);
  }
  ++linesInUse_;
}

void JournalView::ReuseLine(int index, std::u16string_view text, int kind, int breaks, int spacers) {
  if (index < 0 || index >= static_cast<int>(lines_.size())) return;
  lines_[static_cast<std::size_t>(index)].Set(text, kind, breaks, spacers);
}

void JournalView::InsertLineBetween(std::u16string_view text, int kind, int breaks, int spacers, int afterKind,
                                    int beforeKind, bool force) {
  if (text.empty() && !force) return;
  int p = -1;
  bool found = false;
  // Kind 0 stands for an edge of the list: as afterKind it asks for a place before the first line,
  // as beforeKind for one after the last.
  if (afterKind == 0 && !lines_.empty()) {
    found = lines_.front().MatchesKind(beforeKind);
    if (found) p = 0;
  }
  bool appendNow = false;
  if (!found && beforeKind == 0 && linesInUse_ > 0 &&
      lines_[static_cast<std::size_t>(linesInUse_ - 1)].MatchesKind(afterKind)) {
    appendNow = true;
  }
  if (!found && !appendNow) {
    // Looks for the first pair of neighbours that fits. In a list of kinds 5, 6, 12, asking for
    // after 6 and before 12 gives p = 2, so the new line pushes the 12 back. A kind 0 record marks
    // the start of the spares and ends the search.
    for (std::size_t i = 1; i < lines_.size(); ++i) {
      if (lines_[i].get_Kind() == 0) break;
      if (lines_[i - 1].MatchesKind(afterKind) && lines_[i].MatchesKind(beforeKind)) {
        p = static_cast<int>(i);
        break;
      }
    }
  }
  // No fitting place, or one at the end: the line is added after the last one in use.
  if (p < 0) {
    AddLine(text, kind, breaks, spacers, false);
    return;
  }
  // Inserting shifts the later lines and the spares back by one, so the count must rise with it to
  // keep the spares beyond the border.
  lines_.insert(lines_.begin() + p, JournalLine(text, kind, breaks, spacers));
  ++linesInUse_;
}

void JournalView::SetLastLineBreaks(int breaks) {
  if (linesInUse_ > 0) lines_[static_cast<std::size_t>(linesInUse_ - 1)].set_Breaks(breaks);
}

void JournalView::LinkLines() {
  // The loop also passes over the spares; their kind 0 makes LinkTo leave them alone.
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const int previous = i == 0 ? 0 : lines_[i - 1].get_Kind();
    const int next = static_cast<int>(i + 1) < linesInUse_ ? lines_[i + 1].get_Kind() : 0;
    lines_[i].LinkTo(previous, next);
  }
  // The last line's breaks would trail after the text. In a list of kinds 5 and 6 the first gets 1
  // break and the second first gets 3, then 0 here. A single line keeps what it has.
  if (linesInUse_ >= 2) lines_[static_cast<std::size_t>(linesInUse_ - 1)].set_Breaks(0);
}

void JournalView::ComposeBody(std::u16string& builder) const {
  for (const auto& line : lines_) line.AppendTo(builder);
}

void JournalView::ResetLines() {
  // The records stay in the vector, cleared, for AddLine to refill.
  for (auto& line : lines_) line.Clear();
  linesInUse_ = 0;
}

int JournalView::FindLine(int start, int kind, int neighbourKind, int mode) const {
  for (int i = std::max(0, start); i < static_cast<int>(lines_.size()); ++i) {
    const auto& line = lines_[static_cast<std::size_t>(i)];
    if (line.get_Kind() != kind) continue;
    // Both neighbours are held to the same neighbourKind. A first line has no neighbour before it
    // and passes when neighbourKind is 0 or 1; a last line passes when mode is 0 or 1.
    const bool previousOk = i > 0 ? lines_[static_cast<std::size_t>(i - 1)].MatchesKind(neighbourKind)
                                  : (neighbourKind == 0 || neighbourKind == 1);
    const bool nextOk = i + 1 < linesInUse_ ? lines_[static_cast<std::size_t>(i + 1)].MatchesKind(neighbourKind)
                                            : (mode == 0 || mode == 1);
    if (previousOk && nextOk) return i;
  }
  return -1;
}

// [SECTION] pages

void JournalView::LayoutPages(std::u16string_view extraText, int extraPages) {
  // Measuring needs the page labels; a journal without them keeps its single page.
  dfRichTextLabel* first = pageLabels.empty() ? nullptr : pageLabels.front().get();
  if (first == nullptr) return;
  PageMeasure measure;
  // The content height belongs to the text the label holds now, so the measure is taken before the
  // padded text replaces it below.
  measure.contentHeight = first->get_ContentSize().y;
  measure.labelHeight = first->get_Height();
  measure.fontSize = static_cast<float>(first->get_FontSize());
  const SettingsManager* settings = SettingsManager::Instance();
  const bool characterWrap = settings != nullptr && settings->UsesCharacterWrap();
  SetPageLabelTexts(ApplyPageLayout(measure, extraText, extraPages, characterWrap));
}

void JournalView::ShowPageLabel(int side, bool forward, bool atFirstPage) {
  if (side < 0 || side >= static_cast<int>(pageLabels.size())) return;
  dfRichTextLabel* label = pageLabels[static_cast<std::size_t>(side)].get();
  dfRichTextLabel* first = pageLabels.front().get();
  if (label == nullptr || first == nullptr) return;
  if (!atFirstPage) {
    // Page 2 of a label 600 high starts at 1200. The first label's height is the unit for both
    // sides, because the layout was computed from it.
    label->set_ScrollPosition(engine::Vector2(0.0f, first->get_Height() * static_cast<float>(currentPage_)));
  } else if (forward) {
    label->ScrollToBottom();
  } else {
    label->ScrollToTop();
  }
}

void JournalView::ShowSpread(int side) {
  if (pageLabels.size() != 2 || side < 0 || side > 1) return;
  dfRichTextLabel* shown = pageLabels[static_cast<std::size_t>(side)].get();
  dfRichTextLabel* facing = pageLabels[static_cast<std::size_t>(1 - side)].get();
  dfRichTextLabel* first = pageLabels.front().get();
  if (shown == nullptr || facing == nullptr || first == nullptr) return;
  shown->Show();
  // The second side faces the page before its own: with page 3 there and a height of 600, the
  // first side scrolls to 1200. On side 0, or on page 0, there is nothing to face, so the other
  // label is hidden.
  if (side == 1 && currentPage_ >= 1) {
    facing->set_ScrollPosition(engine::Vector2(0.0f, first->get_Height() * static_cast<float>(currentPage_ - 1)));
    facing->Show();
  } else {
    facing->Hide();
  }
}

void JournalView::HidePageLabels() {
  for (const auto& ref : pageLabels) {
    if (dfRichTextLabel* label = ref.get()) label->Hide();
  }
}

engine::Routine JournalView::MakeResumeClosure(std::function<void()> callback) {
  busy_ = true;
  co_await engine::WaitForSeconds(1.0f);
  // While busy_ is set SetPaused refuses every change. It is cleared before the callback, so the
  // callback may pause or resume.
  busy_ = false;
  if (callback) callback();
}

void JournalView::PlayPageTurn(bool forward) {
  dfPlayableBase* other = (forward ? pageTurnBack : pageTurnForward).get();
  // A turn still running the other way is ended first. For two JournalPageTurns over the same
  // leaves this matters: Stop puts the leaves back at rest, and Play then measures them there.
  if (other != nullptr && other->get_IsPlaying()) other->Stop();
  if (dfPlayableBase* turn = (forward ? pageTurnForward : pageTurnBack).get()) turn->Play();
}

void JournalView::ShowPageDecorations(int page, int side) {
  const dfRichTextLabel* first = pageLabels.empty() ? nullptr : pageLabels.front().get();
  // The second decoration needs more than half a page free below the text: with a label 600 high,
  // a gap above 300.
  const bool roomForSecond = first != nullptr && pageGap_ > first->get_Height() * 0.5f;
  ShowDecoration(page, side, firstDecorationPage_, firstDecorationName_, true);
  ShowDecoration(page, side, secondDecorationPage_, secondDecorationName_, roomForSecond);
}

void JournalView::ShowDecoration(int page, int side, int decorationPage, std::u16string_view decorationName,
                                 bool allowed) {
  if (decorationName.empty() || side < 0 || side >= static_cast<int>(decorationHosts.size())) return;
  dfControl* host = decorationHosts[static_cast<std::size_t>(side)].get();
  if (host == nullptr) return;
  if (dfControl* decoration = host->Find(engine::ToUtf8(decorationName))) {
    // The same call shows the decoration on its own page and hides it on the others, so it has to
    // run for each page that comes into view.
    decoration->set_IsVisible(page == decorationPage && allowed);
  }
}

void JournalView::HideDecorationEverywhere(std::u16string_view name) {
  if (name.empty()) return;
  const std::string utf8 = engine::ToUtf8(name);
  // The decoration may have been shown on either side, so it is hidden under every host.
  for (const auto& ref : decorationHosts) {
    dfControl* host = ref.get();
    if (dfControl* decoration = host != nullptr ? host->Find(utf8) : nullptr) decoration->set_IsVisible(false);
  }
}

JournalView::PageLayout JournalView::ComputePageLayout(const PageMeasure& measure, std::u16string_view text) {
  PageLayout layout;
  // Breaks among the last three positions are blank lines, not text: each distinct
  // one found there lowers the text height by a line.
  const std::size_t breakLength = kLineBreak.size();
  const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(text.size()) - static_cast<std::ptrdiff_t>(3 * breakLength);
  // Texts no longer than three breaks skip the count, which leaves trailingBreaks as it was set
  // up.
  if (first >= 1) {
    std::size_t start = static_cast<std::size_t>(first);
    std::size_t previous = std::u16string_view::npos;
    for (;;) {
      const std::size_t found = text.find(kLineBreak, start);
      if (found == std::u16string_view::npos) break;
      // The search moves on by one break length each time and can meet the same break again, so
      // previous keeps it from counting twice. With one-character breaks at 98 and 99 of a text of
      // 100, starts 97 and 98 both find 98, and start 99 finds 99: two breaks.
      if (found != previous) ++layout.trailingBreaks;
      start += breakLength;
      previous = found;
    }
  }
  const float textHeight = measure.contentHeight - measure.fontSize * static_cast<float>(layout.trailingBreaks);
  float covered = measure.labelHeight;
  // A content height of 1300 with font size 20 and two trailing breaks gives a text height of
  // 1260. Labels of 600 cover 600, 1200, then 1800, so two pages are added. The page cap also ends
  // the loop when the label has no height.
  while (textHeight > covered && layout.pages < kMaxLayoutPages) {
    covered += measure.labelHeight;
    ++layout.pages;
  }
  // A text that ends on a page boundary needs no padding; one over the page cap gets none.
  const float fraction = measure.labelHeight > 0 ? std::fmod(measure.contentHeight / measure.labelHeight, 1.0f) : 0.0f;
  if (textHeight <= covered && fraction != 0.0f) {
    layout.padded = true;
    layout.gap = covered - textHeight;
    // With 1800 covered and 1260 of text the gap is 540, which at font size 20 makes 27 breaks.
    layout.paddingBreaks = measure.fontSize > 0 ? engine::Mathf::RoundToInt(layout.gap / measure.fontSize) : 0;
  }
  return layout;
}

std::u16string JournalView::ApplyPageLayout(const PageMeasure& measure, std::u16string_view extraText, int extraPages,
                                            bool characterWrap) {
  currentPage_ = 0;
  side_ = 0;
  const PageLayout layout = ComputePageLayout(measure, formattedText_);
  bodyBuilder_ = formattedText_;
  if (layout.padded) {
    pageGap_ = layout.gap;
    // The padding fills the rest of the last text page, so that the extra text added next begins
    // at the top of a page of its own.
    AppendLineBreaks(bodyBuilder_, layout.paddingBreaks, true, true, 0);
  }
  bodyBuilder_.append(extraText);
  std::u16string shown = bodyBuilder_;
  // Under character wrap the newlines are taken out of the shown text, while bodyBuilder_ keeps
  // them.
  if (characterWrap) shown.erase(std::remove(shown.begin(), shown.end(), u'\n'), shown.end());
  // From here formattedText_ includes the padding and the extra text. Another layout needs
  // SetBodyText first, or the extra text would be added a second time.
  formattedText_ = shown;
  pageCount_ = layout.pages + extraPages;
  return shown;
}

void JournalView::PickFirstDecoration(int chancePercent) {
  // The old decoration must be hidden while its name is still known. This comes before every early
  // return, so a failed pick leaves none showing.
  HideDecorationEverywhere(firstDecorationName_);
  firstDecorationName_.clear();
  firstDecorationPage_ = -1;
  // The draw runs from 0 to 99: a chance of 30 lets 0 to 29 through, 0 never passes and 100 always
  // does.
  if (engine::Random::Range(0, 100) >= chancePercent) return;
  if (firstDecorationNames_.empty()) return;
  const auto& name =
      firstDecorationNames_[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(firstDecorationNames_.size())))];
  if (name.empty()) return;
  firstDecorationName_ = name;
  // Any page from 0 to pageCount_ - 1 can be drawn, so the pages must have been laid out before.
  firstDecorationPage_ = engine::Random::Range(0, pageCount_);
}

void JournalView::PickSecondDecoration(int chancePercent) {
  HideDecorationEverywhere(secondDecorationName_);
  secondDecorationName_.clear();
  secondDecorationPage_ = -1;
  // A single page gets no second decoration, but the previous one has already been removed above.
  if (pageCount_ < 2) return;
  if (engine::Random::Range(0, 100) >= chancePercent) return;
  if (secondDecorationNames_.empty()) return;
  const auto& name = secondDecorationNames_[static_cast<std::size_t>(
      engine::Random::Range(0, static_cast<int>(secondDecorationNames_.size())))];
  if (name.empty()) return;
  secondDecorationName_ = name;
  // Always the last page, where the layout leaves the free space that ShowPageDecorations tests
  // for.
  secondDecorationPage_ = pageCount_ - 1;
}

// [SECTION] open, pause and panels

void JournalView::set_IsOpen(bool open) {
  isOpen_ = open;
  if (open) {
    // Opening again while the animation runs does not start it over.
    if (dfPlayableBase* playable = openPlayable.get(); playable != nullptr && !playable->get_IsPlaying()) playable->Play();
  } else if (dfPlayableBase* playable = closePlayable.get()) {
    playable->Stop();
  }
}

void JournalView::RaiseOpenedOrClosed(bool opened) {
  if (SessionManager* session = ServiceLocator::Get<SessionManager>()) {
    session->Raise(opened ? SessionEvent::BookOpened : SessionEvent::BookClosed);
  }
}

bool JournalView::SetPaused(bool paused) {
  // The result tells whether anything changed: false while MakeResumeClosure is waiting, or when
  // the state is already the one asked for.
  if (busy_ || paused == isPaused_) return false;
  isPaused_ = paused;
  return true;
}

void JournalView::ShowStatusBars(bool show, float first, float second) {
  statusShown_ = show;
  if (dfControl* panel = statusPanel.get()) panel->set_IsVisible(show);
  if (!show) return;
  statusFirst_ = first;
  statusSecond_ = second;
  // The first value fills the B segments and the second the A segments; exchanging the calls would
  // swap the two bars.
  FillBar(barSegmentsB, barLabelB.get(), first);
  FillBar(barSegmentsA, barLabelA.get(), second);
}

dfControl* JournalView::CardFor(int itemCount) const {
  if (itemCount < 1 || itemCount > static_cast<int>(eventCards.size())) return nullptr;
  // There is one card for each item count, stored from one item upwards: an event with 3 items
  // uses index 2.
  return eventCards[static_cast<std::size_t>(itemCount - 1)].get();
}

void JournalView::ShowEventCard(const EventAsset* event) {
  if (event == nullptr) return;
  const int count = event->get_ItemCount();
  dfControl* card = CardFor(count);
  if (card == nullptr) return;
  SessionManager* session = ServiceLocator::Get<SessionManager>();
  ItemCatalogue* catalogue = session != nullptr ? session->get_ObjectRegistry() : nullptr;
  ProfileStore* profile = session != nullptr ? session->get_Profile() : nullptr;
  const auto choices = card->gameObject()->GetComponentsInChildren<EventItemChoice>(true);
  for (std::size_t i = 0; i < choices.size(); ++i) {
    EventItemChoice* choice = choices[i];
    // Every choice is reset before the count is checked, so a slot this event does not fill shows
    // nothing from an earlier one.
    choice->Reset();
    if (static_cast<int>(i) >= count) continue;
    const std::u16string* key = event->GetItem(static_cast<int>(i));
    const ItemData* entry = key != nullptr && catalogue != nullptr ? catalogue->FindByName(*key) : nullptr;
    if (entry == nullptr) continue;
    choice->set_ItemName(entry->get_Id());
    // key is not null here, since an entry is looked up only when there is a key.
    choice->set_Item(profile != nullptr ? profile->GetItemDefinition(*key) : nullptr);
    std::u16string icon = entry->get_IconName();
    // A request for two or more uses another sprite, named from the icon's name and the count.
    if (const int requested = event->GetRequestedCount(*key); requested > 1) {
      icon = engine::FormatOrRaw(kIconCountFormat, icon, requested);
    }
    if (dfSprite* sprite = choice->FindSprite()) sprite->set_SpriteName(engine::ToUtf8(icon));
  }
}

void JournalView::ShowCurrentEvent(bool show, bool filter, const ItemData* item, bool filterFirst, bool filterSecond) {
  SessionManager* session = ServiceLocator::Get<SessionManager>();
  const EventAsset* event = session != nullptr ? session->get_Events().get_CurrentEvent() : nullptr;
  if (event == nullptr) return;
  dfControl* card = CardFor(event->get_ItemCount());
  if (card == nullptr) return;
  card->set_IsVisible(show);
  if (!show || !filter) return;
  for (EventItemChoice* choice : card->gameObject()->GetComponentsInChildren<EventItemChoice>(true)) {
    // Items are compared by address, so item has to be the same object that ShowEventCard put into
    // the choice. The two filters then narrow the matches to one supply name each.
    if (choice->get_Item() != item) {
      choice->Invalidate();
    } else if (filterFirst && choice->get_ItemName() != sim_names::kSupplyAItemName) {
      choice->Invalidate();
    } else if (filterSecond && choice->get_ItemName() != sim_names::kSupplyBItemName) {
      choice->Invalidate();
    }
  }
}

void JournalView::ShowItemIconAt(bool show, std::u16string_view name, std::u16string_view text, float screenX,
                                 float screenY) {
  dfLabel* label = itemLabel.get();
  dfControl* icon = itemIcon.get();
  ShowLabelNear(label, show && !text.empty(), text, 0.0f, 0.0f, screenX, screenY);
  // The icon stands above the label, so a label 40 high lifts it by 40 more. Without text there is
  // nothing to clear.
  const float lift = !text.empty() && label != nullptr ? label->get_Height() : 0.0f;
  ShowLabelNear(icon, show, name, 0.0f, lift, screenX, screenY);
  if (label != nullptr && icon != nullptr) {
    const engine::Vector3 at = label->get_RelativePosition();
    // The label takes over the icon's x and keeps its own y, so the two stay in one column.
    label->set_RelativePosition(engine::Vector3(icon->get_RelativePosition().x, at.y, at.z));
  }
}

void JournalView::ShowLabelNear(dfControl* label, bool show, std::u16string_view text, float liftX, float liftY,
                                float screenX, float screenY) {
  if (label == nullptr) return;
  if (!show) {
    label->set_IsVisible(false);
    return;
  }
  // An empty text leaves the control as it is, shown or hidden; hiding it takes show = false.
  if (text.empty()) return;
  if (auto* asLabel = dynamic_cast<dfLabel*>(label)) {
    asLabel->set_Text(text);
  } else if (auto* asSprite = dynamic_cast<dfSprite*>(label)) {
    asSprite->set_SpriteName(engine::ToUtf8(text));
  }
  // The control is set above the point by its own height and a gap, so the pointer does not cover
  // it.
  const engine::Vector2 lift = engine::Vector2(0.0f, label->get_Height() + kLabelGap) + engine::Vector2(liftX, liftY);
  dfGUIManager* manager = label->GetManager();
  engine::Vector2 p = engine::Vector2(screenX, screenY);
  engine::Vector2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  // Without a manager the point and the screen size both stay in screen pixels, so the edge tests
  // below still compare like with like.
  if (manager != nullptr) {
    p = manager->ScreenToGui(p);
    screen = manager->GetScreenSize();
  }
  p = p - lift;
  const float iconWidth = itemIcon ? itemIcon->get_Width() : 0.0f;
  // Measured with the icon's width for the label as well, so both stop at the same edge: on a
  // screen 1000 wide with an icon of 100, x 950 becomes 900 less the gap.
  if (p.x + iconWidth > screen.x) p.x = screen.x - iconWidth - kLabelGap;
  if (p.y <= 0.0f) p.y = 0.0f;
  label->set_RelativePosition(engine::Vector3(p.x, p.y, 0.0f));
  label->set_IsVisible(true);
  label->set_Opacity(1.0f);
  if (auto* playable = label->gameObject()->GetComponent<dfPlayableBase>()) playable->Play();
}

bool JournalView::IsPointInside(dfControl* control, float x, float y) {
  if (control == nullptr) return false;
  const engine::Vector3 at = control->get_RelativePosition();
  // The edges belong to the control. The point must be in the coordinates of the control's parent,
  // as its relative position is.
  return x >= at.x && x <= at.x + control->get_Width() && y >= at.y && y <= at.y + control->get_Height();
}

void JournalView::PlacePointerMarker() {
  engine::GameObject* marker = engine::GameObject::Find(engine::ToUtf8(kPointerMarkerName));
  dfControl* control = marker != nullptr ? marker->GetComponent<dfControl>() : nullptr;
  if (control == nullptr) return;
  // Tested before the marker is shown: the counter rises when a hidden marker appears, and moving
  // a visible one adds nothing.
  if (!control->get_IsVisible()) {
    if (SessionManager* session = ServiceLocator::Get<SessionManager>()) {
      EventManager& events = session->get_Events();
      events.set_Counter(events.get_Counter() + kMarkerCounterStep);
    }
  }
  control->set_IsVisible(true);
  const engine::Camera* camera = engine::Camera::main();
  dfControl* parent = control->get_Parent();
  if (camera == nullptr || parent == nullptr) return;
  // The hit is taken on the parent because the marker's position is relative to it.
  const engine::Vector2 hit = parent->GetHitPosition(camera->ScreenPointToRay(engine::Input::mousePosition()));
  control->set_RelativePosition(engine::Vector3(hit.x, hit.y, 0.0f));
}

void JournalView::BuildItemText(const std::vector<std::shared_ptr<CharacterPropRecord>>& props,
                                const NamedEntry* entry, std::u16string_view variant) {
  // One builder holds the common prefix; each prop's extra is cut off again after it.
  std::u16string name;
  dfAtlas* atlas = nullptr;
  if (entry != nullptr) {
    if (const auto atlasName = entry->FindValue(kAtlasKey)) atlas = FindAtlas(*atlasName);
    name.append(entry->get_Id()).append(kSpriteNameSeparator).append(variant).append(kSpriteNameSeparator);
  }
  const std::size_t prefix = name.size();
  for (const auto& record : props) {
    engine::GameObject* target = record ? record->get_Target() : nullptr;
    dfSprite* sprite = target != nullptr ? target->GetComponent<dfSprite>() : nullptr;
    if (sprite == nullptr) continue;
    if (entry == nullptr) {
      // Without an entry the props lose their sprite names, so nothing from the previous variant
      // stays on them.
      sprite->set_SpriteName({});
      continue;
    }
    sprite->set_Atlas(atlas);
    name.append(record->get_Extra());
    sprite->set_SpriteName(engine::ToUtf8(name));
    // Cuts the prop's own part off again. With "_" as the separator, "ted_sick_hat" goes back to
    // "ted_sick_" before the next prop adds its part.
    name.resize(prefix);
  }
}

void JournalView::ApplyVariantSprites(bool hasVariant, const std::vector<std::shared_ptr<CharacterPropRecord>>& props,
                                      const NamedEntry* entry, std::u16string_view characterName) {
  BuildItemText(props, hasVariant ? entry : nullptr, characterName);
}

dfAtlas* JournalView::FindAtlas(std::u16string_view name) {
  const std::string wanted = engine::ToUtf8(name);
  for (const auto& ref : atlases) {
    dfAtlas* atlas = ref.get();
    if (atlas == nullptr || atlas->name() != wanted) continue;
    // Loaded before it is handed out, so a caller can give it to sprites directly; UnloadAtlases
    // releases the resources of the whole list.
    atlas->LoadResources();
    return atlas;
  }
  return nullptr;
}

void JournalView::UnloadAtlases() {
  for (const auto& ref : atlases) {
    if (dfAtlas* atlas = ref.get()) atlas->UnloadResources();
  }
}

void JournalView::FillBar(const std::vector<engine::Ref<dfSprite>>& sprites, dfLabel* overflow, float value) {
  // value is taken to be zero or more, as whole is used as an index below. With 4 sprites a value
  // of 2.5 shows two full ones and a third filled by half.
  const int whole = static_cast<int>(std::floor(value));
  const int count = static_cast<int>(sprites.size());
  if (overflow != nullptr) overflow->set_IsVisible(false);
  for (int i = 0; i < count; ++i) {
    if (dfSprite* sprite = sprites[static_cast<std::size_t>(i)].get()) {
      sprite->set_IsVisible(i < whole);
      // An earlier value may have left this sprite partly filled, so the fill is set back to full
      // before the fraction is applied.
      sprite->set_FillAmount(1.0f);
    }
  }
  // Five sprites and a value of 7.25 give the prefix and 2; a value of exactly 5 needs no overflow
  // label.
  if (overflow != nullptr && static_cast<float>(count) < value) {
    overflow->set_IsVisible(true);
    // The whole count beyond the last sprite; less than one more unit shows the prefix
    // alone (a stock between 5 and 6 after quarter rations reads "+").
    const int beyond = static_cast<int>(std::floor(value - static_cast<float>(count)));
    std::u16string text(kOverflowPrefix);
    if (beyond != 0) text += engine::ToUtf16(std::to_string(beyond));
    overflow->set_Text(text);
  }
  const float fraction = value - static_cast<float>(whole);
  if (fraction <= 0.0f) return;
  if (whole < count) {
    if (dfSprite* sprite = sprites[static_cast<std::size_t>(whole)].get()) {
      sprite->set_IsVisible(true);
      sprite->set_FillAmount(fraction);
    }
  } else if (overflow != nullptr) {
    overflow->set_IsVisible(true);
  }
}

void JournalView::SetChildControlsEnabled(engine::GameObject* object, bool enable) {
  if (object == nullptr) return;
  // An object with a control is switched by its visibility and stays active; one without is
  // switched by its active flag. IsControlVisible reads by the same rule, so a saved state matches
  // what is set here.
  if (dfControl* control = object->GetComponent<dfControl>()) {
    // Hiding hides the children first; showing leaves them as they were.
    if (!enable) {
      for (dfControl* child : control->get_Controls()) {
        if (child != nullptr) child->set_IsVisible(false);
      }
    }
    control->set_IsVisible(enable);
    return;
  }
  if (!enable) {
    auto* transform = object->transform();
    for (int i = 0; i < transform->childCount(); ++i) transform->GetChild(i)->gameObject()->SetActive(false);
  }
  object->SetActive(enable);
}

bool JournalView::IsControlVisible(const engine::GameObject* object) {
  if (object == nullptr) return false;
  if (const dfControl* control = object->GetComponent<dfControl>()) return control->get_IsVisible();
  return object->activeSelf();
}

engine::GameObject* JournalView::FindChildControl(std::u16string_view name, engine::GameObject* parent) {
  const std::string utf8 = engine::ToUtf8(name);
  if (parent == nullptr) {
    // Hidden objects must be found too, or a hidden one could never be shown again.
    for (engine::Transform* transform : engine::Object::FindObjectsOfType<engine::Transform>(true)) {
      if (transform->gameObject()->name() == utf8) return transform->gameObject();
    }
    return nullptr;
  }
  // Nearest first: a direct child of the name wins over a deeper one, so a character's
  // props may sit in a holder of their own under the character's object.
  std::vector<engine::Transform*> level{parent->transform()};
  // Searches one level at a time, so every object at one depth is tested before any below it. The
  // parent itself is not compared.
  while (!level.empty()) {
    std::vector<engine::Transform*> next;
    for (engine::Transform* node : level) {
      for (int i = 0; i < node->childCount(); ++i) {
        engine::Transform* child = node->GetChild(i);
        if (child->gameObject()->name() == utf8) return child->gameObject();
        next.push_back(child);
      }
    }
    level = std::move(next);
  }
  return nullptr;
}

engine::GameObject* JournalView::FindAndSetChildControls(std::u16string_view name, bool enable,
                                                         engine::GameObject* parent) {
  engine::GameObject* object = FindChildControl(name, parent);
  // A name that is not found gives null, which this call ignores and the caller gets back.
  SetChildControlsEnabled(object, enable);
  return object;
}

void JournalView::set_MainPanel(engine::GameObject* panel) { mainPanel_ = panel; }

// [SECTION] saved block

void JournalView::SaveState(engine::BinaryWriter& writer) const {
  // ReadState takes the fields in this same order, with the second decoration ahead of the first;
  // a change here needs the same change there.
  writer.WriteBool(isOpen_);
  engine::GameObject* panel = mainPanel_.get();
  // Without a main panel the count is 0 and no child entries follow, which reads back as an empty
  // list.
  const int children = panel != nullptr ? panel->transform()->childCount() : 0;
  writer.WriteInt32(children);
  for (int i = 0; i < children; ++i) {
    engine::GameObject* child = panel->transform()->GetChild(i)->gameObject();
    writer.WriteText(engine::ToUtf16(child->name()));
    writer.WriteBool(IsControlVisible(child));
  }
  // The raw text is stored, with its keys unresolved, so that it is localized again after loading.
  writer.WriteText(rawText_);
  writer.WriteText(secondDecorationName_);
  writer.WriteInt32(secondDecorationPage_);
  writer.WriteText(firstDecorationName_);
  writer.WriteInt32(firstDecorationPage_);
  writer.WriteText(hintKey_);
}

bool JournalView::LoadState(engine::BinaryReader& reader) {
  SavedState state;
  // Everything is read before anything is applied: a block that breaks off halfway leaves the view
  // as it was, though the reader has moved on.
  if (!ReadState(reader, state)) return false;
  ApplyState(std::move(state));
  return true;
}

bool JournalView::ReadState(engine::BinaryReader& reader, SavedState& state) {
  auto open = reader.ReadBool();
  auto count = reader.ReadInt32();
  // The count is checked against the bytes that remain before the loop trusts it: with 70 left, a
  // count above 10 is refused.
  if (!open || !count || *count < 0 || *count > kMaxSavedChildren ||
      static_cast<std::size_t>(*count) > reader.remaining() / 7) {
    return false;
  }
  std::vector<std::pair<std::u16string, bool>> children;
  for (std::int32_t i = 0; i < *count; ++i) {
    auto name = reader.ReadText(kMaxSavedText);
    auto visible = reader.ReadBool();
    if (!name || !visible) return false;
    children.emplace_back(std::move(name).value(), *visible);
  }
  auto raw = reader.ReadText(kMaxSavedText);
  auto secondName = reader.ReadText(kMaxSavedText);
  auto secondPage = reader.ReadInt32();
  auto firstName = reader.ReadText(kMaxSavedText);
  auto firstPage = reader.ReadInt32();
  auto hint = reader.ReadText(kMaxSavedText);
  // state is filled only after every field has been read, so a failed read hands nothing on.
  if (!raw || !secondName || !secondPage || !firstName || !firstPage || !hint) return false;
  state.open = *open;
  state.children = std::move(children);
  state.raw = std::move(raw).value();
  state.secondName = std::move(secondName).value();
  state.secondPage = *secondPage;
  state.firstName = std::move(firstName).value();
  state.firstPage = *firstPage;
  state.hint = std::move(hint).value();
  return true;
}

void JournalView::ApplyState(SavedState&& state) {
  set_IsOpen(state.open);
  if (engine::GameObject* panel = mainPanel_.get()) {
    for (const auto& [name, visible] : state.children) {
      // A saved child that no longer exists is skipped.
      if (auto* transform = panel->transform()->Find(engine::ToUtf8(name))) {
        SetChildControlsEnabled(transform->gameObject(), visible);
      }
    }
  }
  rawText_ = std::move(state.raw);
  // Appended, so bodyBuilder_ should be empty when a state is loaded. The labels are not touched
  // here; SetBodyText with an empty argument then localizes this text and shows it.
  bodyBuilder_ += rawText_;
  secondDecorationName_ = std::move(state.secondName);
  // The page numbers are restored as saved, without a new draw, so the decorations come back on
  // the pages they had.
  secondDecorationPage_ = state.secondPage;
  firstDecorationName_ = std::move(state.firstName);
  firstDecorationPage_ = state.firstPage;
  hintKey_ = std::move(state.hint);
}
