"""Shared pieces of the module's tests: the scripted flight, flown through
the real window by the helper program and through the module."""

import os
import pathlib
import subprocess

import pytest

import aerovane

DATA = pathlib.Path(__file__).parent / "data"
SCRIPT = DATA / "scripted_flight.txt"


def read_script(path=SCRIPT):
    """{tick: [(action, name, text)]} and the number of ticks tried."""
    inputs, end = {}, None
    for line in path.read_text().splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        words = line.split(" ")
        tick, action = int(words[0]), words[1]
        if action == "end":
            end = tick
        elif action == "answer":
            inputs.setdefault(tick, []).append((action, None, words[2]))
        else:
            inputs.setdefault(tick, []).append((action, words[2], " ".join(words[3:])))
    return inputs, end


def give(flight, action, name, text):
    if action == "press":
        flight.press(name)
    elif action == "text":
        flight.set_text(name, text)
    else:
        flight.answer(text)


def parse_states(path):
    """The helper's lines: None for a tick the stopped timer did not run,
    else (tick, {key: value}) with floats exact."""
    out = []
    for line in pathlib.Path(path).read_text().splitlines():
        if line == "stopped":
            out.append(None)
            continue
        words = line.split(" ")
        fields = {}
        for word in words[2:]:
            key, value = word.split("=", 1)
            fields[key] = value
        out.append((int(words[1]), fields))
    return out


@pytest.fixture(scope="session")
def window_flight(tmp_path_factory):
    """The scripted flight as the window flew it: its states, its logbook,
    the first flight as a file and a tampered copy of that file."""
    helper = os.environ.get("AEROVANE_WINDOW_SCRIPT_FLIGHT")
    if not helper:
        pytest.skip("AEROVANE_WINDOW_SCRIPT_FLIGHT names no helper (ctest sets it)")
    work = tmp_path_factory.mktemp("window")
    paths = {k: work / name for k, name in [("states", "states.txt"), ("logbook", "logbook.sqlite"),
                                             ("file", "first.aerovane-flight"),
                                             ("tampered", "tampered.aerovane-flight")]}
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    done = subprocess.run([helper, str(SCRIPT), str(paths["states"]), str(paths["logbook"]), str(paths["file"]),
                           str(paths["tampered"])], env=env, capture_output=True, text=True, timeout=300)
    assert done.returncode == 0, done.stderr
    flight_id, ticks = (int(w) for w in done.stdout.split())
    return dict(paths, states=parse_states(paths["states"]), id=flight_id, ticks=ticks)


@pytest.fixture
def flight():
    return aerovane.Flight()
