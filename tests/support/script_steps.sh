# SPDX-License-Identifier: Apache-2.0
# Sourced by the shell tests: a failure count and a quiet step runner.
# The test sets test_name (as it names itself in messages) and work (its
# temporary folder) first, and reports the count of failed checks at its end.

failures=0

# Counts a failed check and says which; the test goes on.
fail() {
    echo "$test_name: $*" >&2
    failures=$((failures + 1))
}

# Runs a step quietly, showing its output only when it fails; a failed step
# ends the test.
step() {
    local what=$1
    shift
    if ! "$@" >"$work/step.log" 2>&1; then
        cat "$work/step.log" >&2
        echo "$test_name: $what failed" >&2
        exit 1
    fi
}

# Runs tests/install/cxx_host/print_host, which prints a cheque to PDF through
# the dialog, offscreen, with settings and runtime folders of its own in a new
# folder under $work and no print service to ask (CUPS_SERVER names a socket
# that is not there), and checks that it wrote one one-page PDF there.
# VAR=value words go into its environment.
print_cheque_to_pdf() {  # NAME PROGRAM [VAR=value...]
    local name=$1 program=$2 dir file
    shift 2
    dir=$(mktemp -d "$work/print.XXXXXX")
    mkdir -p "$dir/config" "$dir/runtime" && chmod 700 "$dir/runtime"
    file=$(env "$@" QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/runtime" \
        CUPS_SERVER="$dir/no-cups.sock" "$program" "$dir/pdf") || { fail "$name: no cheque printed"; return; }
    [[ $(dirname "$file") == "$dir/pdf" ]] && pdfinfo "$file" | grep -q '^Pages: *1$' ||
        fail "$name: no one-page PDF in $dir/pdf: $file"
}
