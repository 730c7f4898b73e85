#pragma once
// WWWForm: the fields of an HTTP form post. Text fields only are sent URL-encoded
// (application/x-www-form-urlencoded); once a binary part is added the whole form is
// sent as multipart/form-data. Text is sent as UTF-8.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class WWWForm {
 public:
  struct Field {
    std::string name;
    std::string data;
    // Empty for a plain text field.
    std::string fileName;
    std::string mimeType;
    bool binary = false;
  };

  void AddField(std::string_view name, std::string_view utf8Value);
  void AddField(std::string_view name, std::u16string_view value);
  void AddField(std::string_view name, int value);
  // A file part; the form becomes multipart. An empty MIME type means
  // application/octet-stream.
  void AddBinaryData(std::string_view name, std::vector<std::uint8_t> data, std::string_view fileName = {},
                     std::string_view mimeType = {});

  const std::vector<Field>& fields() const { return fields_; }
  bool multipart() const { return multipart_; }
  // The Content-Type header value the body needs.
  std::string contentType() const;
  // The request body.
  std::string data() const;

  // Percent-encoding of form values: unreserved characters stay, space becomes '+'.
  static std::string UrlEncode(std::string_view text);

 private:
  std::vector<Field> fields_;
  bool multipart_ = false;
  // Chosen once per form so that contentType() and data() agree.
  std::string boundary_;
};

}  // namespace engine
