#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the build into a temporary prefix, checks the layout, and builds
# and runs hosts that see nothing but the installed copy:
#   a C host compiled with `pkg-config --cflags --libs zpchj`, run with
#     LD_LIBRARY_PATH pointing at the prefix, and another that prints a
#     cheque and a sales list to PDF through the dialogs, each played by a
#     dialog script (ZPCHJ_DIALOG_SCRIPT);
#   a C++ host compiled with `pkg-config --cflags --libs zpchj-cxx`, and the
#     same configured with find_package(zpchj), run through the run path
#     CMake gives it to the prefix;
#   the installed zpchj-host, whose --version must be VERSION;
#   the installed Python package, which must load the installed library,
#     and print both documents as the C host does.
#
# Usage: install_test.sh BUILD_DIR VERSION LIBDIR PYTHONDIR
# Environment: ZPCHJ_CMAKE, ZPCHJ_GENERATOR, CC, CXX, ZPCHJ_HOST_FLAGS (extra
# compile and link flags for the hosts), ZPCHJ_PYTHON (empty: no Python
# check), ZPCHJ_PYTHON_ENV (VAR=value words for the interpreter).
set -euo pipefail

build=$1 version=$2 libdir=$3 pythondir=$4
here=$(cd "$(dirname "$0")" && pwd)
cmake=${ZPCHJ_CMAKE:-cmake}
host_flags=${ZPCHJ_HOST_FLAGS:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/zpchj-install-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
lib=$prefix/$libdir
test_name="install test"
source "$(cd "$(dirname "$0")" && pwd)/../support/script_steps.sh"

step "cmake --install" "$cmake" --install "$build" --prefix "$prefix"

# The library: the real file, the SONAME link programs load, the link that
# -lzpchj finds; no run path, so that nothing is looked up in the build tree.
major=${version%%.*}
real=$lib/libzpchj.so.$version
[[ -f $real && ! -L $real ]] || fail "$real is missing or not a file"
[[ $(readlink "$lib/libzpchj.so.$major" || true) == "libzpchj.so.$version" ]] ||
    fail "libzpchj.so.$major does not link to libzpchj.so.$version"
[[ $(readlink "$lib/libzpchj.so" || true) == "libzpchj.so.$major" ]] ||
    fail "libzpchj.so does not link to libzpchj.so.$major"
dynamic=$(readelf -d "$real")
grep -q "Library soname: \[libzpchj.so.$major\]" <<<"$dynamic" ||
    fail "SONAME is not libzpchj.so.$major: $(grep SONAME <<<"$dynamic" || echo none)"
if grep -E '\((RPATH|RUNPATH)\)' <<<"$dynamic" >&2; then
    fail "the installed library carries a run path"
fi
for f in "$libdir/pkgconfig/zpchj.pc" "$libdir/pkgconfig/zpchj-cxx.pc" "$libdir/cmake/zpchj/zpchjConfig.cmake" \
         "$libdir/cmake/zpchj/zpchjConfigVersion.cmake"; do
    [[ -f $prefix/$f ]] || fail "$f is not installed"
done
# One public tree <zpchj/...>, and beside it only the headers that keep the
# include lines of 0.2 working by forwarding to it.
headers=$(cd "$prefix/include" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')
[[ $headers == "zpchj/automation/zpchj.h zpchj/core/runtime_error.h zpchj/currency.hpp zpchj/numerals/currency.h zpchj/print/print_outcome.h zpchj/print_outcome.hpp zpchj/runtime_error.hpp zpchj/zpchj.h zpchj/zpchj.hpp " ]] ||
    fail "the installed headers are not the public tree: $headers"
if grep -n '#include "' -r "$prefix/include" >&2; then
    fail "an installed header includes a header by a path of the source tree"
fi

# The installed host program tells the project's version.
[[ $("$prefix/bin/zpchj-host" --version) == "zpchj-host $version" ]] ||
    fail "zpchj-host --version gives \"$("$prefix/bin/zpchj-host" --version)\", not zpchj-host $version"

# Which libzpchj a program loads, as the dynamic loader resolves it.
loaded_zpchj() {
    ldd "$1" | sed -n 's/^[[:space:]]*libzpchj\.so[^ ]* => \([^ ]*\).*/\1/p'
}

# A C host with pkg-config, against the installed copy only.
export PKG_CONFIG_PATH=$lib/pkgconfig
[[ $(pkg-config --variable=prefix zpchj) == "$prefix" ]] ||
    fail "zpchj.pc names the prefix $(pkg-config --variable=prefix zpchj), not $prefix"
[[ $(pkg-config --modversion zpchj) == "$version" ]] || fail "zpchj.pc gives another version"
# shellcheck disable=SC2046,SC2086 # the flags are words
step "building the C host" "${CC:-cc}" -std=c11 -Wall -Wextra -Werror $host_flags \
    -o "$work/c_host" "$here/c_host.c" $(pkg-config --cflags --libs zpchj)
readelf -d "$work/c_host" | grep -q 'Shared library: \[libzpchj.so.'"$major"'\]' ||
    fail "the C host does not need libzpchj.so.$major"
[[ $(LD_LIBRARY_PATH=$lib loaded_zpchj "$work/c_host") == "$real" || \
   $(LD_LIBRARY_PATH=$lib loaded_zpchj "$work/c_host") == "$lib/libzpchj.so.$major" ]] ||
    fail "the C host loads $(LD_LIBRARY_PATH=$lib loaded_zpchj "$work/c_host"), not the installed library"
LD_LIBRARY_PATH=$lib "$work/c_host" "$version" || fail "the C host failed"

# A C host with pkg-config prints a cheque and a sales list to PDF through the
# dialogs, each played by the dialog script that ZPCHJ_DIALOG_SCRIPT names.
# shellcheck disable=SC2046,SC2086 # the flags are words
step "building the printing C host" "${CC:-cc}" -std=c11 -Wall -Wextra -Werror $host_flags \
    -o "$work/c_print_host" "$here/c_print_host.c" $(pkg-config --cflags --libs zpchj)
print_scripted_to_pdf "the printing C host" LD_LIBRARY_PATH="$lib" -- "$work/c_print_host"

# A C++ host with pkg-config: zpchj-cxx brings Qt6 Core and C++20 with it.
[[ $(pkg-config --modversion zpchj-cxx) == "$version" ]] || fail "zpchj-cxx.pc gives another version"
# shellcheck disable=SC2046,SC2086 # the flags are words
step "building the C++ host with pkg-config" "${CXX:-c++}" -Wall -Wextra -Werror $host_flags \
    -o "$work/cxx_host_pc" "$here/cxx_host/main.cpp" $(pkg-config --cflags --libs zpchj-cxx)
LD_LIBRARY_PATH=$lib "$work/cxx_host_pc" || fail "the C++ host built with pkg-config failed"

# The include lines of 0.2 still compile, through the forwarding headers.
# shellcheck disable=SC2046 # the flags are words
printf '#include <automation/zpchj.h>\n#include <core/runtime_error.h>\n#include <zpchj.h>\n' >"$work/old_lines.cpp"
step "compiling the include lines of 0.2" "${CXX:-c++}" -fsyntax-only "$work/old_lines.cpp" $(pkg-config --cflags zpchj-cxx)

# A C++ host with find_package; the package registry is left out so that only
# the prefix can answer.
step "configuring the C++ host" "$cmake" -S "$here/cxx_host" -B "$work/cxx_host" \
    ${ZPCHJ_GENERATOR:+-G "$ZPCHJ_GENERATOR"} \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
    -DCMAKE_CXX_COMPILER="${CXX:-c++}" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror $host_flags"
found=$(sed -n 's/^zpchj_DIR:PATH=//p' "$work/cxx_host/CMakeCache.txt")
[[ $found == "$lib/cmake/zpchj" ]] || fail "find_package found zpchj in $found"
step "building the C++ host" "$cmake" --build "$work/cxx_host"
loaded=$(loaded_zpchj "$work/cxx_host/cxx_host")
[[ $loaded == "$lib/libzpchj.so.$major" || $loaded == "$real" ]] ||
    fail "the C++ host loads $loaded, not the installed library"
"$work/cxx_host/cxx_host" || fail "the C++ host failed"

# Both C++ hosts print a cheque to PDF through the dialog (the one with
# pkg-config takes -fPIC, as Qt Widgets asks of its users; see zpchj-cxx.pc).
# shellcheck disable=SC2046,SC2086 # the flags are words
step "building the printing C++ host with pkg-config" "${CXX:-c++}" -Wall -Wextra -Werror $host_flags \
    -o "$work/print_host_pc" "$here/cxx_host/print_host.cpp" $(pkg-config --cflags --libs zpchj-cxx Qt6Widgets) -fPIC
print_cheque_to_pdf "the printing C++ host with pkg-config" "$work/print_host_pc" LD_LIBRARY_PATH="$lib"
print_cheque_to_pdf "the printing C++ host with find_package" "$work/cxx_host/print_host"

# The installed Python package finds the installed library by itself.
if [[ -n ${ZPCHJ_PYTHON:-} ]]; then
    # shellcheck disable=SC2086 # VAR=value words
    (cd "$work" && env -u ZPCHJ_LIBRARY PYTHONPATH="$prefix/$pythondir" ${ZPCHJ_PYTHON_ENV:-} \
        "$ZPCHJ_PYTHON" - "$prefix" "$lib/libzpchj.so.$major" <<'EOF'
import os, sys
from decimal import Decimal
import zpchj
prefix, library = sys.argv[1], sys.argv[2]
assert zpchj.__file__.startswith(prefix + os.sep), zpchj.__file__
assert os.path.realpath(zpchj.library_path()) == os.path.realpath(library), zpchj.library_path()
o = zpchj.Zpchj()
o.Je = "12345.67"
assert o.Je == "12345.67"
assert o.Djksh("117", "1", Decimal("0.17")) == "100.00"
print("Python host: all checks passed")
EOF
    ) || fail "the installed Python package failed"
    # The same prints from Python.
    # shellcheck disable=SC2086 # VAR=value words
    print_scripted_to_pdf "the printing Python host" PYTHONPATH="$prefix/$pythondir" ${ZPCHJ_PYTHON_ENV:-} -- \
        "$ZPCHJ_PYTHON" "$here/python_print_host.py"
fi

if ((failures > 0)); then
    echo "install test: $failures check(s) failed" >&2
    exit 1
fi
echo "install test: passed"
