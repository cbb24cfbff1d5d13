"""The package's errors under the names python-stdnum's code catches them
by: ``from kelvorn.exceptions import InvalidChecksum`` where code had
``from stdnum.exceptions import InvalidChecksum``. They are kelvorn's own
classes, ``ValueError`` subclasses, not stdnum's."""
from . import InvalidChecksum, InvalidComponent, InvalidFormat, InvalidLength, ValidationError

__all__ = ["ValidationError", "InvalidFormat", "InvalidChecksum", "InvalidLength", "InvalidComponent"]
