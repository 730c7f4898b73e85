#pragma once
// MailRequest: one e-mail sent over SMTP on the submission port with STARTTLS required
// (never in clear), the server's certificate verified, run by the frame loop without
// blocking it like a web request. Failures are reported through error(), never thrown;
// the password is never part of an error text. Header fields holding line breaks or
// addresses that are not plain addresses are refused before anything is sent.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async_operation.h"

namespace engine {

struct MailMessage {
  std::string from;
  std::vector<std::string> to;
  std::string subject;
  // Plain UTF-8 text; line ends become CRLF on the wire.
  std::string body;
};

struct MailServer {
  static constexpr int kSubmissionPort = 587;
  static constexpr int kDefaultTimeoutSeconds = 20;

  std::string host;
  int port = kSubmissionPort;
  std::string user;
  std::string password;
  // Certificates to trust instead of the system's (empty: the system's).
  std::string caFile;
  int timeoutSeconds = kDefaultTimeoutSeconds;
};

class MailRequest {
 public:
  // Starts sending on the running player. Without a player, or with a message or server
  // that cannot be sent to, the operation is done at once and the request reports why.
  static MailRequest Send(const MailServer& server, const MailMessage& message);

  AsyncOperation operation() const;
  bool isDone() const;
  // Done and accepted by the server.
  bool succeeded() const;
  // Why it failed; empty while running and on success.
  const std::string& error() const;

  // The message as it goes on the wire (headers, blank line, body), for inspection.
  static std::string Compose(const MailMessage& message);
  // Whether the text is one plain address (local@domain, no spaces, brackets or breaks).
  static bool IsPlainAddress(std::string_view address);
  // Splits a comma-separated list, trimming spaces and dropping empty parts.
  static std::vector<std::string> SplitAddresses(std::string_view list);

  struct Impl;

 private:
  explicit MailRequest(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<Impl> impl_;
};

}  // namespace engine
