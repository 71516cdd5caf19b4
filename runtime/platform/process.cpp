#include <spawn.h>   // Required for: posix_spawnp()
#include <unistd.h>  // Required for: getpid()

#include "platform/process.h"

extern char** environ;

namespace ravelin::platform {

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (char c : commandLine) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::string JoinCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) {
    if (i > 0) line += ' ';
    std::string arg = argv[i] != nullptr ? argv[i] : "";
    bool needsQuotes = arg.empty() || arg.find_first_of(" \t") != std::string::npos;
    line += needsQuotes ? "\"" + arg + "\"" : arg;
  }
  return line;
}

bool StartProcess(const std::string& commandLine) {
  std::vector<std::string> words = SplitCommandLine(commandLine);
  if (words.empty()) return false;
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  return posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0;
}

int ProcessId() { return static_cast<int>(getpid()); }

}  // namespace ravelin::platform
