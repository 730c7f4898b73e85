/*
 * Runs one HTTP GET or POST through libcurl without blocking the frame loop. Post and Get only
 * fill an Impl; SendWebRequest starts it once and hooks Pump into each frame until the operation
 * is done. Received bytes gather in response through OnData. Failures go through Fail, which marks
 * a network error and discards the answer, while a completed exchange goes straight to Finish,
 * even with a status of 400 or more. The hook shares ownership of Impl because libcurl keeps raw
 * pointers into it.
 */
#include "engine/web/web_request.h"

#include <curl/curl.h>

#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/player.h"
#include "engine/web/curl_transfer.h"

namespace engine {

namespace {

constexpr long kConnectTimeoutMs = 10000;
constexpr long kMaxRedirects = 8;

// The scheme's letters in any case, as curl reads them.
bool StartsWithScheme(std::string_view url, std::string_view prefix) {
  // The prefix must be given in lower case, since only the letters of url are folded.
  if (url.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = url[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool HasWebScheme(std::string_view url) {
  // An address without a scheme, such as "example.com/a", is refused instead of leaving curl to
  // guess one.
  return StartsWithScheme(url, "http://") || StartsWithScheme(url, "https://");
}

// Plain http to this machine: the host is the loopback address or name, with at most a
// port after it. In "http://localhost:80@elsewhere/" the host is elsewhere.
bool IsLoopbackHttp(std::string_view url) {
  constexpr std::string_view kScheme = "http://";
  if (!StartsWithScheme(url, kScheme)) return false;
  std::string_view authority = url.substr(kScheme.size());
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) return false;
  for (std::string_view host : {"127.0.0.1", "localhost", "[::1]"}) {
    if (authority.substr(0, host.size()) != host) continue;
    const std::string_view port = authority.substr(host.size());
    if (port.empty()) return true;
    return port[0] == ':' && port.find_first_not_of("0123456789", 1) == std::string_view::npos;
  }
  return false;
}

// The reason phrases of the statuses a server sends with a failure.
std::string StatusText(long code) {
  static const std::pair<long, const char*> kReasons[] = {
      {400, "Bad Request"}, {401, "Unauthorized"}, {402, "Payment Required"}, {403, "Forbidden"},
      {404, "Not Found"}, {405, "Method Not Allowed"}, {406, "Not Acceptable"}, {408, "Request Timeout"},
      {409, "Conflict"}, {410, "Gone"}, {411, "Length Required"}, {413, "Payload Too Large"},
      {414, "URI Too Long"}, {415, "Unsupported Media Type"}, {416, "Range Not Satisfiable"},
      {429, "Too Many Requests"}, {500, "Internal Server Error"}, {501, "Not Implemented"},
      {502, "Bad Gateway"}, {503, "Service Unavailable"}, {504, "Gateway Timeout"},
      {505, "HTTP Version Not Supported"}};
  for (const auto& [status, reason] : kReasons) {
    if (status == code) return std::to_string(code) + " " + reason;
  }
  // Codes not in the table get a general phrase: 418 gives "418 Client Error" and 507 gives "507
  // Server Error".
  return std::to_string(code) + (code >= 500 ? " Server Error" : " Client Error");
}

}  // namespace

struct WebRequest::Impl {
  std::string url;
  std::string method = "POST";
  // libcurl reads the POST data from this string without copying it, so it must not change while
  // the transfer runs.
  std::string body;
  std::string contentType;
  int timeoutSeconds = kDefaultTimeoutSeconds;
  bool privateBody = false;

  // Set by Post and Get; Fail, Finish and Pump use it without a null test.
  std::shared_ptr<AsyncOperation::State> operation;
  bool sent = false;
  bool networkError = false;
  long responseCode = 0;
  std::string error;
  std::string response;
  bool responseTooLarge = false;

  std::unique_ptr<detail::CurlTransfer> transfer;
  curl_slist* headers = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Impl() { Release(); }

  // The transfer is dropped before the header list, which its easy handle uses without copying.
  void Release() {
    transfer.reset();
    if (headers != nullptr) curl_slist_free_all(headers);
    headers = nullptr;
  }

  static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* self = static_cast<Impl*>(user);
    const std::size_t bytes = size * count;
    // A response of exactly kMaxResponseBytes is still accepted. The flag lets Pump report the
    // limit instead of curl's general write error.
    if (self->response.size() + bytes > kMaxResponseBytes) {
      self->responseTooLarge = true;
      return 0;  // makes curl fail the transfer
    }
    self->response.append(data, bytes);
    return bytes;
  }

  // Also used for refusals and aborts, so networkError means that no usable answer came, whatever
  // the cause. A finished request keeps its outcome.
  void Fail(std::string why) {
    if (operation->isDone) return;
    networkError = true;
    // A transfer cut short has no usable answer.
    response.clear();
    error = std::move(why);
    Finish();
  }

  // The handles are freed and the state is set before completed is invoked, so handlers see a
  // finished request.
  void Finish() {
    Release();
    if (operation->isDone) return;
    operation->progress = 1.0f;
    operation->isDone = true;
    operation->completed.Invoke(AsyncOperation(operation));
  }

  bool Start() {
    if (!HasWebScheme(url)) {
      Fail("only http and https addresses are allowed: '" + url + "'");
      return false;
    }
    // This covers only the first address. Redirects are limited by the protocol list below,
    // because a 307 or 308 would send the body on to the new address.
    if (privateBody && !IsPrivateAddress(url)) {
      Fail("a private body goes only to https or to this machine: '" + url + "'");
      return false;
    }
    transfer = std::make_unique<detail::CurlTransfer>();
    CURL* easy = transfer->easy();
    if (easy == nullptr) {
      Fail("cannot create a transfer");
      return false;
    }
    if (!contentType.empty()) headers = curl_slist_append(headers, ("Content-Type: " + contentType).c_str());
    // No "Expect: 100-continue" round trip for larger bodies.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, privateBody ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    if (method == "POST") {
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
      // The explicit size lets the body hold zero bytes; without it curl would stop at the first
      // one.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    } else {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    // Read once here, so set_timeout has no effect on a running request. The limit covers the
    // whole transfer, redirects included.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds) * 1000L);
    if (!transfer->Start()) {
      Fail("cannot start the transfer");
      return false;
    }
    return true;
  }

  // One non-blocking turn of the transfer. Returns false once the request is over.
  bool Pump() {
    if (operation->isDone) return false;
    CURLcode result = CURLE_OK;
    if (transfer->Pump(result)) return true;
    // The status must be read before Fail or Finish, since both free the easy handle.
    curl_easy_getinfo(transfer->easy(), CURLINFO_RESPONSE_CODE, &responseCode);
    if (result != CURLE_OK) {
      std::string why = responseTooLarge ? std::string("response larger than the limit")
                                         : std::string(errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(result));
      Fail(std::move(why));
    } else {
      if (responseCode >= 400) error = StatusText(responseCode);
      Finish();
    }
    return false;
  }
};

WebRequest WebRequest::Post(std::string url, const WWWForm& form) {
  auto impl = std::make_shared<Impl>();
  impl->url = std::move(url);
  impl->body = form.data();
  impl->contentType = form.contentType();
  impl->operation = std::make_shared<AsyncOperation::State>();
  return WebRequest(std::move(impl));
}

WebRequest WebRequest::Get(std::string url) {
  auto impl = std::make_shared<Impl>();
  impl->url = std::move(url);
  impl->method = "GET";
  impl->operation = std::make_shared<AsyncOperation::State>();
  return WebRequest(std::move(impl));
}

AsyncOperation WebRequest::SendWebRequest() {
  // A second call starts nothing and returns the same operation, whether it is running or done.
  if (impl_->sent) return AsyncOperation(impl_->operation);
  impl_->sent = true;
  if (Player::current() == nullptr) {
    impl_->Fail("no frame loop to run the request on");
  } else if (impl_->Start()) {
    // This reference keeps Impl and its buffers alive if the caller drops the request early.
    auto keep = impl_;
    detail::RunEachFrameUntilDone([keep] { return keep->Pump(); });
  }
  return AsyncOperation(impl_->operation);
}

// Before sending, this ends the request for good, as a later SendWebRequest finds sent already
// set. While it runs, the transfer is freed at once. After completion, Fail returns early and the
// result stays.
void WebRequest::Abort() {
  // The frame hook sees the finished operation on its next turn and removes itself.
  impl_->sent = true;
  impl_->Fail("aborted");
}

bool WebRequest::isDone() const { return impl_->operation->isDone; }
bool WebRequest::isNetworkError() const { return impl_->networkError; }
bool WebRequest::isResponseTooLarge() const { return impl_->responseTooLarge; }
// A status can be known although the transfer failed later, for example on a 500 whose body was
// cut off; that counts as a network error only.
bool WebRequest::isHttpError() const { return !impl_->networkError && impl_->responseCode >= 400; }
const std::string& WebRequest::error() const { return impl_->error; }
long WebRequest::responseCode() const { return impl_->responseCode; }
const std::string& WebRequest::text() const { return impl_->response; }
const std::string& WebRequest::url() const { return impl_->url; }
const std::string& WebRequest::method() const { return impl_->method; }
int WebRequest::timeout() const { return impl_->timeoutSeconds; }
// Zero must not reach libcurl, which would take it as no time limit.
void WebRequest::set_timeout(int seconds) { impl_->timeoutSeconds = seconds > 0 ? seconds : kDefaultTimeoutSeconds; }
bool WebRequest::privateBody() const { return impl_->privateBody; }
void WebRequest::set_privateBody(bool value) { impl_->privateBody = value; }

bool WebRequest::IsPrivateAddress(std::string_view url) {
  return StartsWithScheme(url, "https://") || IsLoopbackHttp(url);
}

}  // namespace engine
