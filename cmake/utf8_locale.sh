# Sourced by the scripts that run CPack or Wine: a UTF-8 locale when the
# current one is not. Under the POSIX locale, the one a container or a CI
# runner has when nothing sets LANG, neither can name a path with a
# non-ASCII character: CMake's archives (the .tar.gz, .zip and .deb
# packages) fail to read it, and Wine cannot map it to a Windows path.
case $(locale charmap 2>/dev/null) in
    UTF-8) ;;
    *) LC_ALL=C.UTF-8 && export LC_ALL ;;
esac
