#!/usr/bin/python3
"""Starts the real mattress-client under a private Xvfb, checks its one window (caption and
800 x 600 inner size), closes it the way a window manager does (WM_DELETE_WINDOW) and expects the
process to end with status 0."""
import os, subprocess, sys, tempfile, time

from Xlib import X, display, protocol

client = sys.argv[1]
screen = ":%d" % (90 + os.getpid() % 100)
xvfb = subprocess.Popen(["Xvfb", screen, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
proc = None
try:
    for _ in range(50):
        try:
            d = display.Display(screen)
            break
        except Exception:
            time.sleep(0.1)
    else:
        sys.exit("Xvfb did not start")
    env = dict(os.environ, DISPLAY=screen, QT_QPA_PLATFORM="xcb")
    home = tempfile.mkdtemp()
    env["XDG_DATA_HOME"] = home
    proc = subprocess.Popen([client], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    name_atom = d.intern_atom("_NET_WM_NAME")
    utf8 = d.intern_atom("UTF8_STRING")

    def find():
        for w in d.screen().root.query_tree().children:
            try:
                prop = w.get_full_property(name_atom, utf8)
            except Exception:
                continue
            if prop and prop.value.decode("utf-8", "replace") == "客户管理":
                attrs = w.get_attributes()
                if attrs.map_state == X.IsViewable:
                    return w
        return None

    window = None
    deadline = time.time() + 30
    while window is None and time.time() < deadline:
        if proc.poll() is not None:
            sys.exit("client exited early: %s" % proc.stderr.read().decode())
        window = find()
        time.sleep(0.2)
    if window is None:
        sys.exit("no visible window captioned 客户管理")
    geometry = window.get_geometry()
    if (geometry.width, geometry.height) != (800, 600):
        sys.exit("window is %dx%d, expected 800x600" % (geometry.width, geometry.height))
    time.sleep(1.0)  # let the interface load
    wm_protocols = d.intern_atom("WM_PROTOCOLS")
    wm_delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=wm_protocols,
                                         data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event)
    d.flush()
    try:
        status = proc.wait(timeout=20)
    except subprocess.TimeoutExpired:
        sys.exit("client did not end after its window was closed")
    if status != 0:
        sys.exit("client ended with status %d" % status)
    print("window 800x600 captioned 客户管理; closed -> exit status 0")
finally:
    if proc and proc.poll() is None:
        proc.kill()
    xvfb.terminate()
