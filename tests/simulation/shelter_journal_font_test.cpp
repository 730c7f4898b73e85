// The shelter journal's font keeps its face and glyph material on its own object: it
// draws for as long as it lasts, whichever of the session's root (its parent) and the
// font's own object is torn down first, and the two go with it. The face used to be kept
// by a component on the root, so a font that outlived the root lost its face, and one
// destroyed first left its face behind until the root went.
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "screens/journal/journal_view.h"
#include "session_fixture.h"
#include "ui/support/font_resources.h"
#include "ui/text/controls/df_rich_text_label.h"
#include "ui/text/fonts/df_dynamic_font.h"

namespace session_test {
namespace {

class ShelterJournalFontTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    NewRun(FamilyKit());
    ASSERT_NE(StartShelter(), nullptr);
    Step(3);
    JournalView& journal = *session->get_Presenter();
    ASSERT_FALSE(journal.pageLabels.empty());
    dfDynamicFont* font = journal.pageLabels[0]->get_Font();
    ASSERT_NE(font, nullptr) << "the journal's text has the system's face";
    root = font->transform()->parent()->gameObject();
    watched.Watch(font);
    watched.ExpectWhole();
  }

  engine::Ref<engine::GameObject> root;
  uitest::FontResources watched;
};

TEST_F(ShelterJournalFontTest, TheFontOutlivesTheRootWithItsFaceAndMaterial) {
  watched.font->transform()->SetParent(nullptr);
  engine::Object::Destroy(root.get());
  Step();
  ASSERT_FALSE(root);
  watched.ExpectWhole();
  engine::Object::Destroy(watched.font->gameObject());
  Step();
  watched.ExpectAllGone();
}

TEST_F(ShelterJournalFontTest, TheFontGoingFirstTakesItsFaceAndMaterialWithIt) {
  engine::Object::Destroy(watched.font->gameObject());
  Step();
  ASSERT_TRUE(root);
  watched.ExpectAllGone();
}

}  // namespace
}  // namespace session_test
