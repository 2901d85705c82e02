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

# Writes into DIR the dialog scripts a host's test hands to the library
# through ZPCHJ_DIALOG_SCRIPT (zpchj-host's actions, one a line): cheque.script
# and list.script each open 打印设置, choose "另存为 PDF", answer the
# confirmation with 确定 and press 打印.
write_print_scripts() {  # DIR
    printf '%s\n' '# the cheque: 打印设置, the PDF printer, 确定 for the confirmation, 打印' \
        '--click Cm5' '--printer 另存为 PDF' '--answer ok' '--click Cm2' >"$1/cheque.script"
    printf '%s\n' '# the sales list: the same, its 打印设置 being Cm1' \
        '--click Cm1' '--printer 另存为 PDF' '--answer ok' '--click Cm2' >"$1/list.script"
}

# Checks what a printing host (tests/install/c_print_host.c, or the same in
# Python) left in DIR: DIR/out lists a cheque and a sales list, each a whole
# one-page PDF in DIR/pdf showing its payee, amount and goods; DIR/err says
# once for each dialog that it ran scripted. ROOT goes before the paths the
# host wrote (the folder it ran chrooted in), empty for none.
check_printed_pdfs() {  # NAME DIR [ROOT]
    local name=$1 dir=$2 root=${3:-} files text
    mapfile -t files <"$dir/out"
    [[ ${#files[@]} == 2 ]] || { fail "$name: wrote ${#files[@]} file(s), not a cheque and a sales list"; return; }
    [[ $(grep -c '^zpchj: .* runs the 4 action(s) of ZPCHJ_DIALOG_SCRIPT=' "$dir/err") == 2 ]] ||
        fail "$name: stderr does not say once for each dialog that it ran scripted: $(cat "$dir/err")"
    for file in "${files[@]}"; do
        [[ $root$(dirname "$file") == "$dir/pdf" ]] || fail "$name: $file is not in its PDF folder"
        pdfinfo "$root$file" 2>/dev/null | grep -q '^Pages: *1$' || fail "$name: $file is no whole one-page PDF"
    done
    text=$(pdftotext "$root${files[0]}" - 2>/dev/null || true)
    for word in 北京某某商贸有限公司 12345.67 壹万贰仟叁佰肆拾伍元陆角柒分; do
        grep -qF "$word" <<<"$text" || fail "$name: the cheque's PDF does not show $word: $text"
    done
    text=$(pdftotext "$root${files[1]}" - 2>/dev/null || true)
    for word in 上海某某科技有限公司 办公椅 916.00 119.08; do
        grep -qF "$word" <<<"$text" || fail "$name: the sales list's PDF does not show $word: $text"
    done
}

# Runs a printing host (COMMAND... PDF_FOLDER CHEQUE_SCRIPT LIST_SCRIPT:
# tests/install/c_print_host.c or python_print_host.py) with no display, so
# its dialogs go offscreen by themselves, with settings and runtime folders of
# its own in a new folder under $work and no print service to ask, and
# checks what it printed (check_printed_pdfs). VAR=value words before "--" go
# into its environment.
print_scripted_to_pdf() {  # NAME [VAR=value...] -- COMMAND...
    local name=$1 dir vars=()
    shift
    while [[ $1 != -- ]]; do vars+=("$1") && shift; done
    shift
    dir=$(mktemp -d "$work/scripted.XXXXXX")
    mkdir -p "$dir/config" "$dir/runtime" && chmod 700 "$dir/runtime"
    write_print_scripts "$dir"
    if ! env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u ZPCHJ_LIBRARY -u ZPCHJ_DIALOG_SCRIPT "${vars[@]}" XDG_CONFIG_HOME="$dir/config" \
        XDG_RUNTIME_DIR="$dir/runtime" CUPS_SERVER="$dir/no-cups.sock" timeout 120 \
        "$@" "$dir/pdf" "$dir/cheque.script" "$dir/list.script" >"$dir/out" 2>"$dir/err"; then
        cat "$dir/err" >&2
        fail "$name: did not print the cheque and the sales list"
        return
    fi
    check_printed_pdfs "$name" "$dir"
}
