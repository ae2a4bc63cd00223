#!/usr/bin/env python3
"""CPU of a drawn frame of the board against a bare clear-and-present loop, under software GL.

Starts a virtual X display (Xvfb) with Mesa's software OpenGL, then runs, interleaved, the bare loop
(build/default/bench/bare_sdl --frames N) and the game's window (build/default/src/app/duovex --frames N) with the
bot playing (landings, clears, failures: every effect), each once with a short and once with a long run;
the difference of their CPU times over the difference of their frames is the CPU of one frame, free of
start-up and exit. Music and sound are switched off in the game's data folder, so the figure is the
drawing's, and every run starts from the same saved progress (the first level), so that runs of one
length play the same frames. Prints the medians, as a share of one core at 60 frames a second, and the ratio. With --menu the
game rests on its menu instead (nobody plays): a frame that shows nothing new is neither drawn nor presented.

    python3 tools/drawn_frame_cpu.py [--game PATH] [--bare PATH] [--frames 600] [--runs 3] [--menu] [-- GAME ARGS]

Needs xvfb (Debian: xvfb) and Mesa's software renderer (libgl1-mesa-dri).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def cpu_seconds(command, env):
    """Runs `command` to its end and returns its user + system CPU seconds."""
    p = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: " + " ".join(command))
    return usage.ru_utime + usage.ru_stime


def start_display():
    for n in range(90, 120):
        if os.path.exists("/tmp/.X11-unix/X%d" % n) or os.path.exists("/tmp/.X%d-lock" % n):
            continue
        xvfb = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(50):
            if os.path.exists("/tmp/.X11-unix/X%d" % n):
                return xvfb, ":%d" % n
            time.sleep(0.1)
        xvfb.kill()
    sys.exit("cannot start Xvfb")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build/default/src/app/duovex"))
    parser.add_argument("--bare", default=os.path.join(ROOT, "build/default/bench/bare_sdl"))
    parser.add_argument("--frames", type=int, default=600, help="frames measured (beyond a short run of 60)")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--menu", action="store_true", help="the game rests on its menu instead of playing")
    parser.add_argument("game_args", nargs="*", help="more arguments for the game (after --)")
    args = parser.parse_args()
    if shutil.which("Xvfb") is None:
        sys.exit("Xvfb is not installed (apt-get install xvfb)")

    xvfb, display = start_display()
    env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", SDL_RENDER_DRIVER="opengl",
               SDL_AUDIODRIVER="dummy")
    env.pop("WAYLAND_DISPLAY", None)
    short, long_ = 60, 60 + args.frames
    data = tempfile.mkdtemp(prefix="duovex-cpu-")
    try:
        for key in ("Music", "sound"):
            subprocess.run([args.game, "--data-dir", os.path.join(data, "start"), "prefs", "set", key, "0"],
                           check=True, stdout=subprocess.DEVNULL)

        run_data = os.path.join(data, "run")

        def game(frames):
            play = [] if args.menu else ["--autoplay"]
            shutil.rmtree(run_data, ignore_errors=True)
            shutil.copytree(os.path.join(data, "start"), run_data)
            return [args.game, "--data-dir", run_data] + play + ["--frames", str(frames)] + args.game_args

        def bare(frames):
            return [args.bare, "--frames", str(frames)]

        per_frame = {"bare": [], "game": []}
        for _ in range(args.runs):
            for name, make in (("bare", bare), ("game", game)):
                a = cpu_seconds(make(short), env)
                b = cpu_seconds(make(long_), env)
                per_frame[name].append((b - a) / (long_ - short))
        bare_ms = statistics.median(per_frame["bare"]) * 1000
        game_ms = statistics.median(per_frame["game"]) * 1000
        print("cores: %d; software GL under Xvfb; %d frames; median of %d interleaved runs"
              % (os.cpu_count(), args.frames, args.runs))
        print("bare clear-and-present loop: %.2f ms CPU a frame (%.1f%% of a core at 60 fps)"
              % (bare_ms, bare_ms * 6))
        print("game, %-22s %.2f ms CPU a frame (%.1f%% of a core at 60 fps)"
              % ("menu at rest:" if args.menu else "board in play:", game_ms, game_ms * 6))
        print("ratio: %.2f" % (game_ms / bare_ms if bare_ms > 0 else float("inf")))
    finally:
        shutil.rmtree(data, ignore_errors=True)
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
