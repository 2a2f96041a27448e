#pragma once
// Runs a command line for the tests that drive the real programs, with its exit code and its
// output (stdout and stderr together).
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

struct ShellRun {
  int code;
  std::string out;

  static ShellRun Of(const std::string& command) {
    std::string out;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return {-1, {}};
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
  }
};
