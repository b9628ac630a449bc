#!/usr/bin/env python3
# Waits until a program on the X display has handled every input event sent to it so far: the
# window gets a _NET_WM_PING, which its toolkit answers (to the root window) only once it has
# handled the events queued before it. The window manager on the display pings a window of its
# own accord too (a close it sent that was not answered), with a token of its own that is no
# answer here. Arguments: the window's id, the limit in seconds, how many pings in turn (1 unless
# given). Exits 1 when an answer did not come in time (the program busy all along), 2 when the
# window is not there or was hidden or destroyed before it answered.
# With --serve it stays connected and answers requests read line by line, one line each that
# repeats the request's first word (a script's waits then cost no start of Python and no
# connection): "ID ping WINDOW LIMIT COUNT" answers the status above; "ID sum [WxH+X+Y]" the MD5
# of the root window's pixels (or of that part of them, clipped to the screen).
import ctypes
import hashlib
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


class Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


x.XGetImage.restype = ctypes.POINTER(Image)
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x.XDestroyImage.argtypes = [ctypes.POINTER(Image)]
x.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XDefaultScreen.argtypes = [ctypes.c_void_p]

STRUCTURE_NOTIFY = 1 << 17
CLIENT_MESSAGE, DESTROY_NOTIFY, UNMAP_NOTIFY = 33, 17, 18
Z_PIXMAP, ALL_PLANES = 2, 0xFFFFFFFF
display = x.XOpenDisplay(None)
if not display:
    sys.exit("no display")
root = x.XDefaultRootWindow(display)
protocols = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
ping = x.XInternAtom(display, b"_NET_WM_PING", 0)
x.XSelectInput(display, root, STRUCTURE_NOTIFY)
fd = x.XConnectionNumber(display)
tokens = (os.getpid() << 8 ^ int(time.time() * 1000)) & 0x3FFFFFFF


def ping_answered(window, token, end):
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


def pinged(window, limit, count):
    """0 when every ping was answered, 1 when the limit went by, 2 when the window went."""
    global tokens
    del errors[:]
    x.XSelectInput(display, window, STRUCTURE_NOTIFY)
    x.XSync(display, 0)
    if errors:
        return 2
    # What came before this request (a window of an earlier one hidden) is no answer to it.
    event = Event()
    while x.XPending(display):
        x.XNextEvent(display, ctypes.byref(event))
    end = time.monotonic() + limit
    for _ in range(count):
        tokens = (tokens + 1) & 0x3FFFFFFF
        answered = ping_answered(window, tokens, end)
        if not answered:
            return 1 if answered is False else 2
    return 0


def screen_sum(geometry):
    """The MD5 of the root window's pixels, or of the part WxH+X+Y of them."""
    screen = x.XDefaultScreen(display)
    sw, sh = x.XDisplayWidth(display, screen), x.XDisplayHeight(display, screen)
    w, h, left, top = sw, sh, 0, 0
    if geometry:
        size, left, top = geometry.split("+")[0], int(geometry.split("+")[1]), int(geometry.split("+")[2])
        w, h = (int(v) for v in size.split("x"))
    left, top = max(0, min(left, sw - 1)), max(0, min(top, sh - 1))
    w, h = max(1, min(w, sw - left)), max(1, min(h, sh - top))
    del errors[:]
    image = x.XGetImage(display, root, left, top, w, h, ALL_PLANES, Z_PIXMAP)
    if not image:
        return "none-%d" % time.monotonic_ns()
    digest = hashlib.md5(ctypes.string_at(image.contents.data, image.contents.bytes_per_line * h)).hexdigest()
    x.XDestroyImage(image)
    return digest


def answer(words):
    if len(words) == 5 and words[1] == "ping":
        return pinged(int(words[2], 0), float(words[3]), int(words[4]))
    if len(words) in (2, 3) and words[1] == "sum":
        return screen_sum(words[2] if len(words) > 2 else "")
    return "unknown"


def serve():
    """Answers "ID REQUEST" lines with "ID ANSWER" until its input ends; it ends with the display
    too (Xlib ends the process when the connection breaks), which it watches meanwhile."""
    pending = b""
    event = Event()
    while True:
        ready = select.select([0, fd], [], [])[0]
        if fd in ready and not x.XPending(display):
            x.XSync(display, 0)  # nothing queued although readable: the display is gone
        while x.XPending(display):
            x.XNextEvent(display, ctypes.byref(event))
        if 0 not in ready:
            continue
        chunk = os.read(0, 4096)
        if not chunk:
            return
        pending += chunk
        while b"\n" in pending:
            line, pending = pending.split(b"\n", 1)
            words = line.decode().split()
            if words:
                os.write(1, ("%s %s\n" % (words[0], answer(words))).encode())


if sys.argv[1:] == ["--serve"]:
    serve()
    status = 0
else:
    status = pinged(int(sys.argv[1], 0), float(sys.argv[2]), int(sys.argv[3]) if len(sys.argv) > 3 else 1)
x.XCloseDisplay(display)
sys.exit(status)
