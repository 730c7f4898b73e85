#include "ui/text/markup/df_markup_pool.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/allocation_count.h"
#include "ui/text/markup/df_markup_element.h"
#include "ui/text/markup/df_markup_tags.h"
#include "ui/text/markup/df_markup_text_box.h"

namespace {

// A rebuild of a rich text label takes its text runs, spans and text boxes from these
// pools and gives them all back; one going round again and again must stay in the
// storage it has (a deque taken from the front and given back at the end would not).
TEST(dfMarkupPool, PiecesGoRoundWithoutAllocating) {
  {
    // The count is kept by the suite's replaced operator new; without it this test
    // would prove nothing.
    static int* volatile escaped = nullptr;  // volatile: the allocation cannot be left out
    const long before = test_support::AllocationCount();
    escaped = new int[3];
    EXPECT_GT(test_support::AllocationCount() - before, 0);
    delete[] escaped;
  }
  const dfMarkupStyle style;
  const struct {
    const char* name;
    std::function<dfMarkupElement*()> obtainElement;  // null for the box row
    std::function<int()> pooled;
    std::function<void()> clear;
  } rows[] = {
      {"text runs", [] { return dfMarkupString::Obtain(u"word"); }, &dfMarkupString::PoolCount, &dfMarkupString::ClearPool},
      {"spans", [] { return dfMarkupTagSpan::Obtain(); }, &dfMarkupTagSpan::PoolCount, &dfMarkupTagSpan::ClearPool},
      {"text boxes", nullptr, &dfMarkupTextBox::PoolCount, &dfMarkupTextBox::ClearPool},
  };
  constexpr int kPerRebuild = 3;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.clear();
    // Storage for the pieces of one rebuild, reserved before counting.
    std::vector<dfMarkupElement*> elements;
    std::vector<dfMarkupTextBox*> boxes;
    elements.reserve(kPerRebuild);
    boxes.reserve(kPerRebuild);
    const auto rebuild = [&] {
      for (int i = 0; i < kPerRebuild; ++i) {
        if (row.obtainElement) {
          elements.push_back(row.obtainElement());
        } else {
          boxes.push_back(dfMarkupTextBox::Obtain(nullptr, dfMarkupDisplayType::Inline, style));
        }
      }
      for (dfMarkupElement* element : elements) element->Release();
      for (dfMarkupTextBox* box : boxes) box->Release();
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
