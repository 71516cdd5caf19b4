/*
 * Relays length-prefixed frames between TCP peers in one poll loop. Each pass rebuilds the poll
 * set, accepts every pending connection, reads once from each readable peer and cuts its input
 * into whole frames. Replies and forwarded frames go into the recipients' output buffers, then one
 * send per peer writes them. Peers are only appended, so the indices in `byId` stay valid. A
 * register frame gets the next id; a text frame goes to one id, or, addressed to 0xFFFF, to every
 * other registered peer.
 */
#include "plain_relay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bench {

namespace {

struct Peer {
  int fd = -1;
  std::uint16_t id = 0;  // 0 until it registered
  std::string in, out;
};

// Reads a little-endian 16-bit value at `at`: bytes 0x34, 0x12 give 0x1234.
std::uint16_t Word(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

void PutWord(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

}  // namespace

bool RunPlainRelay(int port, const std::atomic<bool>& stop, std::atomic<bool>& listening) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  const int one = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 128) != 0) {
    close(listener);
    return false;
  }
  // Set only after listen succeeds, so a caller waiting on it can connect at once.
  listening = true;
  std::vector<Peer> peers;
  std::map<std::uint16_t, std::size_t> byId;
  std::uint16_t nextId = 101;
  std::vector<pollfd> waits;
  char buffer[65536];
  while (!stop) {
    waits.assign(1, pollfd{listener, POLLIN, 0});
    for (const Peer& peer : peers) {
      waits.push_back(pollfd{peer.fd, static_cast<short>(POLLIN | (peer.out.empty() ? 0 : POLLOUT)), 0});
    }
    // The 10 ms timeout bounds how long a set `stop` goes unnoticed.
    if (poll(waits.data(), waits.size(), 10) <= 0) continue;
    if (waits[0].revents & POLLIN) {
      for (int fd; (fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;) {
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        peers.push_back(Peer{fd, 0, {}, {}});
      }
    }
    // waits[i + 1] belongs to peers[i]; peers accepted in this pass have no entry yet and wait for
    // the next pass.
    for (std::size_t i = 0; i + 1 < waits.size(); ++i) {
      Peer& peer = peers[i];
      if (waits[i + 1].revents & POLLIN) {
        const ssize_t n = recv(peer.fd, buffer, sizeof buffer, 0);
        if (n > 0) peer.in.append(buffer, static_cast<std::size_t>(n));
      }
      std::size_t at = 0;
      // A frame is 7 header bytes plus the payload length at offset 1; a length of 5 makes it 12
      // bytes. A partial frame stays in `in` for a later pass.
      while (peer.in.size() - at >= 7 && peer.in.size() - at >= 7u + Word(peer.in, at + 1)) {
        const std::size_t length = 7u + Word(peer.in, at + 1);
        std::string message = peer.in.substr(at, length);
        at += length;
        if (message[0] == 1) {  // register: answer with the next id
          peer.id = nextId++;
          byId[peer.id] = i;
          std::string answer(7, '\0');
          answer[0] = 2;
          PutWord(answer, 3, peer.id);
          peer.out += answer;
        } else if (message[0] == 3) {
          const std::uint16_t to = Word(message, 3);
          if (to != 0xFFFF) {
            if (auto found = byId.find(to); found != byId.end()) peers[found->second].out += message;
            continue;
          }
          for (Peer& other : peers) {
            if (other.id == 0 || other.id == peer.id) continue;
            // Each copy carries its recipient's id in place of 0xFFFF.
            PutWord(message, 3, other.id);
            other.out += message;
          }
        }
      }
      peer.in.erase(0, at);
    }
    for (Peer& peer : peers) {
      if (peer.out.empty()) continue;
      const ssize_t n = send(peer.fd, peer.out.data(), peer.out.size(), MSG_NOSIGNAL);
      if (n > 0) peer.out.erase(0, static_cast<std::size_t>(n));
    }
  }
  for (const Peer& peer : peers) close(peer.fd);
  close(listener);
  return true;
}

}  // namespace bench
