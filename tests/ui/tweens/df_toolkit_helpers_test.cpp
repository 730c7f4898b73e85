// The flag, text and generic helpers the toolkit's controls lean on.
#include <gtest/gtest.h>

#include "ui/core/df_control.h"
#include "ui/core/df_exceptions.h"
#include "ui/core/df_list.h"
#include "ui/core/render_options.h"
#include "ui/support/ui_test_scene.h"
#include "ui/tweens/df_string_extensions.h"

namespace {

// A flag counts as set when value and mask together equal the mask. So 1 against 3 fails, as one
// bit is absent, and a mask of 0 passes for a value of 0.
TEST(dfSpriteFlipFlags, IsSetNeedsEveryBitAndSetFlagTurnsThemOnOrOff) {
  const struct {
    int value, mask;
    bool set;
  } rows[] = {{3, 1, true}, {3, 2, true}, {1, 2, false}, {0, 0, true}, {1, 3, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.value << " & " << row.mask);
    EXPECT_EQ(HasFlip(static_cast<dfSpriteFlip>(row.value), static_cast<dfSpriteFlip>(row.mask)), row.set);
  }
  EXPECT_EQ(SetFlag(dfSpriteFlip::FlipHorizontal, dfSpriteFlip::FlipVertical, true), static_cast<dfSpriteFlip>(3));
  EXPECT_EQ(SetFlag(static_cast<dfSpriteFlip>(3), dfSpriteFlip::FlipHorizontal, false), dfSpriteFlip::FlipVertical);
}

TEST(dfStringExtensions, FromMarkerAndContains) {
  EXPECT_EQ(dfStringExtensions::FromMarker(u""), u"");
  EXPECT_EQ(dfStringExtensions::FromMarker(u"Assets/ui/atlas.png"), u"Assets/ui/atlas.png");
  // The marker is found in any letter case, and the result keeps the spelling of the input. A path
  // without it throws.
  EXPECT_EQ(dfStringExtensions::FromMarker(u"/home/me/game/ASSETS/ui"), u"ASSETS/ui");
  EXPECT_THROW(dfStringExtensions::FromMarker(u"/tmp/ui"), ArgumentOutOfRangeException);
  // The last argument turns on ignoring case.
  EXPECT_TRUE(dfStringExtensions::Contains(u"Journal Page", u"page", true));
  EXPECT_FALSE(dfStringExtensions::Contains(u"Journal Page", u"page", false));
}

// Convert and Select leave the source list as it is and return another list, which the caller has
// to release as well.
TEST(dfList, ConvertAndSelectMakePooledLists) {
  dfList<int>* numbers = dfList<int>::Obtain();
  dfList<float>* none = numbers->Convert<float>();
  EXPECT_EQ(none->Count(), 0);
  none->Release();
  numbers->Add(1);
  numbers->Add(2);
  dfList<float>* floats = numbers->Convert<float>();
  ASSERT_EQ(floats->Count(), 2);
  EXPECT_EQ((*floats)[1], 2.0f);
  dfList<int>* doubled = numbers->Select<int>([](const int& n) { return n * 2; });
  EXPECT_EQ((*doubled)[1], 4);
  // Text that does not read as a number fails.
  dfList<std::u16string>* texts = dfList<std::u16string>::Obtain();
  texts->Add(u"12");
  texts->Add(u"twelve");
  // The first entry would convert; the second one makes the whole call throw, so no list comes
  // back and only the source is left to release.
  EXPECT_THROW(texts->Convert<int>(), InvalidCastException);
  numbers->Release();
  floats->Release();
  doubled->Release();
  texts->Release();
}

// Adds nothing to its base; it is a type of its own so that Find can tell it from other controls
// of the same name.
class Marker : public uitest::QuadControl {};

TEST(dfControlFind, ADirectChildComesBeforeADeeperMatch) {
  uitest::UiScene scene;
  uitest::QuadControl* root = scene.Add(0, 0, 100, 100, nullptr, "target");
  uitest::QuadControl* first = scene.Add(0, 0, 10, 10, root->transform(), "first");
  // Created before the direct child and under an earlier sibling, so a plain depth-first search
  // would reach this one first and fail the test.
  Marker* deep = scene.Add<Marker>(0, 0, 5, 5, first->transform(), "target");
  Marker* direct = scene.Add<Marker>(0, 0, 10, 10, root->transform(), "target");
  // The root bears the name but is no Marker: the search goes on below it.
  EXPECT_EQ(root->Find<Marker>("target"), direct);
  EXPECT_EQ(first->Find<Marker>("target"), deep);
  // The search starts with the control itself, so a root that fits both name and type is returned
  // before its children.
  EXPECT_EQ(root->Find<uitest::QuadControl>("target"), root);
  EXPECT_EQ(root->Find<Marker>("nothing"), nullptr);
}

}  // namespace
