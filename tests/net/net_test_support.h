// Shared pieces of the network tests: a fixture that starts and stops the
// socket layer, ports chosen by the system, descriptor counts, and Python
// servers on 127.0.0.1.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "net/socket_table.h"
#include "platform/sockets.h"
#include "ravelin.h"
#include "support/child_process.h"

namespace net_test {

inline constexpr RtInt kLoopbackIp = 0x7F000001;  // 127.0.0.1

// Every test starts with the layer up once and ends with every slot closed.
class NetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ravelin::net::CloseEverySlot();
    ASSERT_EQ(NET_INIT(), 1);
  }
  void TearDown() override { ravelin::net::CloseEverySlot(); }
};

// The port an open slot's socket is bound to; 0 when unbound or not open.
inline int PortOfSlot(RtInt slot) {
  ravelin::net::SlotView view;
  std::uint16_t port = 0;
  if (!ravelin::net::LookUpSlot(slot, view) || !ravelin::platform::LocalPort(view.handle, port))
    return 0;
  return port;
}

// A listening slot on a port the system picked, and that port.
inline RtInt ListenOnFreePort(int& port) {
  const RtInt slot = NET_TCP_LISTEN(0);
  port = PortOfSlot(slot);
  return slot;
}

// A datagram slot bound to a port that was free a moment ago (tried again
// when another program took it meanwhile), and that port.
inline RtInt OpenUdpOnFreePort(int& port) {
  namespace platform = ravelin::platform;
  for (int attempt = 0; attempt < 20; ++attempt) {
    const platform::SocketHandle probe = platform::OpenDatagramSocket();
    std::uint16_t free = 0;
    const bool bound =
        platform::BindSocket(probe, kLoopbackIp, 0) && platform::LocalPort(probe, free);
    platform::CloseSocket(probe);
    if (!bound) continue;
    port = free;
    const RtInt slot = NET_UDP_OPEN(port);
    if (slot >= 0) return slot;
  }
  return -1;
}

// A connected stream pair: client (from NET_TCP_CONNECT) and server (from NET_TCP_ACCEPT).
struct StreamPair {
  RtInt listener = -1;
  RtInt client = -1;
  RtInt server = -1;
  RtInt peerIp = 0;
};
inline StreamPair ConnectPair(const char* host = "127.0.0.1") {
  StreamPair pair;
  int port = 0;
  pair.listener = ListenOnFreePort(port);
  if (pair.listener < 0) return pair;
  pair.client = NET_TCP_CONNECT(host, port);
  // The connection is made; accepting it may still take a moment on a busy machine.
  ravelin::testing::WaitUntil(
      [&] { return (pair.server = NET_TCP_ACCEPT(pair.listener, pair.peerIp)) >= 0; },
      std::chrono::seconds(5));
  return pair;
}

// Open descriptors of this process.
inline int OpenDescriptorCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++count;
  return count;
}

// Room for at least `wanted` descriptors, where the hard limit allows.
inline bool RaiseDescriptorLimit(rlim_t wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  if (limit.rlim_cur >= wanted) return true;
  if (limit.rlim_max < wanted) return false;
  limit.rlim_cur = wanted;
  return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// A Python program serving HTTP on 127.0.0.1, stopped when destroyed. It must
// print "Serving HTTP on 127.0.0.1 port N" once it listens.
class PythonServer {
 public:
  explicit PythonServer(std::vector<std::string> args) {
    output_ = ravelin::testing::MakeTempDirectory("net-server") + "/output.txt";
    args.insert(args.begin(), "/usr/bin/python3");
    ravelin::testing::ChildProcess::Options options;
    options.args = args;
    options.env = {{"PYTHONUNBUFFERED", "1"}};
    options.outputFile = output_;
    process_ = std::make_unique<ravelin::testing::ChildProcess>(options);
    ravelin::testing::WaitUntil([this] { return ReadPort() || !process_->Running(); },
                                std::chrono::seconds(20));
  }
  int port() const { return port_; }
  std::string output() const { return ravelin::testing::ReadFile(output_); }

 private:
  bool ReadPort() {
    const std::string text = ravelin::testing::ReadFile(output_);
    const std::string marker = " port ";
    const std::size_t at = text.find(marker);
    if (at == std::string::npos || text.find('\n', at) == std::string::npos) return false;
    port_ = std::atoi(text.c_str() + at + marker.size());
    return port_ > 0;
  }
  std::string output_;
  std::unique_ptr<ravelin::testing::ChildProcess> process_;
  int port_ = 0;
};

}  // namespace net_test
