// The toolkit's text stack on a 2,000-character wrapped paragraph: measure and render with
// the dynamic font renderer (DejaVu Sans through FreeType) and with the bitmap renderer
// (the shipped DejaVu Sans 16 bitmap font), markup on and off, shadow on and off. Reports
// time per call, characters per second, vertices and heap allocations per call once warm.
// Then the font tracker's flush over 1,000 active controls that use a dynamic font, with
// nothing changed and with the font marked changed, alone and inside whole frames.
// Reference row: the same text measured by summing glyph advances in a plain loop.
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
#include "support/alloc_counter.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_control.h"
#include "ui/core/df_gui_manager.h"
#include "ui/text/fonts/df_bitmap_font_data.h"
#include "ui/text/fonts/df_dynamic_font.h"
#include "ui/text/fonts/df_font.h"
#include "ui/text/fonts/df_font_tracker.h"
#include "ui/text/fonts/df_text_renderer.h"
#include "ui/text/fonts/i_dynamic_font_user.h"

namespace {

constexpr int kControls = 1000;

// About 2,000 characters of journal prose (the same words with markup on, every fifth
// one coloured, so both draw the same glyphs).
std::u16string Paragraph(bool markup) {
  static const char16_t* const kWords[] = {u"the", u"shelter", u"was", u"cold", u"tonight", u"and", u"we",
                                           u"shared", u"the", u"last", u"of", u"the", u"water", u"before",
                                           u"dawn", u"came", u"over", u"the", u"ruined", u"houses"};
  std::u16string text;
  int i = 0;
  for (int visible = 0; visible < 2000;) {
    const std::u16string word = kWords[i % 20];
    if (markup && i % 5 == 0) text += u"[color orange]" + word + u"[/color]";
    else text += word;
    text += (i % 17 == 16) ? u"\n" : u" ";
    visible += static_cast<int>(word.size()) + 1;
    ++i;
  }
  return text;
}

// What a label does once a frame for each dynamic font it draws with.
class BenchFontUser : public dfControl, public IDynamicFontUser {
 public:
  dfDynamicFont* font = nullptr;
  std::u16string text = u"Water 2";
  void UpdateFontInfo() override {
    if (font != nullptr && dfFontTracker::IsInvalid(font) && !text.empty()) {
      font->AddCharacterRequest(text, font->get_FontSize(), engine::FontStyle::Normal);
    }
  }
};

struct World {
  World() {
    engine::Screen::SetResolution(1024, 768);
    std::string error;
    engineFont = engine::SystemFonts::Load(engine::SystemFontFamily::Sans, 16, &error);
    textMaterial = std::make_unique<engine::Material>(engine::Shader::Find(engine::Shader::kUnlitTextName));
    dynamic = engine::GameObject::Create("DejaVu")->AddComponent<dfDynamicFont>();
    dynamic->set_BaseFont(engineFont.get());
    dynamic->set_Material(textMaterial.get());
    dynamic->set_FontSize(16);
    dynamic->set_LineHeight(engineFont->lineHeight());
    dynamic->set_Baseline(engineFont->ascent());
    const auto data = engine::Resources::Load<dfBitmapFontData>("fonts/dejavu_sans_16");
    atlas = engine::GameObject::Create("Font Atlas")->AddComponent<dfAtlas>();
    bitmap = engine::GameObject::Create("Bitmap")->AddComponent<dfFont>();
    data->ApplyTo(*bitmap, *atlas);
  }

  engine::Player player;
  std::unique_ptr<engine::Font> engineFont;
  std::unique_ptr<engine::Material> textMaterial;
  dfDynamicFont* dynamic = nullptr;
  dfAtlas* atlas = nullptr;
  dfFont* bitmap = nullptr;
};

World& TheWorld() {
  static World* world = new World();
  return *world;
}

enum Kind { kDynamic = 0, kBitmap = 1 };

void Setup(dfTextRenderer& renderer, bool markup, bool shadow) {
  renderer.set_WordWrap(true);
  renderer.set_MaxSize(engine::Vector2(600, 2000));
  renderer.set_PixelRatio(2.0f / 768.0f);
  renderer.set_ProcessMarkup(markup);
  renderer.set_Shadow(shadow);
  renderer.set_ShadowOffset(engine::Vector2(1, -1));
  renderer.set_ShadowColor(engine::Color32(0, 0, 0, 255));
  renderer.set_TabSize(32);
}

// state.range: kind, markup, shadow, render (1) or measure (0).
void BM_Text(benchmark::State& state) {
  World& world = TheWorld();
  const bool bitmap = state.range(0) == kBitmap;
  const bool markup = state.range(1) != 0;
  const bool shadow = state.range(2) != 0;
  const bool render = state.range(3) != 0;
  const std::u16string text = Paragraph(markup);
  dfFontBase* font = bitmap ? static_cast<dfFontBase*>(world.bitmap) : world.dynamic;
  dfRenderData data;
  int vertices = 0;
  auto once = [&] {
    data.Clear();
    dfTextRenderer::Scoped renderer(font->ObtainRenderer());
    Setup(*renderer, markup, shadow);
    if (render) renderer->Render(text, data);
    else benchmark::DoNotOptimize(renderer->Measure(text));
    vertices = data.Vertices.Count();
  };
  for (int i = 0; i < 3; ++i) once();  // warm: pools, glyphs and lists at their working size
  dfFontTracker::Flush();
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) once();
  const double n = static_cast<double>(state.iterations());
  state.counters["allocs/call"] = static_cast<double>(bench::AllocationCount() - before) / n;
  state.counters["vertices"] = vertices;
  state.counters["chars/s"] =
      benchmark::Counter(static_cast<double>(text.size()) * n, benchmark::Counter::kIsRate);
  state.SetLabel(std::string(bitmap ? "bitmap" : "dynamic") + (render ? " render" : " measure") +
                 (markup ? " markup" : " plain") + (shadow ? " shadow" : ""));
}
BENCHMARK(BM_Text)
    ->ArgsProduct({{kDynamic, kBitmap}, {0, 1}, {0, 1}, {1}})
    ->ArgsProduct({{kDynamic, kBitmap}, {0, 1}, {0}, {0}})
    ->Unit(benchmark::kMicrosecond);

void BM_Reference_SumAdvances(benchmark::State& state) {
  World& world = TheWorld();
  const std::u16string text = Paragraph(false);
  world.engineFont->RequestCharactersInTexture(text, 16);
  engine::CharacterInfo info;
  for (auto _ : state) {
    float width = 0.0f;
    for (const char16_t c : text) {
      if (world.engineFont->GetCharacterInfo(c, info, 16)) width += info.advance;
    }
    benchmark::DoNotOptimize(width);
  }
  state.counters["chars/s"] =
      benchmark::Counter(static_cast<double>(text.size()) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Reference_SumAdvances)->Unit(benchmark::kMicrosecond);

struct Users {
  Users() {
    World& world = TheWorld();
    camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->set_orthographic(true);
    engine::GameObject* root = engine::GameObject::Create("UI");
    root->SetActive(false);
    root->AddComponent<dfGUIManager>()->set_RenderCamera(camera);
    root->SetActive(true);
    for (int i = 0; i < kControls; ++i) {
      auto* user = engine::GameObject::Create("label", root->transform())->AddComponent<BenchFontUser>();
      user->font = world.dynamic;
    }
    world.player.RunFrames(3);
    dfFontTracker::Flush();
  }
  engine::Camera* camera = nullptr;
};

Users& TheUsers() {
  static Users* users = new Users();
  return *users;
}

// state.range(0): the font is marked changed before each flush; range(1): a whole frame.
void BM_FontFlush(benchmark::State& state) {
  World& world = TheWorld();
  TheUsers();
  const bool changed = state.range(0) != 0;
  const bool frame = state.range(1) != 0;
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    if (changed) dfFontTracker::Invalidate(world.dynamic);
    if (frame) world.player.Step();
    else benchmark::DoNotOptimize(dfFontTracker::Flush());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["allocs/flush"] = static_cast<double>(bench::AllocationCount() - before) / n;
  state.counters["users"] = kControls;
  state.SetLabel(std::string(frame ? "frame" : "flush") + (changed ? ", one font changed" : ", nothing changed"));
}
BENCHMARK(BM_FontFlush)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_Reference_OneVirtualCallPerUser(benchmark::State& state) {
  TheUsers();
  std::vector<dfControl*> controls;
  for (dfControl* c : dfControl::ActiveInstances()) controls.push_back(c);
  for (auto _ : state) {
    float sum = 0.0f;
    for (dfControl* c : controls) sum += c->CalculateMinimumSize().x;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Reference_OneVirtualCallPerUser)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
