#!/bin/sh
# Runs cpack with the arguments given, under a UTF-8 locale when the current
# one is not (cmake/utf8_locale.sh says why).
#   scripts/cpack.sh [CPACK_ARGUMENT]...
. "$(dirname "$0")/../cmake/utf8_locale.sh"
exec cpack "$@"
