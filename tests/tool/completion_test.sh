#!/bin/bash
# The bash completion of kelvorn against the built tool: options, schemes by
# tag and alias, modes, and files after -f.
#   completion_test.sh COMPLETION_SCRIPT TOOL_DIRECTORY
set -u
# shellcheck source=/dev/null
source "$1"
PATH=$2:$PATH
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
touch "$scratch/codes.txt"

failures=0
# expect WANTED WORD...: completing the last word of the command line gives
# WANTED, sorted, each followed by a space.
expect() {
    local wanted=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _kelvorn
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | grep -v '^$' | tr '\n' ' ')
    if [ "$got" != "$wanted" ]; then
        echo "completing [$*]: got [$got], wanted [$wanted]"
        failures=$((failures + 1))
    fi
}

expect "--all --as-export --compact --complete --csv --delimiter --field --file --format --header --help --lax --length --list --profile --verify --version " kelvorn --
expect "--verify --version " kelvorn --ve
expect "--all --as-export --compact --complete --csv --delimiter --field --file --format --header --help --lax --length --list --profile --verify --version -f -h " kelvorn -
expect "--field --file " kelvorn --fi
expect "--lax --length --list " kelvorn Loons 123 --l
expect "Loons " kelvorn L
expect "lei luhn " kelvorn l
expect "isbn isbn-10 isbn-10-rule isbn-13 " kelvorn isb
expect "Loons " kelvorn --verify -f x Lo
expect "codabar code39 " kelvorn cod
expect "M10W21 M10W31 M11W1_0 M11W2_7 M16 M43 " kelvorn M
expect "mod10 mod10-12 mod10-21 mod10-31 " kelvorn mod10
expect "dr sr " kelvorn 7CHK 123 ""
expect "sr " kelvorn --complete mod9 123 s
expect "dr sr " kelvorn -f - 2 ""
expect "dr sr " kelvorn --file=x CHECK_DIGIT_9chk ""
expect "" kelvorn Loons 123 ""
expect "" kelvorn -f - Loons ""
expect "" kelvorn 7CHK 123 dr ""
expect "$scratch/codes.txt " kelvorn -f "$scratch/co"
expect "$scratch/codes.txt " kelvorn Loons --file "$scratch/c"
expect "" kelvorn -- -
expect "" kelvorn --field ""
expect "" kelvorn -f x --delimiter ""
expect "Loons " kelvorn --field 2 --delimiter , -f x Lo
expect "dr sr " kelvorn --field 2 -f x 7CHK ""
expect "--profile " kelvorn --pro
expect "" kelvorn --profile --length ""
expect "Loons " kelvorn --profile --length 9 Lo

if [ "$failures" -ne 0 ]; then
    echo "completion: $failures failed"
    exit 1
fi
echo "completion: all passed"
