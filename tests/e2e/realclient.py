"""What the end-to-end scripts that drive the real client share: the processes they start (all
stopped at the end, last first) and waiting for a condition with a deadline."""
import json, os, subprocess, sys, time

procs = []


def start(args, **kw):
    """Starts @p args; stop_all() ends it."""
    p = subprocess.Popen(args, **kw)
    procs.append(p)
    return p


def stop_all():
    for p in reversed(procs):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()


def wait_for(what, predicate, seconds=30):
    """The first true value of @p predicate, polled every 0.2 s; the script ends if none comes."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.2)
    sys.exit("timed out waiting for " + what)


def client_home(home, base):
    """Makes @p home a data folder whose local store points the login screen at the service @p base
    (and its live channel), as the server dialog would leave it; returns @p home."""
    os.makedirs(os.path.join(home, "com.lanhe.matterss"), exist_ok=True)
    record = {"baseApiUrl": base, "baseWsUrl": base.replace("http://", "ws://"), "username": ""}
    with open(os.path.join(home, "com.lanhe.matterss", "local-store.json"), "w") as f:
        json.dump({"useSystemInfoStore": json.dumps(record, ensure_ascii=False)}, f)
    return home


def accessible_app(proc):
    """The client @p proc as the AT-SPI bus shows it, once it is there, read afresh at every call
    (Qt does not announce every popup it adds to the tree)."""
    import pyatspi
    from gi.repository import Atspi

    def ours():
        if proc.poll() is not None:
            sys.exit("client ended early with status %d" % proc.returncode)
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == proc.pid:
                    return app
            except Exception:
                pass  # an application that went away while we read
        return None
    app = wait_for("the client on the accessibility bus", ours)
    app.set_cache_mask(Atspi.Cache.NONE)
    return app
