"""The module's flight is the window's flight: the same script flown through
the real window and through aerovane.Flight gives the same state after every
tick, bit for bit; and a flight the window recorded replays here to the
hashes it keeps."""

import numpy as np
import pytest

import aerovane
from conftest import give, read_script
from exact import bits, differences


def fly_script_tick_by_tick():
    inputs, end = read_script()
    f = aerovane.Flight()
    states = []
    for t in range(end):
        for action, name, text in inputs.get(t, []):
            give(f, action, name, text)
        out = f.run(1)
        states.append((int(out["tick"][0]), f.state()) if len(out["tick"]) else None)
    return states


def test_every_tick_of_the_script_equals_the_window(window_flight):
    window = window_flight["states"]
    module = fly_script_tick_by_tick()
    assert len(module) == len(window)
    # The script reaches every kind of moment: ticks flown, and ticks the
    # crash's stopped timer did not run.
    assert any(s is None for s in window) and sum(s is not None for s in window) > 3000
    for step, (mine, theirs) in enumerate(zip(module, window)):
        assert (mine is None) == (theirs is None), f"tick tried at {step}: one side ran it, the other did not"
        if mine is None:
            continue
        assert mine[0] == theirs[0]
        assert differences(mine[1], theirs[1]) == [], f"after tick {mine[0]}"


def test_bulk_runs_give_the_columns_of_the_ticks(window_flight):
    # Flown in runs from one input to the next, the arrays hold what the
    # window had after each of those ticks.
    inputs, end = read_script()
    window = [s for s in window_flight["states"] if s is not None]
    f = aerovane.Flight()
    stops = sorted(set(inputs) | {end})
    columns = []
    t = 0
    for stop in stops:
        if stop > t:
            columns.append(f.run(stop - t))
            t = stop
        for action, name, text in inputs.get(stop, []):
            give(f, action, name, text)
    ran = {k: np.concatenate([c[k] for c in columns]) for k in columns[0]}
    assert len(ran["tick"]) == len(window)
    for key in ("planeX", "altitude", "speedX", "speedY", "thrust", "wingAngle", "heading", "targetClock",
                "rocketX", "cloudAltitude", "sampleTime"):
        for i in range(len(window)):
            value = ran[key][i]
            text = window[i][1][key]
            if np.issubdtype(ran[key].dtype, np.floating):
                assert bits(value) == bits(float.fromhex(text)), f"{key} after tick {window[i][0]}"
            else:
                assert int(value) == int(text), f"{key} after tick {window[i][0]}"
    assert list(ran["tick"]) == [w[0] for w in window]
    # The crash is the last tick of its run, and only it says so.
    crashed = np.flatnonzero(ran["crashed"])
    assert len(crashed) == 1


@pytest.mark.parametrize("source", ["file", "logbook"])
def test_a_recorded_flight_replays_to_its_hashes_and_the_window_states(window_flight, source):
    if source == "file":
        f = aerovane.load_flight(window_flight["file"])
    else:
        f = aerovane.load_flight(window_flight["logbook"], id=window_flight["id"])
    assert f.replaying
    ticks = window_flight["ticks"]
    assert ticks == 2500
    out = f.run(ticks + 100)  # stops at the recording's end
    assert len(out["tick"]) == ticks
    assert "ends after 2500 ticks" in f.stopped
    window = [s for s in window_flight["states"] if s is not None][:ticks]
    for i in range(ticks):
        assert bits(out["altitude"][i]) == bits(float.fromhex(window[i][1]["altitude"]))
        assert bits(out["planeX"][i]) == bits(float.fromhex(window[i][1]["planeX"]))
    assert differences(f.state(), window[-1][1]) == []


def test_a_tampered_flight_stops_at_the_first_hash(window_flight):
    f = aerovane.load_flight(window_flight["tampered"])
    with pytest.raises(aerovane.FlightError, match="differs from the recorded flight at tick 1000") as caught:
        f.run(2500)
    # Stopped after the whole tick whose hash differed; what ran came back.
    assert caught.value.tick == 1000 and f.ticks == 1000
    assert len(caught.value.result["tick"]) == 1000
    assert "tick 1000" in str(caught.value)
    assert f.run(10)["tick"].size == 0
