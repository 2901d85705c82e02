#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# zpchj-service's --help and its manual pages docs/zpchj-service.1 and
# docs/zpchj-service.zh_CN.1 name every option the program's sources accept,
# and the pages render with man -l without a warning from groff.
#
# Usage: manual_test.sh SOURCE_DIR ZPCHJ_SERVICE
set -euo pipefail

source_dir=$1 service=$2
failures=0
fail() {
    echo "manual test: $*" >&2
    failures=$((failures + 1))
}

help=$("$service" --help)
err=$(mktemp)
trap 'rm -f "$err"' EXIT
names() { grep -Eo -- '--[a-z][a-z-]*[a-z]' | sort -u; }
options=$(cat "$source_dir"/tools/service/*.cpp | grep -Eo '"--[a-z][a-z-]*[a-z]' | tr -d '"' | sort -u)
[[ -n $options ]] || fail "no option found in the sources"
for option in $options; do
    grep -qx -- "$option" <<<"$(names <<<"$help")" || fail "--help does not name $option"
done
for page in "$source_dir/docs/zpchj-service.1" "$source_dir/docs/zpchj-service.zh_CN.1"; do
    manual=$(LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -l "$page" 2>"$err") || fail "man -l $page failed"
    [[ ! -s $err ]] || { cat "$err" >&2; fail "$page renders with warnings"; }
    for option in $options; do
        grep -qx -- "$option" <<<"$(names <<<"$manual")" || fail "$page does not name $option"
    done
done
((failures == 0)) || exit 1
echo "manual test: $(wc -w <<<"$options") options named in --help and both manual pages"
