// A program the process tests start: `process_helper <file> <exit> [args...]`
// writes every argument after the exit code to <file>, each ended by a NUL,
// and exits with that code ("kill" ends it by SIGKILL instead).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 3) return 100;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) return 101;
  for (int i = 3; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, out);
  std::fclose(out);
  if (std::strcmp(argv[2], "kill") == 0) std::raise(SIGKILL);
  return std::atoi(argv[2]);
}
