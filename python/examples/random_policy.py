"""The environment driven by a random policy: a few episodes of uniformly
random (thrust, wing angle), each action held for ten ticks.

    python3 random_policy.py [OUTPUT_DIR] [EPISODES]
"""

import pathlib
import sys

import numpy as np

import aerovane


def main(out_dir, episodes):
    env = aerovane.AltitudeSpeedEnv(ticks_per_step=10, episode_seconds=60)
    lines = []
    for episode in range(episodes):
        obs, info = env.reset(seed=episode)
        total, steps, terminated, truncated = 0.0, 0, False, False
        while not (terminated or truncated):
            obs, reward, terminated, truncated, info = env.step(env.action_space.sample())
            total += reward
            steps += 1
        end = "crashed" if terminated else "flew to the end"
        lines.append(f"episode {episode}: {steps} steps, reward {total:.1f}, {end} at {info['time']:.1f} s, "
                     f"altitude error {obs[1]:.0f} m")
        print(lines[-1])
    path = pathlib.Path(out_dir) / "random_policy.txt"
    path.write_text("\n".join(lines) + "\n")
    print("saved", path)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".", int(sys.argv[2]) if len(sys.argv) > 2 else 3)
