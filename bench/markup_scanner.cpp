// The markup scanner alone over a typical journal page (tags with quoted attributes and
// style declarations between runs of text), against a reference row that only looks at
// every character once for a '<'. Bytes are UTF-16 bytes of the page.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/text/markup/df_markup_scanner.h"

namespace {

// About 4 KB of characters per page, repeated for the larger sizes.
std::u16string Page(int repeats) {
  const std::u16string one =
      u"<h1>Day 12</h1><p style=\"color: #c0c0c0; font-size: 14px\">The radio crackled before dawn. "
      u"We <b>rationed</b> the water again and <i>nobody</i> argued.</p><ul><li>Water: two cans</li>"
      u"<li>Food: <font color='red'>one</font> tin</li></ul><p>Dad went out with the <a href=\"map\">map</a>"
      u" and came back at noon.<br/>Timmy drew the house on the wall.</p><img src=\"drawing\" width=\"64\"/>";
  std::u16string text;
  while (text.size() < 2048u * static_cast<std::size_t>(repeats)) text += one;
  return text;
}

void ScanTags(benchmark::State& state) {
  const std::u16string text = Page(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    dfMarkupScanner scanner(text);
    dfMarkupTagMatch match;
    int pairs = 0;
    while (scanner.NextTag(match)) {
      std::size_t position = 0;
      dfMarkupScannedPair pair;
      while (dfMarkupScanner::NextAttribute(match.attributes, position, pair)) {
        ++pairs;
        std::size_t style = 0;
        dfMarkupScannedPair declaration;
        while (dfMarkupScanner::NextStyleDeclaration(pair.value, style, declaration)) ++pairs;
      }
    }
    benchmark::DoNotOptimize(pairs);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size() * 2));
}

// Reference: one pass that finds every '<'.
void FindLessThan(benchmark::State& state) {
  const std::u16string text = Page(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    int count = 0;
    for (std::size_t i = text.find(u'<'); i != std::u16string::npos; i = text.find(u'<', i + 1)) ++count;
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size() * 2));
}

BENCHMARK(FindLessThan)->Arg(1)->Arg(25);
BENCHMARK(ScanTags)->Arg(1)->Arg(25);

}  // namespace

BENCHMARK_MAIN();
