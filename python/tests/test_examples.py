"""Each example runs to its end with the Agg backend and leaves its output."""

import os
import pathlib
import subprocess
import sys

import pytest

import aerovane

EXAMPLES = pathlib.Path(__file__).parent.parent / "examples"


@pytest.mark.parametrize("script,args,output,says", [
    ("step_response.py", [], "step_response.png", "speed (km/h): error"),
    ("gain_sweep.py", ["20"], "gain_sweep.png", "625 cells of 20 s"),
    ("pid_autopilot.py", [], "pid_autopilot.png", "PID       crashed False"),
    ("random_policy.py", ["2"], "random_policy.txt", "episode 1:"),
])
def test_the_example_runs(tmp_path, script, args, output, says):
    # The module the tests import, wherever the example runs from.
    package_root = str(pathlib.Path(aerovane.__file__).resolve().parent.parent)
    env = dict(os.environ, MPLBACKEND="Agg", PYTHONPATH=package_root)
    done = subprocess.run([sys.executable, str(EXAMPLES / script), str(tmp_path)] + args, env=env,
                          capture_output=True, text=True, timeout=300, cwd=tmp_path)
    assert done.returncode == 0, done.stderr
    assert says in done.stdout
    made = tmp_path / output
    assert made.is_file() and made.stat().st_size > 100
    if output.endswith(".png"):
        assert made.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
