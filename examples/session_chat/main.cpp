// A small chat over a session. Start one copy as the host and others joining:
//   session_chat host [port] [name]
//   session_chat join <host> [port] [name]
// Keys 1-4 send a phrase to everyone, Space sends "ping" to the next player in
// the list. The window lists the players and the latest messages; the host
// also reports who left. Escape ends.
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "ravelin.h"

namespace {

std::string mode = "host";
std::string hostName = "127.0.0.1";
RtInt port = 0;  // the default session port
std::string playerName;

constexpr RtInt kPhraseKeys[] = {2, 3, 4, 5};  // the number keys 1-4
const char* const kPhrases[] = {"hello!", "good game", "over here", "see you"};
constexpr RtInt kSpaceKey = 57;
constexpr std::size_t kShownLines = 16;

std::deque<std::string> lines;

void AddLine(const std::string& line) {
  lines.push_back(line);
  if (lines.size() > kShownLines) lines.pop_front();
}

// Names are asked of the host once, when a player first shows up.
std::map<RtInt, std::string> names;
const std::string& NameOf(RtInt id) {
  auto known = names.find(id);
  if (known == names.end()) known = names.emplace(id, NET_PLAYER_NAME(id).Data()).first;
  return known->second;
}

}  // namespace

void SETTINGS_APPLY(AppSettings& settings) {
  settings.appName = "session_chat";
  settings.screenWidth = 640;
  settings.screenHeight = 400;
  settings.frameRate = 30;
}

void APP_MAIN() {
  const bool hosting = mode == "host";
  const RtInt started = hosting ? NET_SESSION_HOST(port) : NET_SESSION_JOIN(hostName.c_str(), port);
  const RtInt me = started ? NET_PLAYER_CREATE(playerName.c_str()) : 0;
  if (me == 0) AddLine(hosting ? "could not host the session" : "could not join " + hostName);

  std::vector<RtInt> players;
  RtNumber nextListing = 0;
  bool keysWereDown[5] = {};
  for (;;) {
    if (me != 0 && TIMER_MS() >= nextListing) {  // the host answers queries; once a second is plenty
      players.clear();
      const RtInt count = NET_PLAYER_COUNT();
      for (RtInt i = 0; i < count; ++i) players.push_back(NET_PLAYER_ID(i));
      nextListing = TIMER_MS() + 1000;
    }
    while (me != 0) {
      const RtString received = NET_MESSAGE_RECEIVE(me);
      if (received.Empty()) break;
      AddLine(NameOf(netLastSenderId()) + ": " + received.Data());
    }
    for (RtInt left = NET_PLAYER_LEFT(); left != 0; left = NET_PLAYER_LEFT()) {
      AddLine("player " + std::to_string(left) + " left");
    }
    for (int k = 0; k < 5; ++k) {
      const bool down = KEY_STATE(k < 4 ? kPhraseKeys[k] : kSpaceKey) != 0;
      if (down && !keysWereDown[k] && me != 0) {
        if (k < 4) {
          NET_MESSAGE_SEND(me, 0, kPhrases[k]);
          AddLine("me to all: " + std::string(kPhrases[k]));
        } else {
          for (std::size_t i = 0; i < players.size(); ++i) {
            if (players[i] != me) continue;
            const RtInt to = players[(i + 1) % players.size()];
            if (to != me) {
              NET_MESSAGE_SEND(me, to, "ping");
              AddLine("me to " + NameOf(to) + ": ping");
            }
          }
        }
      }
      keysWereDown[k] = down;
    }

    const std::string status = me == 0                 ? "offline"
                               : NET_SESSION_ACTIVE() ? (hosting ? "hosting" : "joined") + std::string(" as ") +
                                                            playerName + " (" + std::to_string(me) + ")"
                                                      : "session ended";
    TEXT_PRINT(status.c_str(), 8, 8);
    TEXT_PRINT("1-4: say to all   Space: ping the next player   Esc: quit", 8, 24);
    RECT_FILL(8, 44, 624, 1, 0x808080);
    TEXT_PRINT("Players", 8, 52);
    RtInt y = 70;
    for (RtInt id : players) {
      TEXT_PRINT((std::to_string(id) + " " + NameOf(id) + (id == me ? " *" : "")).c_str(), 8, y);
      y += 16;
    }
    RECT_FILL(200, 52, 1, 340, 0x808080);
    y = 52;
    for (const std::string& line : lines) {
      TEXT_PRINT(line.c_str(), 210, y);
      y += 16;
    }
    FRAME_SHOW();
  }
}

const FunctionNameEntry APP_FUNCTION_TABLE[] = {{nullptr, nullptr}};

int main(int argc, char** argv) {
  int next = 1;
  if (argc > next) mode = argv[next++];
  if (mode == "join" && argc > next) hostName = argv[next++];
  if (argc > next) port = std::atoi(argv[next++]);
  playerName = argc > next ? argv[next] : (mode == "host" ? "host" : "guest");
  ravelin::RunProgram(argc, argv, SETTINGS_APPLY, APP_MAIN, APP_FUNCTION_TABLE);
}
