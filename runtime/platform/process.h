// Processes and command lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ravelin::platform {

// ---- Processes (process.cpp) ----
// Splits a command line into arguments by the usual rules of such command
// lines: blanks separate; double quotes group words and are removed; 2n
// backslashes before a quote give n backslashes and the quote groups, 2n+1
// give n backslashes and a literal quote; other backslashes stay as they are.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);
// Starts a program from a command line without a shell and without waiting.
bool StartProcess(const std::string& commandLine);
// What became of a run.
enum class RunOutcome {
  kNotStarted,    // empty line, not found, not executable
  kStarted,       // started, and with wait ended: exitCode holds its status
  kEndRequested,  // started, but an ending signal came while waiting; it runs on
};
// Starts a program from a command line (never through a shell). With wait,
// waits until it ends and gives its exit status (128 + the signal number when
// a signal ended it); the wait watches for an ending signal (end_requests.h)
// at least every 100 ms and stops at one, leaving the program running. Without
// wait, exitCode is 0 and the ended child is reaped in the background, so none
// is left behind as a zombie.
RunOutcome RunProcess(const std::string& commandLine, bool wait, int& exitCode);
// Runs a helper program from its arguments, waits for it and gives what it
// wrote to standard output; false when it could not be started or did not end
// with 0. An ending signal while it runs ends the helper and gives false.
bool RunProcessForOutput(const std::vector<std::string>& args, std::string& output);
// The process's own command line rebuilt from argv (program path first), so
// that SplitCommandLine gives argv back.
std::string JoinCommandLine(int argc, char** argv);
int ProcessId();

}  // namespace ravelin::platform
