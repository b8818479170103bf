#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Player benchmark: the Orvanel player widget beside the same Ruffle page in Debian's
headless Chromium. For each movie and window size it measures CPU (% of one core, summed
over the process tree), memory (PSS of the tree) over a steady stretch of playback, and the
time from process start to the first painted frame, and prints ours/baseline ratios.

Usage: bench/flash_player_bench.py [--build DIR] [--seconds N]
"""
import argparse
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TICKS = os.sysconf("SC_CLK_TCK")
SIZES = [(550, 400), (1920, 1080)]

# The page the baseline runs: the widget's Ruffle settings, and a note to the local server
# once the first frame is drawn (the same moment the widget reports).
BASELINE_PAGE = """<!DOCTYPE html><html><head><meta charset="utf-8">
<style>html,body{margin:0;width:100%;height:100%;overflow:hidden;background:#000}
#stage{position:fixed;inset:0}#stage>*{display:block;width:100%;height:100%}</style>
<script src="ruffle/ruffle.js"></script></head><body><div id="stage"></div><script>
const config = CONFIG;
const player = window.RufflePlayer.newest().createPlayer();
document.getElementById("stage").appendChild(player);
player.addEventListener("loadedmetadata", () =>
    requestAnimationFrame(() => requestAnimationFrame(() => fetch("/first-frame"))));
player.ruffle().load(Object.assign({url: "movie.swf"}, config));
</script></body></html>"""

CONFIG = {"autoplay": "on", "unmuteOverlay": "hidden", "splashScreen": False, "contextMenu": "off",
          "warnOnUnsupportedContent": False, "allowScriptAccess": False, "allowNetworking": "internal",
          "openUrlMode": "deny", "upgradeToHttps": False, "polyfills": False, "letterbox": "off",
          "quality": "high", "logLevel": "error", "scale": "showAll", "forceScale": True, "salign": "",
          "forceAlign": True}


def tree(pid):
    """pid and all its descendants."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except OSError:
            pass
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo.extend(children.get(p, []))
    return out


def cpu_ticks(pids):
    total = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total


def pss_kib(pids):
    total = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def measure(process, first_frame, seconds):
    """Waits for the first frame, then samples CPU and PSS over `seconds`."""
    if not first_frame.wait(120):
        process.kill()
        raise RuntimeError("no first frame within 120 s")
    ttff = first_frame.at - process.started
    time.sleep(1.0)  # let start-up work settle
    pids = tree(process.pid)
    t0, c0 = time.time(), cpu_ticks(pids)
    pss = []
    while time.time() - t0 < seconds:
        time.sleep(min(2.0, seconds))
        pids = tree(process.pid)
        pss.append(pss_kib(pids))
    cpu = (cpu_ticks(tree(process.pid)) - c0) / TICKS / (time.time() - t0) * 100
    return {"cpu": cpu, "pss_mib": max(pss) / 1024, "ttff": ttff}


class Event(threading.Event):
    at = None

    def fire(self):
        if not self.is_set():
            self.at = time.time()
            self.set()


def start_xvfb():
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                             "-noreset"], pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    display = os.read(r, 16).decode().strip()
    # The read end stays open while the server runs: a write to a closed pipe would end it.
    xvfb.display_pipe = r
    return xvfb, ":" + display


def run_ours(host, movie, size, display, seconds):
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    env.pop("QT_QUICK_BACKEND", None)  # the widget chooses its scene graph itself
    if os.geteuid() == 0:
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    first = Event()
    started = time.time()
    proc = subprocess.Popen([host, movie, "--size", f"{size[0]}x{size[1]}"], env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    proc.started = started

    def read():
        for line in proc.stdout:
            if line.startswith("painted"):
                first.fire()
    threading.Thread(target=read, daemon=True).start()
    try:
        return measure(proc, first, seconds)
    finally:
        proc.terminate()
        proc.wait(10)


def run_baseline(chromium, ruffle_dir, movie, size, seconds):
    work = tempfile.mkdtemp(prefix="orvanel-bench-")
    os.symlink(ruffle_dir, os.path.join(work, "ruffle"))
    shutil.copy(movie, os.path.join(work, "movie.swf"))
    with open(os.path.join(work, "index.html"), "w") as f:
        f.write(BASELINE_PAGE.replace("CONFIG", json.dumps(CONFIG)))
    first = Event()

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **k):
            super().__init__(*a, directory=work, **k)

        def do_GET(self):
            if self.path.startswith("/first-frame"):
                first.fire()
                self.send_response(204)
                self.end_headers()
                return
            super().do_GET()

        def log_message(self, *a):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    profile = tempfile.mkdtemp(prefix="orvanel-bench-profile-")
    args = [chromium, "--headless", "--no-first-run", "--no-default-browser-check", f"--user-data-dir={profile}",
            f"--window-size={size[0]},{size[1]}", "--autoplay-policy=no-user-gesture-required",
            f"http://127.0.0.1:{server.server_port}/index.html"]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    started = time.time()
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    proc.started = started
    try:
        return measure(proc, first, seconds)
    finally:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(profile, ignore_errors=True)


def ensure_chromium():
    chromium = shutil.which("chromium")
    if chromium:
        return chromium
    if os.geteuid() == 0:
        print("Installing Debian's chromium for the baseline", file=sys.stderr)
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        subprocess.run(["apt-get", "update", "-q"], check=True, env=env)
        subprocess.run(["apt-get", "install", "-y", "-q", "--no-install-recommends", "chromium"], check=True, env=env)
        return shutil.which("chromium")
    sys.exit("The baseline needs Debian's chromium: sudo apt-get install -y --no-install-recommends chromium")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.environ.get("ORVANEL_BUILD_DIR", os.path.join(ROOT, "build")))
    parser.add_argument("--seconds", type=float, default=20.0)
    opts = parser.parse_args()
    opts.build = os.path.abspath(opts.build)

    host = os.path.join(opts.build, "bin", "FlashPlayerBenchHost")
    ruffle_dir = os.path.join(opts.build, "bin", "ruffle")
    if not os.access(host, os.X_OK) or not os.path.isfile(os.path.join(ruffle_dir, "ruffle.js")):
        sys.exit(f"build FlashPlayerBenchHost and ruffle_runtime in {opts.build} first (scripts/build)")
    chromium = ensure_chromium()
    version = subprocess.run([chromium, "--version"], capture_output=True, text=True).stdout.strip()

    work = tempfile.mkdtemp(prefix="orvanel-bench-movies-")
    spinning = os.path.join(work, "spinning.swf")
    subprocess.run([host, "--write-spinning", spinning], check=True,
                   env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    movies = [("spinning test movie", spinning), ("corpus morph.swf", os.path.join(ROOT, "tests", "data", "morph.swf"))]

    xvfb, display = start_xvfb()
    print(f"Player widget under Xvfb vs. {version} --headless; {opts.seconds:.0f} s per run, "
          f"{os.cpu_count()} cores")
    header = f"{'movie':22} {'size':>9} | {'CPU %':>13} {'ratio':>5} | {'PSS MiB':>13} {'ratio':>5} | " \
             f"{'first frame s':>13} {'ratio':>5}"
    print(header)
    print("-" * len(header))
    try:
        for name, movie in movies:
            for size in SIZES:
                ours = run_ours(host, movie, size, display, opts.seconds)
                base = run_baseline(chromium, ruffle_dir, movie, size, opts.seconds)
                print(f"{name:22} {size[0]:>4}x{size[1]:<4} | "
                      f"{ours['cpu']:5.1f} / {base['cpu']:5.1f} {ours['cpu'] / base['cpu']:5.2f} | "
                      f"{ours['pss_mib']:5.0f} / {base['pss_mib']:5.0f} {ours['pss_mib'] / base['pss_mib']:5.2f} | "
                      f"{ours['ttff']:5.2f} / {base['ttff']:5.2f} {ours['ttff'] / base['ttff']:5.2f}", flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    print("(ours / baseline; target: CPU and first frame <= 1.0, memory < 1.0)")


if __name__ == "__main__":
    main()
