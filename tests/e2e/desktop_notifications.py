#!/usr/bin/python3
"""The real client on a real desktop: Xvfb with openbox as the window manager and dunst as the
notification daemon, in a private D-Bus session. Signed in against the real simulator, the client
is left for another window; an alarm pushed by the simulator must reach dunst with its sentence
(read back from dunst's history), the window manager must mark the client's window as demanding
attention, and invoking the notification's action through dunst must bring the window back to
the front (the window manager's active window).

Usage: desktop_notifications.py CLIENT SIM   (re-runs itself inside dbus-run-session)
"""
import json, os, re, shutil, subprocess, sys, tempfile, time, urllib.request, uuid

if not os.environ.get("MATTRESS_PRIVATE_SESSION"):
    # Its own session bus: the notification service's name must be dunst's alone, whatever else runs.
    os.execvpe("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv,
               dict(os.environ, MATTRESS_PRIVATE_SESSION="1"))

import pyatspi
from realclient import accessible_app, client_home, start, stop_all, wait_for
from Xlib import X, display

client, sim = sys.argv[1], sys.argv[2]
screen = ":%d" % (300 + os.getpid() % 100)
work = tempfile.mkdtemp()


def x(*args):
    return subprocess.run(list(args), env=dict(os.environ, DISPLAY=screen), check=True,
                          stdout=subprocess.PIPE, text=True).stdout


def service(base, path, token=None, fields=None, body=None):
    """One call to the simulator: multipart @p fields or JSON @p body; the envelope's data."""
    headers = {}
    data = None
    if fields is not None:
        boundary = uuid.uuid4().hex
        parts = ["--%s\r\nContent-Disposition: form-data; name=\"%s\"\r\n\r\n%s\r\n" % (boundary, k, v)
                 for k, v in fields.items()]
        data = ("".join(parts) + "--%s--\r\n" % boundary).encode()
        headers["Content-Type"] = "multipart/form-data; boundary=" + boundary
    elif body is not None:
        data = json.dumps(body).encode()
        headers["Content-Type"] = "application/json"
    if token:
        headers["lh-token"] = token
    with urllib.request.urlopen(urllib.request.Request(base + path, data=data, headers=headers), timeout=10) as r:
        envelope = json.load(r)
    if envelope.get("code") != "ok":
        sys.exit("%s: %r" % (path, envelope))
    return envelope.get("data")


def named(app, name, role):
    """The showing node of @p role called @p name (a password field by its description: Qt keeps
    its name from the bus)."""
    def walk(node):
        try:
            said = node.description if node.getRoleName() == "password text" else node.name
            if said == name and node.getRoleName() == role and \
                    node.getState().contains(pyatspi.STATE_SHOWING):
                return node
            for i in range(node.childCount):
                child = node.getChildAtIndex(i)
                found = walk(child) if child is not None else None
                if found:
                    return found
        except Exception:
            pass
        return None
    return walk(app)


def click(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x("xdotool", "mousemove", str(e.x + e.width // 2), str(e.y + e.height // 2), "click", "1")


try:
    start(["Xvfb", screen, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for("Xvfb", lambda: subprocess.run(["xdpyinfo", "-display", screen], stdout=subprocess.DEVNULL,
                                             stderr=subprocess.DEVNULL).returncode == 0)
    d = display.Display(screen)
    root = d.screen().root
    atom = d.intern_atom
    desktop_env = dict(os.environ, DISPLAY=screen, HOME=work, XDG_CONFIG_HOME=work)
    start(["openbox", "--sm-disable"], env=desktop_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for("openbox", lambda: root.get_full_property(atom("_NET_SUPPORTING_WM_CHECK"), X.AnyPropertyType))
    dunstrc = os.path.join(work, "dunstrc")
    with open(dunstrc, "w") as f:
        f.write("[global]\n    history_length = 20\n[urgency_critical]\n    timeout = 0\n")
    start(["dunst", "-config", dunstrc], env=desktop_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # Asked without starting anything: the bus would start a dunst of its own for dunstctl.
    wait_for("dunst on the session bus", lambda: "true" in subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
         "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.Notifications"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout)
    # The accessibility bus, started before the client, which looks for it once at start.
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.a11y.Bus.GetAddress"], check=True, stdout=subprocess.DEVNULL)

    simulator = start([sim, "--listen", "127.0.0.1:0", "--residents", "4", "--interval", "0"],
                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    match = re.match(r"mattress-sim listening on (\S+):(\d+)", simulator.stdout.readline())
    if not match:
        sys.exit("simulator banner not understood")
    base = "http://%s:%s" % match.groups()
    home = os.path.join(work, "data")
    client_home(home, base)

    proc = start([client], env=dict(desktop_env, QT_QPA_PLATFORM="xcb", XDG_DATA_HOME=home,
                                    QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    app = accessible_app(proc)

    def client_window():
        clients = root.get_full_property(atom("_NET_CLIENT_LIST"), X.AnyPropertyType)
        for wid in (clients.value if clients else []):
            w = d.create_resource_object("window", wid)
            pid = w.get_full_property(atom("_NET_WM_PID"), X.AnyPropertyType)
            if pid and pid.value[0] == proc.pid:
                return w
        return None
    window = wait_for("the client's window under openbox", client_window)

    def active():
        prop = root.get_full_property(atom("_NET_ACTIVE_WINDOW"), X.AnyPropertyType)
        return prop.value[0] if prop and len(prop.value) else 0

    def demands_attention():
        prop = window.get_full_property(atom("_NET_WM_STATE"), X.AnyPropertyType)
        return prop is not None and atom("_NET_WM_STATE_DEMANDS_ATTENTION") in prop.value

    # Sign in as the operator, through the login form.
    wait_for("the login form", lambda: named(app, "登 录", "push button"))
    click(named(app, "用户名", "text"))
    x("xdotool", "key", "ctrl+a", "type", "operator")
    click(named(app, "请输入密码", "password text"))
    x("xdotool", "type", "operator123")
    x("xdotool", "key", "Return")
    wait_for("the board", lambda: named(app, "报警记录", "push button"), seconds=60)
    time.sleep(1.0)  # the live channel connects right after the board's first page

    # Another window becomes the active one.
    other = root.create_window(100, 100, 400, 300, 0, d.screen().root_depth, X.InputOutput, X.CopyFromParent,
                               background_pixel=d.screen().white_pixel, event_mask=X.ExposureMask)
    other.set_wm_name("another program")
    other.map()
    d.flush()
    wait_for("the other window to be managed", lambda: other.id in (root.get_full_property(
        atom("_NET_CLIENT_LIST"), X.AnyPropertyType).value or []))
    x("xdotool", "windowactivate", "--sync", str(other.id))
    wait_for("the other window to be active", lambda: active() == other.id)
    if demands_attention():
        sys.exit("the client's window demands attention before any alarm")

    # An alarm from the service.
    token = service(base, "/login", fields={"baseUrl": base, "username": "admin", "password": "admin123"})
    resident = service(base, "/bus/customer?pageNum=1&pageSize=1", token=token)["records"][0]
    message = "离床报警测试"
    sentence = "%s房 %s床 %s %s" % (resident["roomCode"], resident["bedCode"], resident["name"], message)
    service(base, "/sim/alarm", token=token, body={"customerId": resident["id"], "message": message})

    wait_for("dunst to show the notification", lambda: int(x("dunstctl", "count", "displayed")) >= 1)
    wait_for("the window manager to mark the window as demanding attention", demands_attention)
    print("notification shown by dunst; window marked _NET_WM_STATE_DEMANDS_ATTENTION")

    # The notification's action, invoked through dunst, brings the client's window back.
    x("dunstctl", "action", "0")
    wait_for("the client's window to become the active one", lambda: active() == window.id)
    print("notification action raised and activated the client's window")

    # Read back what dunst was given: the alarm as title, its sentence as body.
    x("dunstctl", "close-all")
    history = json.loads(x("dunstctl", "history"))["data"][0]
    shown = [(n["summary"]["data"], n["body"]["data"], n["appname"]["data"]) for n in history]
    if (message, sentence, "客户管理") not in shown:
        sys.exit("dunst's history lacks the alarm %r / %r: %r" % (message, sentence, shown))
    print("dunst history: %s / %s from 客户管理" % (message, sentence))
finally:
    stop_all()
    shutil.rmtree(work, ignore_errors=True)
