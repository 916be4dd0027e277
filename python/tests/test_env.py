"""AltitudeSpeedEnv: Gymnasium's reset/step contract on the module's flight."""

import numpy as np
import pytest

import aerovane
from aerovane.env import CRASH_REWARD, WING_LIMIT


def test_reset_gives_an_observation_and_info():
    env = aerovane.AltitudeSpeedEnv()
    obs, info = env.reset(seed=1)
    assert obs.shape == env.observation_space.shape == (6,)
    assert obs[0] == pytest.approx(500.0) and obs[1] == pytest.approx(3000 - 540)
    assert info["time"] == 0.0 and info["state"]["altitude"] == 540
    assert env.observation_space.contains(obs)


def test_a_step_flies_the_action_for_its_ticks():
    env = aerovane.AltitudeSpeedEnv(ticks_per_step=4)
    env.reset()
    obs, reward, terminated, truncated, info = env.step(np.array([900.0, 2.0]))
    # Through the limits, as the autopilot's commands.
    assert obs[3] == 800.0 and obs[4] == WING_LIMIT
    assert info["time"] == pytest.approx(4 * 0.15)
    assert reward < 0 and not terminated and not truncated


def test_the_same_actions_give_the_same_episode():
    def episode():
        env = aerovane.AltitudeSpeedEnv(random_targets=True)
        obs, _ = env.reset(seed=7)
        rng = np.random.default_rng(3)
        seen = [obs]
        for _ in range(50):
            obs, *_ = env.step(env.action_space.low + rng.random(2) * (env.action_space.high - env.action_space.low))
            seen.append(obs)
        return np.array(seen), env.speed_kmh
    a, b = episode(), episode()
    assert np.array_equal(a[0], b[0]) and a[1] == b[1] and 300 <= a[1] <= 700


def test_the_episode_is_truncated_at_its_length():
    env = aerovane.AltitudeSpeedEnv(episode_seconds=3.0)
    env.reset()
    done = []
    for _ in range(25):
        *_, terminated, truncated, _ = env.step((0.0, 0.0))
        done.append((terminated, truncated))
    assert done[18] == (False, False) and done[19] == (False, True)  # 20 ticks of 0.15 s


def test_a_crash_ends_the_episode_with_its_penalty():
    env = aerovane.AltitudeSpeedEnv(ticks_per_step=10)
    env.reset()
    # Off the ground at full thrust and wing, then straight down.
    for _ in range(40):
        env.step((800.0, WING_LIMIT))
    for _ in range(200):
        obs, reward, terminated, truncated, info = env.step((0.0, -WING_LIMIT))
        if terminated:
            break
    assert terminated and info["crashed"] and reward <= CRASH_REWARD
