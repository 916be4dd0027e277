"""A live flight: start-up, the step, runs and their arrays, the controller
standing in for the autopilot, copies and the step figures."""

import math

import numpy as np
import pytest

import aerovane

F32 = np.float32


def test_start_up_is_the_window_s_after_reset(flight):
    s = flight.state()
    assert s["sampleTime"] == 0.15  # the calibration's reference step
    assert s["piValue"] == float(F32(22) / F32(7))
    assert (s["planeX"], s["altitude"], s["speedX"], s["thrust"], s["wingAngle"]) == (100, 540, 0, 0, 0)
    assert (s["angleGain"], s["thrustGain"], s["autoPilotOn"]) == (0.01, 0.1, False)
    assert s["startTime"] == 36000.0
    assert len(s["treeX"]) == 11 and len(s["targetX"]) == 11
    # The random sequence is the program's: the same cloud every time.
    assert aerovane.Flight().state()["cloudAltitude"] == s["cloudAltitude"]


@pytest.mark.parametrize("asked", [0.15, 0.1, 0.05, 0.001, 1.0, 1e-6, 0.3333333333])
def test_sample_time_is_stored_in_single_precision(asked):
    assert aerovane.Flight(sample_time=asked).state()["sampleTime"] == float(F32(asked))


@pytest.mark.parametrize("asked", [0.0, -0.1, 1.0000001, 2.0, math.nan, math.inf, 1e39])
def test_unreasonable_sample_times_are_refused(asked):
    with pytest.raises(ValueError, match="sample_time must be above 0 and at most 1 s"):
        aerovane.Flight(sample_time=asked)


def test_run_returns_one_element_per_tick_after_that_tick(flight):
    flight.press("Command7")
    out = flight.run(200)
    assert set(out) >= {"tick", "time", "planeX", "altitude", "speedX", "speedY", "thrust", "wingAngle", "crashed"}
    assert all(len(v) == 200 for v in out.values())
    assert list(out["tick"]) == list(range(1, 201))
    assert out["time"][0] == 0.15 and out["time"][-1] == pytest.approx(200 * 0.15)
    assert out["crashed"].dtype == bool and out["heading"].dtype == np.int64
    # The last row is the state now.
    s = flight.state()
    for key in ("planeX", "altitude", "speedX", "thrust", "wingAngle", "targetClock"):
        assert out[key][-1] == s[key]
    assert flight.ticks == 200


def test_runs_continue_where_the_last_stopped():
    whole = aerovane.Flight()
    whole.press("Command7")
    parts = whole.copy()
    a = whole.run(300)
    b = np.concatenate([parts.run(100)["altitude"], parts.run(0)["altitude"], parts.run(200)["altitude"]])
    assert np.array_equal(a["altitude"], b)
    assert parts.ticks == 300


def test_run_stops_at_a_crash_and_runs_nothing_after(flight):
    # Backwards off the runway's start: a U-turn, then thrust.
    flight.press("Command13")
    for _ in range(40):
        flight.press("Command4")
    out = flight.run(100000)
    assert 0 < len(out["tick"]) < 100000
    assert out["crashed"][-1] and not out["crashed"][:-1].any()
    assert "crashed" in flight.stopped
    assert len(flight.run(10)["tick"]) == 0
    flight.press("Command1")  # Reset flies again
    assert len(flight.run(10)["tick"]) == 10


@pytest.mark.parametrize("step", [0.15, 0.01])
def test_run_seconds_runs_the_nearest_whole_ticks(step):
    f = aerovane.Flight(sample_time=step)
    out = f.run_seconds(3)
    assert len(out["tick"]) == round(3 / float(F32(step)))


def test_a_copy_flies_on_alone(flight):
    flight.press("Command7")
    flight.run(100)
    twin = flight.copy()
    assert twin.state() == flight.state() and twin.ticks == 100
    assert twin.step_figures() == flight.step_figures()
    # The same future from the same present, the random sequence included...
    assert np.array_equal(twin.run(400)["altitude"], flight.copy().run(400)["altitude"])
    # ...and what one does later changes nothing in the other.
    before = flight.state()
    twin.press("Command1")
    twin.set_text("Text3", "100")
    assert flight.state() == before
    flight.run(1)
    assert flight.state()["altitude"] != twin.state()["altitude"]


# (controller thrust, controller wing angle) -> what flies after the limits.
LIMIT = float(F32(F32(22) / F32(7)) / F32(4))


@pytest.mark.parametrize("command,flown", [
    ((300.0, 0.2), (300.0, 0.2)),
    ((800.0, LIMIT), (800.0, LIMIT)),          # exactly at a limit stays
    ((900.0, 1.0), (800.0, LIMIT)),
    ((-5.0, -1.0), (0.0, -LIMIT)),
    ((1e300, -1e300), (800.0, -LIMIT)),
    ((np.float32(12.5), 0), (12.5, 0.0)),      # any number type
])
def test_the_controller_s_commands_go_through_the_limits(flight, command, flown):
    out = flight.run(3, controller=lambda s: command)
    assert (out["thrust"][-1], out["wingAngle"][-1]) == flown


def test_the_controller_sees_the_state_before_each_tick(flight):
    seen = []

    def controller(state):
        seen.append(state)
        return 500.0, 0.1

    out = flight.run(50, controller=controller)
    assert len(seen) == 50
    assert seen[0] == aerovane.Flight().state()
    for i in range(1, 50):
        assert seen[i]["altitude"] == out["altitude"][i - 1]
        assert seen[i]["speedX"] == out["speedX"][i - 1]


def python_autopilot(state, speed_kmh=500.0, altitude_km=3.0):
    """The built-in autopilot's law, written out: the desired values as its
    boxes read them (single precision), the terms in its order."""
    desired_speed = float(F32(speed_kmh)) / 3.6
    desired_altitude = float(F32(float(F32(altitude_km)) * 1000))
    speed_error = desired_speed - abs(state["speedX"])
    vertical_error = 0 - state["speedY"]
    altitude_error = desired_altitude - state["altitude"]
    thrust = state["thrust"] + state["thrustGain"] * (0.5 * speed_error + 1.2 * vertical_error + 0.1 * altitude_error)
    wing = state["angleGain"] * (altitude_error + 0.5 * speed_error + 0.5 * vertical_error)
    return thrust, wing


def test_a_controller_with_the_autopilot_s_law_flies_the_autopilot_s_flight():
    builtin = aerovane.Flight()
    builtin.press("Command7")
    expected = builtin.run(2000)

    calls = []

    def controller(state):
        # The built-in law first acts after the first tick: before it, the
        # commands stand as they are.
        calls.append(1)
        return (state["thrust"], state["wingAngle"]) if len(calls) == 1 else python_autopilot(state)

    ours = aerovane.Flight().run(2000, controller=controller)
    for key in ("planeX", "altitude", "speedX", "speedY"):
        assert np.array_equal(ours[key], expected[key]), key
    # The built-in law writes its commands at the end of a tick, ours
    # before the next: after tick n the state holds ours of tick n, its of n + 1.
    for key in ("thrust", "wingAngle"):
        assert np.array_equal(ours[key][1:], expected[key][:-1]), key


def test_without_a_controller_the_autopilot_flies_on(flight):
    flight.press("Command7")
    flight.run(10, controller=lambda s: (800.0, 0.0))
    # Its own commands are back from the next tick on.
    after = flight.run(1)
    assert after["wingAngle"][0] != 0.0


def test_step_figures_follow_the_autopilot_s_step(flight):
    assert flight.step_figures() == {"speed": {}, "altitude": {}}
    flight.press("Command7")
    out = flight.run_seconds(60)
    figures = flight.step_figures()
    for loop in ("speed", "altitude"):
        assert figures[loop]["stepStartTick"] == 1
        assert set(figures[loop]) <= {"riseTime", "overshootPercent", "peakTime", "settlingTime", "error",
                                      "stepStartTick"}
        assert {"riseTime", "peakTime", "settlingTime", "error"} <= set(figures[loop])
    # The speed's peak is the fastest tick's time since the step began.
    speed = np.abs(out["speedX"]) / 1000 * 3600
    peak = int(np.argmax(speed))
    assert figures["speed"]["peakTime"] == pytest.approx(out["time"][peak] - out["time"][0], abs=1e-9)
    assert figures["speed"]["overshootPercent"] == pytest.approx((speed[peak] - 500) / (500 - speed[0]) * 100, rel=1e-9)


def test_a_run_without_a_controller_lets_other_threads_run():
    # While the ticks fly without the GIL this thread runs on, and finds the
    # flight busy; were the GIL held, it would only ever see it idle.
    import threading
    f = aerovane.Flight()
    f.press("Command7")
    worker = threading.Thread(target=lambda: f.run(2_000_000))
    busy = 0
    worker.start()
    while worker.is_alive():
        try:
            f.ticks
        except RuntimeError as e:
            assert "running in another thread" in str(e)
            busy += 1
    worker.join()
    assert busy > 0
    assert f.ticks == 2_000_000
