/*
 * Collects scene-loading events as short records and sends them, with the device's details, as a
 * web form. The loader's events pass through the two OnLoad handlers into AddEntry, which drops
 * the oldest records at capacity. SendReport copies its texts and starts ReportRoutine, which
 * builds the form, posts it and logs the answer. Building the form drains the records through
 * BuildLogText, so the routine checks for a report key first. The local MD5 class serves Md5Hex,
 * which digests the key and both texts.
 */
#include "framework/log_buffer.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/platform/system_info.h"
#include "engine/scene_manager.h"
#include "engine/text/format.h"
#include "engine/text/number_text.h"
#include "engine/text/utf16.h"
#include "engine/web/web_request.h"
#include "engine/web/www_form.h"
#include "framework/framework_names.h"
#include "framework/scene_loading_manager.h"

namespace {

// [SECTION] MD5 (RFC 1321)
class Md5 {
 public:
  // Gathers input into 64-byte blocks and transforms each one as it fills; the remainder waits in
  // buffer_, so the way input is split over calls does not matter. 100 bytes run one transform,
  // leave 36 bytes buffered and add 800 to bitCount_.
  void Update(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      buffer_[bufferSize_++] = data[i];
      if (bufferSize_ == 64) {
        Transform(buffer_.data());
        bufferSize_ = 0;
      }
    }
    bitCount_ += static_cast<std::uint64_t>(size) * 8;
  }

  // Pads, appends the message length and returns the state as bytes. For a 3-byte message: the
  // 0x80 marker makes 4 bytes, 52 zeros reach 56, and the 8 length bytes complete the block. With
  // 56 or more bytes buffered, the zeros run over into one further block. The padding changes the
  // state, so an object gives one digest and is then spent.
  std::array<std::uint8_t, 16> Finish() {
    // Taken before padding, because the padding goes through Update and raises bitCount_ too.
    const std::uint64_t bits = bitCount_;
    const std::uint8_t pad = 0x80;
    Update(&pad, 1);
    const std::uint8_t zero = 0;
    while (bufferSize_ != 56) Update(&zero, 1);
    std::uint8_t length[8];
    // The length is stored lowest byte first: 24 bits become 0x18 followed by seven zero bytes.
    for (int i = 0; i < 8; ++i) length[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    Update(length, 8);
    std::array<std::uint8_t, 16> digest{};
    for (int i = 0; i < 4; ++i) {
      // Each state word is also written lowest byte first, so 0x67452301 would come out as 01 23
      // 45 67.
      for (int b = 0; b < 4; ++b) digest[static_cast<std::size_t>(i * 4 + b)] = static_cast<std::uint8_t>(state_[i] >> (8 * b));
    }
    return digest;
  }

 private:
  // c must lie in 1 to 31, because shifting a 32-bit value by 32 is undefined. The shift table
  // stays within 4 to 23.
  static std::uint32_t Rotate(std::uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

  // Mixes one 64-byte block into the state in four rounds of 16 steps. Additions wrap modulo 2^32,
  // which the unsigned type guarantees.
  void Transform(const std::uint8_t* block) {
    static constexpr std::uint32_t kK[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    static constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                       5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                       4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                       6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    std::uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
      // Words are assembled byte by byte, lowest first, so the result does not depend on the
      // host's byte order. The casts come before the shifts because a promoted int could overflow
      // when shifted by 24.
      m[i] = static_cast<std::uint32_t>(block[i * 4]) | (static_cast<std::uint32_t>(block[i * 4 + 1]) << 8) |
             (static_cast<std::uint32_t>(block[i * 4 + 2]) << 16) | (static_cast<std::uint32_t>(block[i * 4 + 3]) << 24);
    }
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int i = 0; i < 64; ++i) {
      std::uint32_t f;
      int g;
      // Each round has its own mixing function and its own order of reading the 16 words. Step 16,
      // for example, reads word (5 * 16 + 1) % 16 = 1, and step 17 reads word 6.
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      // The order matters: d is saved before it is overwritten, and a is replaced last because the
      // line for b still needs its old value.
      const std::uint32_t next = d;
      d = c;
      c = b;
      b = b + Rotate(a + f + kK[i] + m[g], kShift[i]);
      a = next;
    }
    // The block's result is added to the earlier state rather than replacing it, which chains the
    // blocks together.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
  }

  std::array<std::uint32_t, 4> state_ = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  std::array<std::uint8_t, 64> buffer_{};
  std::size_t bufferSize_ = 0;
  std::uint64_t bitCount_ = 0;
};

// An unset variable and an empty one look the same to callers: both give an empty key, and
// ReportRoutine then sends nothing.
std::u16string ReportKeySetting() {
  const char* value = std::getenv(std::string(framework_names::kReportKeySetting).c_str());
  return value != nullptr ? engine::ToUtf16(value) : std::u16string();
}

std::string ReportAddressSetting() {
  const char* value = std::getenv(std::string(framework_names::kReportAddressSetting).c_str());
  return value != nullptr ? std::string(value) : std::string();
}

std::u16string Decimal(int value) { return engine::ToText16(value); }

}  // namespace

// [SECTION] LogEntry
std::u16string LogEntry::ToString() const {
  return engine::FormatOrRaw(framework_names::kLogEntryFormat, kind_, text_, value_, flag_);
}

// [SECTION] LogBuffer
void LogBuffer::Awake() {
  instance_ = this;
  reportKey_ = ReportKeySetting();
  reportAddress_ = ReportAddressSetting();
  engine::Object::DontDestroyOnLoad(gameObject());
}

void LogBuffer::Start() {
  // Without a loader the buffer still works, but only direct AddEntry calls fill it.
  SceneLoadingManager* loader = SceneLoadingManager::Instance();
  if (loader == nullptr) {
    engine::Debug::LogError("LogBuffer: no scene-loading manager to listen to");
    return;
  }
  loader->Progress.AddListener(this, &LogBuffer::OnLoadProgress);
  loader->Ready.AddListener(this, &LogBuffer::OnLoadReady);
}

void LogBuffer::OnDestroy() {
  // Another buffer may have woken since and taken the pointer, so only the current holder clears
  // it.
  if (instance_ == this) instance_ = nullptr;
}

void LogBuffer::OnLoadProgress(const std::string& sceneName, float progress, bool flag) {
  // The event delivers progress before flag while AddEntry takes flag before value. Swapping them
  // would still compile, since bool and float convert to each other silently.
  AddEntry(framework_names::kProgressEntryKind, engine::ToUtf16(sceneName), flag, progress);
}

void LogBuffer::OnLoadReady(const std::string& sceneName, float progress, bool flag) {
  AddEntry(framework_names::kReadyEntryKind, engine::ToUtf16(sceneName), flag, progress);
}

// g++ 12 warns falsely (-Wmaybe-uninitialized) about libstdc++'s std::u16string move
// once it is inlined here (GCC bug 105593); the code is correct.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Makes room first, then appends, so a full buffer of 20 loses its oldest record. After
// set_capacity lowers the limit, the next call drops as many as needed. A capacity of zero or less
// empties the deque and keeps just the new record; the signed comparison is what lets a negative
// limit work.
void LogBuffer::AddEntry(std::u16string_view kind, std::u16string_view text, bool flag, float value) {
  while (!entries_.empty() && static_cast<int>(entries_.size()) >= capacity_) entries_.pop_front();
  entries_.emplace_back(std::u16string(kind), std::u16string(text), value, flag);
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Each record is formatted by its own ToString and then placed in the line format. A second call
// without new records returns the header alone.
std::u16string LogBuffer::BuildLogText() {
  std::u16string result(framework_names::kLogHeader);
  for (const LogEntry& entry : entries_) result += engine::FormatOrRaw(framework_names::kLogLineFormat, entry.ToString());
  entries_.clear();
  return result;
}

void LogBuffer::ReportException(std::u16string_view /*message*/, std::u16string_view /*stackTrace*/) {}

std::vector<LogBuffer::FormField> LogBuffer::BuildReportForm(std::u16string_view firstText,
                                                             std::u16string_view secondText) {
  // The defaults are settled once here, so the form fields and the digest below use the same
  // texts.
  const std::u16string first(firstText.empty() ? framework_names::kDefaultFirstText : firstText);
  const std::u16string second(secondText.empty() ? framework_names::kDefaultSecondText : secondText);
  using engine::SystemInfo;
  using engine::ToUtf16;
  const std::time_t now = std::time(nullptr);
  char date[64] = {};
  std::strftime(date, sizeof date, "%m/%d/%Y %H:%M:%S", std::localtime(&now));
  SceneLoadingManager* loader = SceneLoadingManager::Instance();
  // The second text is the message and the first the subject, while the digest takes the key, then
  // first, then second. Braced initializers run from top to bottom, so the trace is built, and the
  // buffer emptied, before the digest.
  std::vector<FormField> form = {
      {"message", second},
      {"subject", first},
      {"date", ToUtf16(date)},
      {"os", ToUtf16(SystemInfo::operatingSystem())},
      {"model", ToUtf16(SystemInfo::deviceModel())},
      {"device", ToUtf16(SystemInfo::deviceName())},
      {"memory", Decimal(SystemInfo::systemMemorySize())},
      {"graphicsMemory", Decimal(SystemInfo::graphicsMemorySize())},
      {"graphicsMultithreaded", engine::ToText16(SystemInfo::graphicsMultiThreaded())},
      {"graphicsVendor", ToUtf16(SystemInfo::graphicsDeviceVendor())},
      {"graphicsDevice", ToUtf16(SystemInfo::graphicsDeviceName())},
      {"graphicsVersion", ToUtf16(SystemInfo::graphicsDeviceVersion())},
      {"graphicsApi", ToUtf16(SystemInfo::graphicsDeviceType())},
      {"maxTextureSize", Decimal(SystemInfo::maxTextureSize())},
      {"shaderLevel", Decimal(SystemInfo::graphicsShaderLevel())},
      {"activeScene", ToUtf16(engine::SceneManager::GetActiveScene().name())},
      {"targetScene", loader != nullptr ? ToUtf16(loader->get_SceneName()) : std::u16string()},
      {"loadingScene", loader != nullptr ? ToUtf16(loader->get_LoadingScene()) : std::u16string()},
      {"trace", BuildLogText()},
      {"digest", ToUtf16(Md5Hex(reportKey_, first, second))},
  };
  return form;
}

engine::Routine LogBuffer::SendReport(std::u16string_view firstText, std::u16string_view secondText) {
  // This function is no coroutine itself, so the texts are copied during the call, while the
  // caller's views are still valid.
  return ReportRoutine(std::u16string(firstText), std::u16string(secondText));
}

engine::Routine LogBuffer::ReportRoutine(std::u16string firstText, std::u16string secondText) {
  if (reportKey_.empty()) {
    // A digest without the key would sign nothing; the entries stay for a later report.
    engine::Debug::LogWarning(std::string(framework_names::kReportKeyMissing));
    engine::Debug::Log(std::string(framework_names::kReportResponseLog));
    co_return;
  }
  engine::WWWForm form;
  // Building the form takes the records out of the buffer, so those arriving during the wait below
  // belong to the next report.
  for (const FormField& field : BuildReportForm(firstText, secondText)) form.AddField(field.first, field.second);
  // The trace and the device's details go to https (or this machine) only, never in the clear.
  engine::WebRequest request = engine::WebRequest::Post(reportAddress_, form);
  request.set_privateBody(true);
  co_await request.SendWebRequest();
  // A failed connection and an HTTP error status are treated alike: the log line is still written,
  // with no answer text.
  const bool failed = request.isNetworkError() || request.isHttpError();
  engine::Debug::Log(std::string(framework_names::kReportResponseLog) + (failed ? std::string() : request.text()));
}

std::string LogBuffer::Md5Hex(std::u16string_view a, std::u16string_view b, std::u16string_view c) {
  // The concatenation is encoded whole, so a surrogate pair split across parts still
  // digests as one character.
  std::u16string joined(a);
  joined += b;
  joined += c;
  const std::string bytes = engine::ToUtf8(joined);
  Md5 md5;
  md5.Update(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (std::uint8_t byte : md5.Finish()) {
    // The high half goes first and each byte gives two digits, so 0x0A becomes "0a" and the digest
    // has 32 characters.
    hex.push_back(kHex[byte >> 4]);
    hex.push_back(kHex[byte & 0x0F]);
  }
  return hex;
}
