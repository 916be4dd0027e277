"""A hand-written PID autopilot against the built-in one, on the same flight:
take-off from the runway to 500 km/h and 3 km at the step of 0.15 s.

The built-in autopilot is a state-feedback law that adds a correction to the
thrust and sets the wing angle outright. Ours is two PID loops: the thrust
holds the speed (with a feed-forward near the cruise thrust), the wing holds
the altitude through a climb rate it asks for. Both fly through the same
limits. Prints each one's step figures and saves a plot.

    python3 pid_autopilot.py [OUTPUT_DIR]
"""

import pathlib
import sys

import matplotlib
import matplotlib.pyplot as plt
import numpy as np

import aerovane

SPEED_KMH, ALTITUDE_M, SECONDS = 500.0, 3000.0, 120.0
CLIMB = 100.0  # m/s


class Pid:
    def __init__(self, kp, ki, kd, low, high):
        self.kp, self.ki, self.kd, self.low, self.high = kp, ki, kd, low, high
        self.integral, self.last = 0.0, None

    def __call__(self, error, dt, rate=None):
        derivative = rate if rate is not None else (0.0 if self.last is None else (error - self.last) / dt)
        self.last = error
        out = self.kp * error + self.ki * self.integral + self.kd * derivative
        # Integrate only while the output is not pinned at a limit.
        if self.low < out < self.high:
            self.integral += error * dt
        return min(max(out, self.low), self.high)


def pid_controller(dt):
    speed = Pid(kp=4.0, ki=0.4, kd=0.0, low=-300.0, high=600.0)
    climb = Pid(kp=0.004, ki=0.0, kd=0.0, low=-0.6, high=0.6)

    def control(state):
        speed_kmh = abs(state["speedX"]) * 3.6
        thrust = 200.0 + speed(SPEED_KMH - speed_kmh, dt)
        # The altitude error asks for a climb rate (m/s, at most CLIMB); the
        # wing angle follows the difference.
        wanted_climb = max(-CLIMB, min(CLIMB, 0.1 * (ALTITUDE_M - state["altitude"])))
        wing = climb(wanted_climb - state["speedY"], dt) * 5
        return thrust, wing
    return control


def settling(t, values, target, band):
    outside = np.flatnonzero(np.abs(values - target) > band)
    return None if len(outside) == len(values) else (t[outside[-1] + 1] if len(outside) else t[0])


def figures(out):
    t = out["time"] - out["time"][0]
    speed = np.abs(out["speedX"]) * 3.6
    return {
        "crashed": bool(out["crashed"].any()),
        "speed overshoot %": (speed.max() - SPEED_KMH) / SPEED_KMH * 100,
        "altitude overshoot m": out["altitude"].max() - ALTITUDE_M,
        "speed settles (±2 %) s": settling(t, speed, SPEED_KMH, 0.02 * SPEED_KMH),
        "altitude settles (±2 %) s": settling(t, out["altitude"], ALTITUDE_M, 0.02 * (ALTITUDE_M - 540)),
        "mean |speed error| km/h": float(np.mean(np.abs(speed - SPEED_KMH))),
    }


def main(out_dir):
    builtin = aerovane.Flight(sample_time=0.15)
    builtin.press("Command7")
    ours = builtin.copy()  # the same flight, autopilot and all; ours stands in for it
    dt = builtin.state()["sampleTime"]
    a = builtin.run_seconds(SECONDS)
    b = ours.run_seconds(SECONDS, controller=pid_controller(dt))

    for name, out in (("built-in", a), ("PID", b)):
        print(f"{name:9s}", ", ".join(f"{k} {v:.1f}" if isinstance(v, float) else f"{k} {v}"
                                      for k, v in figures(out).items()))

    fig, axes = plt.subplots(3, 1, sharex=True, figsize=(8, 7))
    for name, out in (("built-in autopilot", a), ("hand-written PID", b)):
        axes[0].plot(out["time"], np.abs(out["speedX"]) * 3.6, label=name)
        axes[1].plot(out["time"], out["altitude"] / 1000, label=name)
        axes[2].plot(out["time"], out["thrust"], label=name)
    axes[0].axhline(SPEED_KMH, color="grey", ls="--")
    axes[1].axhline(ALTITUDE_M / 1000, color="grey", ls="--")
    axes[0].set_ylabel("speed (km/h)")
    axes[1].set_ylabel("altitude (km)")
    axes[2].set_ylabel("thrust")
    axes[2].set_xlabel("simulated time (s)")
    axes[0].legend()
    fig.suptitle("Take-off to 500 km/h and 3 km, step 0.15 s")
    fig.tight_layout()
    path = pathlib.Path(out_dir) / "pid_autopilot.png"
    fig.savefig(path, dpi=80)
    print("saved", path)


if __name__ == "__main__":
    matplotlib.use("Agg")
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
