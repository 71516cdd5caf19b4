// HTTP_GET_FILE and HTTP_GET_TEXT against real servers on 127.0.0.1: Python's
// http.server over a temporary folder, and a scripted server for responses a
// well-behaved server never sends.
#include "net/http_fetch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "net/socket_table.h"
#include "net_test_support.h"

using namespace net_test;
using ravelin::testing::ReadFile;

namespace {

// The scripted server's path comes from a directory the build passes in as a macro.
const std::string kScriptServer = RAVELIN_NET_TEST_DIR "/http_script_server.py";

void WriteFile(const std::string& path, const std::string& bytes) {
  // The temporary stream is destroyed at the end of the statement, so the bytes are flushed and
  // the file closed before anything reads it.
  std::ofstream(path, std::ios::binary) << bytes;
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Closes every socket slot so none left by an earlier test counts in this one.
    ravelin::net::CloseEverySlot();
    folder_ = ravelin::testing::MakeTempDirectory("http");
    ASSERT_FALSE(folder_.empty());
  }
  void TearDown() override {
    // Puts the progress timeout and the HTTP limits back to their defaults, -1 and 0, so no test
    // inherits another's settings.
    ravelin::net::SetHttpReceiveTimeout(-1);
    HTTP_LIMITS_SET(0, 0);
    EXPECT_EQ(ravelin::net::LayerUsers(), 0) << "every fetch shuts the layer down again";
    std::filesystem::remove_all(folder_);
  }
  // The scripted server answering every request with `scenario`.
  std::unique_ptr<PythonServer> ScriptServer(const std::string& scenario,
                                             const std::string& port = "0") {
    // The server gets the scenario name, the log file it writes each request to, and the port to
    // listen on; "0" lets it pick a free one, read back through port().
    return std::make_unique<PythonServer>(
        std::vector<std::string>{kScriptServer, scenario, RequestLog(), port});
  }
  std::string RequestLog() const { return folder_ + "/requests.log"; }
  std::string folder_;
};

// ---- Python's http.server over a folder of files ----

class FileServerTest : public HttpTest {
 protected:
  void SetUp() override {
    HttpTest::SetUp();
    served_ = folder_ + "/served";
    std::filesystem::create_directory(served_);
    WriteFile(served_ + "/twenty.txt", kTwentyBytes);
    server_ = std::make_unique<PythonServer>(std::vector<std::string>{
        "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", served_});
    // A port of 0 means the server never came up; its output is printed to show why.
    ASSERT_GT(server_->port(), 0) << server_->output();
  }
  const std::string kTwentyBytes = "twenty bytes of text";
  std::string served_;
  std::unique_ptr<PythonServer> server_;
};

TEST_F(FileServerTest, TwentyByteBodyIntoAFileAndAText) {
  const std::string target = folder_ + "/twenty.out";
  EXPECT_EQ(HTTP_GET_FILE("127.0.0.1", "/twenty.txt", server_->port(), target.c_str()), 1);
  EXPECT_EQ(ReadFile(target), kTwentyBytes);
  // HTTP_GET_TEXT returns the body as a string; Data() is read here up to its first zero byte.
  EXPECT_EQ(std::string(HTTP_GET_TEXT("127.0.0.1", "/twenty.txt", server_->port(), 100).Data()),
            kTwentyBytes);
}

TEST_F(FileServerTest, TextNeverHoldsBytesFromBeyondTheMaximum) {
  const std::string text = HTTP_GET_TEXT("127.0.0.1", "/twenty.txt", server_->port(), 10).Data();
  // With a maximum of 10 on a twenty-byte body the text may hold fewer bytes but never more, and
  // always the body's start.
  EXPECT_LE(text.size(), 10u);
  EXPECT_EQ(text, kTwentyBytes.substr(0, text.size()));
}

TEST_F(FileServerTest, NotFoundPageIsWrittenLikeAnyBody) {
  const std::string target = folder_ + "/missing.out";
  // A 404 answer still returns 1 and writes the server's error page as the body.
  EXPECT_EQ(HTTP_GET_FILE("127.0.0.1", "/no-such-file", server_->port(), target.c_str()), 1);
  EXPECT_NE(ReadFile(target).find("404"), std::string::npos) << ReadFile(target);
}

TEST_F(FileServerTest, TenMebibyteBinaryArrivesByteForByte) {
  std::string bytes(10u * 1024 * 1024, '\0');
  // A fixed seed makes the ten mebibytes the same on every run.
  std::mt19937 random(12);
  for (char& b : bytes) b = static_cast<char>(random());
  WriteFile(served_ + "/big.bin", bytes);
  const std::string target = folder_ + "/big.out";
  EXPECT_EQ(HTTP_GET_FILE("127.0.0.1", "/big.bin", server_->port(), target.c_str()), 1);
  // The strings are compared with == inside EXPECT_TRUE so a mismatch does not print ten
  // mebibytes.
  EXPECT_TRUE(ReadFile(target) == bytes) << "the fetched file differs";
}

TEST_F(FileServerTest, ExistingTargetIsReplaced) {
  const std::string target = folder_ + "/replaced.out";
  // The old file is longer than the twenty bytes fetched, so any leftover bytes would show in the
  // comparison.
  WriteFile(target, std::string(5000, 'x'));
  EXPECT_EQ(HTTP_GET_FILE("127.0.0.1", "/twenty.txt", server_->port(), target.c_str()), 1);
  EXPECT_EQ(ReadFile(target), kTwentyBytes);
}

TEST_F(FileServerTest, BackslashesInTheTargetAreFolderSeparators) {
  std::filesystem::create_directory(folder_ + "/sub");
  const std::string target = folder_ + "\\sub\\slashed.out";
  EXPECT_EQ(HTTP_GET_FILE("127.0.0.1", "/twenty.txt", server_->port(), target.c_str()), 1);
  EXPECT_EQ(ReadFile(folder_ + "/sub/slashed.out"), kTwentyBytes);
}

TEST_F(FileServerTest, EmptyTargetFetchesAndDropsTheBody) {
  // The served subfolder already sits in the folder, so it is counted in before as well.
  const int before =
      static_cast<int>(std::distance(std::filesystem::directory_iterator(folder_), {}));
  EXPECT_EQ(HTTP_GET_FILE("127.0.0.1", "/twenty.txt", server_->port(), ""), 1);
  // An empty target still fetches and returns 1, but the folder keeps the same number of entries.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), before);
}

// ---- The scripted server ----

TEST_F(HttpTest, RequestIsOnePlainGet) {
  const auto server = ScriptServer("header-only");
  ASSERT_GT(server->port(), 0) << server->output();
  EXPECT_EQ(HTTP_GET_FILE("127.0.0.1", "/a/b?c=d", server->port(), ""), 1);
  // The request is HTTP/1.0 with exactly three headers, Host written with no space after its
  // colon, ended by a blank line.
  EXPECT_EQ(
      ReadFile(RequestLog()),
      "GET /a/b?c=d HTTP/1.0\r\nHost:127.0.0.1\r\nAccept: */*\r\nUser-Agent: Ravelin\r\n\r\n");
}

TEST_F(HttpTest, TargetsThatCannotBeWrittenSendNothing) {
  const auto server = ScriptServer("header-only");
  ASSERT_GT(server->port(), 0) << server->output();
  const std::string targets[] = {"mem://      14.       1", "mem://",
                                 folder_ + "/no-such-folder/file.out", folder_};
  for (const std::string& target : targets) {
    EXPECT_EQ(HTTP_GET_FILE("127.0.0.1", "/", server->port(), RtString(target.c_str())), 0)
        << target;
  }
  // RtString stops at the zero byte above; name the raw form too.
  RtString withZero;
  // The length is set by Truncate rather than by a terminating zero, so the zero byte at index 1
  // stays inside the target name.
  char* bytes = withZero.WritableBuffer(6);
  std::memcpy(bytes, "a\0b.out", 7);
  withZero.Truncate(6);
  EXPECT_EQ(HTTP_GET_FILE("127.0.0.1", "/", server->port(), withZero), 0);

  // No request log means the server never got a request, so each refusal came before connecting.
  EXPECT_FALSE(FileExists(RequestLog())) << "a refused target must not reach the server";
  EXPECT_TRUE(std::filesystem::is_directory(folder_)) << "a folder target is left alone";
}

// One scripted response and what both commands make of it.
struct ScriptCase {
  // The name of the scenario the script server plays.
  const char* scenario;
  // 1 when HTTP_GET_FILE succeeds, 0 when it fails.
  RtInt fileResult;
  std::string body;  // what the file holds afterwards (its old contents after a failure)
  std::string text;  // what HTTP_GET_TEXT with a large maximum returns
};

const std::string kOldContents = "old contents";

TEST_F(HttpTest, ScriptedResponses) {
  // 700 ms without progress ends the never-close and never-answer scenarios.
  ravelin::net::SetHttpReceiveTimeout(700);
  // The zero-byte case writes all seven bytes to the file, while the text, read up to its first
  // zero, holds abc.
  const ScriptCase cases[] = {
      {"split-cr-lf-cr|lf", 1, "split body", "split body"},
      {"split-crlf|crlf", 1, "split body", "split body"},
      {"split-cr|lf-crlf", 1, "split body", "split body"},
      {"bare-lf", 1, "bare body", "bare body"},
      {"bare-lf-split", 1, "bare body", "bare body"},
      {"lf-cr-lf", 1, "body after lf cr lf", "body after lf cr lf"},
      {"zero-byte", 1, std::string("abc\0def", 7), "abc"},
      {"two-pieces", 1, "0123456789abcdefghij", "0123456789abcdefghij"},
      {"header-only", 1, "", ""},
      // A close before the header's end, a reset or a silent server is a
      // failure: the file keeps its old contents, the text what arrived.
      {"close-at-once", 0, kOldContents, ""},
      {"close-mid-header", 0, kOldContents, ""},
      {"reset-mid-body", 0, kOldContents, "partial body"},
      {"never-close", 0, kOldContents, "first bytes"},
      {"never-answer", 0, kOldContents, ""},
  };
  // Open descriptors are counted before the loop and after it, so any socket or file a fetch left
  // open would show.
  const int descriptors = OpenDescriptorCount();
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.scenario);
    const auto server = ScriptServer(c.scenario);
    ASSERT_GT(server->port(), 0) << server->output();
    const std::string target = folder_ + "/scripted.out";
    // Old contents go in before each fetch so a failure can be seen to keep them.
    WriteFile(target, kOldContents);
    EXPECT_EQ(HTTP_GET_FILE("127.0.0.1", "/", server->port(), target.c_str()), c.fileResult);
    EXPECT_EQ(ReadFile(target), c.body);
    EXPECT_EQ(std::string(HTTP_GET_TEXT("127.0.0.1", "/", server->port(), 1000).Data()), c.text);
  }
  EXPECT_EQ(OpenDescriptorCount(), descriptors);
}

TEST_F(HttpTest, SilentServerEndsWithTimedOut) {
  // A 300 ms progress timeout keeps the test short against a server that never answers.
  ravelin::net::SetHttpReceiveTimeout(300);
  const auto server = ScriptServer("never-answer");
  ASSERT_GT(server->port(), 0) << server->output();
  EXPECT_EQ(HTTP_GET_FILE("127.0.0.1", "/", server->port(), ""), 0);
  // Failure is reported as 0, with the reason in LastError.
  EXPECT_EQ(ravelin::net::LastError(), ETIMEDOUT);
}

TEST_F(HttpTest, TextKeepsWholePiecesWhileTheyFit) {
  // The body arrives as two ten-byte pieces; a piece is kept only when it is
  // shorter than the room left (the maximum plus one, less what is kept).
  struct Case {
    RtInt maximum;
    const char* text;
  };
  // Room starts at maximum + 1. Maximum 9: room 10, and the first ten-byte piece is not shorter,
  // so nothing is kept. Maximum 19: room 20, the first piece leaves 10, too little for the second.
  // Maximum 20: room 21, then 11, so both fit. A maximum of 0 or below keeps nothing.
  const Case cases[] = {
      {9, ""}, {10, "0123456789"}, {19, "0123456789"}, {20, "0123456789abcdefghij"}, {0, ""},
      {-5, ""}};
  const auto server = ScriptServer("two-pieces");
  ASSERT_GT(server->port(), 0) << server->output();
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(HTTP_GET_TEXT("127.0.0.1", "/", server->port(), c.maximum).Data()),
              c.text)
        << "maximum " << c.maximum;
  }
}

TEST_F(HttpTest, UnreachableServerFails) {
  int closedPort = 0;
  // The layer is brought up just long enough to open a listener on a free port and close it,
  // leaving a port nobody listens on; NET_SHUTDOWN brings the layer's users back to 0 for
  // TearDown.
  ASSERT_EQ(NET_INIT(), 1);
  NET_CLOSE(ListenOnFreePort(closedPort));
  NET_SHUTDOWN();
  EXPECT_EQ(HTTP_GET_FILE("127.0.0.1", "/", closedPort, ""), 0);
  EXPECT_EQ(ravelin::net::LastError(), ECONNREFUSED);
  // Names under .invalid never resolve, so the text is empty.
  EXPECT_EQ(std::string(HTTP_GET_TEXT("no-such-host.invalid", "/", closedPort, 100).Data()), "");
}

TEST_F(HttpTest, PortZeroMeansPortEighty) {
  const auto server = ScriptServer("two-pieces", "80");
  // Port 80 usually needs more rights than a test has, so the test skips when the server lands
  // elsewhere.
  if (server->port() != 80) GTEST_SKIP() << "port 80 cannot be opened here: " << server->output();
  EXPECT_EQ(std::string(HTTP_GET_TEXT("127.0.0.1", "/", 0, 100).Data()), "0123456789abcdefghij");
}

// ---- Servers that would never end a fetch, and fetches that must not harm the target ----

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Sorted, so the comparisons below do not depend on the order the directory lists its entries.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(HttpTest, LimitsEndFetchesAServerWouldNeverEnd) {
  struct Case {
    const char* scenario;
    int progressTimeoutMs;  // -1: the default
    RtNumber maxBytes;
    RtNumber totalSeconds;
    int error;
  };
  // The two size cases end with EFBIG, the two drip cases on the 500 ms progress timeout, and
  // steady-body on the one-second whole deadline.
  const Case cases[] = {
      {"endless-header", -1, 0, 0, EFBIG},          // past 64 KiB of header
      {"endless-body", -1, 1024 * 1024, 0, EFBIG},  // past the body's size limit
      {"drip-header", 500, 0, 0, ETIMEDOUT},        // a byte every 100 ms is no progress
      {"drip-body", 500, 0, 0, ETIMEDOUT},
      {"steady-body", -1, 0, 1, ETIMEDOUT},  // progress all along, but past the whole deadline
  };
  const std::string target = folder_ + "/kept.out";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    ravelin::net::SetHttpReceiveTimeout(c.progressTimeoutMs);
    // Each case sets its own limits; TearDown resets them only after the last.
    HTTP_LIMITS_SET(c.maxBytes, c.totalSeconds);
    const auto server = ScriptServer(c.scenario);
    ASSERT_GT(server->port(), 0) << server->output();
    WriteFile(target, kOldContents);
    EXPECT_EQ(HTTP_GET_FILE("127.0.0.1", "/", server->port(), target.c_str()), 0);
    EXPECT_EQ(ravelin::net::LastError(), c.error);
    EXPECT_EQ(ReadFile(target), kOldContents);
    // requests.log is the scripted server's log; no other file may be left beside the target.
    EXPECT_EQ(Names(folder_), (std::vector<std::string>{"kept.out", "requests.log"}))
        << "the new file is removed";
    // With an empty target the same limit must end the fetch with the same error.
    EXPECT_EQ(HTTP_GET_FILE("127.0.0.1", "/", server->port(), ""), 0);
    EXPECT_EQ(ravelin::net::LastError(), c.error);
    HTTP_GET_TEXT("127.0.0.1", "/", server->port(), 100);
    EXPECT_EQ(ravelin::net::LastError(), c.error);
  }
}

TEST_F(HttpTest, ConnectionNeverMadeEndsAtADeadline) {
  // A listener whose backlog one waiting connection fills: the system drops
  // the fetch's connection requests, so the connection is never made.
  namespace platform = ravelin::platform;
  const platform::SocketHandle listener = platform::OpenStreamSocket();
  const platform::SocketHandle filler = platform::OpenStreamSocket();
  std::uint16_t port = 0;
  // The listener never accepts, so the filler's connection keeps the one waiting place for the
  // whole test.
  ASSERT_TRUE(platform::BindSocket(listener, kLoopbackIp, 0) &&
              platform::ListenSocket(listener, 0) && platform::LocalPort(listener, port) &&
              platform::ConnectSocket(filler, kLoopbackIp, port));
  // One case ends on the 500 ms progress timeout alone, the other on a half-second whole deadline
  // with the default progress timeout.
  const struct {
    int progressTimeoutMs;
    RtNumber totalSeconds;
  } cases[] = {{500, 0}, {-1, 0.5}};
  const std::string target = folder_ + "/kept.out";
  for (const auto& c : cases) {
    ravelin::net::SetHttpReceiveTimeout(c.progressTimeoutMs);
    HTTP_LIMITS_SET(0, c.totalSeconds);
    WriteFile(target, kOldContents);
    EXPECT_EQ(HTTP_GET_FILE("127.0.0.1", "/", port, target.c_str()), 0);
    EXPECT_EQ(ravelin::net::LastError(), ETIMEDOUT);
    EXPECT_EQ(ReadFile(target), kOldContents);
  }
  // No scripted server runs here, so no request log appears and the target is the only name.
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"kept.out"});
  platform::CloseSocket(filler);
  platform::CloseSocket(listener);
}

TEST_F(HttpTest, BodyLimitCountsBodyBytesOnly) {
  // The twenty body bytes arrive as two pieces after a header of their own.
  struct Case {
    RtNumber maxBytes;
    RtInt result;
  };
  // 0, below 0 and not a number: the default limit.
  const Case cases[] = {{20, 1}, {20.5, 1}, {19, 0}, {10, 0}, {0, 1}, {-1, 1},
                        {std::numeric_limits<RtNumber>::quiet_NaN(), 1},
                        {std::numeric_limits<RtNumber>::infinity(), 1}};
  const auto server = ScriptServer("two-pieces");
  ASSERT_GT(server->port(), 0) << server->output();
  const std::string target = folder_ + "/limited.out";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxBytes);
    HTTP_LIMITS_SET(c.maxBytes, 0);
    WriteFile(target, kOldContents);
    EXPECT_EQ(HTTP_GET_FILE("127.0.0.1", "/", server->port(), target.c_str()), c.result);
    // Limits of 20 and 20.5 let the twenty body bytes through while 19 and 10 fail with EFBIG and
    // keep the old file, so the header's bytes are not counted.
    EXPECT_EQ(ReadFile(target), c.result == 1 ? "0123456789abcdefghij" : kOldContents);
    if (c.result == 0) {
      EXPECT_EQ(ravelin::net::LastError(), EFBIG);
    }
  }
}

TEST_F(HttpTest, TargetReplacedOnlyBySuccessThroughItsLinkWithItsMode) {
  // The target is a link to a file readable by its owner alone.
  const std::string file = folder_ + "/real.out";
  const std::string link = folder_ + "/link.out";
  WriteFile(file, kOldContents);
  // The real file gets owner read and write only, a mode the fetch must keep.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write);
  // The link holds the relative name real.out, resolved within the same folder.
  std::filesystem::create_symlink("real.out", link);
  int closedPort = 0;
  ASSERT_EQ(NET_INIT(), 1);
  NET_CLOSE(ListenOnFreePort(closedPort));
  NET_SHUTDOWN();
  // 300 ms without progress ends the never-answer case.
  ravelin::net::SetHttpReceiveTimeout(300);

  struct Case {
    const char* scenario;  // nullptr: nobody listens
    RtInt result;
    std::string contents;
  };
  const Case cases[] = {
      {nullptr, 0, kOldContents},         {"never-answer", 0, kOldContents},
      {"close-at-once", 0, kOldContents}, {"reset-mid-body", 0, kOldContents},
      {"two-pieces", 1, "0123456789abcdefghij"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario ? c.scenario : "refused");
    const auto server = c.scenario ? ScriptServer(c.scenario) : nullptr;
    // The refused case uses the closed port from above, where nobody listens.
    const int port = server ? server->port() : closedPort;
    ASSERT_GT(port, 0);
    EXPECT_EQ(HTTP_GET_FILE("127.0.0.1", "/", port, link.c_str()), c.result);
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link stays a link";
    EXPECT_EQ(ReadFile(file), c.contents);
    // Even after a successful fetch the file keeps owner read and write only.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::vector<std::string> names = Names(folder_);
    // The request log exists only once a scripted server has run, so it is left out of the
    // comparison.
    std::erase(names, "requests.log");
    EXPECT_EQ(names, (std::vector<std::string>{"link.out", "real.out"}));
  }
}

TEST_F(HttpTest, ControlCharactersInThePathOrHostSendNothing) {
  // A listening socket nobody may connect to.
  namespace platform = ravelin::platform;
  const platform::SocketHandle listener = platform::OpenStreamSocket();
  std::uint16_t port = 0;
  // The listener is non-blocking, so AcceptSocket at the end returns at once when nothing
  // connected.
  ASSERT_TRUE(platform::BindSocket(listener, kLoopbackIp, 0) &&
              platform::ListenSocket(listener, 4) && platform::LocalPort(listener, port) &&
              platform::SetNonBlocking(listener, true));

  // Builds a string with a zero byte between the two parts: "/a" and "b" give four bytes, with the
  // zero at index 2.
  const auto withZero = [](const char* before, const char* after) {
    RtString text;
    const std::size_t a = std::strlen(before), b = std::strlen(after);
    char* bytes = text.WritableBuffer(a + 1 + b);
    std::memcpy(bytes, before, a);
    bytes[a] = '\0';
    std::memcpy(bytes + a + 1, after, b);
    text.Truncate(a + 1 + b);
    return text;
  };
  // Each host or path holds a CR, LF, tab or zero byte, or is 9000 bytes long; every one must be
  // refused before any connection.
  const struct {
    RtString host;
    RtString path;
  } cases[] = {
      {"127.0.0.1", "/a HTTP/1.0\r\nX-Injected: 1\r\n\r\n"},
      {"127.0.0.1", "/a\nX-Injected: 1"},
      {"127.0.0.1", "/a\rb"},
      {"127.0.0.1", "/a\tb"},
      {"127.0.0.1", withZero("/a", "b")},
      {"127.0.0.1", RtString(std::string(9000, 'p').c_str())},
      {"127.0.0.1\r\nX-Injected: 1", "/"},
      {withZero("127.0.0.1", "x"), "/"},
  };
  const std::string target = folder_ + "/untouched.out";
  WriteFile(target, kOldContents);
  for (const auto& c : cases) {
    // The trace prints the path by its full length, so bytes after a zero show too.
    SCOPED_TRACE(testing::PrintToString(std::string(c.path.Data(), c.path.Length())));
    EXPECT_EQ(HTTP_GET_FILE(c.host, c.path, port, target.c_str()), 0);
    EXPECT_EQ(ravelin::net::LastError(), EINVAL);
    EXPECT_EQ(ReadFile(target), kOldContents);
    EXPECT_EQ(std::string(HTTP_GET_TEXT(c.host, c.path, port, 100).Data()), "");
    EXPECT_EQ(ravelin::net::LastError(), EINVAL);
  }
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"untouched.out"});
  std::uint32_t peer = 0;
  std::uint16_t peerPort = 0;
  const platform::SocketHandle arrived = platform::AcceptSocket(listener, peer, peerPort);
  // An empty accept queue shows that no fetch ever connected.
  EXPECT_EQ(arrived, platform::kNoSocket) << "nothing may connect";
  if (arrived != platform::kNoSocket) platform::CloseSocket(arrived);
  platform::CloseSocket(listener);
}

TEST(HttpHeaderEnd, FoundAcrossAnySplit) {
  // Each response is fed in every two-piece split; the body must come out whole.
  const struct {
    std::string response;
    std::string body;
  } cases[] = {
      {"HTTP/1.0 200 OK\r\nA: b\r\n\r\nbody", "body"}, {"HTTP/1.0 200 OK\nA: b\n\nbody", "body"},
      {"HTTP/1.0 200 OK\r\n\r\n\r\nbody", "\r\nbody"}, {"HTTP/1.0 200 OK\r\n\r\r\nbody", "body"},
      {"HTTP/1.0 200 OK\r\nA: \n\rb\r\n\r\n", ""},     {"no header end", ""},
  };
  // A third CR LF after the blank line belongs to the body, CR LF CR CR LF ends the header, an LF
  // CR inside a header line does not end it, and text with no header end gives no body.
  for (const auto& c : cases) {
    // The split runs from 0 to the full length, so an empty first piece and an empty second piece
    // are both tried.
    for (std::size_t split = 0; split <= c.response.size(); ++split) {
      ravelin::net::HeaderEndFinder finder;
      std::string body;
      for (const std::string& piece : {c.response.substr(0, split), c.response.substr(split)}) {
        // Feed returns where the body starts in the piece that ends the header; once the header
        // has ended, every later piece is body from its first byte.
        const std::size_t header = finder.Ended() ? 0 : finder.Feed(piece.data(), piece.size());
        if (finder.Ended()) body += piece.substr(header);
      }
      EXPECT_EQ(body, c.body) << c.response << " split at " << split;
    }
  }
}

}  // namespace
