"""aerovane.gain_map: the window's gain-map cells, flown on a thread pool
from a copy of the flight."""

import numpy as np
import pytest

import aerovane


@pytest.fixture(scope="module")
def short_map():
    f = aerovane.Flight()
    return f, aerovane.gain_map(f, grid=25, seconds=30)


def test_the_map_s_arrays_lie_on_the_grid(short_map):
    f, m = short_map
    assert set(m) == {"angle_gain", "thrust_gain", "outcome", "settling_time", "swing", "limit_share"}
    assert all(v.shape == (25, 25) for v in m.values())
    # Row r is one thrust gain, column c one angle gain, each axis rising
    # from a thirtieth to thirty times the present gain.
    assert np.all(m["angle_gain"] == m["angle_gain"][0]) and np.all(m["thrust_gain"].T == m["thrust_gain"][:, 0])
    assert np.all(np.diff(m["angle_gain"][0]) > 0) and np.all(np.diff(m["thrust_gain"][:, 0]) > 0)
    assert m["angle_gain"][0, 12] == 0.01 and m["thrust_gain"][12, 0] == 0.1
    assert m["angle_gain"][0, 0] == pytest.approx(0.01 / 30, rel=1e-2)
    assert set(np.unique(m["outcome"])) <= {"settled", "swinging", "crashed"}
    assert np.all((m["limit_share"] >= 0) & (m["limit_share"] <= 1))
    # The flight itself is untouched.
    assert f.ticks == 0 and f.state() == aerovane.Flight().state()


def fly_cell(angle_gain, thrust_gain, seconds):
    """A cell as a pilot would fly it: gains typed and applied, the autopilot on."""
    f = aerovane.Flight()
    f.press("contparam")
    f.set_text("AngleGainTxtBox", repr(angle_gain))
    f.set_text("ThrustGainTxtBox", repr(thrust_gain))
    f.press("Command18")
    f.press("Command7")
    return f.run_seconds(seconds)


@pytest.mark.parametrize("row,col", [(12, 12), (0, 0), (24, 24), (3, 20), (20, 3)])
def test_a_cell_is_the_flight_its_gains_fly(short_map, row, col):
    _, m = short_map
    out = fly_cell(float(m["angle_gain"][row, col]), float(m["thrust_gain"][row, col]), 30)
    crashed = bool(out["crashed"].any())
    assert (m["outcome"][row, col] == "crashed") == crashed
    if crashed:
        assert m["settling_time"][row, col] == pytest.approx(out["time"][-1])


def test_the_map_is_the_same_every_time(short_map):
    f, m = short_map
    again = aerovane.gain_map(f, grid=25, seconds=30)
    for key in m:
        assert np.array_equal(m[key], again[key]), key
