/*
 * Pins the exact bytes that a web form sends. A form of text fields alone gives a URL-encoded
 * body, and one binary part turns the whole body into multipart, earlier text fields included.
 * Each test fills a fresh form and compares data() or contentType() with literal text, so a change
 * in field order, escaping or line ends shows up here.
 */
#include "engine/web/www_form.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WWWForm, TextFieldsAreUrlEncodedInOrder) {
  engine::WWWForm form;
  form.AddField("message", std::u16string(u"a b&c=d"));
  form.AddField("name", std::string_view("Zoë"));
  form.AddField("count", 42);
  EXPECT_FALSE(form.multipart());
  EXPECT_EQ(form.contentType(), "application/x-www-form-urlencoded");
  EXPECT_EQ(form.data(), "message=a+b%26c%3Dd&name=Zo%C3%AB&count=42");
}

TEST(WWWForm, EmptyFormHasAnEmptyBody) {
  engine::WWWForm form;
  EXPECT_EQ(form.data(), "");
}

TEST(WWWForm, BinaryPartMakesTheWholeFormMultipart) {
  engine::WWWForm form;
  form.AddField("trace", std::string_view("line\r\nnext"));
  form.AddBinaryData("file", {0x00, 0xFF, 'x'}, "trace.bin");
  ASSERT_TRUE(form.multipart());
  const std::string type = form.contentType();
  const std::string prefix = "multipart/form-data; boundary=";
  // rfind from position 0 can match only at the start, which makes this a prefix test.
  ASSERT_EQ(type.rfind(prefix, 0), 0u) << type;
  const std::string boundary = type.substr(prefix.size());
  // The content's explicit length of 3 keeps its leading zero byte, where a plain C string would
  // end.
  const std::string expected = "--" + boundary + "\r\n" +
                               "Content-Disposition: form-data; name=\"trace\"\r\n"
                               "Content-Type: text/plain; charset=utf-8\r\n\r\n"
                               "line\r\nnext\r\n"
                               "--" + boundary + "\r\n" +
                               "Content-Disposition: form-data; name=\"file\"; filename=\"trace.bin\"\r\n"
                               "Content-Type: application/octet-stream\r\n\r\n" +
                               std::string("\0\xFFx", 3) + "\r\n" + "--" + boundary + "--\r\n";
  EXPECT_EQ(form.data(), expected);
  // The boundary stays the same between calls, so header and body agree.
  EXPECT_EQ(form.contentType(), type);
}

TEST(WWWForm, QuotesInPartNamesCannotBreakTheHeader) {
  engine::WWWForm form;
  form.AddBinaryData("a\"b", {1}, "x\"\r\ny", "text/plain");
  const std::string body = form.data();
  // Escaped as %22 and %0D%0A, a quote cannot close the value and a line break cannot begin
  // another header.
  EXPECT_NE(body.find("name=\"a%22b\"; filename=\"x%22%0D%0Ay\""), std::string::npos) << body;
}

}  // namespace
