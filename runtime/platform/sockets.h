// IPv4 sockets over the BSD interface: the only place that talks to the
// system's socket, poll and name-lookup calls. Addresses and ports are in host
// byte order (an address has its first dotted octet in the most significant
// byte). Calls that fail return -1 (or false) and leave the reason in
// LastSocketError(), an errno value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ravelin::platform {

using SocketHandle = int;
inline constexpr SocketHandle kNoSocket = -1;

int LastSocketError();  // errno of the calling thread's last failed call

// ---- Creating and setting up ----
SocketHandle OpenStreamSocket();    // TCP, close-on-exec; kNoSocket on failure
SocketHandle OpenDatagramSocket();  // UDP, close-on-exec; kNoSocket on failure
bool SetReuseAddress(SocketHandle socket);
bool SetBroadcast(SocketHandle socket);
int SetNonBlocking(SocketHandle socket, bool nonBlocking);  // 0, or the errno of the failed call
bool BindSocket(SocketHandle socket, std::uint32_t address, std::uint16_t port);
bool ListenSocket(SocketHandle socket, int backlog);
bool ConnectSocket(SocketHandle socket, std::uint32_t address,
                   std::uint16_t port);  // waits when blocking
// A waiting connection, or kNoSocket (EAGAIN when none waits on a non-blocking socket).
SocketHandle AcceptSocket(SocketHandle socket, std::uint32_t& peerAddress, std::uint16_t& peerPort);
bool LocalPort(SocketHandle socket, std::uint16_t& port);  // the port the socket is bound to

// ---- Moving bytes ----
// One send call without SIGPIPE: bytes taken, or -1 (EAGAIN when the buffer is full).
long SendSome(SocketHandle socket, const void* bytes, std::size_t count);
// One datagram to address:port without SIGPIPE: bytes taken, or -1.
long SendSomeTo(SocketHandle socket, const void* bytes, std::size_t count, std::uint32_t address,
                std::uint16_t port);
// One receive call: bytes received, 0 at the peer's orderly close, or -1.
long ReceiveSome(SocketHandle socket, void* buffer, std::size_t count);
// Waits until the socket can take bytes (or has failed); timeoutMs < 0 waits without limit.
// 1 ready, 0 timed out, -1 on failure.
int WaitWritable(SocketHandle socket, int timeoutMs);
// Waits until bytes (or the peer's close, or a failure) can be received; as WaitWritable.
int WaitReadable(SocketHandle socket, int timeoutMs);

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
// The system's text for an errno value.
std::string SystemErrorText(int code);

}  // namespace ravelin::platform
