#!/usr/bin/python3
"""The grey and colour-weakness modes in the real client: mattress-client started in a private Xvfb
with an appearance record that has the mode on, its window read back pixel by pixel and compared
with the same screen drawn without a filter.

- grey: every pixel is grey (r = g = b) and has the luminance of the unfiltered pixel;
- colour weakness: every channel v of the unfiltered pixel becomes 0.8 - 0.6 v (inverted to 80 %);
- with the software renderer forced, which has no shaders, a saved mode leaves the window drawn as
  it is (never blank).

Usage: windowfilter.py CLIENT
"""
import json, os, random, subprocess, sys, tempfile, time

from Xlib import X, display

client = sys.argv[1]
screen = ":%d" % (300 + os.getpid() % 100)
WIDTH, HEIGHT = 800, 600


def grab(record, renderer=None):
    """The client's first screen with @p record saved as its appearance, as RGB rows."""
    home = tempfile.mkdtemp()
    os.makedirs(os.path.join(home, "com.lanhe.matterss"))
    with open(os.path.join(home, "com.lanhe.matterss", "local-store.json"), "w") as f:
        json.dump({"mattress.themeConfig": json.dumps(record)}, f)
    env = dict(os.environ, DISPLAY=screen, QT_QPA_PLATFORM="xcb", XDG_DATA_HOME=home)
    env.pop("MATTRESS_RENDERER", None)
    if renderer:
        env["MATTRESS_RENDERER"] = renderer
    proc = subprocess.Popen([client], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        d = display.Display(screen)
        # Wait until the screen has settled (the page's entrance done, its background picture in):
        # the picture shows in a corner and two grabs a second apart differ in fewer pixels than a
        # blinking text cursor makes.
        time.sleep(2)
        raw = None
        deadline = time.time() + 40
        while True:
            if proc.poll() is not None:
                sys.exit("client ended early: %s" % proc.stderr.read().decode())
            now = d.screen().root.get_image(0, 0, WIDTH, HEIGHT, X.ZPixmap, 0xffffffff).data
            # The background picture covers the window's corners once it is in; white before that,
            # and the bare screen's black before the window is mapped at all (a slow start).
            corner = (WIDTH * (HEIGHT - 20) + 20) * 4
            pixel = now[corner:corner + 3]
            if raw is not None and min(pixel) < 200 and max(pixel) > 40:
                changed = sum(1 for i in range(0, len(now), 16) if now[i:i + 3] != raw[i:i + 3])
                if changed < 0.002 * len(now) / 16:
                    break
            if time.time() > deadline:
                sys.exit("the screen never settled")
            raw = now
            time.sleep(1)
        d.close()
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
    # 32-bit BGRX pixels on a 24-bit Xvfb screen.
    return [(raw[i + 2], raw[i + 1], raw[i]) for i in range(0, WIDTH * HEIGHT * 4, 4)]


def compare(name, plain, filtered, expected, tolerance=4, share=0.97):
    rng = random.Random(7)
    points = [rng.randrange(WIDTH * HEIGHT) for _ in range(4000)]
    good = 0
    for p in points:
        want = expected(plain[p])
        got = filtered[p]
        if all(abs(a - b) <= tolerance for a, b in zip(want, got)):
            good += 1
    if good < share * len(points):
        sys.exit("%s: only %d of %d sampled pixels as expected" % (name, good, len(points)))
    print("%s: %d of %d sampled pixels as expected" % (name, good, len(points)))


def grey(rgb):
    y = round(0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2])
    return (y, y, y)


def inverted(rgb):
    return tuple(round(0.8 * 255 - 0.6 * v) for v in rgb)


xvfb = subprocess.Popen(["Xvfb", screen, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    for _ in range(50):
        try:
            display.Display(screen).close()
            break
        except Exception:
            time.sleep(0.1)
    else:
        sys.exit("Xvfb did not start")

    plain = grab({}, renderer="opengl")
    colours = sum(1 for r, g, b in plain if max(r, g, b) - min(r, g, b) > 30)
    if colours < 1000:
        sys.exit("the unfiltered screen has too little colour to tell a filter by (%d pixels)" % colours)

    compare("grey", plain, grab({"isGrayscale": True}), grey)
    compare("colour weakness", plain, grab({"isInvert": True}), inverted)
    # An old record with both on shows the inverted screen, as applying both in turn would.
    compare("both on", plain, grab({"isGrayscale": True, "isInvert": True}), inverted)
    # No shaders in the software renderer: the screen stays as it is, never blank.
    # (Compared with the same renderer's unfiltered screen: the two renderers smooth differently.)
    compare("software renderer", grab({}, renderer="software"), grab({"isGrayscale": True}, renderer="software"),
            lambda rgb: rgb)
finally:
    xvfb.terminate()
