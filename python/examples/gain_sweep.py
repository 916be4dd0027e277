"""A gain sweep: the 25 x 25 gain map around the default gains, each cell a
120-s take-off at the step of 0.15 s, flown on every core.

    python3 gain_sweep.py [OUTPUT_DIR] [SECONDS]
"""

import pathlib
import sys
import time

import matplotlib
import matplotlib.pyplot as plt
import numpy as np

import aerovane

COLOURS = {"settled": 2, "swinging": 1, "crashed": 0}


def main(out_dir, seconds):
    f = aerovane.Flight(sample_time=0.15)
    start = time.perf_counter()
    m = aerovane.gain_map(f, grid=25, seconds=seconds)
    took = time.perf_counter() - start
    counts = {k: int(np.sum(m["outcome"] == k)) for k in COLOURS}
    print(f"625 cells of {seconds} s in {took:.1f} s:", ", ".join(f"{v} {k}" for k, v in counts.items()))
    settled = m["outcome"] == "settled"
    if settled.any():
        best = np.unravel_index(np.argmin(np.where(settled, m["settling_time"], np.inf)), settled.shape)
        print(f"fastest to settle: angle gain {m['angle_gain'][best]:g}, thrust gain {m['thrust_gain'][best]:g}, "
              f"{m['settling_time'][best]:.1f} s")

    codes = np.vectorize(COLOURS.get)(m["outcome"])
    fig, ax = plt.subplots(figsize=(6, 5))
    extent = [np.log10(m["angle_gain"][0, 0]), np.log10(m["angle_gain"][0, -1]),
              np.log10(m["thrust_gain"][0, 0]), np.log10(m["thrust_gain"][-1, 0])]
    ax.imshow(codes, origin="lower", extent=extent, cmap=matplotlib.colors.ListedColormap(
        ["tab:red", "tab:orange", "tab:green"]), vmin=0, vmax=2, aspect="auto")
    ax.plot(np.log10(0.01), np.log10(0.1), "k+", ms=12)
    ax.set_xlabel("log10 angle gain")
    ax.set_ylabel("log10 thrust gain")
    ax.set_title("green settled, orange swinging, red crashed")
    fig.tight_layout()
    path = pathlib.Path(out_dir) / "gain_sweep.png"
    fig.savefig(path, dpi=80)
    print("saved", path)


if __name__ == "__main__":
    matplotlib.use("Agg")
    main(sys.argv[1] if len(sys.argv) > 1 else ".", int(sys.argv[2]) if len(sys.argv) > 2 else 120)
