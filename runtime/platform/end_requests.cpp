#include "platform/end_requests.h"

#include <X11/Xlib.h>  // Required for: XSetIOErrorHandler()
#include <cstdio>      // Required for: fflush()
#include <initializer_list>
#include <signal.h>    // Required for: sigaction()
#include <unistd.h>    // Required for: _exit()

namespace ravelin::platform {

namespace {
volatile sig_atomic_t endSignal = 0;
void (*displayLostHandler)() = nullptr;

void OnEndSignal(int number) { endSignal = number; }

int OnDisplayIoError(Display*) {
  if (displayLostHandler != nullptr) displayLostHandler();
  // Only reached without a handler: leave without touching the connection.
  _exit(1);
}
}  // namespace

void CatchEndSignals() {
  for (int number : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction current{};
    if (sigaction(number, nullptr, &current) != 0) continue;
    // nohup's request to outlive the terminal stands. An ignored SIGINT is
    // only a shell's default for background jobs, not a wish to run forever.
    if (number == SIGHUP && current.sa_handler == SIG_IGN) continue;
    struct sigaction action{};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, nullptr);
  }
}

int EndSignalReceived() { return endSignal; }

void WatchDisplayLoss(void (*onLost)()) {
  displayLostHandler = onLost;
  XSetIOErrorHandler(OnDisplayIoError);
}

void ExitNow(int code) {
  std::fflush(nullptr);  // what was printed still reaches its reader
  _exit(code);
}

}  // namespace ravelin::platform
