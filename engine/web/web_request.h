#pragma once
// WebRequest: an HTTP GET, or a POST of a form, run by the frame loop without blocking it. The
// transfer advances in the frame's input phase; SendWebRequest returns the async
// operation a routine awaits (co_await request.SendWebRequest()). Failures are reported
// through isNetworkError / isHttpError / error(), never thrown. Only http and https
// addresses are accepted; addresses come from settings, never from code.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/async_operation.h"
#include "engine/web/www_form.h"

namespace engine {

class WebRequest {
 public:
  // Longest response kept; a larger one fails rather than filling memory.
  static constexpr std::size_t kMaxResponseBytes = 4u << 20;
  static constexpr int kDefaultTimeoutSeconds = 30;

  // A POST of the form's body with the Content-Type it needs.
  static WebRequest Post(std::string url, const WWWForm& form);
  // A GET of the address (an image, a page).
  static WebRequest Get(std::string url);

  // An address a private body (a log, a record of play) may go to: https anywhere, plain
  // http only to this machine (a loopback host, at most a port after it; a user part
  // before the host is never taken for the host).
  static bool IsPrivateAddress(std::string_view url);

  // Starts the transfer on the running player. Without a player, or when the transfer
  // cannot start, the operation is done at once and the request reports the error.
  // Sending twice returns the first operation.
  AsyncOperation SendWebRequest();
  // Stops a running transfer; the request then reports a network error.
  void Abort();

  bool isDone() const;
  // The transfer failed: no connection, time-out, refused address, abort.
  bool isNetworkError() const;
  // The server answered with a status of 400 or more.
  bool isHttpError() const;
  // Why the request failed; empty on success. A status of 400 or more reads as the code
  // and its reason ("404 Not Found").
  const std::string& error() const;
  // The body passed kMaxResponseBytes and was cut off (a network error).
  bool isResponseTooLarge() const;
  // The HTTP status, 0 before an answer.
  long responseCode() const;
  // The response body as received (UTF-8 as the server sent it).
  const std::string& text() const;

  const std::string& url() const;
  const std::string& method() const;
  // Whole-transfer limit in seconds; 0 or less means the default.
  int timeout() const;
  void set_timeout(int seconds);
  // A private body: the request fails at once, sending nothing, unless the address passes
  // IsPrivateAddress, and it follows redirects to https addresses only. Off by default.
  bool privateBody() const;
  void set_privateBody(bool value);

  struct Impl;

 private:
  explicit WebRequest(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
  // Shared with the frame hook that drives the transfer, so dropping the request while
  // it runs neither stops the player's hook nor leaves it with a dangling request.
  std::shared_ptr<Impl> impl_;
};

}  // namespace engine
