#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Desktop background benchmark: OrvanelDesktop showing the reference movie's wallpaper page
on a 1920x1080 Xvfb screen, beside the same page with Ruffle in Debian's headless Chromium.
Measures CPU (% of one core, summed over the process tree) and memory (PSS of the tree) over
a steady stretch, then the host's memory over a long run (flat is the target).

Usage: bench/desktop_host_bench.py [--build DIR] [--seconds 60] [--long-minutes 10]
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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import flash_player_bench as player  # noqa: E402  (the process-tree measuring is shared)

ROOT = player.ROOT
TICKS = player.TICKS
SETTLE = 8.0  # seconds for start-up (wasm compile, first frames) before measuring

# The player's safety settings, as the host enforces them on a wallpaper page.
CONFIG = {"autoplay": "on", "unmuteOverlay": "hidden", "splashScreen": False, "contextMenu": "off",
          "allowScriptAccess": False, "allowNetworking": "internal", "openUrlMode": "deny",
          "upgradeToHttps": False, "logLevel": "error", "publicPath": "ruffle/"}


def pss_mib(pids):
    return player.pss_kib(pids) / 1024


def measure(pid, seconds, every=2.0, report=None):
    time.sleep(SETTLE)
    t0, c0 = time.time(), player.cpu_ticks(player.tree(pid))
    samples = []
    while time.time() - t0 < seconds:
        time.sleep(min(every, seconds))
        samples.append((time.time() - t0, pss_mib(player.tree(pid))))
        if report:
            report(samples[-1])
    cpu = (player.cpu_ticks(player.tree(pid)) - c0) / TICKS / (time.time() - t0) * 100
    return cpu, samples


def start_host(build, page, display, work):
    runtime = os.path.join(work, "runtime")
    config = os.path.join(work, "config")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "Kestrami Orvanel.ini"), "w") as f:
        f.write(f"[Desktop]\nPage={page}\nEnabled=true\n")
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=config)
    env.pop("QT_QUICK_BACKEND", None)  # the player chooses its scene graph itself
    if os.geteuid() == 0:
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    return subprocess.Popen([os.path.join(build, "bin", "OrvanelDesktop"), "--wallpaper-host"], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(proc):
    proc.terminate()
    try:
        proc.wait(15)
    except subprocess.TimeoutExpired:
        proc.kill()


def baseline_page(page_text, movie_path):
    """The same page for Chromium: the movie beside it, Ruffle's polyfill loaded first, and
    wmode in lower case as the host's page script makes it."""
    text = page_text.replace(movie_path, "movie.swf").replace('value="Transparent"', 'value="transparent"')
    script = ('<script>window.RufflePlayer = window.RufflePlayer || {}; window.RufflePlayer.config = '
              + json.dumps(CONFIG) + ';</script><script src="ruffle/ruffle.js"></script>')
    return text.replace("</head>", script + "</head>", 1)


def run_baseline(chromium, ruffle_dir, folder, seconds):
    work = tempfile.mkdtemp(prefix="orvanel-desktop-bench-")
    os.symlink(ruffle_dir, os.path.join(work, "ruffle"))
    shutil.copy(os.path.join(folder, "page.swf"), os.path.join(work, "movie.swf"))
    with open(os.path.join(folder, "page.htm"), encoding="latin-1") as f:
        text = f.read()
    with open(os.path.join(work, "index.html"), "w", encoding="latin-1") as f:
        f.write(baseline_page(text, os.path.join(folder, "page.swf")))

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **k):
            super().__init__(*a, directory=work, **k)

        def log_message(self, *a):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    profile = tempfile.mkdtemp(prefix="orvanel-desktop-bench-profile-")
    args = [chromium, "--headless", "--no-first-run", "--no-default-browser-check", f"--user-data-dir={profile}",
            "--window-size=1920,1080", "--autoplay-policy=no-user-gesture-required", "--mute-audio",
            f"http://127.0.0.1:{server.server_port}/index.html"]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        return measure(proc.pid, seconds)
    finally:
        stop(proc)
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.environ.get("ORVANEL_BUILD_DIR", os.path.join(ROOT, "build")))
    parser.add_argument("--seconds", type=float, default=60.0)
    parser.add_argument("--long-minutes", type=float, default=10.0, help="0 skips the long memory run")
    opts = parser.parse_args()
    build = os.path.abspath(opts.build)
    writer = os.path.join(build, "bench", "DesktopHostBenchPage")
    ruffle_dir = os.path.join(build, "bin", "ruffle")
    if not os.access(writer, os.X_OK) or not os.access(os.path.join(build, "bin", "OrvanelDesktop"), os.X_OK):
        sys.exit(f"build DesktopHostBenchPage and OrvanelDesktop in {build} first")
    chromium = player.ensure_chromium()
    version = subprocess.run([chromium, "--version"], capture_output=True, text=True).stdout.strip()

    work = tempfile.mkdtemp(prefix="orvanel-desktop-bench-work-")
    folder = os.path.join(work, "walls")
    subprocess.run([writer, folder], check=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    page = os.path.join(folder, "page.htm")
    xvfb, display = player.start_xvfb()
    try:
        print(f"OrvanelDesktop (1920x1080 Xvfb) vs. {version} --headless, reference movie's wallpaper page; "
              f"{opts.seconds:.0f} s after {SETTLE:.0f} s start-up, {os.cpu_count()} cores", flush=True)
        host = start_host(build, page, display, work)
        try:
            ours_cpu, ours_mem = measure(host.pid, opts.seconds)
        finally:
            stop(host)
        base_cpu, base_mem = run_baseline(chromium, ruffle_dir, folder, opts.seconds)
        ours_pss = max(m for _, m in ours_mem)
        base_pss = max(m for _, m in base_mem)
        print(f"CPU %:   {ours_cpu:6.1f} / {base_cpu:6.1f}  ratio {ours_cpu / base_cpu:4.2f}")
        print(f"PSS MiB: {ours_pss:6.0f} / {base_pss:6.0f}  ratio {ours_pss / base_pss:4.2f}")
        print("(ours / baseline; target: CPU <= 1.0, memory < 1.0)", flush=True)

        if opts.long_minutes > 0:
            print(f"Host memory over {opts.long_minutes:.0f} minutes (PSS MiB, one line a minute):", flush=True)
            host = start_host(build, page, display, work)
            marks = []

            def report(sample):
                if not marks or sample[0] - marks[-1][0] >= 60:
                    marks.append(sample)
                    print(f"  {sample[0] / 60:4.1f} min  {sample[1]:6.1f}", flush=True)
            try:
                _, samples = measure(host.pid, opts.long_minutes * 60, every=10.0, report=report)
            finally:
                stop(host)
            first, last = samples[0][1], samples[-1][1]
            print(f"start {first:.1f} MiB, end {last:.1f} MiB, max {max(m for _, m in samples):.1f} MiB, "
                  f"change {last - first:+.1f} MiB (target: flat)")
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
