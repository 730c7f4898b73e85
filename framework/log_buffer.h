#pragma once
// A persistent buffer of the last scene-loading records, the catch-all exception report
// that guarded platform calls hand their failures to, and the device report's form
// with its digest.
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/routine.h"

// One scene-loading record.
class LogEntry {
 public:
  LogEntry(std::u16string kind, std::u16string text, float value, bool flag)
      : kind_(std::move(kind)), text_(std::move(text)), value_(value), flag_(flag) {}
  const std::u16string& kind() const { return kind_; }
  const std::u16string& text() const { return text_; }
  float value() const { return value_; }
  bool flag() const { return flag_; }
  // Kind, text, value and flag in the fixed entry format.
  std::u16string ToString() const;

 private:
  std::u16string kind_;
  std::u16string text_;
  float value_;
  bool flag_;
};

class LogBuffer : public engine::Behaviour {
 public:
  static constexpr int kDefaultCapacity = 20;
  using FormField = std::pair<std::string, std::u16string>;

  // The log buffer that woke last; null before any and after it is gone.
  static LogBuffer* get_Instance() { return instance_; }

  void Awake() override;
  // Subscribes to the scene-loading manager's progress and ready events.
  void Start() override;
  void OnDestroy() override;

  void AddEntry(std::u16string_view kind, std::u16string_view text, bool flag, float value);
  // The trace: a header and one line per entry, oldest first. Empties the buffer.
  std::u16string BuildLogText();
  // Guarded calls all over the game hand what they caught here; it is deliberately
  // ignored so that a failing platform service never interrupts play.
  void ReportException(std::u16string_view message, std::u16string_view stackTrace);
  // The device report's form fields in order (the trace empties the buffer). Empty
  // texts are replaced by their defaults, also in the digest.
  std::vector<FormField> BuildReportForm(std::u16string_view firstText, std::u16string_view secondText);

  // The device report: the caller starts the returned routine on this log buffer. It
  // posts the report form to the report address, waits for the answer and logs it (an
  // empty answer when the post failed or no report key is set); a failure never stops
  // the game.
  engine::Routine SendReport(std::u16string_view firstText, std::u16string_view secondText);

  // MD5 (RFC 1321) of the UTF-8 bytes of a + b + c, as 32 lowercase hex digits.
  static std::string Md5Hex(std::u16string_view a, std::u16string_view b, std::u16string_view c);

  const std::deque<LogEntry>& entries() const { return entries_; }
  int capacity() const { return capacity_; }
  void set_capacity(int capacity) { capacity_ = capacity; }
  // Where reports are posted: the SHELTER_REPORT_ADDRESS setting unless the scene sets
  // one; https, or plain http only to this machine. Empty, or any other address, means
  // reports have nowhere to go and fail (logged, not thrown).
  const std::string& reportAddress() const { return reportAddress_; }
  void set_reportAddress(std::string address) { reportAddress_ = std::move(address); }
  // The SHELTER_REPORT_KEY setting; empty when unset, and then no report is sent.
  const std::u16string& reportKey() const { return reportKey_; }

 private:
  void OnLoadProgress(const std::string& sceneName, float progress, bool flag);
  void OnLoadReady(const std::string& sceneName, float progress, bool flag);
  // Takes its texts by value: the routine outlives the caller's strings.
  engine::Routine ReportRoutine(std::u16string firstText, std::u16string secondText);

  inline static LogBuffer* instance_ = nullptr;

  std::deque<LogEntry> entries_;
  std::string reportAddress_;
  int capacity_ = kDefaultCapacity;
  std::u16string reportKey_;
};
