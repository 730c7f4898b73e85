/*
 * Checks that the text helper goes through the engine's system clipboard, and that a backend which
 * throws costs the caller no more than the text itself: reads give an empty string and writes are
 * dropped.
 */
#include "ui/core/df_clipboard_helper.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/platform/clipboard.h"

namespace {

TEST(dfClipboardHelper, WritesAndReadsTheSystemClipboard) {
  EXPECT_EQ(dfClipboardHelper::get_clipBoard(), u"");
  dfClipboardHelper::set_clipBoard(u"copied \u00e9");
  EXPECT_EQ(dfClipboardHelper::get_clipBoard(), u"copied \u00e9");
  EXPECT_EQ(engine::Clipboard::systemCopyBuffer(), u"copied \u00e9");
}

TEST(dfClipboardHelper, FailingClipboardGivesEmptyTextAndSwallowsWrites) {
  dfClipboardHelper::set_clipBoard(u"before");
  engine::Clipboard::SetBackend([]() -> std::u16string { throw std::runtime_error("no clipboard"); },
                                [](const std::u16string&) { throw std::runtime_error("no clipboard"); });
  EXPECT_EQ(dfClipboardHelper::get_clipBoard(), u"");
  EXPECT_NO_THROW(dfClipboardHelper::set_clipBoard(u"lost"));
  // Two empty functions bring back the earlier backend, which still holds the text written before
  // the failure.
  engine::Clipboard::SetBackend({}, {});
  EXPECT_EQ(dfClipboardHelper::get_clipBoard(), u"before");
}

}  // namespace
