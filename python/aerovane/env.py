"""AltitudeSpeedEnv: take off and hold a speed and an altitude, Gymnasium-style.

Observation (float64, 6 values): the speed error in km/h (desired minus
|speedX| in km/h), the altitude error in m (desired minus altitude), speedY in
m/s, the thrust (0 to 800), the wing angle in rad, and the seconds left in the
episode.

Action (2 values): (thrust, wing_angle). They fly as the autopilot's commands
would, through the same limits: thrust cut to 0..800, the wing angle to
+-piValue/4 (piValue = 22/7 in single precision).

Reward per step: -(|speed error| / desired speed + |altitude error| /
desired altitude) * step seconds, so an episode's reward is the time-weighted
error; a crash ends the episode with -100 more.

Episodes start on the runway after reset, at `sample_time` seconds a tick,
`ticks_per_step` ticks a step, and end on a crash (terminated) or after
`episode_seconds` (truncated). With `random_targets`, reset draws the desired
speed (300 to 700 km/h) and altitude (1 to 5 km) from the seeded generator.
"""

import math

import numpy as np

from ._aerovane import Flight

# The program's pi and the wing's limit, as the limits compute them.
_PI_VALUE = float(np.float32(22.0) / np.float32(7.0))
WING_LIMIT = float(np.float32(_PI_VALUE) / np.float32(4.0))
THRUST_MAX = 800.0
CRASH_REWARD = -100.0


class Box:
    """The bounds of an observation or an action (gymnasium.spaces.Box-like)."""

    def __init__(self, low, high, seed=None):
        self.low = np.asarray(low, dtype=np.float64)
        self.high = np.asarray(high, dtype=np.float64)
        self.shape = self.low.shape
        self.dtype = np.float64
        self._rng = np.random.default_rng(seed)

    def seed(self, seed=None):
        self._rng = np.random.default_rng(seed)

    def sample(self):
        low = np.where(np.isfinite(self.low), self.low, -1e6)
        high = np.where(np.isfinite(self.high), self.high, 1e6)
        return self._rng.uniform(low, high)

    def contains(self, x):
        x = np.asarray(x, dtype=np.float64)
        return x.shape == self.shape and bool(np.all(x >= self.low) and np.all(x <= self.high))


class AltitudeSpeedEnv:
    metadata = {"render_modes": []}

    def __init__(self, speed_kmh=500.0, altitude_km=3.0, sample_time=0.15, ticks_per_step=1,
                 episode_seconds=120.0, random_targets=False):
        if ticks_per_step < 1:
            raise ValueError("ticks_per_step must be 1 or more")
        self.speed_kmh = float(speed_kmh)
        self.altitude_km = float(altitude_km)
        self.sample_time = sample_time
        self.ticks_per_step = int(ticks_per_step)
        self.episode_seconds = float(episode_seconds)
        self.random_targets = random_targets
        self.action_space = Box([0.0, -WING_LIMIT], [THRUST_MAX, WING_LIMIT])
        inf = math.inf
        self.observation_space = Box([-inf, -inf, -inf, 0.0, -WING_LIMIT, 0.0],
                                     [inf, inf, inf, THRUST_MAX, WING_LIMIT, self.episode_seconds])
        self.np_random = np.random.default_rng()
        self.flight = None

    def reset(self, seed=None, options=None):
        if seed is not None:
            self.np_random = np.random.default_rng(seed)
            self.action_space.seed(seed)
        if self.random_targets:
            self.speed_kmh = float(self.np_random.uniform(300.0, 700.0))
            self.altitude_km = float(self.np_random.uniform(1.0, 5.0))
        self.flight = Flight(sample_time=self.sample_time)
        # The autopilot's boxes hold the same targets: the scope and a switch
        # to the built-in autopilot see them too.
        self.flight.set_text("Text3", repr(self.speed_kmh))
        self.flight.set_text("Text4", repr(self.altitude_km))
        self._time = 0.0
        state = self.flight.state()
        return self._observe(state), {"time": 0.0, "state": state}

    def step(self, action):
        if self.flight is None:
            raise RuntimeError("call reset() before step()")
        thrust, wing = (float(a) for a in np.asarray(action, dtype=np.float64).reshape(2))
        out = self.flight.run(self.ticks_per_step, controller=lambda state: (thrust, wing))
        ran = len(out["tick"])
        step_seconds = float(out["time"][-1] - self._time) if ran else 0.0
        if ran:
            self._time = float(out["time"][-1])
        state = self.flight.state()
        obs = self._observe(state)
        terminated = bool(ran and out["crashed"][-1]) or not ran
        truncated = not terminated and self._time >= self.episode_seconds - 1e-9
        reward = -(abs(obs[0]) / self.speed_kmh + abs(obs[1]) / (self.altitude_km * 1000.0)) * step_seconds
        if terminated:
            reward += CRASH_REWARD
        return obs, reward, terminated, truncated, {"time": self._time, "crashed": terminated, "state": state}

    def _observe(self, state):
        return np.array([
            self.speed_kmh - abs(state["speedX"]) * 3.6,
            self.altitude_km * 1000.0 - state["altitude"],
            state["speedY"],
            state["thrust"],
            state["wingAngle"],
            max(0.0, self.episode_seconds - self._time),
        ], dtype=np.float64)

    def close(self):
        self.flight = None
