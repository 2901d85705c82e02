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
