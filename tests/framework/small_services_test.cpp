// Integer ranges, digit flags, session values, the service locator, the log buffer,
// the event hub and text variants: the small shared helpers of the framework.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/text/number_text.h"
#include "engine/text/utf16.h"
#include "framework/framework_names.h"
#include "framework/game_event_hub.h"
#include "framework/int_range.h"
#include "framework/log_buffer.h"
#include "framework/scene_loading_manager.h"
#include "framework/scene_utils.h"
#include "framework/service_locator.h"
#include "framework/session_variables.h"
#include "framework/text_line_filter.h"
#include "engine/xml/xml_document.h"
#include "simulation/text_variant.h"
#include "simulation/text_variant_pool.h"

namespace {

TEST(IntRange, DrawsBothBoundsAndNothingElse) {
  // The fixed seed makes the draws repeatable. With four possible values, 400 draws leave
  // practically no chance of missing one, so the set shows that both bounds are included.
  engine::Random::InitState(3);
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) seen.insert(IntRange(2, 5).GetRandom());
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
  EXPECT_EQ(IntRange(3, 3).GetRandom(), 3);
  // A range of 0 to 0 counts as not set, and so does one that lies wholly below zero, while 0 to 1
  // is set.
  EXPECT_FALSE(IntRange(0, 0).IsSet());
  EXPECT_TRUE(IntRange(0, 1).IsSet());
  EXPECT_FALSE(IntRange(-2, -1).IsSet());
  std::u16string low, separator, high;
  IntRange(3, 3).GetTexts(low, separator, high);
  // Equal bounds give a single number with no separator. The three parts are joined, so the check
  // does not depend on which of them holds the text.
  EXPECT_EQ(low + separator + high, u"3");
  IntRange(2, 5).GetTexts(low, separator, high);
  EXPECT_EQ(low, u"2");
  EXPECT_FALSE(separator.empty());
  EXPECT_EQ(high, u"5");
}

TEST(SceneUtils, DigitHelpers) {
  const struct {
    int index;
    int value;
    // Digits are counted from the right, starting at 0: in 101 the digits 0 and 2 are set and
    // digit 1 is not. An index beyond the number's length, such as 5 for the value 0, reads as not
    // set.
    bool set;
  } rows[] = {{0, 101, true}, {1, 101, false}, {2, 101, true}, {3, 101, false},
              {0, 10, false}, {1, 10, true},   {0, 0, false},  {5, 0, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.value) + " digit " + std::to_string(row.index));
    EXPECT_EQ(SceneUtils::IsDigitSet(row.index, row.value), row.set);
  }
  EXPECT_EQ(SceneUtils::PowerOfTen(0), 1);
  EXPECT_EQ(SceneUtils::PowerOfTen(3), 1000);
  // Nine is the highest exponent that fits, since ten to the tenth is beyond a 32-bit int.
  EXPECT_EQ(SceneUtils::PowerOfTen(9), 1000000000);
}

TEST(SessionVariables, ValuesKeepTheirType) {
  SessionVariables::Table table;
  EXPECT_FALSE(SessionVariables::GetValue<bool>(table, u"missing"));
  EXPECT_EQ(table.size(), 0u);  // reading adds nothing
  SessionVariables::SetValue(table, u"k", 4);
  EXPECT_EQ(SessionVariables::GetValue<int>(table, u"k"), 4);
  // Writing under an existing key replaces the value together with its type, so the size stays at
  // 1 and the former int can no longer be read.
  SessionVariables::SetValue(table, u"k", true);
  EXPECT_EQ(table.size(), 1u);
  EXPECT_TRUE(SessionVariables::GetValue<bool>(table, u"k"));
  EXPECT_FALSE(SessionVariables::TryGetValue<int>(table, u"k").has_value());  // no conversion
  SessionVariables::SetValue(table, u"name", std::u16string(u"Ted"));
  EXPECT_EQ(SessionVariables::GetValue<std::u16string>(table, u"name"), u"Ted");
}

// Counts how often the locator reports it as found, and keeps the callback that takes it out of
// the table again.
class Locatable : public engine::Behaviour, public ILocatable {
 public:
  void OnLocated(std::function<void()> unregister) override {
    ++located;
    leave = std::move(unregister);
  }
  int located = 0;
  std::function<void()> leave;
};

TEST(ServiceLocator, RemembersAndReplacesDeadEntries) {
  engine::Player player;
  engine::Debug::SetEchoToStderr(false);
  // Nothing has been created yet, so the lookup gives null and must not leave an entry behind, as
  // the failed removal on the next line confirms.
  EXPECT_EQ(ServiceLocator::Get<Locatable>(), nullptr);
  EXPECT_FALSE(ServiceLocator::Unregister<Locatable>());  // nothing was added
  auto* first = engine::GameObject::Create("a")->AddComponent<Locatable>();
  EXPECT_EQ(ServiceLocator::Get<Locatable>(), first);
  EXPECT_EQ(ServiceLocator::Get<Locatable>(), first);
  EXPECT_EQ(first->located, 1);  // the second call answered from the table
  // Destroys the object without going through the unregister callback, so the table still holds an
  // entry for a dead component. The next lookup has to notice that and search the scene again.
  engine::Object::DestroyImmediate(first->gameObject());
  auto* second = engine::GameObject::Create("b")->AddComponent<Locatable>();
  EXPECT_EQ(ServiceLocator::Get<Locatable>(), second);
  EXPECT_EQ(ServiceLocator::Get<Locatable>(), second);
  EXPECT_EQ(second->located, 1);  // the dead entry was replaced, not searched for again
  // The callback handed over in OnLocated removes the entry itself, so there is nothing left for
  // the explicit call to remove and it returns false.
  second->leave();
  EXPECT_FALSE(ServiceLocator::Unregister<Locatable>());
}

TEST(LogBuffer, KeepsTheLastEntriesAndDigestsReports) {
  engine::Player player;
  engine::GameObject* object = engine::GameObject::Create("managers");
  auto* loader = object->AddComponent<SceneLoadingManager>();
  auto* buffer = object->AddComponent<LogBuffer>();
  EXPECT_EQ(LogBuffer::get_Instance(), buffer);
  player.Step();  // Start subscribes to the loader
  // The loader's event becomes an entry with the scene name as its text. Without the step above
  // the buffer would not be listening yet.
  loader->Ready.Invoke("Menu", 1.0f, true);
  ASSERT_EQ(buffer->entries().size(), 1u);
  EXPECT_EQ(buffer->entries()[0].text(), u"Menu");
  // With "Menu" already stored, these 20 make 21 entries. The buffer holds 20 and drops the
  // oldest, so "entry0" moves to the front.
  for (int i = 0; i < 20; ++i) buffer->AddEntry(u"kind", u"entry" + engine::ToText16(i), false, 0.0f);
  ASSERT_EQ(buffer->entries().size(), 20u);
  EXPECT_EQ(buffer->entries().front().text(), u"entry0");  // the 21st dropped the first

  // The well-known MD5 digests of the empty text and of the pangram show that plain MD5 is
  // computed and written in lower-case hex.
  EXPECT_EQ(LogBuffer::Md5Hex(u"", u"", u""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(LogBuffer::Md5Hex(u"The quick brown fox jumps over the lazy dog", u"", u""),
            "9e107d9d372bb6826bd81d3542a419d6");
  // The three texts are joined without a separator before hashing, so where one ends and the next
  // begins does not affect the digest.
  EXPECT_EQ(LogBuffer::Md5Hex(u"a", u"bc", u""), LogBuffer::Md5Hex(u"ab", u"c", u""));

  const std::vector<LogBuffer::FormField> form = buffer->BuildReportForm(u"", u"body");
  ASSERT_EQ(form.size(), 20u);
  // The empty first text is replaced by the default. The digest in the last field is taken over
  // that replacement, not over the empty text passed in.
  EXPECT_EQ(form[1].second, framework_names::kDefaultFirstText);
  EXPECT_EQ(engine::ToUtf8(form[19].second),
            LogBuffer::Md5Hex(buffer->reportKey(), framework_names::kDefaultFirstText, u"body"));
  EXPECT_TRUE(buffer->entries().empty());  // the trace empties the buffer
  EXPECT_TRUE(buffer->reportKey().empty());  // no key is built in
}

TEST(GameEventHub, RelaysFeedTheHubUntilReset) {
  engine::Player player;
  auto* first = engine::GameObject::Create("a")->AddComponent<PointerRelay>();
  auto* second = engine::GameObject::Create("b")->AddComponent<PointerRelay>();
  auto* hub = engine::GameObject::Create("hub")->AddComponent<GameEventHub>();
  hub->set_FirstRelay(first);
  hub->set_SecondRelay(second);
  // The hub has to run once after its relays are set; the step gives it that chance before the
  // pointer calls.
  player.Step();
  std::vector<float> got;
  GameEventHub::Vector2Event2.AddListener([&](engine::Vector2 v) { got.push_back(v.x); });
  // The sign tells the two events apart in one list: 2 comes from the first relay's drag through
  // event 2, and -5 from the second relay's press through event 3.
  GameEventHub::Vector2Event3.AddListener([&](engine::Vector2 v) { got.push_back(-v.x); });
  first->OnDrag(engine::Vector2{2.0f, 0.0f});
  second->OnPress(engine::Vector2{5.0f, 0.0f});
  first->OnPress(engine::Vector2{9.0f, 0.0f});  // event 0 has no subscriber
  EXPECT_EQ(got, (std::vector<float>{2.0f, -5.0f}));
  // The events are static, so their listeners are not tied to the hub object. Both capture the
  // local vector by reference, and the reset also keeps them from outliving it.
  GameEventHub::ResetEvents();
  first->OnDrag(engine::Vector2{3.0f, 0.0f});
  EXPECT_EQ(got.size(), 2u);
}

TEST(TextVariantPool, PicksEntriesThatFitTheNames) {
  const std::u16string a = u"A", b = u"B", c = u"C";
  TextVariantPool pool;
  pool.AddEntry(TextVariant(u"one_a", &a));
  pool.AddEntry(TextVariant(u"two_ab", &b, &a));
  pool.AddEntry(TextVariant(u"two_a_only", &a));
  TextVariant twoAOnly(u"two_a_empty", &a, nullptr, nullptr);
  // Sets the count to 2 although just one name is given. The entry then asks for two members, so
  // it must not be picked for "A" alone, nor for A and B.
  twoAOnly.set_MemberCount(2);
  pool.AddEntry(twoAOnly);
  EXPECT_EQ(pool.Pick(nullptr, u"", nullptr, false), u"");
  // The pick can vary among the entries that fit, so it is repeated. For "A" alone two entries
  // fit; "two_ab" needs a second name.
  for (int i = 0; i < 20; ++i) {
    const std::u16string single = pool.Pick(nullptr, u"A", nullptr, false);
    EXPECT_TRUE(single == u"one_a" || single == u"two_a_only") << engine::ToUtf8(single);
  }
  const std::vector<std::u16string> both = {u"A", u"B"};
  // The entry lists B before A while the request has A before B, so the order of the names does
  // not matter for a match.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(pool.Pick(&both, u"", nullptr, false), u"two_ab");

  const TextVariant gap(u"k", &a, nullptr, &c);
  // The count includes C although the name before it is missing, so the count and the walk over
  // the names can disagree when there is a gap.
  EXPECT_EQ(gap.get_MemberCount(), 2);
  EXPECT_FALSE(gap.Mentions(u"C"));  // the walk stops at the empty name
  TextVariant resized(u"k", &a, &b, &c);
  // Growing from three to five keeps the names already there and fills the rest with empty texts.
  // Index 4 is the last slot, and 5 is past the end and gives null.
  resized.set_MemberCount(5);
  EXPECT_EQ(*resized.GetText(2), u"C");
  EXPECT_EQ(*resized.GetText(4), u"");
  EXPECT_EQ(resized.GetText(5), nullptr);
}

TEST(TextLineFilter, KeepsOnlyTheBreaksOfEmptyLinesAndChecksTheOthers) {
  std::vector<std::string> logged;
  // The listener captures the local vector by reference, so it is removed as soon as the filter
  // has been built.
  const auto token = engine::Debug::AddListener([&](engine::LogType, const std::string& m) { logged.push_back(m); });
  // Splitting at the line breaks gives five parts. The two empty ones each add a break to the
  // result, and the other three are parsed as XML. The part that begins with an XML declaration
  // does not appear in the log, while the other two do.
  const TextLineFilter filter(u"<a/>\n\n<?xml version='1.0'?><b/>\n<c x='1'>t</c>\n");
  engine::Debug::RemoveListener(token);
  EXPECT_EQ(filter.ToString(), u"\n\n");  // the empty middle part and the empty last part
  EXPECT_EQ(logged, (std::vector<std::string>{"<a/>", "<c x='1'>t</c>"}));
  // The second part is an element that is not closed, so parsing fails and the exception leaves
  // the constructor; no filter object comes into being.
  EXPECT_THROW(TextLineFilter(u"<a/>\n<b>"), engine::XmlException);
}

}  // namespace
