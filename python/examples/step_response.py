"""The autopilot's step response, as the scope shows it: take-off to the
default 500 km/h and 3 km at the step of 0.15 s, with the step figures.

    python3 step_response.py [OUTPUT_DIR]
"""

import pathlib
import sys

import matplotlib
import matplotlib.pyplot as plt
import numpy as np

import aerovane


def main(out_dir):
    f = aerovane.Flight(sample_time=0.15)
    f.press("Command7")  # Auto-Pilot, with the boxes' 500 km/h and 3 km
    out = f.run_seconds(60)
    figures = f.step_figures()
    for loop, unit in (("speed", "km/h"), ("altitude", "m")):
        shown = ", ".join(f"{k} {v:.2f}" for k, v in sorted(figures[loop].items()) if k != "stepStartTick")
        print(f"{loop} ({unit}): {shown}")

    fig, (speed_ax, altitude_ax) = plt.subplots(2, 1, sharex=True, figsize=(7, 4.5))
    speed_ax.plot(out["time"], np.abs(out["speedX"]) * 3.6)
    speed_ax.axhline(500, color="grey", ls="--", lw=1)
    speed_ax.set_ylabel("speed (km/h)")
    altitude_ax.plot(out["time"], out["altitude"] / 1000)
    altitude_ax.axhline(3, color="grey", ls="--", lw=1)
    altitude_ax.set_ylabel("altitude (km)")
    altitude_ax.set_xlabel("simulated time (s)")
    for ax, loop in ((speed_ax, "speed"), (altitude_ax, "altitude")):
        fig_ = figures[loop]
        # The figures count from the step's first tick.
        t0 = out["time"][fig_["stepStartTick"] - 1]
        if "peakTime" in fig_:
            ax.axvline(t0 + fig_["peakTime"], color="tab:red", lw=0.8, ls=":")
        if "settlingTime" in fig_:
            ax.axvline(t0 + fig_["settlingTime"], color="tab:green", lw=0.8, ls=":")
        ax.set_title(f"{loop}: rise {fig_.get('riseTime', float('nan')):.1f} s, overshoot "
                     f"{fig_.get('overshootPercent', 0):.0f} %, settles {fig_.get('settlingTime', float('nan')):.1f} s",
                     fontsize=9)
    fig.tight_layout()
    path = pathlib.Path(out_dir) / "step_response.png"
    fig.savefig(path, dpi=80)
    print("saved", path)


if __name__ == "__main__":
    matplotlib.use("Agg")
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
