// Network throughput on 127.0.0.1, each side against its plain peer in the
// same run, rounds interleaved so other work on the machine slows both alike:
// - NET_SEND / NET_RECV of 1 MiB messages against blocking send/recv on the
//   same kind of connection;
// - HTTP_GET_FILE of a 100 MiB file from Python's http.server against
//   `curl -o` fetching the same file from the same server.
// Prints tables: medians, the spread (slowest and fastest round) and the ratio.
#include <arpa/inet.h>   // Required for: htonl(), htons()
#include <netinet/in.h>  // Required for: sockaddr_in
#include <signal.h>      // Required for: kill()
#include <stdlib.h>      // Required for: mkdtemp()
#include <sys/socket.h>  // Required for: socket(), send(), recv()
#include <sys/wait.h>    // Required for: waitpid()
#include <unistd.h>      // Required for: fork(), execvp(), close()

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_util.h"
#include "net/socket_table.h"
#include "ravelin.h"

namespace {

constexpr std::size_t kMessageBytes = 1024 * 1024;
constexpr int kMessagesPerRound = 256;  // 256 MiB a round
constexpr int kSocketRounds = 9;
constexpr std::size_t kHttpFileBytes = 100u * 1024 * 1024;
constexpr int kHttpRounds = 7;

double MiB(double bytes) { return bytes / (1024.0 * 1024.0); }

struct Rates {
  const char* name;
  std::vector<double> perRound;  // MiB/s
};

// Median, slowest and fastest round of each side, and the ratio of the medians.
void PrintComparison(const std::string& title, const Rates& ravelin, const Rates& peer,
                     const char* goal) {
  bench::Table table(
      title + " (MiB/s, median of " + std::to_string(ravelin.perRound.size()) + " rounds)",
      {"", "median", "slowest", "fastest"});
  for (const Rates* side : {&ravelin, &peer}) {
    table.Row({side->name, bench::Format("%.0f", bench::Percentile(side->perRound, 0.5)),
               bench::Format("%.0f", bench::Percentile(side->perRound, 0)),
               bench::Format("%.0f", bench::Percentile(side->perRound, 1))});
  }
  const double peerMedian = bench::Percentile(peer.perRound, 0.5);
  table.Row(
      {std::string("ratio (goal >= ") + goal + ")",
       bench::Format("%.2f",
                     peerMedian > 0 ? bench::Percentile(ravelin.perRound, 0.5) / peerMedian : 0),
       "", ""});
  table.Print();
}

// ---- NET_SEND / NET_RECV against send / recv ----

// A connected pair of slots through the runtime's own commands.
bool ConnectSlots(RtInt& client, RtInt& server) {
  const RtInt listener = NET_TCP_LISTEN(0);
  ravelin::net::SlotView view;
  if (listener < 0 || !ravelin::net::LookUpSlot(listener, view)) return false;
  sockaddr_in local{};
  socklen_t length = sizeof local;
  getsockname(view.handle, reinterpret_cast<sockaddr*>(&local), &length);
  client = NET_TCP_CONNECT("127.0.0.1", ntohs(local.sin_port));
  RtInt peer = 0;
  do server = NET_TCP_ACCEPT(listener, peer);
  while (server < 0 && client >= 0);
  NET_CLOSE(listener);
  return client >= 0;
}

double RavelinRound(const RtString& message) {
  RtInt client = -1, server = -1;
  if (!ConnectSlots(client, server)) return 0;
  const double start = bench::NowSeconds();
  std::thread sender([&] {
    for (int i = 0; i < kMessagesPerRound; ++i) NET_SEND(client, message);
  });
  RtString text;
  std::size_t received = 0;
  while (received < kMessageBytes * kMessagesPerRound) {
    const RtInt got = NET_RECV(server, text, static_cast<RtInt>(kMessageBytes));
    if (got > 0) {
      received += static_cast<std::size_t>(got);
    } else if (got == -2) {
      std::this_thread::yield();  // a program polls; nothing else to do here
    } else {
      break;
    }
  }
  sender.join();
  const double seconds = bench::NowSeconds() - start;
  NET_CLOSE(client);
  NET_CLOSE(server);
  return MiB(static_cast<double>(received)) / seconds;
}

double PlainRound(const std::string& message) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(listener);
    return 0;
  }
  const int client = socket(AF_INET, SOCK_STREAM, 0);
  if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 0;
  const int server = accept(listener, nullptr, nullptr);
  close(listener);
  const double start = bench::NowSeconds();
  std::thread sender([&] {
    for (int i = 0; i < kMessagesPerRound; ++i) {
      for (std::size_t done = 0; done < message.size();) {
        const ssize_t sent =
            send(client, message.data() + done, message.size() - done, MSG_NOSIGNAL);
        if (sent <= 0) return;
        done += static_cast<std::size_t>(sent);
      }
    }
  });
  std::vector<char> buffer(kMessageBytes);
  std::size_t received = 0;
  while (received < kMessageBytes * kMessagesPerRound) {
    const ssize_t got = recv(server, buffer.data(), buffer.size(), 0);
    if (got <= 0) break;
    received += static_cast<std::size_t>(got);
  }
  sender.join();
  const double seconds = bench::NowSeconds() - start;
  close(client);
  close(server);
  return MiB(static_cast<double>(received)) / seconds;
}

void SocketThroughput() {
  std::string bytes(kMessageBytes, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(1 + i % 251);
  const RtString message = bytes.c_str();
  NET_INIT();
  std::vector<double> ravelin, plain;
  for (int round = 0; round < kSocketRounds; ++round) {
    ravelin.push_back(RavelinRound(message));
    plain.push_back(PlainRound(bytes));
  }
  NET_SHUTDOWN();
  PrintComparison(
      "1 MiB messages over 127.0.0.1, " + std::to_string(kMessagesPerRound) + " MiB a round",
      {"NET_SEND / NET_RECV", ravelin}, {"send / recv", plain}, "0.9");
}

// ---- HTTP_GET_FILE against curl ----

// Python's http.server over a folder, on a free port; stopped when destroyed.
class FileServer {
 public:
  explicit FileServer(const std::string& folder) {
    const std::string output = folder + "/server.txt";
    pid_ = fork();
    if (pid_ == 0) {
      // The port line comes on standard output; the request log on standard error is not wanted.
      if (freopen(output.c_str(), "w", stdout) == nullptr ||
          freopen("/dev/null", "w", stderr) == nullptr)
        _exit(126);
      setenv("PYTHONUNBUFFERED", "1", 1);
      execlp("python3", "python3", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory",
             folder.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int tries = 0; tries < 200 && port_ == 0; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::ifstream in(output);
      std::string text((std::istreambuf_iterator<char>(in)), {});
      const std::size_t at = text.find(" port ");
      if (at != std::string::npos && text.find('\n', at) != std::string::npos)
        port_ = std::atoi(text.c_str() + at + 6);
    }
  }
  ~FileServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

bool RunCurl(const std::string& url, const std::string& target) {
  const pid_t pid = fork();
  if (pid == 0) {
    execlp("curl", "curl", "-s", "-o", target.c_str(), url.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void HttpFetchRate() {
  char pattern[] = "/tmp/ravelin-net-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return;
  const std::string folder = pattern;
  {
    std::vector<char> bytes(kHttpFileBytes);
    std::mt19937 random(3);
    for (char& b : bytes) b = static_cast<char>(random());
    std::ofstream(folder + "/big.bin", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  FileServer server(folder);
  if (server.port() == 0) {
    std::printf("python3 http.server did not start: HTTP table skipped\n");
    std::filesystem::remove_all(folder);
    return;
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/big.bin";
  const std::string ravelinTarget = folder + "/ravelin.out", curlTarget = folder + "/curl.out";
  std::vector<double> ravelin, curl;
  bool ok = true;
  for (int round = 0; round < kHttpRounds; ++round) {
    double start = bench::NowSeconds();
    ok &= HTTP_GET_FILE("127.0.0.1", "/big.bin", server.port(), ravelinTarget.c_str()) == 1;
    ravelin.push_back(MiB(kHttpFileBytes) / (bench::NowSeconds() - start));
    start = bench::NowSeconds();
    ok &= RunCurl(url, curlTarget);
    curl.push_back(MiB(kHttpFileBytes) / (bench::NowSeconds() - start));
  }
  ok &= std::filesystem::file_size(ravelinTarget) == kHttpFileBytes;
  PrintComparison("Fetching a 100 MiB file from python3 http.server on 127.0.0.1",
                  {"HTTP_GET_FILE", ravelin}, {"curl -o", curl}, "0.8");
  if (!ok) std::printf("some fetches failed: the figures above do not count\n");
  std::filesystem::remove_all(folder);
}

}  // namespace

int main() {
  SocketThroughput();
  HttpFetchRate();
  return 0;
}
