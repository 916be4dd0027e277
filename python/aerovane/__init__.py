"""Aerovane's flight driven from Python.

    import aerovane
    f = aerovane.Flight(sample_time=0.15)
    f.press("Command7")                 # Auto-Pilot on
    out = f.run_seconds(60)             # dict of NumPy arrays, one element a tick
    print(out["altitude"][-1], f.step_figures()["altitude"])

Flight is the window's flight without the window: the same handlers and the
same tick, on a clock of 1 ms a tick. See docs/python.md.
"""

from ._aerovane import Flight, FlightError, gain_map, load_flight
from .env import AltitudeSpeedEnv

__all__ = ["Flight", "FlightError", "gain_map", "load_flight", "AltitudeSpeedEnv"]

try:  # Gymnasium is optional: with it, the environment has an id of its own.
    import gymnasium as _gymnasium
except ImportError:
    pass
else:
    if "Aerovane/AltitudeSpeed-v0" not in _gymnasium.registry:
        _gymnasium.register(id="Aerovane/AltitudeSpeed-v0", entry_point="aerovane.env:AltitudeSpeedEnv")
