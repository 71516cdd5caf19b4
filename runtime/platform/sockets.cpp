/*
 * Wraps IPv4 TCP and UDP sockets over the POSIX socket calls. Addresses and ports come in and go
 * out in host byte order and are converted only at the system boundary. Each transfer, connect or
 * wait reports a SocketOutcome holding a result, a byte count and the system's code. Calls cut
 * short by a signal are retried, apart from connect, whose attempt goes on and is awaited with
 * poll. Waits use poll on one socket at a time.
 */
#include "platform/sockets.h"

#include <arpa/inet.h>   // Required for: htonl(), htons(), ntohl(), ntohs()
#include <fcntl.h>       // Required for: fcntl()
#include <ifaddrs.h>     // Required for: getifaddrs()
#include <net/if.h>      // Required for: IFF_UP
#include <netdb.h>       // Required for: getaddrinfo()
#include <netinet/in.h>  // Required for: sockaddr_in, IPPROTO_TCP, IPPROTO_UDP
#include <poll.h>        // Required for: poll()
#include <sys/socket.h>  // Required for: socket(), send(), recv() and friends
#include <unistd.h>      // Required for: close()

#include <cerrno>
#include <cstring>

namespace ravelin::platform {

namespace {
// htonl and htons put both values in network order, as bind, connect and sendto expect; the zeroed
// struct leaves the padding clear.
sockaddr_in Ipv4Address(std::uint32_t address, std::uint16_t port) {
  sockaddr_in result{};
  result.sin_family = AF_INET;
  result.sin_port = htons(port);
  result.sin_addr.s_addr = htonl(address);
  return result;
}

bool SetIntOption(SocketHandle socket, int level, int name, int value) {
  return setsockopt(socket, level, name, &value, sizeof value) == 0;
}

// A success carries the bytes moved and system code 0.
SocketOutcome Succeeded(std::size_t bytes) { return {SocketResult::Done, bytes, 0}; }

// The words for a failed send or receive, with the system's code kept for reporting.
SocketOutcome FailedTransfer(int code, bool sending) {
  // EAGAIN and EWOULDBLOCK may share one value, and the #if keeps that from becoming a duplicate
  // case label.
  switch (code) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
      return {SocketResult::WouldBlock, 0, code};
    case ECONNRESET:
      return {SocketResult::Reset, 0, code};
    case EPIPE:  // only a send finds the connection already closed this way
      if (sending) return {SocketResult::Closed, 0, code};
      return {SocketResult::Failed, 0, code};
    default:
      return {SocketResult::Failed, 0, code};
  }
}

// Reads errno itself, so nothing may run between the failing system call and this one; `sending`
// decides whether EPIPE counts as Closed.
SocketOutcome TransferOutcome(ssize_t moved, bool sending) {
  return moved >= 0 ? Succeeded(static_cast<std::size_t>(moved)) : FailedTransfer(errno, sending);
}

// Any positive poll count is Done, even when revents holds only an error or hang-up; the read or
// send that follows reports it.
SocketOutcome WaitFor(SocketHandle socket, short events, int timeoutMs) {
  pollfd entry{socket, events, 0};
  for (;;) {
    const int ready = poll(&entry, 1, timeoutMs < 0 ? -1 : timeoutMs);
    if (ready > 0) return Succeeded(0);
    // ETIMEDOUT is filled in so a caller has a code to report, since poll sets none on a time-out.
    if (ready == 0) return {SocketResult::TimedOut, 0, ETIMEDOUT};
    // A signal cuts the wait short; waiting again from the full time-out only
    // makes it longer, which no caller minds.
    if (errno != EINTR) return {SocketResult::Failed, 0, errno};
  }
}
}  // namespace

// errno is per thread, so this has to be called right after the failing call, on the same thread.
int LastSocketError() { return errno; }

// Turns the layer's own failures into errno values, so SystemErrorText can word them like system
// failures.
int SystemCodeFor(LayerFailure failure) {
  switch (failure) {
    case LayerFailure::NetworkDown:
      return ENETDOWN;
    case LayerFailure::NoDestination:
      return EDESTADDRREQ;
    case LayerFailure::InvalidArgument:
      return EINVAL;
    case LayerFailure::WriteFailed:
      return EIO;
    case LayerFailure::TimedOut:
      return ETIMEDOUT;
    case LayerFailure::TooLarge:
      return EFBIG;
    case LayerFailure::BadResponse:
      return EPROTO;
  }
  // Reached only for a value outside the enumeration.
  return EINVAL;
}

// SOCK_CLOEXEC keeps these sockets out of programs started through posix_spawnp.
SocketHandle OpenStreamSocket() { return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP); }
SocketHandle OpenDatagramSocket() {
  return socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
}

bool SetReuseAddress(SocketHandle socket) {
  return SetIntOption(socket, SOL_SOCKET, SO_REUSEADDR, 1);
}

// Tries the int form first and falls back to a single byte.
bool SetBroadcast(SocketHandle socket) {
  if (SetIntOption(socket, SOL_SOCKET, SO_BROADCAST, 1)) return true;
  // Some stacks take the flag as one byte.
  const char one = '1';
  return setsockopt(socket, SOL_SOCKET, SO_BROADCAST, &one, 1) == 0;
}

// Reads the status flags and changes only O_NONBLOCK, so the socket's other flags stay as they
// were.
bool SetNonBlocking(SocketHandle socket, bool nonBlocking) {
  const int flags = fcntl(socket, F_GETFL);
  if (flags < 0) return false;
  const int wanted = nonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK;
  return fcntl(socket, F_SETFL, wanted) == 0;
}

// Port 0 lets the system choose a free port, which LocalPort reports afterwards.
bool BindSocket(SocketHandle socket, std::uint32_t address, std::uint16_t port) {
  const sockaddr_in local = Ipv4Address(address, port);
  return bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
}

bool ListenSocket(SocketHandle socket, int backlog) { return listen(socket, backlog) == 0; }

// Calling connect again after EINTR would give EALREADY, so the socket is polled until writable
// and SO_ERROR then holds the attempt's result; errno is set to that result, 0 on success.
bool ConnectSocket(SocketHandle socket, std::uint32_t address, std::uint16_t port) {
  const sockaddr_in remote = Ipv4Address(address, port);
  if (connect(socket, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0) return true;
  if (errno != EINTR) return false;
  // Interrupted, the attempt goes on in the background: wait for its outcome.
  const SocketOutcome waited = WaitFor(socket, POLLOUT, -1);
  if (waited.result != SocketResult::Done) {
    errno = waited.systemCode;
    return false;
  }
  int failure = 0;
  socklen_t length = sizeof failure;
  if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &failure, &length) != 0) return false;
  errno = failure;
  return failure == 0;
}

// For a non-blocking socket: on WouldBlock the caller waits with WaitWritable and then asks
// ConnectionOutcome.
SocketOutcome StartConnection(SocketHandle socket, std::uint32_t address, std::uint16_t port) {
  const sockaddr_in remote = Ipv4Address(address, port);
  if (connect(socket, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0) {
    return Succeeded(0);
  }
  // Interrupted or not, the attempt goes on in the background.
  if (errno == EINPROGRESS || errno == EINTR) return {SocketResult::WouldBlock, 0, errno};
  return {SocketResult::Failed, 0, errno};
}

// Reading SO_ERROR also clears the pending error, so a second call reports success.
SocketOutcome ConnectionOutcome(SocketHandle socket) {
  int failure = 0;
  socklen_t length = sizeof failure;
  if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &failure, &length) != 0) {
    return {SocketResult::Failed, 0, errno};
  }
  return failure == 0 ? Succeeded(0) : SocketOutcome{SocketResult::Failed, 0, failure};
}

// peerAddress and peerPort are written only when a connection was accepted; they arrive in host
// order.
SocketHandle AcceptSocket(SocketHandle socket, std::uint32_t& peerAddress,
                          std::uint16_t& peerPort) {
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  SocketHandle accepted;
  do {
    accepted = accept4(socket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
  } while (accepted < 0 && errno == EINTR);
  if (accepted < 0) return kNoSocket;
  peerAddress = ntohl(peer.sin_addr.s_addr);
  peerPort = ntohs(peer.sin_port);
  return accepted;
}

bool LocalPort(SocketHandle socket, std::uint16_t& port) {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0) return false;
  port = ntohs(local.sin_port);
  return true;
}

// May send fewer than count bytes, and the outcome says how many went.
SocketOutcome SendSome(SocketHandle socket, const void* bytes, std::size_t count) {
  ssize_t sent;
  do {
    sent = send(socket, bytes, count, MSG_NOSIGNAL);  // a closed peer gives EPIPE, not a signal
  } while (sent < 0 && errno == EINTR);
  return TransferOutcome(sent, true);
}

SocketOutcome SendSomeTo(SocketHandle socket, const void* bytes, std::size_t count,
                         std::uint32_t address, std::uint16_t port) {
  const sockaddr_in remote = Ipv4Address(address, port);
  ssize_t sent;
  do {
    sent = sendto(socket, bytes, count, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&remote),
                  sizeof remote);
  } while (sent < 0 && errno == EINTR);
  return TransferOutcome(sent, true);
}

// A request for zero bytes that gets zero back is Done with 0, not a close.
SocketOutcome ReceiveSome(SocketHandle socket, void* buffer, std::size_t count) {
  ssize_t received;
  do {
    received = recv(socket, buffer, count, 0);
  } while (received < 0 && errno == EINTR);
  // Nothing received for a non-empty request is the peer's orderly close.
  if (received == 0 && count > 0) return {SocketResult::Closed, 0, 0};
  return TransferOutcome(received, false);
}

SocketOutcome WaitWritable(SocketHandle socket, int timeoutMs) {
  return WaitFor(socket, POLLOUT, timeoutMs);
}
SocketOutcome WaitReadable(SocketHandle socket, int timeoutMs) {
  return WaitFor(socket, POLLIN, timeoutMs);
}

// l_onoff 0 is the system's usual behaviour: close returns at once and unsent bytes still go out
// in the background.
bool SetLingerOff(SocketHandle socket) {
  const linger off{0, 0};
  return setsockopt(socket, SOL_SOCKET, SO_LINGER, &off, sizeof off) == 0;
}

bool ShutdownBoth(SocketHandle socket) { return shutdown(socket, SHUT_RDWR) == 0; }

// The descriptor is gone even when close reports EINTR, so it is never closed twice.
bool CloseSocket(SocketHandle socket) { return close(socket) == 0 || errno == EINTR; }

// The SOCK_STREAM hint keeps one entry per address instead of one per socket type, and only the
// first IPv4 address found is used.
bool LookUpHostAddress(const std::string& host, std::uint32_t& address) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int status = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (status != 0 || found == nullptr) {
    // getaddrinfo reports through its own codes, so they are turned into errno values for
    // LastSocketError and SystemErrorText.
    switch (status) {
      case EAI_SYSTEM:
        break;  // errno says why
      case EAI_AGAIN:
        errno = EAGAIN;
        break;
      case EAI_MEMORY:
        errno = ENOMEM;
        break;
      default:
        errno = EHOSTUNREACH;
        break;
    }
    return false;
  }
  address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(found);
  return true;
}

// Collects every IPv4 address of an interface that is up, loopback included, in host order; an
// empty list still returns true.
bool LocalInterfaceAddresses(std::vector<std::uint32_t>& addresses) {
  addresses.clear();
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    if ((entry->ifa_flags & IFF_UP) == 0) continue;
    addresses.push_back(
        ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr));
  }
  freeifaddrs(list);
  return true;
}

// The text is copied into the returned std::string while buffer still exists.
std::string SystemErrorText(int code) {
  char buffer[512];
  // The GNU strerror_r returns the text, which may or may not be in buffer.
  return strerror_r(code, buffer, sizeof buffer);
}

}  // namespace ravelin::platform
