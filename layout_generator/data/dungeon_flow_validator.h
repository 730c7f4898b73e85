#pragma once
// Checks a flow before every generation and logs what is wrong: errors fail the check,
// warnings only report.
#include <memory>
#include <string>

class DungeonFlow;

class DungeonFlowValidator {
 public:
  static constexpr const char* kLogPrefix = "Flow check: ";

  explicit DungeonFlowValidator(std::shared_ptr<DungeonFlow> flow) : flow_(std::move(flow)) {}

  const std::shared_ptr<DungeonFlow>& get_Flow() const { return flow_; }
  void set_Flow(std::shared_ptr<DungeonFlow> flow) { flow_ = std::move(flow); }

  // True when the flow can be generated; the first error ends the check.
  bool Validate() const;

  // One log line: the prefix, then the message with {0} replaced by the argument.
  static void LogError(const std::string& message, const std::string& argument = {});
  static void LogWarning(const std::string& message, const std::string& argument = {});

 private:
  std::shared_ptr<DungeonFlow> flow_;
};
