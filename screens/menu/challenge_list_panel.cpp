/*
 * Fills a fixed set of reusable rows from a list of challenge definitions. ShowPage sorts the list
 * in place, walks it from the page start and gives each entry that passes IsShown to a row as
 * completed or locked, then clears the rows left over. The paging methods move pageStart_ and call
 * ShowPage again, which records in nextIndex_ where it stopped; HasMore reads that index to decide
 * on the next button. Completion and records come from the achievement store under the
 * definition's name, and without a settings manager every challenge counts as open.
 */
#include "screens/menu/challenge_list_panel.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/text/format.h"
#include "engine/text/number_text.h"
#include "engine/text/text_util.h"
#include "engine/text/utf16.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/game_center_helper.h"
#include "framework/game_definition.h"
#include "framework/localization_table.h"
#include "framework/settings_manager.h"
#include "screens/menu/menu_names.h"
#include "screens/menu/ui_text_extensions.h"

namespace names = menu_names;

// [SECTION] rows

void ChallengeRow::SetRowParts(engine::ui::Sprite* defaultIcon, engine::ui::Sprite* modeFiveIcon,
                               engine::ui::Sprite* modeSixIcon, engine::Behaviour* completionMark,
                               engine::ui::Text* dateText, engine::ui::Text* valueText) {
  defaultIcon_ = defaultIcon;
  modeFiveIcon_ = modeFiveIcon;
  modeSixIcon_ = modeSixIcon;
  completionMark_ = completionMark;
  dateText_ = dateText;
  valueText_ = valueText;
}

// Mode types other than 5 and 6 fall back to the default icon.
engine::ui::Sprite* ChallengeRow::IconFor(int modeType) const {
  if (modeType == 6) return modeSixIcon_.get();
  if (modeType == 5) return modeFiveIcon_.get();
  return defaultIcon_.get();
}

// Empties a row that has no entry on this page. Rows are reused from page to page, so the parts an
// earlier entry switched on are switched off here, and its definition is dropped.
void ChallengeRow::Clear() {
  completionMark_->set_enabled(false);
  valueText_->set_enabled(false);
  dateText_->set_enabled(false);
  get_Button()->set_interactable(false);
  SetIcon(nullptr);
  SetTitle(u"");
  set_Definition(nullptr);
}

// Shared end of SetLocked and SetCompleted. The button must be switched on again because Clear may
// have disabled it on an earlier page; a locked row is as clickable as a completed one.
void ChallengeRow::Fill(std::u16string_view title, int modeType, std::shared_ptr<GameDefinition> definition) {
  get_Button()->set_interactable(true);
  SetTitle(title);
  SetIcon(IconFor(modeType));
  set_Definition(std::move(definition));
}

// Turns off the mark and both texts explicitly, since the same row may have shown a completed
// challenge before.
void ChallengeRow::SetLocked(std::u16string_view title, int modeType, std::shared_ptr<GameDefinition> definition) {
  completionMark_->set_enabled(false);
  dateText_->set_enabled(false);
  valueText_->set_enabled(false);
  Fill(title, modeType, std::move(definition));
}

// Either text may be empty: DateText and ValueText return nothing for mode types other than 5 and
// 6.
void ChallengeRow::SetCompleted(std::u16string_view title, int modeType, std::u16string_view dateText,
                                std::u16string_view valueText, std::shared_ptr<GameDefinition> definition) {
  valueText_->set_enabled(true);
  dateText_->set_enabled(true);
  completionMark_->set_enabled(true);
  UITextExtensions::SetText(dateText_.get(), dateText);
  UITextExtensions::SetText(valueText_.get(), valueText);
  Fill(title, modeType, std::move(definition));
}

// [SECTION] orders and record texts

namespace {

AchievementStore* Store() {
  SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? &settings->get_Achievements() : nullptr;
}

bool IsCompleted(const GameDefinition& definition) {
  AchievementStore* store = Store();
  return store != nullptr && store->IsRecordSet(engine::ToUtf16(definition.name()));
}

// The localized titles, compared without regard to letter case.
int CompareTitles(const GameDefinition& a, const GameDefinition& b) {
  // The comparison goes by UTF-16 code units, not by a language's rules, so a title starting with
  // é (0xE9) sorts after one starting with z (0x7A).
  const std::u16string left = engine::ToLowerInvariant(LocalizationTable::Lookup(a.get_TitleKey()));
  const std::u16string right = engine::ToLowerInvariant(LocalizationTable::Lookup(b.get_TitleKey()));
  return left.compare(right);
}

// Listed entries go before unlisted ones whatever their titles. Each order in Before falls back to
// this, so unlisted entries end up last in all of them.
bool ByTitle(const GameDefinition& a, const GameDefinition& b) {
  if (a.get_Listed() != b.get_Listed()) return a.get_Listed();
  return CompareTitles(a, b) < 0;
}

// The record of a challenge of mode type 5 or 6; other mode types show no record texts.
bool ReadRecord(const GameDefinition& definition, float& best, std::optional<std::chrono::year_month_day>& date) {
  const int mode = definition.get_ModeType();
  AchievementStore* store = Store();
  if ((mode != 5 && mode != 6) || store == nullptr) return false;
  // True means only that the store was asked; the date may still be empty, which DateText checks
  // for itself.
  store->GetRecord(engine::ToUtf16(definition.name()), best, date);
  return true;
}

// Pads with one zero: 7 becomes 07, while 12 stays as it is.
std::u16string TwoDigits(unsigned value) {
  std::u16string text = engine::ToUtf16(std::to_string(value));
  return text.size() < 2 ? u"0" + text : text;
}

}  // namespace

// The sort needs a strict weak ordering, so two equal entries must give false both ways round.
// Each case compares one key, only when both entries are listed, and leaves ties to ByTitle.
bool ChallengeListPanel::Before(int order, const GameDefinition& a, const GameDefinition& b) {
  const bool bothListed = a.get_Listed() && b.get_Listed();
  switch (order) {
    case 2:
    case 3: {
      if (!bothListed) return ByTitle(a, b);
      // Order 3 uses the negated key of order 2. With a completed and b open, order 2 gives true
      // and false, so a leads; order 3 gives false and true, so b leads.
      const bool first = order == 2 ? IsCompleted(a) : !IsCompleted(a);
      const bool second = order == 2 ? IsCompleted(b) : !IsCompleted(b);
      if (first != second) return first;
      return ByTitle(a, b);
    }
    case 4:
      // The higher minimum version goes first: 12 comes ahead of 10.
      if (bothListed && a.get_MinVersion() != b.get_MinVersion()) return a.get_MinVersion() > b.get_MinVersion();
      return ByTitle(a, b);
    case 5:
    case 6:
      // Listed entries of the requested mode type sort behind the others, which ShowPage passes
      // over when it fills the rows for orders 5 and 6.
      if (bothListed && (a.get_ModeType() == order) != (b.get_ModeType() == order)) return b.get_ModeType() == order;
      return ByTitle(a, b);
    default:
      return ByTitle(a, b);
  }
}

bool ChallengeListPanel::IsShown(const GameDefinition* definition) {
  // The null test has to stay first, as the others read through the pointer. A minimum version
  // equal to the running one still passes.
  return definition != nullptr && !definition->isDestroyed() && definition->get_Listed() &&
         definition->get_MinVersion() <= SettingsManager::get_VersionNumber();
}

std::u16string ChallengeListPanel::DateText(const GameDefinition& definition) {
  float best = 0.0f;
  std::optional<std::chrono::year_month_day> date;
  if (!ReadRecord(definition, best, date) || !date) return {};
  // Instance needs no null check here, because ReadRecord returns true only when the settings
  // manager exists.
  const std::u16string code = SettingsManager::Instance()->GetLanguageCode();
  const std::u16string_view format =
      code == names::kLanguageCodeB || code == names::kLanguageCodeC ? names::kDateFormatB : names::kDateFormatA;
  const std::u16string formatted =
      engine::FormatOrRaw(format, TwoDigits(static_cast<unsigned>(date->month())),
                          TwoDigits(static_cast<unsigned>(date->day())),
                          engine::ToUtf16(std::to_string(static_cast<int>(date->year()))));
  return engine::FormatOrRaw(names::kDateTextFormat, formatted);
}

std::u16string ChallengeListPanel::ValueText(const GameDefinition& definition) {
  float best = 0.0f;
  std::optional<std::chrono::year_month_day> date;
  if (!ReadRecord(definition, best, date)) return {};
  // Mode type 6 hands the number to the text format as it is; mode type 5 first turns it into text
  // with a number format of its own.
  if (definition.get_ModeType() == 6) {
    return engine::FormatOrRaw(names::kValueTextFormat, best, LocalizationTable::Lookup(names::kUnitKeySix));
  }
  std::u16string number;
  engine::FormatValue(engine::Value(best), names::kModeFiveNumberFormat, number);
  return engine::FormatOrRaw(names::kValueTextFormat, number, LocalizationTable::Lookup(names::kUnitKeyFive));
}

// [SECTION] pages

void ChallengeListPanel::SetParts(engine::ui::Selectable* gameCenterButton, engine::Component* previousButton,
                                  engine::Component* nextButton, std::vector<engine::Ref<ChallengeRow>> rows) {
  gameCenterButton_ = gameCenterButton;
  previousButton_ = previousButton;
  nextButton_ = nextButton;
  rows_ = std::move(rows);
}

void ChallengeListPanel::ShowPage(Definitions* list, int order, int count) {
  Definitions& entries = list != nullptr ? *list : source_;
  if (order >= 1 && order <= 6) {
    // Entries that compare equal may come in any order; a stable sort is one such order.
    std::stable_sort(entries.begin(), entries.end(),
                     [order](const std::shared_ptr<GameDefinition>& a, const std::shared_ptr<GameDefinition>& b) {
                       // Null entries go last, and two nulls compare as equal, so Before receives
                       // only real definitions.
                       if (!a || !b) return a != nullptr && b == nullptr;
                       return Before(order, *a, *b);
                     });
  }
  const int size = static_cast<int>(entries.size());
  int start = pageStart_;
  // Moves the start on by one for each entry not shown among the first pageStart_ ones: with a
  // page start of 12 and two such entries, filling begins at index 14.
  for (int i = 0; i < pageStart_ && i < size; ++i) {
    const GameDefinition* entry = entries[static_cast<std::size_t>(i)].get();
    if (entry != nullptr) IsCompleted(*entry);
    if (!IsShown(entry)) ++start;
  }
  int a = start;
  for (int j = 0; j < count; ++j) {
    // Throws std::out_of_range when count exceeds the number of rows set.
    ChallengeRow* row = rows_.at(static_cast<std::size_t>(j)).get();
    // The index a carries over from row to row, so each row takes the next suitable entry after
    // the one before it. Once the list runs out, this row and those after it are cleared.
    while (true) {
      if (a >= size) {
        row->Clear();
        break;
      }
      const std::shared_ptr<GameDefinition>& entry = entries[static_cast<std::size_t>(a++)];
      if (!IsShown(entry.get()) || ((order == 5 || order == 6) && entry->get_ModeType() != order)) continue;
      const std::u16string title = LocalizationTable::Lookup(entry->get_TitleKey());
      if (IsCompleted(*entry)) {
        row->SetCompleted(title, entry->get_ModeType(), DateText(*entry), ValueText(*entry), entry);
      } else {
        row->SetLocked(title, entry->get_ModeType(), entry);
      }
      break;
    }
  }
  // Must be stored before the button update below, since HasMore searches from this index.
  nextIndex_ = a;
  if (nextButton_) nextButton_->gameObject()->SetActive(HasMore());
  if (previousButton_) previousButton_->gameObject()->SetActive(pageStart_ > 0);
}

bool ChallengeListPanel::HasMore() const {
  // Looks for a listed entry from the first one the last fill did not reach.
  for (std::size_t i = static_cast<std::size_t>(std::max(0, nextIndex_)); i < source_.size(); ++i) {
    if (source_[i] != nullptr && source_[i]->get_Listed()) return true;
  }
  return false;
}

void ChallengeListPanel::MovePage(int by) {
  const int count = static_cast<int>(source_.size());
  // An empty source keeps the start at 0 rather than at the clamp's bound of -1.
  pageStart_ = count == 0 ? 0 : std::clamp(pageStart_ + by, 0, count - 1);
  // Order 0 skips the sort and the mode filter, so the source keeps its current order while
  // paging.
  ShowPage(nullptr, 0, kRowsPerPage);
}

void ChallengeListPanel::PreviousPage() { MovePage(-kRowsPerPage); }

void ChallengeListPanel::NextPage() { MovePage(kRowsPerPage); }

void ChallengeListPanel::OnEnable() { StartCoroutine(PollAuthentication()); }

// Ends the sign-in polling with the panel; OnEnable starts it afresh.
void ChallengeListPanel::OnDisable() { StopAllCoroutines(); }

engine::Routine ChallengeListPanel::PollAuthentication() {
  while (!GameCenterHelper::IsAuthenticated()) co_await engine::WaitForSeconds(1.0f);
  // Reached at once when the player is already signed in, otherwise on the first check after
  // signing in, at one-second intervals.
  if (engine::ui::Selectable* button = gameCenterButton_.get()) button->set_interactable(true);
}
