// A session program for the tests and the benchmark, driven line by line on
// standard input; each command prints one line of result. Lets a test run a
// host and several joined machines as separate processes.
//
//   host PORT | join HOST PORT | end | allow FLAG | active      (HOST "-": this machine, "")
//   create NAME | remove ID | count | id INDEX | name ID | left
//   send FROM TO TEXT | sendlen FROM TO BYTES | recv ID | recvall ID | last | quit
// recvall prints every waiting text for the player as SENDER:TEXT, tab-separated.
// SIGTERM, SIGHUP and SIGINT are caught as a Ravelin program's start-up
// catches them, so a signal during a command's wait ends it in order.
#include <iostream>
#include <sstream>
#include <string>

#include "platform/end_requests.h"
#include "ravelin.h"

namespace {

std::string Rest(std::istringstream& in) {
  std::string rest;
  std::getline(in, rest);
  if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
  return rest;
}

std::string Run(const std::string& line) {
  std::istringstream in(line);
  std::string command;
  in >> command;
  RtInt a = 0, b = 0;
  if (command == "host") {
    in >> a;
    return std::to_string(NET_SESSION_HOST(a));
  }
  if (command == "join") {
    std::string host;
    in >> host >> a;
    if (host == "-") host.clear();
    return std::to_string(NET_SESSION_JOIN(host.c_str(), a));
  }
  if (command == "end") {
    NET_SESSION_END();
    return "ok";
  }
  if (command == "allow") {
    in >> a;
    NET_SESSION_ALLOW_JOIN(a);
    return "ok";
  }
  if (command == "active") return std::to_string(NET_SESSION_ACTIVE());
  if (command == "create") return std::to_string(NET_PLAYER_CREATE(Rest(in).c_str()));
  if (command == "remove") {
    in >> a;
    return std::to_string(NET_PLAYER_REMOVE(a));
  }
  if (command == "count") return std::to_string(NET_PLAYER_COUNT());
  if (command == "id") {
    in >> a;
    return std::to_string(NET_PLAYER_ID(a));
  }
  if (command == "name") {
    in >> a;
    return NET_PLAYER_NAME(a).Data();
  }
  if (command == "left") return std::to_string(NET_PLAYER_LEFT());
  if (command == "send") {
    in >> a >> b;
    return std::to_string(NET_MESSAGE_SEND(a, b, Rest(in).c_str()));
  }
  if (command == "sendlen") {
    RtInt bytes = 0;
    in >> a >> b >> bytes;
    return std::to_string(NET_MESSAGE_SEND(a, b, std::string(static_cast<std::size_t>(bytes), 'x').c_str()));
  }
  if (command == "recv") {
    in >> a;
    const RtString text = NET_MESSAGE_RECEIVE(a);
    if (text.Empty()) return "-";
    return std::to_string(netLastSenderId()) + " " + text.Data();
  }
  if (command == "recvall") {
    in >> a;
    std::string all;
    for (RtString text = NET_MESSAGE_RECEIVE(a); !text.Empty(); text = NET_MESSAGE_RECEIVE(a)) {
      all += std::to_string(netLastSenderId()) + ":" + text.Data() + "\t";
    }
    return all;
  }
  if (command == "last") return std::to_string(netLastSenderId());
  return "?";
}

}  // namespace

int main() {
  ravelin::platform::CatchEndSignals();
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line == "quit") break;
    std::cout << Run(line) << std::endl;
  }
  APP_SHUTDOWN();  // as a program ends: its first player unregisters, the session ends
  return 0;
}
