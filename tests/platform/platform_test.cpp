#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/paths.h"
#include "platform/process.h"

namespace {

using ravelin::platform::JoinCommandLine;
using ravelin::platform::SplitCommandLine;

std::string MakeFolder(const std::string& tag) {
  std::string pattern = "/tmp/ravelin-" + tag + "-XXXXXX";
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CommandLine, SplitsOnBlanksAndGroupsQuotedWords) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"prog a b", {"prog", "a", "b"}},
      {"  prog   a\tb  ", {"prog", "a", "b"}},
      {"\"/my games/prog\" \"two words\" x", {"/my games/prog", "two words", "x"}},
      {"prog \"\"", {"prog", ""}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
}

TEST(CommandLine, JoinedArgumentsSplitBackUnchanged) {
  std::string a0 = "/opt/my game/prog", a1 = "plain", a2 = "", a3 = "two words";
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data()};
  EXPECT_EQ(SplitCommandLine(JoinCommandLine(4, argv)),
            (std::vector<std::string>{a0, a1, a2, a3}));
}

TEST(Paths, TempDirectoryAlwaysEndsInASlash) {
  for (const char* tmp : {"/var/tmp", "/var/tmp/", ""}) {
    setenv("TMPDIR", tmp, 1);
    std::string dir = ravelin::platform::TempDirectory();
    EXPECT_EQ(dir.back(), '/') << tmp;
  }
  // An empty TMPDIR names no folder: this user's own under /tmp is used.
  setenv("TMPDIR", "", 1);
  EXPECT_EQ(ravelin::platform::TempDirectory(), "/tmp/ravelin-" + std::to_string(geteuid()) + "/");
  EXPECT_EQ(ravelin::platform::NativePath("Media\\sub/ground.png"), "Media/sub/ground.png");
}

// Without TMPDIR the temporary folder is not /tmp itself, which every user
// shares, but a folder of this user's that no one else may enter. Checked in a
// child process, so the environment of the other tests stays as it is.
TEST(Paths, WithoutTmpdirTheTemporaryFolderIsThisUsersOwn) {
  EXPECT_EXIT(
      {
        unsetenv("TMPDIR");
        const std::string folder = ravelin::platform::TempDirectory();
        struct stat info {};
        const bool own = folder == "/tmp/ravelin-" + std::to_string(geteuid()) + "/" &&
                         lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
                         info.st_uid == geteuid() && (info.st_mode & 07777) == 0700;
        std::fprintf(stderr, "%s", own ? "own" : folder.c_str());
        std::_Exit(own ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "^own$");
}

// Anyone may plant the per-user folder's name in a shared parent first: only
// a real folder of this user's, closed to others, is used.
TEST(Paths, TheUsersTemporaryFolderIsMadePrivateAndRefusedWhenPlanted) {
  namespace fs = std::filesystem;
  const std::string parent = MakeFolder("user-temp") + "/";
  const std::string own = parent + "ravelin-" + std::to_string(geteuid());
  const std::string elsewhere = parent + "elsewhere";
  fs::create_directory(elsewhere);
  fs::permissions(elsewhere, fs::perms::owner_all);
  struct Case {
    const char* name;
    void (*plant)(const std::string& own, const std::string& elsewhere);
    bool usable;
  };
  const Case cases[] = {
      {"missing", [](const std::string&, const std::string&) {}, true},
      {"already made", [](const std::string&, const std::string&) {}, true},
      {"a link to a private folder",
       [](const std::string& o, const std::string& e) { fs::create_symlink(e, o); }, false},
      {"open to others",
       [](const std::string& o, const std::string&) { fs::create_directory(o), fs::permissions(o, fs::perms::all); },
       false},
      {"another user's",
       [](const std::string& o, const std::string&) {
         fs::create_directory(o), fs::permissions(o, fs::perms::owner_all);
         if (chown(o.c_str(), geteuid() + 1, static_cast<gid_t>(-1)) != 0) fs::remove(o);
       },
       false},
      {"a file", [](const std::string& o, const std::string&) { std::ofstream(o) << "x"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) != "already made") fs::remove_all(own);
    c.plant(own, elsewhere);
    if (!fs::exists(fs::symlink_status(own)) && !c.usable) continue;  // could not be planted here
    const std::string folder = ravelin::platform::UserTempDirectory(parent);
    if (!c.usable) {
      EXPECT_EQ(folder, "");
      continue;
    }
    EXPECT_EQ(folder, own + "/");
    struct stat info {};
    ASSERT_EQ(lstat(own.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0700u);
  }
  fs::remove_all(parent);
}

// Someone else's name in the way: no temporary folder at all (so no log),
// and standard error says so once. The child process gets a /tmp of its own
// (a private mount namespace), so the machine's real one is never touched.
TEST(Paths, APlantedUsersFolderGivesNoTemporaryFolderAndSaysSoOnce) {
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(output[0]);
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0) {
      _exit(77);
    }
    const std::string own = "/tmp/ravelin-" + std::to_string(geteuid());
    if (symlink("/", own.c_str()) != 0) _exit(2);
    unsetenv("TMPDIR");
    dup2(output[1], STDERR_FILENO);
    const bool none = ravelin::platform::TempDirectory().empty() && ravelin::platform::TempDirectory().empty();
    _exit(none ? 0 : 1);
  }
  close(output[1]);
  std::string told;
  char chunk[256];
  for (ssize_t n; (n = read(output[0], chunk, sizeof chunk)) > 0;) told.append(chunk, static_cast<std::size_t>(n));
  close(output[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private /tmp can be mounted here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a temporary folder was given";
  const std::string line = "Ravelin: /tmp/ravelin-" + std::to_string(geteuid()) +
                           " is not a private folder of this user; no log or temporary files are written\n";
  EXPECT_EQ(told, line);
}

// The log's file is only ever a regular file: a planted FIFO neither holds the
// program (no reader) nor receives its lines (a reader waiting), and a planted
// link is not followed.
TEST(Paths, AppendingWritesOnlyToARegularFileOfThatName) {
  const std::string folder = MakeFolder("append");
  const std::string fifo = folder + "/ErrorLog.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  EXPECT_FALSE(ravelin::platform::AppendToFile(fifo, "line\r\n", 6));  // no reader: not waited for
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_FALSE(ravelin::platform::AppendToFile(fifo, "line\r\n", 6));
  char byte = 0;
  EXPECT_LE(read(reader, &byte, 1), 0) << "a line went into the FIFO";
  close(reader);

  const std::string victim = folder + "/victim.txt", link = folder + "/link.txt";
  std::ofstream(victim) << "keep";
  ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
  EXPECT_FALSE(ravelin::platform::AppendToFile(link, "line\r\n", 6));
  EXPECT_EQ(ReadWhole(victim), "keep");

  EXPECT_TRUE(ravelin::platform::AppendToFile(folder + "/log.txt", "line\r\n", 6));
  EXPECT_EQ(ReadWhole(folder + "/log.txt"), "line\r\n");
  std::filesystem::remove_all(folder);
}

}  // namespace
