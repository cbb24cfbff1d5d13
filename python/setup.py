"""Bundles kelvorn_ext into the package when one is at hand, which makes the
wheel one for this platform; without one the package uses the system's.

The library bundled is the one that KELVORN_EXT_LIBRARY names (scripts/build.sh
names the one it has just built), else the one built in this checkout
(build/native/lib); stripped, as the packages hold it. Whatever an earlier
build left in the build folder is removed first, so that no stale library or
module reaches the wheel.
"""
import os
import shutil
import subprocess
import sys

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py

here = os.path.dirname(os.path.abspath(__file__))
bundled_name = "kelvorn_ext.dll" if sys.platform == "win32" else "libkelvorn_ext.so.1"


def library_to_bundle():
    named = os.environ.get("KELVORN_EXT_LIBRARY")
    if named:
        return named
    built = os.path.join(here, "..", "build", "native", "lib", bundled_name)
    return built if os.path.exists(built) else None


def project_version():
    """The version, written once for the project in the checkout's VERSION file."""
    with open(os.path.join(here, "..", "VERSION"), encoding="ascii") as file:
        return file.read().strip()


class BuildPy(build_py):
    def run(self):
        shutil.rmtree(os.path.join(self.build_lib, "kelvorn"), ignore_errors=True)
        super().run()
        # The installed package has no checkout to read its version from.
        with open(os.path.join(self.build_lib, "kelvorn", "_version.py"), "w", encoding="ascii") as file:
            file.write(f'"""The package\'s version."""\n\n__version__ = "{project_version()}"\n')
        library = library_to_bundle()
        if library:
            target = os.path.join(self.build_lib, "kelvorn", bundled_name)
            shutil.copyfile(library, target)
            shutil.copymode(library, target)
            if sys.platform != "win32":
                # The symbols and debug information stay with the build.
                subprocess.run([os.environ.get("STRIP", "strip"), target], check=True)
        else:
            print("kelvorn: no kelvorn_ext library to bundle; the installed package uses the system's",
                  file=sys.stderr)


class PlatformDistribution(Distribution):
    """With the library, a package for this platform: installed where
    platform code goes, its wheel tagged for the platform."""

    def has_ext_modules(self):
        return library_to_bundle() is not None


commands = {"build_py": BuildPy}
try:
    from wheel.bdist_wheel import bdist_wheel

    class PlatformWheel(bdist_wheel):
        """Any Python 3 on this platform: the library is loaded through
        ctypes, not as an extension of one Python."""

        def get_tag(self):
            python, abi, platform = super().get_tag()
            return ("py3", "none", platform) if not self.root_is_pure else (python, abi, platform)

    commands["bdist_wheel"] = PlatformWheel
except ImportError:
    pass

setup(version=project_version(), cmdclass=commands, distclass=PlatformDistribution)
