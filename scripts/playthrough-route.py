#!/usr/bin/env python3
"""Writes the harness input of a scripted playthrough from its route.

usage: playthrough-route.py ROUTE INPUT --game DIR --seed S --headless BIN --dump BIN

The route (tests/playthrough/adventure.route) is a list of steps in Python
syntax. Fixed steps put key events at the running frame; the steps that wait
for the game (until, travel, battle) run the harness with the input so far
and --save-state at probe frames, read the states with fbw-dump and go on from
the first frame whose state meets their condition. Events after a frame never
change that frame, so the input kept up to it holds for the whole run.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

ap = argparse.ArgumentParser()
ap.add_argument("route")
ap.add_argument("input")
ap.add_argument("--game", required=True)
ap.add_argument("--seed", required=True)
ap.add_argument("--headless", required=True)
ap.add_argument("--dump", required=True)
opt = ap.parse_args()

lines = []  # the input so far
frame = [1]  # the frame the next step starts at
scratch = tempfile.mkdtemp()


def wait(n):
    frame[0] += n


def tap(key, after=10):
    lines.append(f"{frame[0]} {key} tap")
    frame[0] += after


def hold(key, n, after=4):
    lines.append(f"{frame[0]} {key} down")
    frame[0] += n
    lines.append(f"{frame[0]} {key} up")
    frame[0] += after


def walk(key, tiles, after=6):
    # A step takes 8 frames at the party's speed: released 4 frames before
    # the last step would begin.
    hold(key, tiles * 8 - 4, after + 4)


def note(text):
    lines.append(f"# {text}")


def mark(name):
    lines.append(f"# milestone {name} {frame[0]}")


def fields(path):
    out = subprocess.run([opt.dump, path], capture_output=True, text=True).stdout
    return dict(l.split(" = ", 1) for l in out.splitlines() if " = " in l)


def probe(frames, events):
    """The saved state at the end of each of frames, for a run of events."""
    for name in os.listdir(opt.game):
        if name.startswith("Save"):
            os.remove(os.path.join(opt.game, name))
    path = os.path.join(scratch, "probe.input")
    with open(path, "w") as f:
        f.write("\n".join(events) + "\n")
    args = [opt.headless, "--game", opt.game, "--seed", opt.seed, "--input", path,
            "--frames", str(max(frames) + 1)]
    for fr in frames:
        args += ["--save-state", f"{fr}:{scratch}/{fr}.vsd"]
    subprocess.run(args, capture_output=True)
    return {fr: fields(f"{scratch}/{fr}.vsd") for fr in frames}


def until(cond, action=None, every=40, limit=4000, margin=0, coarse=40):
    """Repeats action (a key tapped, or a function of the frame giving event
    lines) every `every` frames until cond holds for the saved state; the
    events from that frame on are dropped and keys still held released."""
    start = frame[0]
    candidate = []
    t = start
    while t < start + limit:
        if callable(action):
            candidate.extend(action(t))
        elif action:
            candidate.append(f"{t} {action} tap")
        t += every
    probes = list(range(start + coarse, start + limit, coarse))
    states = probe(probes, lines + candidate)
    hit = next((fr for fr in probes if cond(states[fr])), None)
    if hit is None:
        sys.exit(f"route: the condition of the step at frame {start} never held")
    if coarse > 2:
        fine = list(range(max(start + 1, hit - coarse), hit + 1, 2))
        states = probe(fine, lines + candidate)
        hit = next(fr for fr in fine if cond(states[fr]))
    kept = [l for l in candidate if int(l.split()[0]) < hit - margin]
    lines.extend(kept)
    held = set()
    for l in kept:
        _, key, act = l.split()
        if act == "down":
            held.add(key)
        elif act == "up":
            held.discard(key)
    for key in sorted(held):
        lines.append(f"{hit} {key} up")
    frame[0] = hit
    return hit


def expect(cond, why):
    """Stops the route when the state at the running frame fails cond."""
    if not cond(probe([frame[0]], lines)[frame[0]]):
        sys.exit(f"route: at frame {frame[0]}: {why}")


def pace(there, back, tiles):
    """Walking to and fro: tiles one way, then back (a function for until)."""
    n = tiles * 8 - 4
    return lambda t: [f"{t} {there} down", f"{t + n} {there} up", f"{t + n + 10} {back} down",
                      f"{t + 2 * n + 10} {back} up"]


def scene(n):
    return lambda d: d.get("VekgSystem.SceneNumber") == str(n)


def battle():
    """Every hero attacks (Enter on the command and the target) until the
    battle is over."""
    wait(60)
    until(lambda d: d.get("VekgSystem.SceneNumber") != "2", "Enter", every=40, limit=12000)
    wait(90)


def travel(key, field, value):
    """Walks on holding key until the party's X or Y is value; a random
    battle met on the way is fought and the walk goes on."""
    while True:
        here = int(probe([frame[0] - 1], lines)[frame[0] - 1]["VekgParty." + field])
        span = 8 * abs(value - here) + 60
        hit = until(lambda d: d.get("VekgSystem.SceneNumber") == "2" or d.get("VekgParty." + field) == str(value),
                    lambda t: [f"{t} {key} down"], every=span, limit=span, coarse=2)
        if probe([hit], lines)[hit].get("VekgSystem.SceneNumber") == "2":
            note("a battle on the way")
            battle()
            continue
        wait(12)
        return


try:
    with open(opt.route) as f:
        exec(f.read())
finally:
    shutil.rmtree(scratch, ignore_errors=True)
with open(opt.input, "w") as f:
    f.write("# The sample adventure's playthrough: FRAME KEY down|up|tap, written by\n"
            "# scripts/playthrough-route.py from adventure.route (do not edit by hand).\n")
    f.write("\n".join(lines) + "\n")
print(frame[0])
