// xwin: small X11 actions the end-to-end tests need and xdotool lacks.
//   xwin close <window id>      ask a window to close, as a window manager's close button does
//   xwin steal-focus            map a window of our own, take the keyboard focus and hold it
//                               until xwin is ended
//   xwin watch-repeat <window id>  print "watching" once the window's key presses reach us
//                               too, then "repeated" and end once a held key repeats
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

// Any number of clients may hear a window's key presses: a held key repeats
// as another press of the same key code before its release (the server's own
// repeat sends a release right before each repeated press, at the same time).
int WatchRepeat(Display* display, Window window) {
  XSelectInput(display, window, KeyPressMask | KeyReleaseMask);
  XSync(display, False);
  std::printf("watching\n");
  std::fflush(stdout);
  unsigned int lastPressed = 0;
  Time lastRelease = 0;
  for (XEvent event;;) {
    XNextEvent(display, &event);
    if (event.type == KeyRelease) {
      lastRelease = event.xkey.time;
    } else if (event.type == KeyPress) {
      if (event.xkey.keycode == lastPressed && (lastRelease == 0 || lastRelease == event.xkey.time)) break;
      lastPressed = event.xkey.keycode;
      lastRelease = 0;
    }
  }
  std::printf("repeated\n");
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (argc < 3 && std::strcmp(argv[1], "steal-focus") != 0)) {
    std::fprintf(stderr, "usage: xwin close <window id> | xwin steal-focus | xwin watch-repeat <window id>\n");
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
  } else if (std::strcmp(argv[1], "watch-repeat") == 0) {
    result = WatchRepeat(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
  }
  XCloseDisplay(display);
  return result;
}
