/*
 * Gives web tests a real socket to talk to and helpers to decode the form bodies it records. The
 * constructor binds and listens before it starts the serving thread, so the address is valid as
 * soon as the object exists. That thread fills in the request without a lock; Take joins it before
 * handing the request out, which is what orders the writes before the reads. The destructor joins
 * as well, so a server that nobody contacts holds up its test until the wait runs out.
 */
#pragma once
// A one-shot HTTP server on 127.0.0.1 for tests: it accepts a single connection on a
// port of the system's choosing, records the request and answers with a fixed status
// and body. Nothing leaves the machine.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

// When received is false the other fields are empty, because nothing is stored before the whole
// header block has come. The body can still be shorter than announced if the connection ended
// early.
struct RecordedRequest {
  bool received = false;
  std::string requestLine;
  std::string headers;  // raw header block, lines separated by CRLF
  std::string body;

  // The value of a header (name compared without letter case), empty when absent.
  std::string Header(const std::string& name) const {
    std::size_t start = 0;
    while (start < headers.size()) {
      std::size_t end = headers.find("\r\n", start);
      // The stored block has no CRLF after its last line, so that line ends with the string.
      if (end == std::string::npos) end = headers.size();
      const std::string line = headers.substr(start, end - start);
      const std::size_t colon = line.find(':');
      // Equal lengths are required first, which keeps the loop below within both strings.
      if (colon != std::string::npos && colon == name.size()) {
        bool same = true;
        for (std::size_t i = 0; i < colon; ++i) {
          if (std::tolower(static_cast<unsigned char>(line[i])) != std::tolower(static_cast<unsigned char>(name[i]))) {
            same = false;
          }
        }
        if (same) {
          std::size_t value = colon + 1;
          while (value < line.size() && line[value] == ' ') ++value;
          return line.substr(value);
        }
      }
      start = end + 2;
    }
    return {};
  }
};

class LocalHttpServer {
 public:
  // Extra header lines go into the answer as they stand, each ending in CRLF.
  LocalHttpServer(int status, std::string responseBody, std::string extraHeaders = {})
      : status_(status), responseBody_(std::move(responseBody)), extraHeaders_(std::move(extraHeaders)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 1) != 0) {
      std::abort();
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // The socket already listens, so a client that connects before the thread reaches accept waits
    // in the queue. The thread keeps a pointer to this object, which can be neither copied nor
    // moved.
    thread_ = std::thread([this] { Serve(); });
  }

  ~LocalHttpServer() {
    // Joined before the listener is closed, because Serve still uses it. After Take there is
    // nothing left to join.
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
  }

  std::string Url(const std::string& path = "/report") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Waits for the one connection (or the server's own time-out) and returns what came.
  const RecordedRequest& Take() {
    if (thread_.joinable()) thread_.join();
    // Later calls return the same record, which lives as long as the server.
    return request_;
  }

 private:
  // Applies to each wait on a socket, not to the whole exchange.
  static constexpr int kWaitMs = 10000;

  bool Readable(int socket) const {
    pollfd entry{socket, POLLIN, 0};
    // A hang-up also counts as readable; recv then reports it. A time-out or a poll error gives
    // false.
    return ::poll(&entry, 1, kWaitMs) == 1;
  }

  void Serve() {
    if (!Readable(listener_)) return;
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    std::string data;
    char buffer[4096];
    std::size_t headerEnd = std::string::npos;
    std::size_t contentLength = 0;
    while (true) {
      // The 4 is the blank line's CRLF CRLF: with headerEnd at 100 and a length of 5, reading
      // stops at 109 bytes.
      if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
      if (!Readable(client)) break;
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      data.append(buffer, static_cast<std::size_t>(got));
      // Searches all the data so far, since the blank line may be split between two reads.
      if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
        const std::size_t lineEnd = data.find("\r\n");
        request_.requestLine = data.substr(0, lineEnd);
        request_.headers = data.substr(lineEnd + 2, headerEnd - lineEnd - 2);
        const std::string length = request_.Header("Content-Length");
        contentLength = length.empty() ? 0 : static_cast<std::size_t>(std::stoul(length));
      }
    }
    if (headerEnd != std::string::npos) {
      request_.received = true;
      request_.body = data.substr(headerEnd + 4);
    }
    // The reason phrase is the word Status for every code, so a client cannot learn a code's name
    // from this answer.
    const std::string reply = "HTTP/1.1 " + std::to_string(status_) + " Status\r\nContent-Type: text/plain\r\n" +
                              extraHeaders_ +
                              "Content-Length: " + std::to_string(responseBody_.size()) +
                              "\r\nConnection: close\r\n\r\n" + responseBody_;
    std::size_t sent = 0;
    while (sent < reply.size()) {
      // send may take only part of the reply, hence the loop. MSG_NOSIGNAL turns a connection
      // closed by the client into an error instead of a signal that would end the test program.
      const ssize_t put = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (put <= 0) break;
      sent += static_cast<std::size_t>(put);
    }
    ::shutdown(client, SHUT_WR);
    ::close(client);
  }

  int status_;
  std::string responseBody_;
  std::string extraHeaders_;
  int listener_ = -1;
  int port_ = 0;
  RecordedRequest request_;
  std::thread thread_;
};

// Percent-decoding of one URL-encoded form value ('+' is a space).
inline std::string FormDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size()) {
      // Yields one byte, so a UTF-8 letter such as %C3%BC takes two rounds. A percent sign with
      // fewer than two characters after it is copied as it stands.
      out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// The fields of a URL-encoded body, in order.
inline std::vector<std::pair<std::string, std::string>> FormFields(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> fields;
  std::size_t start = 0;
  // The <= lets a trailing & count as one more, empty field: "a=1&" gives two fields, while an
  // empty body gives none.
  while (start <= body.size() && !body.empty()) {
    std::size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(start, end - start);
    const std::size_t equals = pair.find('=');
    // Split before decoding, so an encoded & or = stays inside its value. Without an equals sign
    // the whole pair is the name.
    fields.emplace_back(FormDecode(pair.substr(0, equals)),
                        equals == std::string::npos ? std::string() : FormDecode(pair.substr(equals + 1)));
    start = end + 1;
  }
  return fields;
}

}  // namespace test_support
