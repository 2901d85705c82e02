#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# zpchj-host's --help and its manual page docs/zpchj-host.1 tell the whole of
# the program, and agree:
#   every option the program's sources accept (a "--name" literal in tools/
#     or in the dialog actions of forms/dialog_script.cpp) is named in --help
#     and in the manual page;
#   every subcommand of --help has its own section in the manual page (.SS
#     under COMMANDS), and the manual page describes no other;
#   every exit status of --help is in the manual's EXIT STATUS;
#   the page renders with man -l without a warning from groff.
# The Chinese page docs/zpchj-host.zh_CN.1 and --help under a Chinese locale
# are held to the same. A new subcommand, action or exit status fails here
# until all of them say it.
#
# Usage: manual_test.sh SOURCE_DIR ZPCHJ_HOST
set -euo pipefail

source_dir=$1 host=$2
page=$source_dir/docs/zpchj-host.1
failures=0
fail() {
    echo "manual test: $*" >&2
    failures=$((failures + 1))
}

help=$("$host" --help)
err=$(mktemp)
trap 'rm -f "$err"' EXIT
manual=$(LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -l "$page" 2>"$err") || fail "man -l $page failed"
[[ ! -s $err ]] || { cat "$err" >&2; fail "the manual page renders with warnings"; }

# Options, as words (--pdf-dir is not --pdf).
names() { grep -Eo -- '--[a-z][a-z-]*[a-z]' | sort -u; }
options=$(cat "$source_dir"/tools/*.cpp "$source_dir/forms/dialog_script.cpp" | grep -Eo '"--[a-z][a-z-]*[a-z]' | tr -d '"' | sort -u)
[[ -n $options ]] || fail "no option found in the sources"
for option in $options; do
    grep -qx -- "$option" <<<"$(names <<<"$help")" || fail "--help does not name $option"
    grep -qx -- "$option" <<<"$(names <<<"$manual")" || fail "the manual page does not name $option"
done

# Subcommands: "  name ARGUMENTS" lines of the commands part of --help.
commands=$(sed -n '/^commands:/,/^$/p' <<<"$help" | sed -n 's/^  \([a-z][a-z-]*\)\( .*\)\{0,1\}$/\1/p')
[[ -n $commands ]] || fail "--help lists no command"
sections=$(sed -n '/^\.SH COMMANDS/,/^\.SH /p' "$page" | sed -n 's/^\.SS "\{0,1\}\([^" ]*\).*/\1/p')
for c in $commands; do
    grep -qx -- "$c" <<<"$sections" || fail "the manual page has no section .SS $c under COMMANDS"
done
for s in $sections; do
    grep -qx -- "$s" <<<"$commands" || fail "the manual page describes a command $s that --help does not list"
done

# Exit statuses: "  N  meaning" lines of the exit status part of --help.
statuses=$(sed -n '/^exit status:/,/^$/p' <<<"$help" | sed -n 's/^  \([0-9][0-9]*\)  .*/\1/p')
[[ -n $statuses ]] || fail "--help lists no exit status"
documented=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$page" | sed -n 's/^\.B \([0-9][0-9]*\)$/\1/p')
for n in $statuses; do
    grep -qx -- "$n" <<<"$documented" || fail "the manual's EXIT STATUS lacks $n"
done
for n in $documented; do
    grep -qx -- "$n" <<<"$statuses" || fail "--help lacks the exit status $n of the manual"
done

# The Chinese page and the Chinese --help tell the same: every option, a
# section for every command, every exit status.
page_zh=$source_dir/docs/zpchj-host.zh_CN.1
help_zh=$(LANG=zh_CN.UTF-8 LC_ALL= LC_MESSAGES= LANGUAGE= "$host" --help)
[[ $help_zh != "$help" ]] || fail "--help under LANG=zh_CN.UTF-8 is the English one"
manual_zh=$(LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -l "$page_zh" 2>"$err") || fail "man -l $page_zh failed"
[[ ! -s $err ]] || { cat "$err" >&2; fail "the Chinese manual page renders with warnings"; }
for option in $options; do
    grep -qx -- "$option" <<<"$(names <<<"$help_zh")" || fail "the Chinese --help does not name $option"
    grep -qx -- "$option" <<<"$(names <<<"$manual_zh")" || fail "the Chinese manual page does not name $option"
done
sections_zh=$(sed -n '/^\.SH 命令/,/^\.SH /p' "$page_zh" | sed -n 's/^\.SS "\{0,1\}\([^" ]*\).*/\1/p')
[[ $(sort <<<"$sections_zh") == $(sort <<<"$commands") ]] ||
    fail "the Chinese manual page's sections under 命令 ($(echo $sections_zh)) are not the commands ($(echo $commands))"
documented_zh=$(sed -n '/^\.SH 退出状态/,/^\.SH /p' "$page_zh" | sed -n 's/^\.B \([0-9][0-9]*\)$/\1/p')
[[ $(sort <<<"$documented_zh") == $(sort <<<"$statuses") ]] ||
    fail "the Chinese manual's 退出状态 ($(echo $documented_zh)) are not those of --help ($(echo $statuses))"

if ((failures > 0)); then
    echo "manual test: $failures check(s) failed" >&2
    exit 1
fi
echo "manual test: passed ($(wc -w <<<"$options") options, $(wc -w <<<"$commands") commands, $(wc -w <<<"$statuses") exit statuses)"
