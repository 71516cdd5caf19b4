// Processes and command lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ravelin::platform {

// ---- Processes (process.cpp) ----
// Splits a command line into arguments: blanks separate, double quotes group.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);
// Starts a program from a command line without a shell and without waiting.
bool StartProcess(const std::string& commandLine);
// The process's own command line rebuilt from argv (program path first).
std::string JoinCommandLine(int argc, char** argv);
int ProcessId();

}  // namespace ravelin::platform
