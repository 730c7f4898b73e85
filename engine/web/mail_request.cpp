/*
 * Sends one e-mail through libcurl's SMTP support, one step per frame. Send makes an Impl, whose
 * Start checks the server and message, composes the whole payload and configures a CurlTransfer; a
 * frame hook then calls Pump until the operation is done. Refusals and transfer outcomes both end
 * in Finish, which frees the libcurl objects before it publishes the result. While the transfer
 * runs libcurl holds raw pointers into Impl, so the hook shares ownership of it.
 */
#include "engine/web/mail_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <ctime>

#include "engine/player.h"
#include "engine/web/curl_transfer.h"

namespace engine {

namespace {

constexpr long kConnectTimeoutMs = 10000;

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Turns three bytes into four digits and pads a short tail with '='. The two bytes C3 A9 skip the
// loop and give v = 0xC3A900, whose upper 6-bit groups are 48, 58 and 36, so the result is "w6k=".
std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // Without the casts, a signed char from 0x80 up would sign-extend and spoil the other bytes of
    // v.
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += {kDigits[(v >> 18) & 63], kDigits[(v >> 12) & 63], kDigits[(v >> 6) & 63], kDigits[v & 63]};
  }
  if (i + 1 == bytes.size()) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    out += {kDigits[(v >> 18) & 63], kDigits[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += {kDigits[(v >> 18) & 63], kDigits[(v >> 12) & 63], kDigits[(v >> 6) & 63], '='};
  }
  return out;
}

// A host name or an IPv4 address: letters, digits, dots and hyphens only, so the text
// cannot add a user, a port or a path to the server's address.
bool IsPlainHost(std::string_view host) {
  // A colon is refused too, so neither "mail:25" nor an IPv6 literal passes; the port comes only
  // from MailServer::port.
  if (host.empty() || host.size() > 253) return false;
  return std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
  });
}

std::string DateHeader() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // The fixed +0000 below holds only because the time is broken down as UTC.
  gmtime_r(&now, &utc);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
  return text;
}

}  // namespace

struct MailRequest::Impl {
  std::shared_ptr<AsyncOperation::State> operation = std::make_shared<AsyncOperation::State>();
  std::unique_ptr<detail::CurlTransfer> transfer;
  curl_slist* recipients = nullptr;
  std::string payload;
  // Never passes payload.size(), so the subtraction in OnRead cannot wrap.
  std::size_t sentBytes = 0;
  std::string url;
  bool succeeded = false;
  std::string error;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Impl() { Release(); }

  // The transfer goes first because its easy handle uses the recipient list without copying it.
  // Nulling the pointer lets the destructor call this again after Finish.
  void Release() {
    transfer.reset();
    if (recipients != nullptr) curl_slist_free_all(recipients);
    recipients = nullptr;
  }

  // The first outcome stands; a later call returns at the isDone test. The result is stored before
  // completed is invoked, so handlers see the final state.
  void Finish(bool ok, std::string why) {
    Release();
    if (operation->isDone) return;
    succeeded = ok;
    error = std::move(why);
    operation->progress = 1.0f;
    operation->isDone = true;
    operation->completed.Invoke(AsyncOperation(operation));
  }

  // Hands libcurl the next piece of payload, and 0 once nothing is left, which ends the upload.
  // With 10 bytes and room for 8, the calls return 8, 2 and 0.
  static std::size_t OnRead(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* self = static_cast<Impl*>(user);
    const std::size_t room = size * count;
    const std::size_t left = self->payload.size() - self->sentBytes;
    const std::size_t n = std::min(room, left);
    std::copy_n(self->payload.data() + self->sentBytes, n, buffer);
    self->sentBytes += n;
    return n;
  }

  // Compose writes the addresses and subject into header lines unchecked, so these tests are what
  // keeps a line break from adding a header.
  bool Start(const MailServer& server, const MailMessage& message) {
    if (!IsPlainHost(server.host)) return Refuse("the mail server is not a plain host name");
    if (server.port <= 0 || server.port > 65535) return Refuse("the mail server's port is out of range");
    if (!IsPlainAddress(message.from)) return Refuse("the sender is not a plain address");
    if (message.to.empty()) return Refuse("no recipient");
    for (const std::string& to : message.to)
      if (!IsPlainAddress(to)) return Refuse("a recipient is not a plain address");
    if (HasLineBreak(message.subject)) return Refuse("the subject holds a line break");

    transfer = std::make_unique<detail::CurlTransfer>();
    CURL* easy = transfer->easy();
    if (easy == nullptr) return Refuse("cannot create a transfer");
    payload = Compose(message);
    // curl_slist_append copies the text, so the temporary may die here; the list itself must live
    // as long as the transfer.
    for (const std::string& to : message.to) recipients = curl_slist_append(recipients, ("<" + to + ">").c_str());
    url = "smtp://" + server.host + ":" + std::to_string(server.port);
    const std::string from = "<" + message.from + ">";
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "smtp");
    // STARTTLS or nothing: the credentials and the text never go in clear.
    curl_easy_setopt(easy, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes libcurl require that the certificate names this host; VERIFYPEER covers
    // only its chain of trust.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!server.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, server.caFile.c_str());
    if (!server.user.empty()) {
      curl_easy_setopt(easy, CURLOPT_USERNAME, server.user.c_str());
      curl_easy_setopt(easy, CURLOPT_PASSWORD, server.password.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(easy, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Impl::OnRead);
    curl_easy_setopt(easy, CURLOPT_READDATA, this);
    curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(payload.size()));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    // libcurl reads a timeout of 0 as no limit, so zero and negative settings take the default.
    // The limit covers the whole transfer, connecting included.
    const int timeout = server.timeoutSeconds > 0 ? server.timeoutSeconds : MailServer::kDefaultTimeoutSeconds;
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout) * 1000L);
    if (!transfer->Start()) return Refuse("cannot start the transfer");
    return true;
  }

  bool Refuse(std::string why) {
    Finish(false, std::move(why));
    return false;
  }

  // False makes the frame hook remove itself. The isDone test must come first, because Finish has
  // already reset transfer.
  bool Pump() {
    if (operation->isDone) return false;
    CURLcode result = CURLE_OK;
    if (transfer->Pump(result)) return true;
    if (result == CURLE_OK) {
      Finish(true, {});
    } else {
      Finish(false, errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(curl_easy_strerror(result)));
    }
    return false;
  }
};

std::string MailRequest::Compose(const MailMessage& message) {
  std::string to;
  for (const std::string& address : message.to) to += (to.empty() ? "" : ", ") + address;
  // Header text must be ASCII, so a subject of "é" goes out as "=?UTF-8?B?w6k=?=".
  const std::string subject =
      IsAscii(message.subject) ? message.subject : "=?UTF-8?B?" + Base64(message.subject) + "?=";
  std::string text = "Date: " + DateHeader() + "\r\nFrom: " + message.from + "\r\nTo: " + to + "\r\nSubject: " + subject +
                     "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
                     "Content-Transfer-Encoding: 8bit\r\n\r\n";
  // Bare line ends become CRLF; libcurl escapes lines that start with a dot.
  for (std::size_t i = 0; i < message.body.size(); ++i) {
    const char c = message.body[i];
    // A CR takes a directly following LF with it, so a CRLF is not doubled: "a\rb\r\nc" becomes
    // "a\r\nb\r\nc", and the last line end is added after the loop.
    if (c == '\r') {
      text += "\r\n";
      if (i + 1 < message.body.size() && message.body[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      text += "\r\n";
    } else {
      text += c;
    }
  }
  if (!text.ends_with("\r\n")) text += "\r\n";
  return text;
}

// Needs exactly one '@' with text on both sides, but no dot, so "a@b" passes. The test up to 0x20
// covers CR and LF, and barring angle brackets protects the pair Start puts round the address.
// Bytes from 0x80 up are let through.
bool MailRequest::IsPlainAddress(std::string_view address) {
  const std::size_t at = address.find('@');
  if (at == std::string_view::npos || at == 0 || at + 1 >= address.size() || address.size() > 254) return false;
  if (address.find('@', at + 1) != std::string_view::npos) return false;
  return std::none_of(address.begin(), address.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f || c == '<' || c == '>' || c == ',' || c == '"' || c == '(' || c == ')' ||
           c == ';' || c == ':' || c == '\\' || c == '[' || c == ']';
  });
}

std::vector<std::string> MailRequest::SplitAddresses(std::string_view list) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // The last part sets start to size + 1, which ends the loop. "a@x, ,b@y" gives "a@x" and "b@y";
  // the middle part is empty once trimmed.
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view part = list.substr(start, end - start);
    while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
    if (!part.empty()) out.emplace_back(part);
    start = end + 1;
  }
  return out;
}

MailRequest MailRequest::Send(const MailServer& server, const MailMessage& message) {
  auto impl = std::make_shared<Impl>();
  // Without a player no hook would run and the operation would never finish. After any refusal the
  // operation is done before the caller receives the request, so test isDone() before waiting for
  // completed.
  if (Player::current() == nullptr) {
    impl->Refuse("no frame loop to send the mail on");
  } else if (impl->Start(server, message)) {
    detail::RunEachFrameUntilDone([impl] { return impl->Pump(); });
  }
  return MailRequest(std::move(impl));
}

AsyncOperation MailRequest::operation() const { return AsyncOperation(impl_->operation); }
bool MailRequest::isDone() const { return impl_->operation->isDone; }
bool MailRequest::succeeded() const { return impl_->succeeded; }
const std::string& MailRequest::error() const { return impl_->error; }

}  // namespace engine
