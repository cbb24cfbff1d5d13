"""The cases every face is held to, from the project's tests/cases/*.tsv (a
file a scheme; their format: tests/support/cases.hpp). Texts are str of one
character a byte, as the package reads a str: "\\xC2\\xA0" is the two bytes of
a UTF-8 NO-BREAK SPACE."""
import pathlib
import re

FOLDER = pathlib.Path(__file__).resolve().parents[2] / "tests" / "cases"


def _text(field):
    r"""A field's bytes, as a str: \t a tab, \\ a backslash, \xHH the byte HH."""
    return re.sub(r"\\(t|x[0-9A-Fa-f]{2}|.)",
                  lambda m: "\t" if m.group(1) == "t" else chr(int(m.group(1)[1:], 16)) if m.group(1)[0] == "x"
                  else m.group(1), field)


def _rows():
    for path in sorted(FOLDER.glob("*.tsv")):
        for line in path.read_text(encoding="ascii").splitlines():
            if line and not line.startswith("#"):
                yield line.split("\t")


EXAMPLES, REFUSALS, PRINTED, FACES = [], [], [], []
for kind, scheme, *fields in _rows():
    if kind == "example":
        data, check, code, *mode = fields
        EXAMPLES.append((scheme, _text(data), check, _text(code), mode[0] if mode else None))
    elif kind == "refused":
        code, text, reason, position = fields
        REFUSALS.append((scheme, _text(text), code == "code", reason, int(position)))
    elif kind == "printed":
        PRINTED.append((scheme, *map(_text, fields)))
    elif kind == "message":
        code, text, reason, position, message, error = fields
        FACES.append((scheme, _text(text), code == "code", "" if reason == "invalid" else reason, int(position),
                      _text(message), error))
    else:
        raise ValueError(f"a case of no known kind: {kind}")
assert EXAMPLES and REFUSALS and PRINTED and FACES, f"no cases in {FOLDER}"
