#include "ui/text/markup/df_markup_pool.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/allocation_count.h"
#include "ui/text/markup/df_markup_element.h"
#include "ui/text/markup/df_markup_sprite_box.h"
#include "ui/text/markup/df_markup_tags.h"
#include "ui/text/markup/df_markup_text_box.h"
#include "ui/text/markup/df_markup_texture_box.h"

namespace {

// A rebuild of a rich text label takes its text runs, tags and boxes from these pools and
// gives them all back; one going round again and again must stay in the storage it has
// (a deque taken from the front and given back at the end would not).
TEST(dfMarkupPool, PiecesGoRoundWithoutAllocating) {
  ASSERT_TRUE(test_support::CountsAllocations());
  const dfMarkupStyle style;
  const struct {
    const char* name;
    std::function<dfMarkupElement*()> obtainElement;  // null for the box rows
    std::function<dfMarkupBox*()> obtainBox;          // null for the element rows
    std::function<int()> pooled;
    std::function<void()> clear;
  } rows[] = {
      {"text runs", [] { return dfMarkupString::Obtain(u"word"); }, nullptr, &dfMarkupString::PoolCount,
       &dfMarkupString::ClearPool},
      {"spans", [] { return dfMarkupTagSpan::Obtain(); }, nullptr, &dfMarkupTagSpan::PoolCount, &dfMarkupTagSpan::ClearPool},
      {"generic tags", [] { return dfMarkupTag::Obtain(u"unknown"); }, nullptr, &dfMarkupTag::PoolCount,
       &dfMarkupTag::ClearPool},
      {"a tag class", [] { return dfMarkupTagParagraph::Obtain(); }, nullptr, &dfMarkupTagParagraph::PoolCount,
       &dfMarkupTagParagraph::ClearPool},
      {"text boxes", nullptr, [&] { return dfMarkupTextBox::Obtain(nullptr, dfMarkupDisplayType::Inline, style); },
       &dfMarkupTextBox::PoolCount, &dfMarkupTextBox::ClearPool},
      {"plain boxes", nullptr, [&] { return dfMarkupBox::Obtain(nullptr, dfMarkupDisplayType::Block, style); },
       &dfMarkupBox::PoolCount, &dfMarkupBox::ClearPool},
      {"sprite boxes", nullptr, [&] { return dfMarkupSpriteBox::Obtain(nullptr, dfMarkupDisplayType::Block, style); },
       &dfMarkupSpriteBox::PoolCount, &dfMarkupSpriteBox::ClearPool},
      {"texture boxes", nullptr, [&] { return dfMarkupTextureBox::Obtain(nullptr, dfMarkupDisplayType::Inline, style); },
       &dfMarkupTextureBox::PoolCount, &dfMarkupTextureBox::ClearPool},
  };
  constexpr int kPerRebuild = 3;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.clear();
    // Storage for the pieces of one rebuild, reserved before counting.
    std::vector<dfMarkupElement*> elements;
    std::vector<dfMarkupBox*> boxes;
    elements.reserve(kPerRebuild);
    boxes.reserve(kPerRebuild);
    const auto rebuild = [&] {
      for (int i = 0; i < kPerRebuild; ++i) {
        if (row.obtainElement) {
          elements.push_back(row.obtainElement());
        } else {
          boxes.push_back(row.obtainBox());
        }
      }
      for (dfMarkupElement* element : elements) element->Release();
      for (dfMarkupBox* box : boxes) box->Release();
      elements.clear();
      boxes.clear();
    };
    rebuild();
    ASSERT_EQ(row.pooled(), kPerRebuild);
    const long before = test_support::AllocationCount();
    for (int i = 0; i < 1000; ++i) rebuild();
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
    // Every piece came back, oldest first out, so none was made anew.
    EXPECT_EQ(row.pooled(), kPerRebuild);
    row.clear();
    EXPECT_EQ(row.pooled(), 0);
  }
}

}  // namespace
