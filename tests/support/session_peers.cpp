/*
 * Test helpers for the session tests. PeerProcess forks session_peer from the test binary's folder
 * and exchanges lines with it over two pipes. It keeps the peer's pid and the parent's pipe ends
 * until Kill, EndsWithin or the destructor reaps the peer and sets pid_ to -1. RawPeer owns one
 * loopback TCP socket whose reads run against steady_clock deadlines with poll. The other helpers
 * share no state with these.
 */
#include "support/session_peers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "support/child_process.h"

namespace ravelin::testing {

// Binding port 0 lets the system pick a port, which getsockname reads back; the socket is then
// closed, so the port is free only as of this call.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

PeerProcess::PeerProcess() {
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
  const std::string program = TestBinaryDirectory() + "/session_peer";
  pid_ = fork();
  // The pipes are close-on-exec, but the dup2 copies on stdin and stdout are not, so of the pipe
  // ends only those two survive execl.
  if (pid_ == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    // An ignored SIGPIPE would carry through exec, so the peer gets the default action back.
    signal(SIGPIPE, SIG_DFL);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Closing the child's ends here lets the peer see end-of-file on stdin once toChild_ is closed.
  close(in[0]);
  close(out[1]);
  toChild_ = in[1];
  fromChild_ = out[0];
}

PeerProcess::~PeerProcess() {
  if (pid_ <= 0) return;
  const std::string quit = "quit\n";
  if (write(toChild_, quit.data(), quit.size()) < 0) {
  }
  close(toChild_);
  int status = 0;
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // A sanitizer that found something in the program makes it exit non-zero.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "session_peer ended with status " << status;
      pid_ = -1;
      break;
    }
    usleep(20000);
  }
  if (pid_ > 0) {
    ADD_FAILURE() << "session_peer did not end after quit";
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  close(fromChild_);
}

std::string PeerProcess::Ask(const std::string& command, std::chrono::milliseconds timeout) {
  const std::string line = command + "\n";
  if (pid_ <= 0 || write(toChild_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return "";
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Lines already in pending_ are answered first: with "3\n4\n" pending, Ask returns "3" and
    // keeps "4\n" for the next call.
    const std::size_t newline = pending_.find('\n');
    if (newline != std::string::npos) {
      std::string answer = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      return answer;
    }
    // The time left is recomputed on each pass, so an early or interrupted poll never stretches
    // the total timeout.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return "";
    pollfd wait{fromChild_, POLLIN, 0};
    if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(fromChild_, buffer, sizeof buffer);
    if (n <= 0) return "";
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

void PeerProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  // Reaping here and setting pid_ to -1 makes the destructor return at once, instead of sending
  // quit and closing the pipes again.
  waitpid(pid_, &status, 0);
  pid_ = -1;
  close(toChild_);
  close(fromChild_);
}

bool PeerProcess::Tell(const std::string& command) {
  const std::string line = command + "\n";
  return pid_ > 0 && write(toChild_, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

void PeerProcess::Signal(int number) {
  if (pid_ > 0) kill(pid_, number);
}

void PeerProcess::Pause() {
  if (pid_ <= 0 || kill(pid_, SIGSTOP) != 0) return;
  int status = 0;
  waitpid(pid_, &status, WUNTRACED);
}

bool PeerProcess::EndsWithin(std::chrono::milliseconds timeout, int& status) {
  if (pid_ <= 0) return false;
  const auto end = std::chrono::steady_clock::now() + timeout;
  // Polls every 10 ms. On timeout pid_ stays set, so the destructor later still asks the peer to
  // quit.
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      close(toChild_);
      close(fromChild_);
      return true;
    }
    usleep(10000);
  }
  return false;
}

RawPeer::RawPeer(int port, const std::string& source, int receiveBuffer) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Set before connect, because TCP settles its receive window during the handshake.
  if (receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  if (!source.empty()) {
    sockaddr_in from{};
    from.sin_family = AF_INET;
    // A bad source address or a failed bind leaves fd_ at -1, so connected() reports false.
    if (inet_pton(AF_INET, source.c_str(), &from.sin_addr) != 1 ||
        bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
      close(fd_);
      fd_ = -1;
      return;
    }
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

RawPeer::~RawPeer() {
  if (fd_ >= 0) close(fd_);
}

bool RawPeer::Write(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a closed connection into an error return instead of SIGPIPE; a partial
    // send resumes at `done`.
    const ssize_t n = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool RawPeer::TryWrite(const std::string& bytes) {
  const ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  // A full buffer (EAGAIN or EWOULDBLOCK) still counts as connected, so true may mean nothing was
  // sent.
  return n >= 0 || errno == EAGAIN || errno == EWOULDBLOCK;
}

bool RawPeer::Read(std::string& out, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    // The deadline passing is the success case: Read waits out the whole timeout unless recv
    // reports a close.
    if (left.count() <= 0) return true;
    pollfd wait{fd_, POLLIN, 0};
    if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[65536];
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

bool RawPeer::ReadAtLeast(std::string& out, std::size_t count, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  // Returns true at once if `out` already holds `count` bytes. One recv can overshoot, so count 7
  // with 20 bytes arrived leaves 20 in `out`.
  while (out.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd wait{fd_, POLLIN, 0};
    if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[65536];
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

bool RawPeer::ClosedByHost(std::chrono::milliseconds timeout) {
  std::string ignored;
  return !Read(ignored, timeout);
}

std::string WireMessage(std::uint8_t type, std::uint16_t to, std::uint16_t from, const std::string& payload) {
  // Seven header bytes: the type, then length, to and from as 16-bit little-endian. A 148-byte
  // payload gives length bytes 0x94 0x00, and sizes over 65535 wrap in the cast.
  const auto length = static_cast<std::uint16_t>(payload.size());
  std::string out;
  out += static_cast<char>(type);
  out += static_cast<char>(length & 0xFF);
  out += static_cast<char>(length >> 8);
  out += static_cast<char>(to & 0xFF);
  out += static_cast<char>(to >> 8);
  out += static_cast<char>(from & 0xFF);
  out += static_cast<char>(from >> 8);
  return out + payload;
}

std::string WireRegistration(const std::string& name, std::uint8_t hidden) {
  // The name starts at byte 8 and is cut at 128 bytes; byte 7, the padding after short names and
  // bytes 136 to 147 stay zero.
  std::string payload(148, '\0');
  payload[0] = payload[1] = payload[2] = payload[3] = '\xFF';  // slot -1
  payload[4] = '\xFE';
  payload[5] = '\xFF';  // id 0xFFFE
  payload[6] = static_cast<char>(hidden);
  std::memcpy(payload.data() + 8, name.data(), std::min<std::size_t>(name.size(), 128));
  return WireMessage(1, 0, 0, payload);
}

}  // namespace ravelin::testing

namespace ravelin::testing {

std::size_t ProcessMemory(int pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // strtoull skips the spaces after the colon and stops at " kB", so "VmRSS:   2048 kB" gives
    // 2097152.
    if (line.rfind(field + ":", 0) == 0) return std::strtoull(line.c_str() + field.size() + 1, nullptr, 10) * 1024;
  }
  return 0;
}

SilentListener::SilentListener(int backlog) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // Port 0 lets the system choose; on any failure port_ stays 0, and the destructor still closes
  // fd_.
  if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_, backlog) != 0 ||
      getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    return;
  }
  port_ = ntohs(address.sin_port);
}

bool SilentListener::FillBacklog() {
  filler_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port_));
  // The listener never accepts, so this connection stays queued and holds its place until the
  // destructor closes it.
  return filler_ >= 0 && connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

SilentListener::~SilentListener() {
  if (filler_ >= 0) close(filler_);
  if (fd_ >= 0) close(fd_);
}

}  // namespace ravelin::testing
