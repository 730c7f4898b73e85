#pragma once
// Runs one of the build's own programs the way a tester does, from a test program built
// in the same tree (<build>/tests/<suite>_tests), and takes what it prints.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

// <build>/<relative>, the build being the one the running test program belongs to.
inline std::filesystem::path BuiltProgram(std::string_view relative) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return self.parent_path().parent_path() / relative;
}

struct ProgramRun {
  int status = -1;  // the exit status; -1 when the program did not exit (a crash, a signal)
  std::string output;
};

// Runs `command` through the shell and reads its standard output to the end.
inline ProgramRun RunProgram(const std::string& command) {
  ProgramRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace test_support
