// The rich text label on journal pages:
//  - BM_PageLayout: parse and lay out a ~4 KB page (a new text, then the label's render),
//    in a Latin language (DejaVu Sans) and in a character-wrap language (Droid Sans
//    Fallback, texts carrying the wrapper's separator, re-wrapped by the game's word
//    wrapper, white space kept and wraps forced, as the game sets them there). Reference
//    row: the same page's characters measured in one call of the font (no markup, no
//    boxes).
//  - BM_ScrollFrame: one scroll step of a long page (no new layout) for labels of three
//    heights, so the cost per visible box shows. Reference row: the minimum work of a
//    scroll, moving the same vertices once.
//  - BM_LabelFlushFrame: a whole frame over 1,000 real labels drawing with one dynamic
//    font, the font marked changed or not. Reference row: one virtual call per label.
// Each reports heap allocations per iteration once warm.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/system_fonts.h"
#include "engine/resources.h"
#include "engine/screen.h"
#include "framework/word_wrapper.h"
#include "support/alloc_counter.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_game_hooks.h"
#include "ui/core/df_gui_manager.h"
#include "ui/text/controls/df_label.h"
#include "ui/text/controls/df_rich_text_label.h"
#include "ui/text/fonts/df_bitmap_font_data.h"
#include "ui/text/fonts/df_dynamic_font.h"
#include "ui/text/fonts/df_font.h"
#include "ui/text/fonts/df_font_tracker.h"

namespace {

constexpr int kLabels = 1000;
constexpr char16_t kSeparator = u'`';

// A character-wrap language as the settings manager sets it up: the game's wrapper with
// the separator and no join text.
class CharacterWrapHooks final : public dfGameHooks {
 public:
  bool get_HasSettings() const override { return true; }
  bool UsesCharacterWrap() const override { return true; }
  std::u16string WrapText(std::u16string_view text, int maxLineLength, int mode) override {
    return WordWrapper::get_Instance().Wrap(text, maxLineLength, mode);
  }
  char16_t get_WrapSeparator() const override { return WordWrapper::get_Instance().get_Separator(); }
  float GetDiagonalInches() const override { return kDefaultDiagonalInches; }
};

dfDynamicFont* MakeFont(engine::SystemFontFamily family, std::unique_ptr<engine::Font>& engineFont,
                        engine::Material* material) {
  std::string error;
  engineFont = engine::SystemFonts::Load(family, 16, &error);
  dfDynamicFont* font = engine::GameObject::Create("Font")->AddComponent<dfDynamicFont>();
  font->set_BaseFont(engineFont.get());
  font->set_Material(material);
  font->set_FontSize(16);
  font->set_LineHeight(engineFont->lineHeight());
  font->set_Baseline(engineFont->ascent());
  return font;
}

struct World {
  World() {
    engine::Screen::SetResolution(1024, 768);
    material = std::make_unique<engine::Material>(engine::Shader::Find(engine::Shader::kUnlitTextName));
    latin = MakeFont(engine::SystemFontFamily::Sans, latinFont, material.get());
    cjk = MakeFont(engine::SystemFontFamily::Cjk, cjkFont, material.get());
    const auto data = engine::Resources::Load<dfBitmapFontData>("fonts/dejavu_sans_16");
    atlas = engine::GameObject::Create("Font Atlas")->AddComponent<dfAtlas>();
    data->ApplyTo(*engine::GameObject::Create("Bitmap")->AddComponent<dfFont>(), *atlas);
    camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->set_orthographic(true);
    engine::GameObject* root = engine::GameObject::Create("UI");
    root->SetActive(false);
    manager = root->AddComponent<dfGUIManager>();
    manager->set_RenderCamera(camera);
    root->SetActive(true);
  }

  dfRichTextLabel* Page(float width, float height, dfDynamicFont* font) {
    auto* label = engine::GameObject::Create("page", manager->transform())->AddComponent<dfRichTextLabel>();
    label->set_Size(engine::Vector2(width, height));
    label->set_Atlas(atlas);
    label->set_Font(font);
    label->set_FontSize(16);
    label->set_AllowScrolling(true);
    return label;
  }

  engine::Player player;
  std::unique_ptr<engine::Material> material;
  std::unique_ptr<engine::Font> latinFont;
  std::unique_ptr<engine::Font> cjkFont;
  dfDynamicFont* latin = nullptr;
  dfDynamicFont* cjk = nullptr;
  dfAtlas* atlas = nullptr;
  engine::Camera* camera = nullptr;
  dfGUIManager* manager = nullptr;
};

World& TheWorld() {
  static World* world = new World();
  return *world;
}

// About `size` characters of a journal page: a heading, paragraphs with emphasis and a
// link, a list. `variant` changes one word, so each new text is laid out again.
std::u16string JournalPage(bool characterWrap, std::size_t size, int variant) {
  const std::u16string sentence =
      characterWrap ? u"\u4eca\u65e5`\u306f`\u6c34`\u3092`\u5206\u3051`\u305f\u3002`\u30e9\u30b8\u30aa`\u304c`"
                      u"\u9cf4\u3063`\u305f\u3002"
                    : u"Today we shared the water, and the radio crackled before dawn. ";
  std::u16string page = u"<h1>Day " + std::u16string(1, static_cast<char16_t>(u'0' + variant % 10)) + u"</h1>";
  int paragraph = 0;
  while (page.size() < size) {
    page += u"<p>";
    for (int i = 0; i < 4; ++i) page += sentence;
    page += paragraph % 3 == 0 ? u"<b>" + sentence + u"</b>" : u"<a href=\"log\">" + sentence + u"</a>";
    page += u"</p>";
    if (paragraph % 4 == 3) page += u"<ul><li>" + sentence + u"</li><li>" + sentence + u"</li></ul>";
    ++paragraph;
  }
  return page;
}

// state.range(0): 1 for the character-wrap language.
void BM_PageLayout(benchmark::State& state) {
  World& world = TheWorld();
  const bool characterWrap = state.range(0) != 0;
  CharacterWrapHooks hooks;
  WordWrapper& wrapper = WordWrapper::get_Instance();
  if (characterWrap) {
    dfGameHooks::Install(&hooks);
    wrapper.set_JoinText(u"");
    wrapper.SetSeparator(kSeparator);
  }
  dfRichTextLabel* label = world.Page(300, 400, characterWrap ? world.cjk : world.latin);
  label->set_PreserveWhitespace(characterWrap);
  label->set_ForceTextWrap(characterWrap);
  const std::u16string pages[] = {JournalPage(characterWrap, 4096, 1), JournalPage(characterWrap, 4096, 2)};
  int boxes = 0;
  int i = 0;
  auto once = [&] {
    label->set_Text(pages[i++ % 2]);
    dfList<dfRenderData*>* buffers = label->RenderMultiple();
    boxes = buffers != nullptr ? buffers->Count() : 0;
  };
  for (int w = 0; w < 4; ++w) once();  // warm: pools and glyphs at their working size
  dfFontTracker::Flush();
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) once();
  const double n = static_cast<double>(state.iterations());
  state.counters["allocs/page"] = static_cast<double>(bench::AllocationCount() - before) / n;
  state.counters["drawn boxes"] = boxes;
  state.counters["markup chars"] = static_cast<double>(pages[0].size());
  state.SetLabel(characterWrap ? "character wrap" : "latin");
  engine::Object::Destroy(label->gameObject());
  world.player.Step();
  if (characterWrap) {
    dfGameHooks::Install(nullptr);
    wrapper.set_JoinText(u" ");
    wrapper.SetSeparator(u' ');
  }
}
BENCHMARK(BM_PageLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Reference_MeasurePageText(benchmark::State& state) {
  World& world = TheWorld();
  const bool characterWrap = state.range(0) != 0;
  dfDynamicFont* font = characterWrap ? world.cjk : world.latin;
  const std::u16string page = JournalPage(characterWrap, 4096, 1);
  font->MeasureText(page, 16, engine::FontStyle::Normal);
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(font->MeasureText(page, 16, engine::FontStyle::Normal));
  state.counters["allocs/page"] = static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.SetLabel(characterWrap ? "character wrap" : "latin");
}
BENCHMARK(BM_Reference_MeasurePageText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

struct LongPage {
  explicit LongPage(float height) {
    World& world = TheWorld();
    label = world.Page(300, height, world.latin);
    label->set_Text(JournalPage(false, 40000, 0));
    label->RenderMultiple();
  }
  dfRichTextLabel* label;
};

LongPage* gLongPages[3] = {};

LongPage& TheLongPage(int height) {
  const int slot = height <= 100 ? 0 : height <= 200 ? 1 : 2;
  if (gLongPages[slot] == nullptr) gLongPages[slot] = new LongPage(static_cast<float>(height));
  return *gLongPages[slot];
}

// The frames over many labels measure those labels alone.
void DestroyLongPages() {
  for (LongPage*& page : gLongPages) {
    if (page == nullptr) continue;
    engine::Object::Destroy(page->label->gameObject());
    delete page;
    page = nullptr;
  }
}

// state.range(0): the label's height in pixels.
void BM_ScrollFrame(benchmark::State& state) {
  dfRichTextLabel* label = TheLongPage(static_cast<int>(state.range(0))).label;
  float y = 2000.0f;
  int boxes = 0;
  int vertices = 0;
  auto once = [&] {
    y = y > 2000.0f ? 2000.0f : 2001.0f;
    label->set_ScrollPosition(engine::Vector2(0.0f, y));
    dfList<dfRenderData*>* buffers = label->RenderMultiple();
    boxes = buffers->Count();
    vertices = 0;
    for (const dfRenderData* data : *buffers) vertices += data->Vertices.Count();
  };
  for (int w = 0; w < 4; ++w) once();
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) once();
  state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["visible boxes"] = boxes;
  state.counters["vertices"] = vertices;
}
BENCHMARK(BM_ScrollFrame)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

// The least a scroll step can do: move every visible vertex once.
void BM_Reference_MoveVertices(benchmark::State& state) {
  dfRichTextLabel* label = TheLongPage(static_cast<int>(state.range(0))).label;
  label->set_ScrollPosition(engine::Vector2(0.0f, 2000.0f));
  dfList<dfRenderData*>* buffers = label->RenderMultiple();
  std::vector<dfRenderData*> data(buffers->begin(), buffers->end());
  const engine::Vector3 step(0.0f, 0.001f, 0.0f);
  for (auto _ : state) {
    for (dfRenderData* d : data) {
      for (int i = 0; i < d->Vertices.Count(); ++i) d->Vertices[i] = (d->Vertices[i] + step) * 1.0f;
    }
    benchmark::ClobberMemory();
  }
  state.counters["visible boxes"] = static_cast<double>(data.size());
}
BENCHMARK(BM_Reference_MoveVertices)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

struct Labels {
  Labels() {
    World& world = TheWorld();
    DestroyLongPages();
    for (int i = 0; i < kLabels; ++i) {
      auto* label = engine::GameObject::Create("label", world.manager->transform())->AddComponent<dfLabel>();
      label->set_Atlas(world.atlas);
      label->set_Font(world.latin);
      label->set_Size(engine::Vector2(100, 20));
      label->set_Text(u"Water 2");
      labels.push_back(label);
    }
    world.player.RunFrames(3);
    dfFontTracker::Flush();
  }
  std::vector<dfLabel*> labels;
};

Labels& TheLabels() {
  static Labels* labels = new Labels();
  return *labels;
}

// state.range(0): the font is marked changed before each frame.
void BM_LabelFlushFrame(benchmark::State& state) {
  World& world = TheWorld();
  TheLabels();
  const bool changed = state.range(0) != 0;
  world.player.Step();
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    if (changed) dfFontTracker::Invalidate(world.latin);
    world.player.Step();
  }
  state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["labels"] = kLabels;
  state.SetLabel(changed ? "one font changed" : "nothing changed");
}
BENCHMARK(BM_LabelFlushFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Reference_OneVirtualCallPerLabel(benchmark::State& state) {
  Labels& labels = TheLabels();
  for (auto _ : state) {
    float sum = 0.0f;
    for (dfLabel* label : labels.labels) sum += label->CalculateMinimumSize().x;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Reference_OneVirtualCallPerLabel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
