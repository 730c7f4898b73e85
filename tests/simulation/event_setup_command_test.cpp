/*
 * Checks a command that turns a list of item ids into trade offers on an event. Trader() registers
 * an event with that one command, and Prepare() runs it. The outcome is read from the working
 * lists, PositiveWork and IntroWork, while the authored PositiveActions must keep their size. Each
 * offer pairs a reward, held as the action's target, with a wanted item, held as the subject of
 * its only condition.
 */
#include "simulation/event_setup_command.h"

#include <gtest/gtest.h>

#include <set>

#include "shelter_fixture.h"

namespace shelter_test {
namespace {

class EventSetupCommandTest : public ShelterFixture {
 protected:
  // The arguments go by position: how many offers to draw, the line format, then the candidate
  // ids.
  EventAsset* Trader(std::vector<std::u16string> arguments, std::vector<std::u16string> intro = {}) {
    auto e = MakeEvent(u"trader");
    e->set_Once(false);
    e->IntroTexts() = std::move(intro);
    EventSetupCommand& command = e->AddCommand();
    command.set_Kind(EventSetupCommand::kTradeOffers);
    command.set_Arguments(std::move(arguments));
    return AddEvent(EventManager::kMain, e);
  }
};

TEST_F(EventSetupCommandTest, OffersDrawDisjointItemsIntoThePreparationOnly) {
  EventAsset* trader = Trader({u"2", u"{0} for {1}", u"radio", u"axe", u"map", u"rifle"});
  // Read before the first Prepare(), so it serves as the baseline for all three rounds.
  const std::size_t authored = trader->PositiveActions().size();
  for (int preparation = 0; preparation < 3; ++preparation) {
    SCOPED_TRACE(preparation);
    trader->Prepare();
    EXPECT_EQ(trader->PositiveActions().size(), authored) << "the authored outcome never grows";
    ASSERT_EQ(trader->PositiveWork().size(), authored + 2) << "two offers, not accumulated";
    EXPECT_EQ(trader->get_ItemCount(), 2);
    // Two offers use two ids each, so four distinct names mean that no candidate served twice,
    // neither within an offer nor across the two.
    std::set<std::u16string> used;
    for (const EventAction& a : trader->PositiveWork()) {
      used.insert(a.get_Target());
      ASSERT_EQ(a.get_Conditions().size(), 1u);
      used.insert(a.get_Conditions()[0].get_Subject());
    }
    EXPECT_EQ(used.size(), 4u) << "rewards and wanted items are all different";
    EXPECT_EQ(trader->get_IntroWork().size(), 1u) << "the offer lines become the only intro line";
  }
}

TEST_F(EventSetupCommandTest, OfferedWantedItemEarnsTheReward) {
  EventAsset* trader = Trader({u"1", u"{0} for {1}", u"radio", u"axe"});
  trader->Prepare();
  // Either candidate may end up as the reward, so the test reads the draw instead of assuming it.
  const std::u16string wanted = *trader->GetItem(0);
  const std::u16string reward = trader->PositiveWork().back().get_Target();
  AddItemObject(reward);
  profile->AddItem(wanted, 1, false);
  events().set_OfferedItem(catalogue->FindByName(wanted));
  events().ResolveEvent(trader, 3, false, false, false);
  EXPECT_TRUE(profile->HasItem(reward, false));
}

TEST_F(EventSetupCommandTest, EdgeCasesOfTheDraw) {
  struct Row {
    const char* name;
    std::vector<std::u16string> candidates;
    std::vector<std::u16string> held;
    std::size_t offers;
    bool supplyReward;
  };
  // Three offers are asked for in each row, but the candidates run out sooner. With only radio,
  // the reward leaves nothing to want; with the unknown id dropped, radio and axe make one pair.
  const std::vector<Row> rows = {
      {"one candidate: no wanted item left", {u"radio"}, {}, 0, false},
      {"all held: supply B for a candidate, then stop", {u"radio", u"axe", u"map"}, {u"radio", u"axe", u"map"}, 1, true},
      {"unknown ids are skipped", {u"nothing", u"radio", u"axe"}, {}, 1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const auto& id : row.held) profile->AddItem(id, 1, false);
    std::vector<std::u16string> args{u"3", u"{0} for {1}"};
    args.insert(args.end(), row.candidates.begin(), row.candidates.end());
    EventAsset* trader = Trader(args);
    trader->Prepare();
    EXPECT_EQ(trader->PositiveWork().size(), row.offers);
    if (row.supplyReward) {
      EXPECT_EQ(trader->PositiveWork()[0].get_Kind(), EventActionKind::AddStockB);
    }
    // The rows share one profile, so held items must go before the next row draws.
    for (const auto& id : row.held) profile->RemoveItem(id, false);
  }
  // A count and a format without candidates must yield no offer.
  EventAsset* tooFew = Trader({u"1", u"{0}"});
  tooFew->Prepare();
  EXPECT_TRUE(tooFew->PositiveWork().empty());
}

TEST_F(EventSetupCommandTest, ResumedGameRebuildsTheStoredOffers) {
  EventAsset* trader = Trader({u"2", u"{0} for {1}", u"radio", u"axe", u"map", u"rifle"}, {u"intro"});
  trader->Prepare();
  std::vector<std::pair<std::u16string, std::u16string>> drawn;
  for (const EventAction& a : trader->PositiveWork()) drawn.emplace_back(a.get_Target(), a.get_Conditions()[0].get_Subject());
  profile->set_ContinueSaved(true);
  // If the second Prepare() drew anything, it would use up the pinned 99 and the Range call below
  // would not get it.
  PinNextDraw(99);
  trader->Prepare();
  std::vector<std::pair<std::u16string, std::u16string>> rebuilt;
  for (const EventAction& a : trader->PositiveWork()) rebuilt.emplace_back(a.get_Target(), a.get_Conditions()[0].get_Subject());
  EXPECT_EQ(rebuilt, drawn);
  EXPECT_EQ(engine::Random::Range(0, 100), 99) << "nothing drawn";
  ASSERT_EQ(trader->get_IntroWork().size(), 1u);
  EXPECT_EQ(trader->get_IntroWork()[0].substr(0, 5), u"intro") << "offer lines follow the localized intro line";
}

}  // namespace
}  // namespace shelter_test
