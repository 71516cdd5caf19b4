// Running a program of the build for the headless tests: headless (DISPLAY
// unset) or in a window on the test's display, with the unattended-run
// variables, to its end.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace ravelin::testing {

struct RunResult {
  bool ended = false;
  int exitCode = -1;
  std::string output;  // standard output and error
};

inline std::string ProgramPath(const std::string& name) {
  return name == "cratefaller" ? BuildDirectory() + "/app/cratefaller" : TestBinaryDirectory() + "/" + name;
}

inline ChildProcess::Options RunOptions(const std::string& folder, const std::string& program,
                                        std::vector<std::string> args, bool headless,
                                        std::map<std::string, std::string> env) {
  ChildProcess::Options options;
  options.args = {ProgramPath(program)};
  options.args.insert(options.args.end(), args.begin(), args.end());
  options.env = std::move(env);
  options.env["TMPDIR"] = folder;
  options.env["RAVELIN_NO_DIALOGS"] = "1";
  options.unsetEnv = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
  if (headless) {
    options.env["RAVELIN_HEADLESS"] = "1";
    options.unsetEnv.push_back("DISPLAY");
  }
  options.workingDirectory = folder;
  options.outputFile = folder + "/output.txt";
  return options;
}

// Runs the program to its end (killed after the timeout).
inline RunResult RunToEnd(const std::string& folder, const std::string& program, std::vector<std::string> args,
                          bool headless, std::map<std::string, std::string> env,
                          std::chrono::milliseconds timeout = std::chrono::seconds(120)) {
  RunResult result;
  {
    ChildProcess child(RunOptions(folder, program, std::move(args), headless, std::move(env)));
    result.ended = child.Wait(timeout, result.exitCode);
  }
  result.output = ReadFile(folder + "/output.txt");
  return result;
}

}  // namespace ravelin::testing
