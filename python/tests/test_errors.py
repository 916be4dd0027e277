"""Bad input never crashes the process: each raises a Python exception that
says what was wrong, and whether the flight is as it was before the call or
stopped after a whole tick (and which)."""

import math

import numpy as np
import pytest

import aerovane


class Boom(Exception):
    pass


def raising_controller(after):
    calls = []

    def controller(state):
        calls.append(1)
        if len(calls) > after:
            raise Boom("no more")
        return 100.0, 0.0
    return controller


def returning(value, after=0):
    calls = []

    def controller(state):
        calls.append(1)
        return (100.0, 0.0) if len(calls) <= after else value
    return controller


# (what is done to a flight that has flown 10 ticks, the exception, words of
# its message)
UNCHANGED = [
    (lambda f: f.press("Command99"), ValueError, "no button or menu entry is named 'Command99'"),
    (lambda f: f.press("Text3"), ValueError, "no button or menu entry is named 'Text3'"),
    (lambda f: f.press("pause_m"), ValueError, "belongs to the window"),
    (lambda f: f.press(7), TypeError, "incompatible function arguments"),
    (lambda f: f.set_text("Command7", "1"), ValueError, "no text box is named 'Command7'"),
    (lambda f: f.set_text("Text3", 500), TypeError, "must be a str, not int"),
    (lambda f: f.answer(0.05), TypeError, "must be a str, not float"),
    (lambda f: f.run(-1), ValueError, "ticks must be 0 or more"),
    (lambda f: f.run("10"), TypeError, "incompatible function arguments"),
    (lambda f: f.run_seconds(math.nan), ValueError, "seconds must be a finite number"),
    (lambda f: f.run_seconds(-1.0), ValueError, "seconds must be a finite number"),
    (lambda f: f.run(5, controller=42), TypeError, "controller must be callable"),
    (lambda f: aerovane.gain_map(f, grid=7), ValueError, "grid must be 25 or 41"),
    (lambda f: aerovane.gain_map(f, seconds=5), ValueError, "seconds must be from 10 to 600"),
]


@pytest.mark.parametrize("do,error,words", UNCHANGED)
def test_refused_calls_leave_the_flight_as_it_was(do, error, words):
    f = aerovane.Flight()
    f.run(10)
    before = f.state()
    with pytest.raises(error, match=words) as caught:
        do(f)
    if error is ValueError and "incompatible" not in words:
        assert "the flight is as it was" in str(caught.value) or "gain_map" in str(caught.value)
    assert f.state() == before and f.ticks == 10


def test_a_gain_map_without_desired_values_is_refused():
    f = aerovane.Flight()
    f.set_text("Text4", "three")
    with pytest.raises(ValueError, match="holds no number"):
        aerovane.gain_map(f, seconds=10)


# (controller, ticks it flies before it goes wrong, the cause's type, words)
MID_RUN = [
    (raising_controller(after=0), 0, Boom, "the controller raised Boom before tick 11"),
    (raising_controller(after=5), 5, Boom, "the controller raised Boom before tick 16"),
    (returning((math.nan, 0.0), after=3), 3, None, "thrust of nan"),
    (returning((100.0, math.inf)), 0, None, "wing angle of inf"),
    (returning((-math.inf, 0.0), after=2), 2, None, "thrust of -inf"),
    (returning((np.float64("nan"), 0.0)), 0, None, "thrust of nan"),
    (returning(None), 0, None, "returned None, not the pair"),
    (returning((1.0, 2.0, 3.0)), 0, None, "not the pair"),
    (returning(("fast", 0.0)), 0, None, "whose thrust is not a number"),
    (returning((1.0, None)), 0, None, "whose wing angle is not a number"),
]


@pytest.mark.parametrize("controller,flown,cause,words", MID_RUN)
def test_a_controller_going_wrong_stops_the_run_after_a_whole_tick(controller, flown, cause, words):
    f = aerovane.Flight()
    f.run(10)
    with pytest.raises(aerovane.FlightError, match=words) as caught:
        f.run(50, controller=controller)
    e = caught.value
    assert isinstance(e, RuntimeError)
    assert e.tick == 10 + flown and f.ticks == 10 + flown
    assert f"stopped after tick {10 + flown}, its last whole tick" in str(e)
    assert len(e.result["tick"]) == flown and list(e.result["tick"]) == list(range(11, 11 + flown))
    if cause:
        assert isinstance(e.__cause__, cause)
    # The flight stands after its last whole tick and flies on.
    assert f.state()["altitude"] == (e.result["altitude"][-1] if flown else f.state()["altitude"])
    assert len(f.run(3)["tick"]) == 3


# (what is written where a flight should be, words of the message)
NOT_FLIGHTS = [
    (b"", "the file is empty"),
    (b"hello, world\n" * 10, "this is not an Aerovane flight file"),
    (b"\x89AEROVANE FLIGHT" + b"\x00" * 40, "the file is damaged"),
]


@pytest.mark.parametrize("content,words", NOT_FLIGHTS)
def test_a_file_that_is_not_a_flight_is_refused(tmp_path, content, words):
    path = tmp_path / "x.aerovane-flight"
    path.write_bytes(content)
    with pytest.raises(ValueError, match="load_flight: x.aerovane-flight: " + words):
        aerovane.load_flight(path)


def test_a_missing_file_or_flight_is_refused(tmp_path):
    with pytest.raises(FileNotFoundError, match="no such file"):
        aerovane.load_flight(tmp_path / "nowhere.aerovane-flight")
    with pytest.raises(FileNotFoundError):
        aerovane.load_flight(tmp_path / "nowhere.sqlite", id=1)
    with pytest.raises(TypeError, match="id must be an int"):
        aerovane.load_flight(tmp_path, id="1")


@pytest.mark.parametrize("call", [
    lambda f: f.press("Command7"),
    lambda f: f.set_text("Text3", "600"),
    lambda f: f.answer("0.1"),
    lambda f: f.run(1),
    lambda f: f.run_seconds(1.0),
])
def test_a_controller_may_only_read_the_flight_it_flies(call):
    f = aerovane.Flight()
    seen = []

    def controller(state):
        seen.append((f.state() == state, f.ticks))
        call(f)
        return 0.0, 0.0

    with pytest.raises(aerovane.FlightError, match="the controller raised RuntimeError before tick 1") as caught:
        f.run(5, controller=controller)
    assert "in the middle of a run" in str(caught.value.__cause__)
    assert seen == [(True, 0)] and f.ticks == 0
    assert f.state() == aerovane.Flight().state()


def test_a_replay_takes_no_inputs(window_flight):
    f = aerovane.load_flight(window_flight["file"])
    for do, what in [(lambda: f.press("Command7"), "presses"), (lambda: f.set_text("Text3", "1"), "typing"),
                     (lambda: f.answer("1"), "answers"),
                     (lambda: f.run(1, controller=lambda s: (0, 0)), "controller")]:
        with pytest.raises(ValueError, match=f"replays its own inputs: it takes no {what}"):
            do()
    assert f.ticks == 0
