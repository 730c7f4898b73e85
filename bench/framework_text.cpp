// Text services of the framework: balanced word wrap (linear in the number of words for
// a given line width, against the greedy mode as the reference row: the same split and
// the same output built, one pass over the words), localization lookup, and one
// preference write with its save.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/resources.h"
#include "framework/achievement_store.h"
#include "framework/localization_table.h"
#include "framework/word_wrapper.h"
#include "support/alloc_counter.h"
#include "support/private_data.h"
#include "ui/text/df_language_manager.h"

namespace {

std::u16string Words(int count) {
  std::u16string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += u'`';
    text.append(static_cast<std::size_t>(1 + (i * 7) % 5), u'x');  // units of 1 to 5 characters
  }
  return text;
}

void BalancedWrap(benchmark::State& state) {
  const std::u16string text = Words(static_cast<int>(state.range(0)));
  WordWrapper wrapper;
  wrapper.set_JoinText(u"");
  wrapper.WrapWithSeparator(text, 30, u'`', WordWrapper::kModeBalanced);  // warm the work arrays
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(wrapper.WrapWithSeparator(text, 30, u'`', WordWrapper::kModeBalanced));
  state.counters["allocs/wrap"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                     benchmark::Counter::kAvgIterations);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BalancedWrap)->Arg(200)->Arg(2000)->Arg(20000)->Complexity(benchmark::oN);

// Reference: the greedy mode walks the words once.
void GreedyWrapReference(benchmark::State& state) {
  const std::u16string text = Words(static_cast<int>(state.range(0)));
  WordWrapper wrapper;
  wrapper.set_JoinText(u"");
  for (auto _ : state) benchmark::DoNotOptimize(wrapper.WrapWithSeparator(text, 30, u'`', WordWrapper::kModeGreedy));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(GreedyWrapReference)->Arg(200)->Arg(2000)->Arg(20000)->Complexity(benchmark::oN);

std::string Table(int rows) {
  std::string text = "KEY,EN,DE\n";
  for (int i = 0; i < rows; ++i) text += "KEY_" + std::to_string(i) + ",text " + std::to_string(i) + ",Text\n";
  return text;
}

void LocalizationLookup(benchmark::State& state) {
  engine::Player player;
  engine::GameObject::Create("gui")->AddComponent<dfLanguageManager>();
  LocalizationTable table;
  table.set_DataFile(std::make_shared<engine::TextAsset>("table", Table(2000)));
  table.ApplyLanguage(u"EN");
  const std::u16string key = u"KEY_1234";
  for (auto _ : state) benchmark::DoNotOptimize(table.GetText(key));
}
BENCHMARK(LocalizationLookup);

// Reference: the same key found in a plain map, without the table's fallbacks.
void MapLookupReference(benchmark::State& state) {
  engine::Player player;
  auto* manager = engine::GameObject::Create("gui")->AddComponent<dfLanguageManager>();
  manager->set_DataFile(std::make_shared<engine::TextAsset>("table", Table(2000)));
  manager->LoadLanguage(dfLanguageCode::EN);
  const std::u16string key = u"KEY_1234";
  for (auto _ : state) benchmark::DoNotOptimize(manager->GetValue(key));
}
BENCHMARK(MapLookupReference);

void PreferenceWriteWithSave(benchmark::State& state) {
  AchievementStore store;
  int value = 0;
  for (auto _ : state) store.SetPref(u"bench_counter", ++value);
}
BENCHMARK(PreferenceWriteWithSave);

// Reference: the digit-flag write, which leaves saving to later.
void PreferenceWriteWithoutSaveReference(benchmark::State& state) {
  AchievementStore store;
  int i = 0;
  for (auto _ : state) store.SetSingleDigitFlag(u"bench_flags", ++i % 9);
}
BENCHMARK(PreferenceWriteWithoutSaveReference);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithPrivateDataFolder(argc, argv); }
