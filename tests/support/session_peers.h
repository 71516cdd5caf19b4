// Helpers of the session tests: session programs in their own processes,
// driven over pipes, and raw loopback connections that speak (or garble) the
// session's wire format.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace ravelin::testing {

// A free TCP port on 127.0.0.1 at the time of asking, so parallel tests do not collide.
int FreePort();

// A session_peer process; Ask sends one command line and returns its one-line answer.
class PeerProcess {
 public:
  PeerProcess();
  ~PeerProcess();  // quits the program (its session ends normally), killing it if it hangs
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  // "" when the program did not answer within the timeout.
  std::string Ask(const std::string& command, std::chrono::milliseconds timeout = std::chrono::seconds(15));
  int AskInt(const std::string& command) { return std::atoi(Ask(command).c_str()); }
  void Kill();  // SIGKILL, as a crashing machine
  int pid() const { return pid_; }
  // Sends a command line without waiting for its answer.
  bool Tell(const std::string& command);
  void Signal(int number);
  void Pause();  // SIGSTOP, returning once the program has stopped (SIGCONT resumes it)
  // True when the program ended within the timeout; `status` gets its wait status.
  bool EndsWithin(std::chrono::milliseconds timeout, int& status);

 private:
  int pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  std::string pending_;
};

// A raw TCP connection to 127.0.0.1:port, from 127.0.0.1 unless `source`
// names another loopback address (127.0.0.2 stands for a second machine: the
// system would pick 127.0.0.1 for any loopback destination).
class RawPeer {
 public:
  // receiveBuffer > 0 keeps the system's receive buffer that small, so what
  // a peer that never reads leaves unread stays with the host.
  explicit RawPeer(int port, const std::string& source = "", int receiveBuffer = 0);
  ~RawPeer();
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;

  bool connected() const { return fd_ >= 0; }
  bool Write(const std::string& bytes);     // blocking, all bytes; false once the host closed
  bool TryWrite(const std::string& bytes);  // as much as fits without waiting; false once closed
  // Reads what arrives within the timeout; false when the host closed the connection.
  bool Read(std::string& out, std::chrono::milliseconds timeout);
  // Reads until `out` holds at least `count` bytes; false when the host closed or the timeout passed first.
  bool ReadAtLeast(std::string& out, std::size_t count, std::chrono::milliseconds timeout);
  bool ClosedByHost(std::chrono::milliseconds timeout);  // true when the host closes within the timeout

 private:
  int fd_ = -1;
};

// Wire bytes built by hand, independently of the runtime's encoder.
std::string WireMessage(std::uint8_t type, std::uint16_t to, std::uint16_t from, const std::string& payload);
std::string WireRegistration(const std::string& name, std::uint8_t hidden);

// The host process's memory, from /proc/<pid>/status: "VmRSS" now or "VmHWM"
// (its peak) in bytes; 0 when it cannot be read.
std::size_t ProcessMemory(int pid, const std::string& field);

// A socket on 127.0.0.1 that listens but never accepts: connections to it are
// made by the system and then nothing is ever said.
class SilentListener {
 public:
  explicit SilentListener(int backlog = 16);
  ~SilentListener();
  int port() const { return port_; }
  // Takes the backlog's one place (of a listener made with backlog 0) with a
  // connection of its own: later connection requests are dropped unanswered.
  bool FillBacklog();

 private:
  int fd_ = -1;
  int filler_ = -1;
  int port_ = 0;
};

}  // namespace ravelin::testing
