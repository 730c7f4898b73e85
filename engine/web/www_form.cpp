/*
 * Collects form fields in the order they were added and turns them into an HTTP request body with
 * a matching Content-Type. Adding a field stores its raw text; escaping waits until the body is
 * built, in a URL-encoded or a multipart layout. The first binary part switches the form to
 * multipart and picks the boundary that header and body share, so read both after the last field
 * is in.
 */
#include "engine/web/www_form.h"

#include <atomic>
#include <chrono>

#include "engine/text/number_text.h"
#include "engine/text/utf16.h"

namespace engine {

namespace {

constexpr std::string_view kUrlEncoded = "application/x-www-form-urlencoded";
constexpr std::string_view kDefaultMime = "application/octet-stream";

// Quotes are the only characters that would end a part header's name early; they and
// line breaks are escaped the way browsers do.
std::string HeaderParameter(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '"': out += "%22"; break;
      case '\r': out += "%0D"; break;
      case '\n': out += "%0A"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string NewBoundary() {
  static std::atomic<std::uint64_t> counter{0};
  const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::string boundary = "----ShelterFormBoundary";
  static constexpr char kHex[] = "0123456789abcdef";
  // Two forms made within one clock tick still differ: the multiplier is odd, so distinct counts
  // give distinct products modulo 2^64 to mix into the ticks.
  std::uint64_t mix = ticks ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL);
  // Sixteen hex digits of four bits use up the 64-bit value, lowest digit first.
  for (int i = 0; i < 16; ++i) {
    boundary.push_back(kHex[mix & 0x0F]);
    mix >>= 4;
  }
  return boundary;
}

}  // namespace

void WWWForm::AddField(std::string_view name, std::string_view utf8Value) {
  fields_.push_back(Field{std::string(name), std::string(utf8Value), {}, {}, false});
}

void WWWForm::AddField(std::string_view name, std::u16string_view value) { AddField(name, ToUtf8(value)); }

void WWWForm::AddField(std::string_view name, int value) { AddField(name, std::string_view(ToText(value))); }

void WWWForm::AddBinaryData(std::string_view name, std::vector<std::uint8_t> data, std::string_view fileName,
                            std::string_view mimeType) {
  Field field;
  field.name = std::string(name);
  field.data.assign(data.begin(), data.end());
  field.fileName = std::string(fileName);
  field.mimeType = std::string(mimeType.empty() ? kDefaultMime : mimeType);
  field.binary = true;
  fields_.push_back(std::move(field));
  // Later binary parts keep the first boundary.
  if (!multipart_) {
    multipart_ = true;
    boundary_ = NewBoundary();
  }
}

std::string WWWForm::contentType() const {
  if (!multipart_) return std::string(kUrlEncoded);
  return "multipart/form-data; boundary=" + boundary_;
}

std::string WWWForm::UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and its shifted value
    // would index outside kHex. As unsigned, the bytes C3 A9 become %C3%A9.
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out.push_back(ch);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::string WWWForm::data() const {
  std::string body;
  if (!multipart_) {
    for (const Field& field : fields_) {
      // An earlier pair contributes at least its '=', so a non-empty body reliably means that a
      // separator is due, even after an empty name and value.
      if (!body.empty()) body.push_back('&');
      body += UrlEncode(field.name);
      body.push_back('=');
      body += UrlEncode(field.data);
    }
    return body;
  }
  for (const Field& field : fields_) {
    body += "--" + boundary_ + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + HeaderParameter(field.name) + "\"";
    if (field.binary) {
      // Without a file name the field name stands in, so the part still carries a filename
      // parameter.
      body += "; filename=\"" + HeaderParameter(field.fileName.empty() ? field.name : field.fileName) + "\"\r\n";
      body += "Content-Type: " + HeaderParameter(field.mimeType) + "\r\n\r\n";
    } else {
      body += "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n";
    }
    body += field.data;
    body += "\r\n";
  }
  body += "--" + boundary_ + "--\r\n";
  return body;
}

}  // namespace engine
