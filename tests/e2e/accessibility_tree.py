#!/usr/bin/python3
"""The real client as a screen reader meets it: mattress-client in a private Xvfb with the AT-SPI
bridge switched on, signed in against the real simulator, read through the AT-SPI bus.

Checks that every control an operator can reach on the login screen, on the board and in the
resident editor shows up in the accessibility tree with a name (a password field, whose name Qt
withholds from the bus, with its description), that the controls the operator needs are there by
name, that a button works through its AT-SPI action, and that Escape closes the dialog. Prints every
named control it saw.

Usage: accessibility_tree.py CLIENT SIM
Needs a session bus (the test script runs the suite inside one) that can start org.a11y.Bus.
"""
import os, re, subprocess, sys, tempfile

import pyatspi
from realclient import accessible_app, client_home, start, stop_all, wait_for

client, sim = sys.argv[1], sys.argv[2]

if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
    sys.exit("no session bus: run through scripts/test")
# Start the accessibility bus before the client, which looks for it once at start.
subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                "org.a11y.Bus.GetAddress"], check=True, stdout=subprocess.DEVNULL)

screen = ":%d" % (200 + os.getpid() % 100)


def nodes(app):
    """Every node under @p app, depth first, in tree order."""
    out = []

    def walk(node):
        out.append(node)
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                walk(child)
    walk(app)
    return out


def states(node):
    return node.getState()


def reachable(app):
    """The controls an operator can reach now: focusable and on screen. Qt marks every scroll bar
    focusable by its role although Tab never stops there; its role is all a reader says of it."""
    found = []
    for n in nodes(app):
        try:
            st = states(n)
            if st.contains(pyatspi.STATE_FOCUSABLE) and st.contains(pyatspi.STATE_SHOWING) \
                    and n.getRoleName() != "scroll bar":
                found.append(n)
        except Exception:
            pass  # a node that went away while we read
    return found


def label(node):
    """What a screen reader says for @p node: its name, or for a password field its description."""
    if node.name:
        return node.name
    if node.getRoleName() == "password text":
        return node.description
    return ""


def check_named(app, where):
    controls = reachable(app)
    unnamed = ["%s at %s" % (c.getRoleName(), extents(c)) for c in controls if not label(c).strip()]
    if unnamed:
        sys.exit("%s: controls without a name: %s" % (where, ", ".join(unnamed)))
    names = [label(c) for c in controls]
    print("%s: %d named controls: %s" % (where, len(names), " | ".join(names)))
    return controls


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


def named(controls, name, role=None):
    for c in controls:
        try:
            if label(c) == name and (role is None or c.getRoleName() == role):
                return c
        except Exception:
            pass  # a node that went away while we read
    return None


def require(controls, where, expected):
    missing = [n for n, role in expected if named(controls, n, role) is None]
    if missing:
        sys.exit("%s: missing %s" % (where, ", ".join(missing)))


def click(node):
    x, y, w, h = extents(node)
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"],
                   env=dict(os.environ, DISPLAY=screen), check=True)


def keys(*args):
    subprocess.run(["xdotool"] + list(args), env=dict(os.environ, DISPLAY=screen), check=True)


try:
    start(["Xvfb", screen, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    password = "pw-%d" % os.getpid()
    simulator = start([sim, "--listen", "127.0.0.1:0", "--residents", "6", "--admin-password", password],
                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    banner = simulator.stdout.readline()
    match = re.match(r"mattress-sim listening on (\S+):(\d+)", banner)
    if not match:
        sys.exit("simulator banner not understood: %r" % banner)
    base = "http://%s:%s" % match.groups()

    home = tempfile.mkdtemp()
    client_home(home, base)

    wait_for("Xvfb", lambda: subprocess.run(["xdpyinfo", "-display", screen], stdout=subprocess.DEVNULL,
                                             stderr=subprocess.DEVNULL).returncode == 0)
    env = dict(os.environ, DISPLAY=screen, QT_QPA_PLATFORM="xcb", XDG_DATA_HOME=home,
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    proc = start([client], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    app = accessible_app(proc)

    # The login screen.
    login = wait_for("the login form", lambda: (lambda c: c if named(c, "登 录") else None)(reachable(app)))
    login = check_named(app, "login")
    require(login, "login", [("设置服务器", "push button"), ("用户名", "text"), ("请输入密码", "password text"),
                             ("显示密码", None), ("记住密码", "check box"), ("登 录", "push button")])

    click(named(login, "用户名"))
    keys("key", "ctrl+a", "type", "admin")
    click(named(login, "请输入密码"))
    keys("type", password)
    keys("key", "Return")

    # The board.
    board = wait_for("the board", lambda: (lambda c: c if named(c, "新增") and named(c, "修改") else None)(
        reachable(app)), seconds=60)
    board = check_named(app, "board")
    require(board, "board", [("查询", "push button"), ("新增", "push button"), ("趋势", "push button"),
                             ("睡眠报告", "push button"), ("修改", "push button"), ("删除", "push button"),
                             ("报警记录", "push button")])
    if not any(c.name.startswith("账号：") for c in board):
        sys.exit("board: the account button is missing")
    # On the first page there is no page before it: its button says it is off.
    everything = nodes(app)
    previous = named(everything, "上一页", "push button")
    if previous is None:
        sys.exit("board: the pager's arrows are missing")
    # Qt 6.4 puts no disabled state on the bus for a Qt Quick item: the button says so in its
    # description and leaves the focusable ones.
    if previous.description != "不可用" or states(previous).contains(pyatspi.STATE_FOCUSABLE):
        sys.exit("board: 上一页 on the first page does not say it is disabled")
    if named(board, "第 1 页") is None or named(board, "第 1 页").description:
        sys.exit("board: an enabled page button says it is disabled")
    # A card is read with its figures, not only its name.
    cards = []
    for n in everything:
        try:
            if "心率" in (n.description or ""):
                cards.append(n)
        except Exception:
            pass  # a card rebuilt while we read
    if not cards:
        sys.exit("board: no card exposes its readings")

    # A button pressed through the bus opens the editor; its controls are named as well.
    named(board, "新增").queryAction().doAction(0)
    editor = wait_for("the resident editor", lambda: (lambda c: c if named(c, "关闭") and named(c, "保 存")
                                                       else None)(reachable(app)))
    editor = check_named(app, "editor")
    # The steppers of a number field say whose number they change.
    steppers = []
    for n in nodes(app):
        try:
            if n.getRoleName() == "push button" and n.name.startswith("增加"):
                steppers.append(n.name)
        except Exception:
            pass  # a node that went away while we read
    if not steppers or any(name == "增加" for name in steppers):
        sys.exit("editor: steppers not named after their field: %s" % steppers)
    click(named(editor, "关闭"))  # the title bar's close mark takes the pointer too
    wait_for("the editor to close", lambda: named(reachable(app), "保 存") is None)

    named(reachable(app), "新增").queryAction().doAction(0)
    wait_for("the resident editor again", lambda: named(reachable(app), "保 存"))
    keys("key", "Escape")
    wait_for("Escape to close the editor", lambda: named(reachable(app), "保 存") is None)
    print("login, board and editor: every reachable control named; action and Escape work")
finally:
    stop_all()
