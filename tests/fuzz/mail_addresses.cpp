// Recipient lists from settings: split at commas, each part checked as one plain address,
// then composed into a message. Parts never hold a comma or surrounding spaces, a plain
// address never holds a break, a space or brackets, and a composed message's headers
// end at the first blank line, whatever the body holds.
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/web/mail_request.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::PrepareProcess();
  const std::string_view input(reinterpret_cast<const char*>(data), data == nullptr ? 0 : size);
  // The first line is the list, the rest the body.
  const std::size_t end = input.find('\n');
  const std::string_view list = input.substr(0, end);
  const std::string_view body = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  engine::MailMessage message{"game@example.org", {}, "Feedback", std::string(body)};
  for (const std::string& part : engine::MailRequest::SplitAddresses(list)) {
    if (part.empty() || part.find(',') != std::string::npos || part.front() == ' ' || part.back() == ' ') std::abort();
    if (!engine::MailRequest::IsPlainAddress(part)) continue;
    if (part.find_first_of("\r\n <>") != std::string::npos) std::abort();
    message.to.push_back(part);
  }
  const std::string text = engine::MailRequest::Compose(message);
  const std::size_t headersEnd = text.find("\r\n\r\n");
  if (headersEnd == std::string::npos) std::abort();
  // Every header line is one of the seven the composer writes.
  int lines = 0;
  for (std::size_t at = 0; at < headersEnd; at = text.find("\r\n", at) + 2) ++lines;
  if (lines != 7) std::abort();
  return 0;
}
