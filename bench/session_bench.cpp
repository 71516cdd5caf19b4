// Session relay under load: a host process (the runtime's NET_SESSION_HOST)
// and 32 or 127 joined clients, each sending 30 texts a second, half to a
// random player and half to everyone. The clients speak the wire format
// themselves, a share of them in each of a few client processes, so the
// clients' own queueing does not sit in one thread in front of the host's.
// Latency is from a client's send to another client's receipt of the relayed
// copy (one system-wide monotonic clock serves every process).
//
// The peer is a plain relay of the same format (plain_relay.cpp): one poll
// loop, nothing else. Rounds alternate between the two hosts, so other work
// on the machine slows both alike; each figure is printed as the median over
// the rounds and its spread (lowest–highest), with the ratio of the two hosts.
//
//   session_bench [seconds per run, default 10] [rounds, default 3] [client counts, default "32,127"]
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_util.h"
#include "net/message_stream.h"
#include "net/session_message.h"
#include "plain_relay.h"
#include "ravelin.h"

using namespace ravelin::net;

namespace {

// Each client sends one text every 1/30 s, so a 10 s run sends about 300 per client.
constexpr double kTextsPerSecond = 30;
// After sending stops, clients keep reading this long so late copies still count as delivered.
constexpr double kDrainSeconds = 3;
// Clients are split over this many forked processes, each running one loop for its share.
constexpr int kClientProcesses = 4;
constexpr double kBinMs = 0.01;  // latency histogram: 10 µs bins up to 2 s, the rest in the last
// 200000 bins of 0.01 ms cover 2000 ms; any later arrival is counted in bin 199999.
constexpr std::size_t kBins = 200000;

// One player connection in a client process: `stream` joins received bytes into messages, `out`
// holds encoded texts of which `outSent` bytes are already written, and `nextSend` is the clock
// time of its next text; fd becomes -1 once the host closed it.
struct Client {
  int fd = -1;
  std::uint16_t id = 0;
  MessageStream stream;
  std::string out;
  std::size_t outSent = 0;
  double nextSend = 0;
};

// Binds a loopback socket to port 0 so the kernel picks a free port, reads that number back and
// closes the socket, leaving the port for the host to bind.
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

// Blocking connect on loopback; TCP_NODELAY makes each small text go out at once instead of
// waiting to join later ones. -1 when the connection fails.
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

// Writes every byte to a pipe, resuming after partial writes; false on an error or a write of
// nothing.
bool WriteAll(int fd, const void* data, std::size_t count) {
  const char* bytes = static_cast<const char*>(data);
  for (std::size_t done = 0; done < count;) {
    const ssize_t n = write(fd, bytes + done, count - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads exactly `count` bytes across short reads; false on error or end of file, as when the other
// process exited before answering.
bool ReadAll(int fd, void* data, std::size_t count) {
  char* bytes = static_cast<char*>(data);
  for (std::size_t done = 0; done < count;) {
    const ssize_t n = read(fd, bytes + done, count - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Like WriteAll but through send with MSG_NOSIGNAL, used while the socket is still blocking.
bool SendAllOn(int fd, const std::string& bytes) {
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
  if (!SendAllOn(client.fd, EncodeMessage(*MakeMessage(kRegister, kToHost, kToHost, *payload)))) return false;
  std::vector<SessionMessage> got;
  // Reads until the stream yields at least one whole message, waiting at most 10 s for each chunk;
  // the first message is taken as the answer.
  while (got.empty()) {
    pollfd wait{client.fd, POLLIN, 0};
    if (poll(&wait, 1, 10000) <= 0) return false;
    char buffer[256];
    const ssize_t n = recv(client.fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    client.stream.Feed(buffer, static_cast<std::size_t>(n), got);
  }
  // The assigned id comes in the answer's `to` field; it is stored before the type is checked, and
  // RunGroup sets it to 0 when this returns false.
  client.id = got[0].to;
  // Nonblocking only from here, so the registration send above may block while DriveClients's
  // sends must not.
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
    // Flushing before fork keeps buffered output from being written twice, once by each process.
    std::fflush(nullptr);
    pid = fork();
    if (pid == 0) {
      close(toHost[1]);
      close(fromHost[0]);
      std::atomic<bool> stop{false}, listening{false};
      std::thread relay;
      // The plain relay runs on a thread of this child; waiting for `listening` makes the 'r'
      // below come only once the port accepts connections.
      if (plain) {
        relay = std::thread([&] { bench::RunPlainRelay(port, stop, listening); });
        while (!listening) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      // 'x' tells the parent that NET_SESSION_HOST failed; the child still waits for commands
      // afterwards.
      const char ready = plain || NET_SESSION_HOST(port) ? 'r' : 'x';
      (void)!write(fromHost[1], &ready, 1);
      double started = 0;
      char c = 0;
      // Ends when told to or when the benchmark's end of the pipe closes.
      while (read(toHost[0], &c, 1) == 1) {
        // The seconds sent back on 'e' are counted from 's'; without an 's' they are counted from
        // 0.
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
      // _exit skips the exit handlers and stdio flushing inherited from the benchmark process.
      _exit(0);
    }
    close(toHost[0]);
    close(fromHost[1]);
    command = toHost[1];
    answer = fromHost[0];
    char ready = 0;
    // Blocks until the child reports; false when it sent 'x' or closed its pipe first.
    return read(answer, &ready, 1) == 1 && ready == 'r';
  }
  void BeginWindow() { (void)!write(command, "s", 1); }
  double EndWindow() {
    // pid stays -1 when pipe or fork failed, and there is no child to stop.
    if (pid <= 0) return 0;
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

struct GroupReport {
  // Goes raw through a pipe to the parent, which reads it with the same layout since both come
  // from one fork.
  long sent = 0, expected = 0, delivered = 0, closedByHost = 0;
  double cpuSeconds = 0;
};

// Sends and receives for its clients from `start` until the sending time and
// the drain are over; counts into `report` and `histogram`.
void DriveClients(std::vector<Client>& clients, const std::vector<std::uint16_t>& everyId, int firstIndex,
                  int clientCount, double start, double seconds, unsigned seed, GroupReport& report,
                  std::vector<std::uint32_t>& histogram) {
  // Seeded per group, so a rerun repeats each group's choice of destinations.
  std::mt19937 random(seed);
  // Spread the clients' first sends over one interval so they do not all fire together.
  for (std::size_t i = 0; i < clients.size(); ++i) {
    // Spreads first sends over one 1/30 s interval by global index: with 32 clients, index 16
    // first sends 16 / 32 / 30 ≈ 0.0167 s after start.
    clients[i].nextSend =
        start + static_cast<double>(firstIndex + static_cast<int>(i)) / clientCount / kTextsPerSecond;
  }
  const double cpuStart = bench::CpuSeconds();
  const double stopSending = start + seconds;
  const double stopAll = stopSending + kDrainSeconds;
  std::vector<pollfd> waits(clients.size());
  std::vector<SessionMessage> got;
  char buffer[65536];
  for (double now = bench::NowSeconds(); now < stopAll; now = bench::NowSeconds()) {
    double nextEvent = stopAll;
    for (Client& client : clients) {
      if (client.fd < 0) continue;
      // One text per client per pass; a client that fell behind stays due and sends again next
      // pass, since nextSend advances by a fixed step, not from now.
      if (now >= start && now < stopSending && now >= client.nextSend) {
        const bool everyone = random() % 2 == 0;
        std::uint16_t to = kToEveryone;
        if (!everyone) {
          // Picks another player's id; ClientCounts admits no fewer than 2 clients, so another id
          // exists.
          do {
            to = everyId[random() % everyId.size()];
          } while (to == client.id);
        }
        // The payload is the send time in seconds with six decimals, so latency resolves to 1 µs,
        // finer than a 10 µs bin.
        const std::string text = std::to_string(bench::NowSeconds());
        client.out += EncodeMessage(*MakeMessage(kText, to, client.id, text));
        ++report.sent;
        // A text to everyone is due at every other client: with 32 clients, 31 deliveries.
        report.expected += everyone ? clientCount - 1 : 1;
        client.nextSend += 1.0 / kTextsPerSecond;
      }
      // While sending, poll wakes for the earliest next text; after that only stopAll or the 50 ms
      // cap ends the wait.
      if (now < stopSending) nextEvent = std::min(nextEvent, client.nextSend);
      // Nonblocking sends go as far as the socket takes; the rest waits in `out`, and POLLOUT is
      // asked for below while anything remains.
      while (client.outSent < client.out.size()) {
        const ssize_t n = send(client.fd, client.out.data() + client.outSent, client.out.size() - client.outSent,
                               MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n <= 0) break;
        client.outSent += static_cast<std::size_t>(n);
      }
      if (client.outSent == client.out.size()) {
        // Clearing once everything went out keeps `out` from growing over the run.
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
      // POLLHUP and POLLERR also lead to recv, which then reports the closed connection.
      if (!(waits[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      for (;;) {
        const ssize_t n = recv(clients[i].fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
          ++report.closedByHost;
          close(clients[i].fd);
          clients[i].fd = -1;  // poll skips it from now on
        }
        if (n <= 0) break;
        got.clear();
        clients[i].stream.Feed(buffer, static_cast<std::size_t>(n), got);
        const double received = bench::NowSeconds();
        for (const SessionMessage& message : got) {
          if (message.type != kText) continue;
          ++report.delivered;
          const double ms = (received - std::atof(message.payload.data())) * 1000.0;
          // A latency of 0.237 ms falls in bin 23; negative values go to bin 0 and anything past 2
          // s to the last bin.
          ++histogram[std::min(kBins - 1, static_cast<std::size_t>(std::max(0.0, ms) / kBinMs))];
        }
        if (static_cast<std::size_t>(n) < sizeof buffer) break;  // drained: poll tells of more
      }
    }
  }
  // Covers sending and draining only, not registration.
  report.cpuSeconds = bench::CpuSeconds() - cpuStart;
}

// A process driving clients firstIndex … firstIndex + count - 1. It registers
// them, tells their ids, waits for every id and the start time, runs, and
// hands back its counts and its latency histogram.
struct ClientGroup {
  pid_t pid = -1;
  int command = -1;
  int answer = -1;

  bool Start(int port, int firstIndex, int count, int clientCount, double seconds) {
    int toGroup[2], fromGroup[2];
    if (pipe(toGroup) != 0 || pipe(fromGroup) != 0) return false;
    std::fflush(nullptr);
    pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      close(toGroup[1]);
      close(fromGroup[0]);
      // Stops by itself even when the benchmark itself went away.
      alarm(static_cast<unsigned>(seconds + kDrainSeconds + 60));
      _exit(RunGroup(toGroup[0], fromGroup[1], port, firstIndex, count, clientCount, seconds) ? 0 : 1);
    }
    close(toGroup[0]);
    close(fromGroup[1]);
    command = toGroup[1];
    answer = fromGroup[0];
    return true;
  }

  static bool RunGroup(int in, int out, int port, int firstIndex, int count, int clientCount, double seconds) {
    std::vector<Client> clients(static_cast<std::size_t>(count));
    std::vector<std::uint16_t> ids;
    for (int i = 0; i < count; ++i) {
      Client& client = clients[static_cast<std::size_t>(i)];
      // A client that fails to register stays in the group with id 0; the parent marks the run
      // failed on seeing it.
      if (!Register(client, port, firstIndex + i)) {
        std::fprintf(stderr, "client %d could not register\n", firstIndex + i);
        client.id = 0;
      }
      ids.push_back(client.id);
    }
    // Pipe traffic runs in this order: this group's ids out, every id and the start time in, then
    // the report and histogram out.
    if (!WriteAll(out, ids.data(), ids.size() * sizeof ids[0])) return false;
    std::vector<std::uint16_t> everyId(static_cast<std::size_t>(clientCount));
    double start = 0;
    if (!ReadAll(in, everyId.data(), everyId.size() * sizeof everyId[0]) || !ReadAll(in, &start, sizeof start)) {
      return false;
    }
    GroupReport report;
    std::vector<std::uint32_t> histogram(kBins, 0);
    DriveClients(clients, everyId, firstIndex, clientCount, start, seconds,
                 12345u + static_cast<unsigned>(firstIndex), report, histogram);
    for (Client& client : clients) {
      if (client.fd >= 0) close(client.fd);
    }
    return WriteAll(out, &report, sizeof report) &&
           WriteAll(out, histogram.data(), histogram.size() * sizeof histogram[0]);
  }

  void Finish() {
    // Either end may be unset when the group was never started; closing `command` also ends a
    // child still waiting for ids or start, whose ReadAll then fails.
    if (command >= 0) close(command);
    if (answer >= 0) close(answer);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
  }
};

struct LoadResult {
  long sent = 0, expected = 0, delivered = 0, closedByHost = 0;
  double clientCpuShare = 0;
  // Shares are processor seconds over the window's clock seconds; clientCpuShare sums all client
  // processes and can exceed 1.
  double medianMs = 0, p99Ms = 0, hostCpuShare = 0, hostMicrosPerDelivery = 0;
  bool ok = false;
};

// Wants rank p × (total − 1), rounded down, found through cumulative counts, and returns that
// bin's midpoint: with 1001 samples and p = 0.5 it wants the 501st; in bin 23 that gives 0.235 ms.
double HistogramPercentile(const std::vector<std::uint64_t>& histogram, std::uint64_t total, double p) {
  if (total == 0) return 0;
  const auto wanted = static_cast<std::uint64_t>(p * static_cast<double>(total - 1));
  std::uint64_t seen = 0;
  for (std::size_t bin = 0; bin < histogram.size(); ++bin) {
    seen += histogram[bin];
    if (seen > wanted) return (static_cast<double>(bin) + 0.5) * kBinMs;
  }
  return static_cast<double>(histogram.size()) * kBinMs;
}

LoadResult RunLoad(int clientCount, double seconds, bool plain) {
  LoadResult result;
  const int port = FreePort();
  HostProcess host;
  if (!host.Start(port, plain)) {
    host.EndWindow();  // stops and reaps it
    return result;
  }
  std::vector<ClientGroup> groups(kClientProcesses);
  std::vector<std::uint16_t> everyId;
  bool ok = true;
  for (int g = 0, first = 0; g < kClientProcesses; ++g) {
    // 127 clients split into 32, 32, 32 and 31.
    const int count = clientCount / kClientProcesses + (g < clientCount % kClientProcesses ? 1 : 0);
    // After a failure, && skips the remaining groups: they stay unstarted with pid -1 and are
    // neither read from nor waited for below.
    ok = ok && groups[static_cast<std::size_t>(g)].Start(port, first, count, clientCount, seconds);
    // One group registers at a time, so ids come in order and the host's accept queue stays short.
    std::vector<std::uint16_t> ids(static_cast<std::size_t>(count));
    ok = ok && ReadAll(groups[static_cast<std::size_t>(g)].answer, ids.data(), ids.size() * sizeof ids[0]);
    for (std::uint16_t id : ids) ok = ok && id != 0;
    everyId.insert(everyId.end(), ids.begin(), ids.end());
    first += count;
  }
  // Lies 0.1 s ahead so every group has its ids and start time before sending begins.
  const double start = bench::NowSeconds() + 0.1;
  for (ClientGroup& group : groups) {
    ok = ok && WriteAll(group.command, everyId.data(), everyId.size() * sizeof everyId[0]) &&
         WriteAll(group.command, &start, sizeof start);
  }
  // The host's window opens once the groups have their start and closes after all reported, so it
  // spans the lead time, the sending and the drain.
  host.BeginWindow();
  const double windowStart = bench::NowSeconds();
  std::vector<std::uint64_t> histogram(kBins, 0);
  std::vector<std::uint32_t> part(kBins);
  double clientCpu = 0;
  for (ClientGroup& group : groups) {
    GroupReport report;
    // Each read blocks until that group finished driving; `part` is reused and summed into 64-bit
    // bins.
    if (ok && ReadAll(group.answer, &report, sizeof report) &&
        ReadAll(group.answer, part.data(), part.size() * sizeof part[0])) {
      result.sent += report.sent;
      result.expected += report.expected;
      result.delivered += report.delivered;
      result.closedByHost += report.closedByHost;
      clientCpu += report.cpuSeconds;
      for (std::size_t bin = 0; bin < kBins; ++bin) histogram[bin] += part[bin];
    } else {
      ok = false;
    }
    group.Finish();
  }
  const double window = bench::NowSeconds() - windowStart;
  // Called on failure too, so the host process is stopped and reaped.
  const double hostCpu = host.EndWindow();
  if (!ok) return result;
  std::uint64_t total = 0;
  for (std::uint64_t count : histogram) total += count;
  result.medianMs = HistogramPercentile(histogram, total, 0.5);
  result.p99Ms = HistogramPercentile(histogram, total, 0.99);
  // 4.2 processor seconds over a 13.1 s window give 0.32, printed as 32 % of a core.
  result.hostCpuShare = hostCpu / window;
  result.clientCpuShare = clientCpu / window;
  // 4.2 s of host time over 1,000,000 deliveries is 4.2 µs each.
  result.hostMicrosPerDelivery = result.delivered > 0 ? hostCpu * 1e6 / static_cast<double>(result.delivered) : 0;
  result.ok = true;
  return result;
}

using Figure = double (*)(const LoadResult&);

double Median(std::vector<double> values) { return bench::Percentile(std::move(values), 0.5); }

std::vector<double> Values(const std::vector<LoadResult>& rounds, Figure figure) {
  std::vector<double> values;
  for (const LoadResult& r : rounds) values.push_back(figure(r));
  return values;
}

// "median (lowest–highest)" over the rounds.
std::string Spread(const std::vector<double>& values, const char* format, double scale = 1) {
  // '-' when there are no values, as when every round's plain figure was 0 in the ratio below.
  if (values.empty()) return "-";
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  return bench::Format(format, scale * Median(values)) + " (" + bench::Format(format, scale * *low) + "-" +
         bench::Format(format, scale * *high) + ")";
}

std::vector<int> ClientCounts(const char* text) {
  std::vector<int> counts;
  std::stringstream list(text);
  for (std::string item; std::getline(list, item, ',');) {
    // atoi gives 0 for text that is not a number, so the range check drops it; at least 2 clients
    // are needed for a direct text to have a recipient.
    const int count = std::atoi(item.c_str());
    if (count >= 2 && count <= 127) counts.push_back(count);
  }
  return counts;
}

}  // namespace

int main(int argc, char** argv) {
  // At least 1 second and 1 round whatever the arguments say; atof and atoi give 0 for
  // non-numbers, which these floors raise.
  const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 10.0;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  std::vector<int> counts = ClientCounts(argc > 3 ? argv[3] : "32,127");
  if (counts.empty()) counts = {32, 127};
  // A write to a pipe or socket whose other end closed then fails with an error instead of ending
  // the process; forked children inherit this.
  signal(SIGPIPE, SIG_IGN);
  bench::Table table(
      bench::Format("Session relay: %.0f s per run, 30 texts/s per client, half to one random player, half to everyone",
                    seconds) +
          "; clients in " + std::to_string(kClientProcesses) + " processes; " + std::to_string(rounds) +
          " round(s) interleaved: median (lowest–highest) over rounds, counts summed",
      {"clients", "host", "sent", "deliveries due", "lost", "latency median", "latency p99", "host CPU (% of a core)",
       "host CPU per delivery", "clients' CPU", "dropped by host"});
  std::vector<std::string> ratios;
  const Figure median = [](const LoadResult& r) { return r.medianMs; };
  const Figure p99 = [](const LoadResult& r) { return r.p99Ms; };
  const Figure cpu = [](const LoadResult& r) { return r.hostCpuShare; };
  const Figure perDelivery = [](const LoadResult& r) { return r.hostMicrosPerDelivery; };
  for (int clients : counts) {
    std::vector<LoadResult> results[2];  // Ravelin, plain relay
    for (int round = 0; round < rounds; ++round) {
      for (int plain = 0; plain < 2; ++plain) {
        // Every other round the plain relay goes first, so neither always runs on a warmer machine.
        const int which = round % 2 == 0 ? plain : 1 - plain;
        // results[0] collects Ravelin runs and results[1] plain-relay runs, each in round order,
        // whichever ran first.
        results[which].push_back(RunLoad(clients, seconds, which != 0));
      }
    }
    bool bothOk = true;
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
        // One failed round marks the host as failed for this client count.
        ok = ok && r.ok;
      }
      if (!ok) {
        table.Row({std::to_string(clients), name, "failed"});
        bothOk = false;
        continue;
      }
      // Counts are summed over rounds; 'lost' is deliveries due minus deliveries made.
      table.Row({std::to_string(clients), name, std::to_string(sent), std::to_string(expected),
                 std::to_string(expected - delivered), Spread(Values(runs, median), "%.2f") + " ms",
                 Spread(Values(runs, p99), "%.2f") + " ms", Spread(Values(runs, cpu), "%.0f", 100),
                 Spread(Values(runs, perDelivery), "%.2f") + " us",
                 bench::Format("%.0f %% of a core",
                               100 * Median(Values(runs, [](const LoadResult& r) { return r.clientCpuShare; }))),
                 std::to_string(dropped)});
    }
    if (!bothOk) continue;
    // The ratio of the medians, and the spread of the ratio within each round's pair.
    auto ratio = [&](Figure figure) {
      const double plainValue = Median(Values(results[1], figure));
      std::vector<double> perRound;
      for (int round = 0; round < rounds; ++round) {
        const double p = figure(results[1][static_cast<std::size_t>(round)]);
        // Rounds whose plain figure is 0 are left out of the per-round ratios.
        if (p > 0) perRound.push_back(figure(results[0][static_cast<std::size_t>(round)]) / p);
      }
      // Medians of 0.30 ms and 0.20 ms give 1.50.
      const double overall = plainValue > 0 ? Median(Values(results[0], figure)) / plainValue : 0.0;
      return bench::Format("%.2f", overall) + " (rounds " + Spread(perRound, "%.2f") + ")";
    };
    ratios.push_back(std::to_string(clients) + " clients, Ravelin / plain relay: latency median " + ratio(median) +
                     ", p99 " + ratio(p99) + ", host CPU " + ratio(cpu) + ", host CPU per delivery " +
                     ratio(perDelivery));
  }
  table.Print();
  std::printf("\n");
  for (const std::string& line : ratios) std::printf("%s\n", line.c_str());
  std::printf("Host CPU: the host process's processor time over the sending time and %.0f s of draining.\n",
              kDrainSeconds);
  return 0;
}
