"""The package's version, written once for the whole project in its VERSION
file; an installed package has it written here by the build instead."""

import os

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "VERSION"),
          encoding="ascii") as _file:
    __version__ = _file.read().strip()
