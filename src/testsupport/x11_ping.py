#!/usr/bin/env python3
# Waits until a program on the X display has handled every input event sent to it so far: the
# window gets a _NET_WM_PING, which its toolkit answers (to the root window) only once it has
# handled the events queued before it. The virtual displays run no window manager that would
# ask it. Arguments: the window's id, the limit in seconds, how many pings in turn (1 unless
# given). Exits 1 when an answer did not come in time (the program busy all along), 2 when the
# window is not there or was hidden or destroyed before it answered.
import ctypes
import os
import select
import sys
import time

x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x.XConnectionNumber.argtypes = [ctypes.c_void_p]
x.XPending.argtypes = [ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
# A window not there is an error of the server's (BadWindow), noted instead of ending the process.
errors = []
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
note_error = ERROR_HANDLER(lambda display, error: errors.append(1) or 0)
x.XSetErrorHandler(note_error)

STRUCTURE_NOTIFY = 1 << 17
CLIENT_MESSAGE, DESTROY_NOTIFY, UNMAP_NOTIFY = 33, 17, 18
display = x.XOpenDisplay(None)
if not display:
    sys.exit("no display")
window, limit = int(sys.argv[1], 0), float(sys.argv[2])
root = x.XDefaultRootWindow(display)
protocols = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
ping = x.XInternAtom(display, b"_NET_WM_PING", 0)
x.XSelectInput(display, root, STRUCTURE_NOTIFY)
x.XSelectInput(display, window, STRUCTURE_NOTIFY)
x.XSync(display, 0)
if errors:
    sys.exit(2)
fd = x.XConnectionNumber(display)
end = time.monotonic() + limit


def ping_answered(token):
    """True when answered, False when the limit went by, None when the window went."""
    event = Event()
    event.xclient.type = CLIENT_MESSAGE
    event.xclient.window = window
    event.xclient.message_type = protocols
    event.xclient.format = 32
    event.xclient.l[0] = ping
    event.xclient.l[1] = token
    event.xclient.l[2] = window
    x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x.XSync(display, 0)
    while True:
        while x.XPending(display):
            x.XNextEvent(display, ctypes.byref(event))
            m = event.xclient
            if event.type == CLIENT_MESSAGE and m.message_type == protocols and m.l[0] == ping and m.l[1] == token:
                return True
            if event.type in (DESTROY_NOTIFY, UNMAP_NOTIFY) and m.window == window:
                return None
        left = end - time.monotonic()
        if left <= 0:
            return False
        select.select([fd], [], [], left)


first = (os.getpid() << 8 ^ int(time.time() * 1000)) & 0x3FFFFFFF
status = 0
for i in range(int(sys.argv[3]) if len(sys.argv) > 3 else 1):
    answered = ping_answered(first + i)
    if not answered:
        status = 1 if answered is False else 2
        break
x.XCloseDisplay(display)
sys.exit(status)
