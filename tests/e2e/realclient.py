"""What the end-to-end scripts that drive the real client share: the processes they start (all
stopped at the end, last first) and waiting for a condition with a deadline."""
import subprocess, sys, time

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
