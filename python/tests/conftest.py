"""What the module's tests share: the command line they compare with, and the fixed day."""

import os
import pathlib
import subprocess

import pytest

# Every test judges against this day, never the clock's.
TODAY = "2025-06-01"

SOURCE = pathlib.Path(os.environ.get("QUENLOR_SOURCE", pathlib.Path(__file__).parents[2]))


@pytest.fixture(scope="session")
def cli():
    """The quenlor-cli of the same build."""
    path = os.environ.get("QUENLOR_CLI")
    if not path:
        pytest.skip("QUENLOR_CLI names no quenlor-cli")
    return path


def run_cli(cli, *args, data=None):
    return subprocess.run([cli, *args], input=data, capture_output=True, check=False)
