// IPv4 sockets over the BSD interface: the only place that talks to the
// system's socket, poll and name-lookup calls. Addresses and ports are in host
// byte order (an address has its first dotted octet in the most significant
// byte). The calls that move bytes or wait answer with a SocketOutcome, in
// words of their own; the ones that set a socket up return false (or
// kNoSocket) and leave the reason in LastSocketError(). Either way the
// system's code for a failure is handed over only for reporting: callers
// decide on the words, never on the code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ravelin::platform {

using SocketHandle = int;
inline constexpr SocketHandle kNoSocket = -1;

// How a call that moves bytes or waits ended.
enum class SocketResult {
  Done,        // bytes moved (or, for a wait, the socket is ready)
  WouldBlock,  // a non-blocking socket has nothing waiting, or no room for bytes
  Closed,      // the peer closed the connection in order
  Reset,       // the peer reset the connection
  TimedOut,    // a wait ran out of time
  Failed,      // any other failure
};

struct SocketOutcome {
  SocketResult result = SocketResult::Failed;
  std::size_t bytes = 0;  // bytes moved; only Done moves any
  int systemCode = 0;     // the system's code for the cause: 0 for Done and Closed; for reporting only
};

// The system's code for why the calling thread's last failed set-up call
// failed; for reporting only.
int LastSocketError();

// Failures the network layer finds for itself rather than hears from the
// system; each is reported under the system's own code for that cause, so a
// program reads the same numbers and texts either way.
enum class LayerFailure {
  NetworkDown,      // the socket layer is not started
  NoDestination,    // a datagram with nowhere to go
  InvalidArgument,  // a request the system could not take as it stands
  WriteFailed,      // received bytes could not be stored
  TimedOut,         // a deadline of the layer's own passed
  TooLarge,         // more bytes arrived than the layer takes
  BadResponse,      // a peer's answer broke off before it was whole
};
int SystemCodeFor(LayerFailure failure);

// ---- Creating and setting up ----
SocketHandle OpenStreamSocket();    // TCP, close-on-exec; kNoSocket on failure
SocketHandle OpenDatagramSocket();  // UDP, close-on-exec; kNoSocket on failure
bool SetReuseAddress(SocketHandle socket);
bool SetBroadcast(SocketHandle socket);
bool SetNonBlocking(SocketHandle socket, bool nonBlocking);
bool BindSocket(SocketHandle socket, std::uint32_t address, std::uint16_t port);
bool ListenSocket(SocketHandle socket, int backlog);
bool ConnectSocket(SocketHandle socket, std::uint32_t address,
                   std::uint16_t port);  // waits when blocking
// Starts a connection on a non-blocking socket without waiting: Done when it
// was made at once, WouldBlock while it goes on (wait with WaitWritable, then
// ask ConnectionOutcome), else Failed with the system's code.
SocketOutcome StartConnection(SocketHandle socket, std::uint32_t address, std::uint16_t port);
// How a started connection ended, once WaitWritable said the socket is ready:
// Done when made, else Failed with the system's code (ECONNREFUSED and the like).
SocketOutcome ConnectionOutcome(SocketHandle socket);
// A waiting connection, or kNoSocket (also when none waits on a non-blocking socket).
SocketHandle AcceptSocket(SocketHandle socket, std::uint32_t& peerAddress, std::uint16_t& peerPort);
bool LocalPort(SocketHandle socket, std::uint16_t& port);  // the port the socket is bound to

// ---- Moving bytes ----
// One send call without SIGPIPE: Done with the bytes taken, WouldBlock when
// the buffer is full, Closed or Reset when the peer has gone, else Failed.
SocketOutcome SendSome(SocketHandle socket, const void* bytes, std::size_t count);
// One datagram to address:port without SIGPIPE; answers as SendSome.
SocketOutcome SendSomeTo(SocketHandle socket, const void* bytes, std::size_t count,
                         std::uint32_t address, std::uint16_t port);
// One receive call of count > 0 bytes: Done with the bytes received, Closed at
// the peer's orderly close, Reset, WouldBlock when nothing waits, else Failed.
SocketOutcome ReceiveSome(SocketHandle socket, void* buffer, std::size_t count);
// Waits until the socket can take bytes (or has failed); timeoutMs < 0 waits
// without limit. Done when ready, TimedOut (with the system's code for a
// time-out), or Failed.
SocketOutcome WaitWritable(SocketHandle socket, int timeoutMs);
// Waits until bytes (or the peer's close, or a failure) can be received; as WaitWritable.
SocketOutcome WaitReadable(SocketHandle socket, int timeoutMs);

// ---- Ending ----
bool SetLingerOff(SocketHandle socket);
bool ShutdownBoth(SocketHandle socket);
bool CloseSocket(SocketHandle socket);

// ---- Names and addresses ----
// The first IPv4 address of a host name or dotted text; false with LastSocketError() set
// (EHOSTUNREACH when the name is unknown: the lookup has no errno of its own).
bool LookUpHostAddress(const std::string& host, std::uint32_t& address);
// IPv4 addresses of the machine's interfaces that are up, in the system's order.
bool LocalInterfaceAddresses(std::vector<std::uint32_t>& addresses);
// The system's text for one of its codes.
std::string SystemErrorText(int code);

}  // namespace ravelin::platform
