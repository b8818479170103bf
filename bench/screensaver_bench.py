#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Screensaver benchmark: a screensaver produced by `orvanel screensaver` started with "/s"
on a 1920x1080 X server, beside the same movie in Debian's headless Chromium with Ruffle.
Prints the time from starting the program to the first movie frame on screen, and CPU
(% of one core, summed over the process tree) and memory (PSS) over a stretch of playback,
with ours/baseline ratios.

Usage: bench/screensaver_bench.py [--build DIR] [--seconds N]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import flash_player_bench as player  # noqa: E402  (the baseline and the measuring are shared)

SIZE = (1920, 1080)


def make_screensaver(build, movie, work):
    output = os.path.join(work, os.path.splitext(os.path.basename(movie))[0] + ".scr")
    subprocess.run([os.path.join(build, "bin", "orvanel"), "screensaver", movie, "-o", output,
                    "--stubs", os.path.join(build, "bin"), "--work", os.path.join(work, "temp")],
                   check=True, stdout=subprocess.DEVNULL)
    return output


def run_screensaver(saver, display, seconds, runtime):
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime,
               # The player logs the moment its first frame is painted.
               QT_LOGGING_RULES="orvanel.player.debug=true")
    env.pop("QT_QUICK_BACKEND", None)
    first = player.Event()
    started = time.time()
    proc = subprocess.Popen([saver, "/s"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    proc.started = started

    def read():
        for line in proc.stderr:
            if '"painted"' in line:
                first.fire()
    threading.Thread(target=read, daemon=True).start()
    try:
        return player.measure(proc, first, seconds)
    finally:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.environ.get("ORVANEL_BUILD_DIR", os.path.join(player.ROOT, "build")))
    parser.add_argument("--seconds", type=float, default=20.0)
    opts = parser.parse_args()
    build = os.path.abspath(opts.build)
    for program in ("orvanel", "LullPlayer.dat", "FlashPlayerBenchHost"):
        if not os.access(os.path.join(build, "bin", program), os.X_OK):
            sys.exit(f"build {program} in {build} first (scripts/build)")
    ruffle_dir = os.path.join(build, "bin", "ruffle")
    chromium = player.ensure_chromium()
    version = subprocess.run([chromium, "--version"], capture_output=True, text=True).stdout.strip()

    work = tempfile.mkdtemp(prefix="orvanel-saver-bench-")
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    spinning = os.path.join(work, "spinning.swf")
    subprocess.run([os.path.join(build, "bin", "FlashPlayerBenchHost"), "--write-spinning", spinning], check=True,
                   env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    movies = [("spinning test movie", spinning),
              ("corpus morph.swf", os.path.join(player.ROOT, "tests", "data", "morph.swf"))]

    xvfb, display = player.start_xvfb()
    print(f"Screensaver \"/s\" at {SIZE[0]}x{SIZE[1]} under Xvfb vs. {version} --headless; "
          f"{opts.seconds:.0f} s per run, {os.cpu_count()} cores")
    header = f"{'movie':22} | {'CPU %':>13} {'ratio':>5} | {'PSS MiB':>13} {'ratio':>5} | " \
             f"{'first frame s':>13} {'ratio':>5}"
    print(header)
    print("-" * len(header))
    try:
        for name, movie in movies:
            saver = make_screensaver(build, movie, work)
            ours = run_screensaver(saver, display, opts.seconds, runtime)
            base = player.run_baseline(chromium, ruffle_dir, movie, SIZE, opts.seconds)
            print(f"{name:22} | "
                  f"{ours['cpu']:5.1f} / {base['cpu']:5.1f} {ours['cpu'] / base['cpu']:5.2f} | "
                  f"{ours['pss_mib']:5.0f} / {base['pss_mib']:5.0f} {ours['pss_mib'] / base['pss_mib']:5.2f} | "
                  f"{ours['ttff']:5.2f} / {base['ttff']:5.2f} {ours['ttff'] / base['ttff']:5.2f}", flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    print("(ours / baseline; target: first frame and CPU <= 1.0)")


if __name__ == "__main__":
    main()
