/*
 * Checks how address lists are split and judged, and how a message is laid out as text, using
 * strings alone without a connection.
 */
#include "engine/web/mail_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MailRequest, AddressesAreSplitAndOnlyPlainOnesPass) {
  // Spaces around an address are trimmed and empty entries are dropped.
  EXPECT_EQ(engine::MailRequest::SplitAddresses(" a@x.org, b@y.org ,,"), (std::vector<std::string>{"a@x.org", "b@y.org"}));
  const struct {
    const char* address;
    bool plain;
  } rows[] = {
      {"dev@example.org", true},        {"dev", false},
      {"@example.org", false},          {"dev@", false},
      {"a@b@c", false},                 {"dev@example.org\r\nBcc: x@y", false},
      {"Dev <dev@example.org>", false}, {"dev@example.org, x@y", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.address);
    EXPECT_EQ(engine::MailRequest::IsPlainAddress(row.address), row.plain);
  }
}

TEST(MailRequest, ComposesOneMessageForEveryRecipientWithCrlfLinesAndAnEncodedSubject) {
  engine::MailMessage message{"game@example.org", {"a@x.org", "b@y.org"}, "Rückmeldung", "line one\nline two"};
  const std::string text = engine::MailRequest::Compose(message);
  // The leading CRLF ties the match to the start of a header line.
  EXPECT_NE(text.find("\r\nTo: a@x.org, b@y.org\r\n"), std::string::npos);
  // The subject has a non-ASCII letter, so it travels as Base64 of its UTF-8 bytes.
  EXPECT_NE(text.find("\r\nSubject: =?UTF-8?B?UsO8Y2ttZWxkdW5n?=\r\n"), std::string::npos);
  // Each line feed becomes CRLF, and the last line gets one too.
  EXPECT_NE(text.find("\r\n\r\nline one\r\nline two\r\n"), std::string::npos);
  // An empty body: the headers and the blank line that ends them.
  message.body.clear();
  const std::string empty = engine::MailRequest::Compose(message);
  EXPECT_TRUE(empty.ends_with("charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n")) << empty;
}

}  // namespace
