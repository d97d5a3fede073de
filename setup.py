"""Builds the extension quenlor._core with the project's CMake (python/CMakeLists.txt), so that
pip and `make build` compile the same sources with the same flags. The version is the one of
cmake/version.cmake."""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent
VERSION = re.search(r"set\(QUENLOR_VERSION ([0-9.]+)\)",
                    (ROOT / "cmake" / "version.cmake").read_text()).group(1)


class CMakeBuild(build_ext):
    """Configures an engine-only build with the Python module and copies the module out."""

    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                        "-DQUENLOR_WINDOW=OFF", "-DQUENLOR_CLI=OFF", "-DQUENLOR_TESTS=OFF",
                        "-DQUENLOR_BENCH=OFF", "-DQUENLOR_PYTHON=ON",
                        f"-DPython3_EXECUTABLE={sys.executable}"], check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "quenlor_python",
                        "-j", str(os.cpu_count() or 1)], check=True)
        built = next((build / "python" / "quenlor").glob("_core*.so"))
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(version=VERSION, ext_modules=[Extension("quenlor._core", sources=[])],
      cmdclass={"build_ext": CMakeBuild})
