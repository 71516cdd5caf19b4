// xwin: small X11 actions the end-to-end tests need and xdotool lacks.
//   xwin close <window id>      ask a window to close, as a window manager's close button does
//   xwin steal-focus            map a window of our own, take the keyboard focus and hold it
//                               until xwin is ended
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

int Close(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  return 0;
}

[[noreturn]] void StealFocus(Display* display) {
  Window root = DefaultRootWindow(display);
  Window window = XCreateSimpleWindow(display, root, 0, 0, 50, 50, 0, 0, 0);
  XStoreName(display, window, "xwin-focus");
  XSelectInput(display, window, StructureNotifyMask);
  XMapWindow(display, window);
  for (XEvent event;;) {
    XNextEvent(display, &event);
    if (event.type == MapNotify) break;
  }
  XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
  std::printf("focused\n");
  std::fflush(stdout);
  for (;;) pause();  // until a signal ends us; the server then drops the window
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (argc < 3 && std::strcmp(argv[1], "steal-focus") != 0)) {
    std::fprintf(stderr, "usage: xwin close <window id> | xwin steal-focus\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "xwin: no display\n");
    return 1;
  }
  int result = 2;
  if (std::strcmp(argv[1], "close") == 0) {
    result = Close(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
  } else if (std::strcmp(argv[1], "steal-focus") == 0) {
    StealFocus(display);
  }
  XCloseDisplay(display);
  return result;
}
