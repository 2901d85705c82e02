#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# zpchj-service's --help and its manual page docs/zpchj-service.1 name every
# option the program's sources accept, and the page renders with man -l
# without a warning from groff.
#
# Usage: manual_test.sh SOURCE_DIR ZPCHJ_SERVICE
set -euo pipefail

source_dir=$1 service=$2
page=$source_dir/docs/zpchj-service.1
failures=0
fail() {
    echo "manual test: $*" >&2
    failures=$((failures + 1))
}

help=$("$service" --help)
err=$(mktemp)
trap 'rm -f "$err"' EXIT
manual=$(LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -l "$page" 2>"$err") || fail "man -l $page failed"
[[ ! -s $err ]] || { cat "$err" >&2; fail "the manual page renders with warnings"; }

names() { grep -Eo -- '--[a-z][a-z-]*[a-z]' | sort -u; }
options=$(cat "$source_dir"/tools/service/*.cpp | grep -Eo '"--[a-z][a-z-]*[a-z]' | tr -d '"' | sort -u)
[[ -n $options ]] || fail "no option found in the sources"
for option in $options; do
    grep -qx -- "$option" <<<"$(names <<<"$help")" || fail "--help does not name $option"
    grep -qx -- "$option" <<<"$(names <<<"$manual")" || fail "the manual page does not name $option"
done
((failures == 0)) || exit 1
echo "manual test: $(wc -w <<<"$options") options named in --help and the manual page"
