// Session relay under load: a host process (the runtime's NET_SESSION_HOST)
// and 32 or 127 joined clients, each sending 30 texts a second, half to a
// random player and half to everyone. The clients speak the wire format
// themselves from one polling thread here, so one process can stand in for
// many machines and the host's relay is what is measured. Latency is from a
// client's send to another client's receipt of the relayed copy.
//
// The peer is a plain relay of the same format (plain_relay.cpp): one poll
// loop, nothing else. Runs alternate between the two hosts, round by round.
//
//   session_bench [seconds per run, default 20] [rounds, default 1]
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <thread>
#include <string>
#include <vector>

#include "bench_util.h"
#include "plain_relay.h"
#include "net/message_stream.h"
#include "net/session_message.h"
#include "ravelin.h"

using namespace ravelin::net;

namespace {

constexpr double kTextsPerSecond = 30;
constexpr double kDrainSeconds = 3;

struct Client {
  int fd = -1;
  std::uint16_t id = 0;
  MessageStream stream;
  std::string out;
  std::size_t outSent = 0;
  double nextSend = 0;
};

int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

bool WriteAll(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Registers a player over a fresh connection and waits for its id.
bool Register(Client& client, int port, int index) {
  client.fd = Connect(port);
  if (client.fd < 0) return false;
  const auto payload = EncodeRegistration({-1, kIdWaiting, 0, "bench" + std::to_string(index)});
  if (!WriteAll(client.fd, EncodeMessage(*MakeMessage(kRegister, kToHost, kToHost, *payload)))) return false;
  std::vector<SessionMessage> got;
  while (got.empty()) {
    pollfd wait{client.fd, POLLIN, 0};
    if (poll(&wait, 1, 10000) <= 0) return false;
    char buffer[256];
    const ssize_t n = recv(client.fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    client.stream.Feed(buffer, static_cast<std::size_t>(n), got);
  }
  client.id = got[0].to;
  fcntl(client.fd, F_SETFL, fcntl(client.fd, F_GETFL) | O_NONBLOCK);
  return got[0].type == kIdAssigned;
}

// The host in its own process; reports its processor seconds between start and end.
struct HostProcess {
  pid_t pid = -1;
  int command = -1;  // 's' starts the measured window, 'e' ends it
  int answer = -1;

  bool Start(int port, bool plain) {
    int toHost[2], fromHost[2];
    if (pipe(toHost) != 0 || pipe(fromHost) != 0) return false;
    std::fflush(nullptr);
    pid = fork();
    if (pid == 0) {
      close(toHost[1]);
      close(fromHost[0]);
      std::atomic<bool> stop{false}, listening{false};
      std::thread relay;
      if (plain) {
        relay = std::thread([&] { bench::RunPlainRelay(port, stop, listening); });
        while (!listening) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      const char ready = plain || NET_SESSION_HOST(port) ? 'r' : 'x';
      (void)!write(fromHost[1], &ready, 1);
      double started = 0;
      char c = 0;
      while (read(toHost[0], &c, 1) == 1) {
        if (c == 's') started = bench::CpuSeconds();
        if (c == 'e') {
          const double used = bench::CpuSeconds() - started;
          (void)!write(fromHost[1], &used, sizeof used);
          break;
        }
      }
      stop = true;
      if (relay.joinable()) relay.join();
      NET_SESSION_END();
      _exit(0);
    }
    close(toHost[0]);
    close(fromHost[1]);
    command = toHost[1];
    answer = fromHost[0];
    char ready = 0;
    return read(answer, &ready, 1) == 1 && ready == 'r';
  }
  void BeginWindow() { (void)!write(command, "s", 1); }
  double EndWindow() {
    (void)!write(command, "e", 1);
    double used = 0;
    (void)!read(answer, &used, sizeof used);
    close(command);
    close(answer);
    int status = 0;
    waitpid(pid, &status, 0);
    return used;
  }
};

struct LoadResult {
  long sent = 0, expected = 0, delivered = 0, closedByHost = 0;
  double clientCpuShare = 0;
  double medianMs = 0, p99Ms = 0, hostCpuShare = 0;
  bool ok = false;
};

LoadResult RunLoad(int clientCount, double seconds, bool plain) {
  LoadResult result;
  const int port = FreePort();
  HostProcess host;
  if (!host.Start(port, plain)) return result;
  std::vector<Client> clients(static_cast<std::size_t>(clientCount));
  for (int i = 0; i < clientCount; ++i) {
    if (!Register(clients[static_cast<std::size_t>(i)], port, i)) {
      std::fprintf(stderr, "client %d could not register\n", i);
      host.EndWindow();
      return result;
    }
  }
  std::mt19937 random(12345);
  std::vector<double> latencies;
  const double start = bench::NowSeconds();
  // Spread the clients' first sends over one interval so they do not all fire together.
  for (std::size_t i = 0; i < clients.size(); ++i) {
    clients[i].nextSend = start + static_cast<double>(i) / static_cast<double>(clients.size()) / kTextsPerSecond;
  }
  host.BeginWindow();
  const double cpuStart = bench::CpuSeconds();
  const double stopSending = start + seconds;
  const double stopAll = stopSending + kDrainSeconds;
  std::vector<pollfd> waits(clients.size());
  std::vector<SessionMessage> got;
  char buffer[65536];
  for (double now = start; now < stopAll; now = bench::NowSeconds()) {
    double nextEvent = stopAll;
    for (Client& client : clients) {
      if (now < stopSending && now >= client.nextSend) {
        const bool everyone = random() % 2 == 0;
        std::uint16_t to = kToEveryone;
        if (!everyone) {
          do {
            to = clients[random() % clients.size()].id;
          } while (to == client.id);
        }
        const std::string text = std::to_string(bench::NowSeconds());
        client.out += EncodeMessage(*MakeMessage(kText, to, client.id, text));
        ++result.sent;
        result.expected += everyone ? clientCount - 1 : 1;
        client.nextSend += 1.0 / kTextsPerSecond;
      }
      if (now < stopSending) nextEvent = std::min(nextEvent, client.nextSend);
      while (client.outSent < client.out.size()) {
        const ssize_t n = send(client.fd, client.out.data() + client.outSent, client.out.size() - client.outSent,
                               MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n <= 0) break;
        client.outSent += static_cast<std::size_t>(n);
      }
      if (client.outSent == client.out.size()) {
        client.out.clear();
        client.outSent = 0;
      }
    }
    for (std::size_t i = 0; i < clients.size(); ++i) {
      waits[i] = pollfd{clients[i].fd, static_cast<short>(POLLIN | (clients[i].out.empty() ? 0 : POLLOUT)), 0};
    }
    const int waitMs = std::max(0, static_cast<int>((nextEvent - bench::NowSeconds()) * 1000));
    if (poll(waits.data(), waits.size(), std::min(waitMs, 50)) <= 0) continue;
    for (std::size_t i = 0; i < clients.size(); ++i) {
      if (!(waits[i].revents & POLLIN)) continue;
      for (;;) {
        const ssize_t n = recv(clients[i].fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
          ++result.closedByHost;
          close(clients[i].fd);
          clients[i].fd = -1;  // poll skips it from now on
        }
        if (n <= 0) break;
        got.clear();
        clients[i].stream.Feed(buffer, static_cast<std::size_t>(n), got);
        const double received = bench::NowSeconds();
        for (const SessionMessage& message : got) {
          if (message.type != kText) continue;
          ++result.delivered;
          latencies.push_back((received - std::atof(message.payload.data())) * 1000.0);
        }
      }
    }
  }
  result.clientCpuShare = (bench::CpuSeconds() - cpuStart) / (seconds + kDrainSeconds);
  const double hostCpu = host.EndWindow();
  for (Client& client : clients) {
    if (client.fd >= 0) close(client.fd);
  }
  result.medianMs = bench::Percentile(latencies, 0.5);
  result.p99Ms = bench::Percentile(latencies, 0.99);
  result.hostCpuShare = hostCpu / (seconds + kDrainSeconds);
  result.ok = true;
  return result;
}

}  // namespace

// The median of one figure over the rounds.
template <typename Figure>
double MedianOf(const std::vector<LoadResult>& rounds, Figure figure) {
  std::vector<double> values;
  for (const LoadResult& r : rounds) values.push_back(figure(r));
  return bench::Percentile(values, 0.5);
}

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 20.0;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
  bench::Table table(bench::Format("Session relay: %.0f s per run, 30 texts/s per client, half to one random player, "
                                   "half to everyone",
                                   seconds) +
                         " (" + std::to_string(rounds) + " round(s), medians over rounds, counts summed)",
                     {"clients", "host", "sent", "deliveries due", "delivered", "lost", "latency median",
                      "latency p99", "host CPU", "clients' CPU", "dropped by host"});
  std::vector<std::string> ratios;
  for (int clients : {32, 127}) {
    std::vector<LoadResult> results[2];  // Ravelin, plain relay
    for (int round = 0; round < rounds; ++round) {
      for (int plain = 0; plain < 2; ++plain) results[plain].push_back(RunLoad(clients, seconds, plain != 0));
    }
    for (int plain = 0; plain < 2; ++plain) {
      const std::vector<LoadResult>& runs = results[plain];
      const char* name = plain ? "plain relay" : "Ravelin";
      long sent = 0, expected = 0, delivered = 0, dropped = 0;
      bool ok = true;
      for (const LoadResult& r : runs) {
        sent += r.sent;
        expected += r.expected;
        delivered += r.delivered;
        dropped += r.closedByHost;
        ok = ok && r.ok;
      }
      if (!ok) {
        table.Row({std::to_string(clients), name, "failed"});
        continue;
      }
      table.Row({std::to_string(clients), name, std::to_string(sent), std::to_string(expected),
                 std::to_string(delivered), std::to_string(expected - delivered),
                 bench::Format("%.2f ms", MedianOf(runs, [](const LoadResult& r) { return r.medianMs; })),
                 bench::Format("%.2f ms", MedianOf(runs, [](const LoadResult& r) { return r.p99Ms; })),
                 bench::Format("%.0f %% of a core", 100 * MedianOf(runs, [](const LoadResult& r) { return r.hostCpuShare; })),
                 bench::Format("%.0f %% of a core", 100 * MedianOf(runs, [](const LoadResult& r) { return r.clientCpuShare; })),
                 std::to_string(dropped)});
    }
    auto ratio = [&](auto figure) {
      const double plainValue = MedianOf(results[1], figure);
      return plainValue > 0 ? MedianOf(results[0], figure) / plainValue : 0.0;
    };
    ratios.push_back(std::to_string(clients) + " clients, Ravelin / plain relay: latency median " +
                     bench::Format("%.2f", ratio([](const LoadResult& r) { return r.medianMs; })) + ", p99 " +
                     bench::Format("%.2f", ratio([](const LoadResult& r) { return r.p99Ms; })) + ", host CPU " +
                     bench::Format("%.2f", ratio([](const LoadResult& r) { return r.hostCpuShare; })));
  }
  table.Print();
  std::printf("\n");
  for (const std::string& line : ratios) std::printf("%s\n", line.c_str());
  std::printf("Host CPU: the host process's processor time over the sending time and %.0f s of draining.\n",
              kDrainSeconds);
  return 0;
}
