/* A small X11 client for the smoke test of the real backend:
 *   x11-probe WINDOW black   exit 0 when every pixel of the window is black
 *   x11-probe WINDOW close   sends the window manager's close request
 *                            (WM_DELETE_WINDOW), as a click on the window's close box does
 *   x11-probe WINDOW lit     prints the bounding box of the window's pixels that are not
 *                            black, as WxH+X+Y ("none" when all are black); WINDOW may be
 *                            "root" for the whole screen */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: x11-probe WINDOW black|close|lit\n");
    return 2;
  }
  Display* D = XOpenDisplay(NULL);
  if (!D) {
    fprintf(stderr, "x11-probe: no display\n");
    return 2;
  }
  Window W = strcmp(argv[1], "root") == 0 ? DefaultRootWindow(D) : (Window)strtoul(argv[1], NULL, 0);
  if (strcmp(argv[2], "close") == 0) {
    XEvent E;
    memset(&E, 0, sizeof E);
    E.xclient.type = ClientMessage;
    E.xclient.window = W;
    E.xclient.message_type = XInternAtom(D, "WM_PROTOCOLS", False);
    E.xclient.format = 32;
    E.xclient.data.l[0] = (long)XInternAtom(D, "WM_DELETE_WINDOW", False);
    E.xclient.data.l[1] = CurrentTime;
    XSendEvent(D, W, False, NoEventMask, &E);
    XFlush(D);
    XCloseDisplay(D);
    return 0;
  }
  if (strcmp(argv[2], "lit") == 0) {
    XWindowAttributes A;
    if (!XGetWindowAttributes(D, W, &A)) return 2;
    XImage* I = XGetImage(D, W, 0, 0, (unsigned)A.width, (unsigned)A.height, AllPlanes, ZPixmap);
    if (!I) return 2;
    int X0 = A.width, Y0 = A.height, X1 = -1, Y1 = -1;
    for (int Y = 0; Y < A.height; ++Y)
      for (int X = 0; X < A.width; ++X)
        if (XGetPixel(I, X, Y) != 0) {
          if (X < X0) X0 = X;
          if (X > X1) X1 = X;
          if (Y < Y0) Y0 = Y;
          if (Y > Y1) Y1 = Y;
        }
    XDestroyImage(I);
    XCloseDisplay(D);
    if (X1 < 0)
      printf("none\n");
    else
      printf("%dx%d+%d+%d\n", X1 - X0 + 1, Y1 - Y0 + 1, X0, Y0);
    return 0;
  }
  if (strcmp(argv[2], "black") == 0) {
    XWindowAttributes A;
    if (!XGetWindowAttributes(D, W, &A)) return 2;
    XImage* I = XGetImage(D, W, 0, 0, (unsigned)A.width, (unsigned)A.height, AllPlanes, ZPixmap);
    if (!I) return 2;
    long Lit = 0;
    for (int Y = 0; Y < A.height; ++Y)
      for (int X = 0; X < A.width; ++X)
        if (XGetPixel(I, X, Y) != 0) ++Lit;
    XDestroyImage(I);
    XCloseDisplay(D);
    if (Lit) fprintf(stderr, "x11-probe: %ld of %d x %d pixels are not black\n", Lit, A.width, A.height);
    return Lit ? 1 : 0;
  }
  return 2;
}
