#!/bin/sh
# Runs cpack with the arguments given, under a UTF-8 locale when the current
# one is not: CMake's archives (the .tar.gz, .zip and .deb packages) cannot
# name a path with a non-ASCII character under the POSIX locale, the one a
# container or a CI runner has when nothing sets LANG.
#   scripts/cpack.sh [CPACK_ARGUMENT]...
case $(locale charmap 2>/dev/null) in
    UTF-8) ;;
    *) LC_ALL=C.UTF-8 && export LC_ALL ;;
esac
exec cpack "$@"
