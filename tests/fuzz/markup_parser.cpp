// Fuzz target: rich text markup (journal pages, translation cells) through the parser, the
// tags' layout and the rich text label's drawing, with the system's sans-serif font. The
// element tree must be linked both ways, tag names lower case, and every drawn buffer
// made of whole quads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/system_fonts.h"
#include "engine/text/utf16.h"
#include "support/fuzz_support.h"
#include "ui/core/df_gui_manager.h"
#include "ui/text/controls/df_rich_text_label.h"
#include "ui/text/fonts/df_dynamic_font.h"
#include "ui/text/markup/df_markup_element.h"
#include "ui/text/markup/df_markup_parser.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckTree(const dfMarkupElement* element, const dfMarkupElement* parent) {
  // A loop over the tree: its depth comes from the input.
  std::vector<std::pair<const dfMarkupElement*, const dfMarkupElement*>> pending{{element, parent}};
  while (!pending.empty()) {
    const auto [node, up] = pending.back();
    pending.pop_back();
    Require(node->Parent == up);
    if (const auto* tag = dynamic_cast<const dfMarkupTag*>(node)) {
      for (const char16_t c : tag->TagName) Require(!(c >= u'A' && c <= u'Z'));
      Require(!tag->IsClosedTag || tag->ChildNodes.empty());
    }
    for (const dfMarkupElement* child : node->ChildNodes) pending.emplace_back(child, node);
  }
}

// One label in one GUI manager for the whole process, as a journal page is.
struct World {
  World() {
    fuzz::PrepareProcess();
    engine::GameObject* root = engine::GameObject::Create("UI Root");
    manager = root->AddComponent<dfGUIManager>();
    std::string error;
    engineFont = engine::SystemFonts::Load(engine::SystemFontFamily::Sans, 16, &error);
    material = std::make_unique<engine::Material>(engine::Shader::Find(engine::Shader::kUnlitTextName));
    font = engine::GameObject::Create("Font")->AddComponent<dfDynamicFont>();
    font->set_BaseFont(engineFont.get());
    font->set_Material(material.get());
    font->set_FontSize(16);
    if (engineFont) {
      font->set_LineHeight(engineFont->lineHeight());
      font->set_Baseline(engineFont->ascent());
    }
    label = engine::GameObject::Create("Page", manager->transform())->AddComponent<dfRichTextLabel>();
    label->set_Size(engine::Vector2(300, 200));
    label->set_Font(font);
    label->set_AllowScrolling(true);
  }

  engine::Player player;
  dfGUIManager* manager = nullptr;
  std::unique_ptr<engine::Font> engineFont;
  std::unique_ptr<engine::Material> material;
  dfDynamicFont* font = nullptr;
  dfRichTextLabel* label = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Kept alive to the end: the toolkit's pools are statics that may go first at exit.
  static World& world = *new World();
  const std::u16string text = engine::ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));

  dfList<dfMarkupElement*>* elements = dfMarkupParser::Parse(nullptr, text);
  for (const dfMarkupElement* element : *elements) CheckTree(element, nullptr);
  for (dfMarkupElement* element : *elements) dfMarkupElement::ReleaseTree(element);
  elements->Release();

  // The same text (and a forced wrap of it) laid out, drawn and scrolled.
  for (const bool forced : {false, true}) {
    world.label->set_ForceTextWrap(forced);
    world.label->set_Text(text);
    if (dfList<dfRenderData*>* buffers = world.label->RenderMultiple()) {
      for (const dfRenderData* buffer : *buffers) Require(buffer->Triangles.Count() % 3 == 0);
    }
    world.label->ScrollToBottom();
    world.label->RenderMultiple();
  }
  world.label->set_Text(u"");
  return 0;
}
