#!/usr/bin/env bash
# Makes the Debian packages of this build (scripts/package, CPack) into a
# temporary folder and checks them as a desk would use them, without
# installing anything on this machine:
#   each package's name, version and the files it holds;
#   the dependencies dpkg-shlibdeps computed: Qt and CUPS for the library and
#     the host program, the library itself for the development files and the
#     Python package;
#   the unpacked zpchj-host: `printers`, and `calibrate cheque --pdf-dir DIR`
#     printing the calibration sheet to a PDF;
#   a C host built with pkg-config and a C++ host built with find_package
#     against the unpacked development files, and the unpacked Python
#     package, each loading the unpacked library;
#   the unpacked manual page, rendered by man -l without a warning;
#   lintian on the three packages: no error and no warning (its remaining
#     notes are listed in README.md, Debian packages).
#
# Usage: package_test.sh SOURCE_DIR BUILD_DIR VERSION LIBDIR
# Environment: CC, CXX, ZPCHJ_CMAKE, ZPCHJ_GENERATOR, ZPCHJ_PYTHON (empty: no
# Python check).
set -euo pipefail

source_dir=$1 build=$2 version=$3 libdir=$4
major=${version%%.*}
work=$(mktemp -d "${TMPDIR:-/tmp}/zpchj-package-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
test_name="package test"
source "$(cd "$(dirname "$0")" && pwd)/../support/script_steps.sh"

step "making the packages" "$source_dir/scripts/package" "$build" "$work/debs"
declare -A deb
for name in "libzpchj$major" libzpchj-dev zpchj-tools; do
    deb[$name]=$(ls "$work/debs/${name}_${version}_"*.deb 2>/dev/null || true)
    [[ -f ${deb[$name]} ]] || { echo "package test: no package $name $version in $work/debs" >&2; ls "$work/debs" >&2; exit 1; }
done
runtime=${deb[libzpchj$major]} dev=${deb[libzpchj-dev]} tools=${deb[zpchj-tools]}

# Control fields.
for name in "${!deb[@]}"; do
    [[ $(dpkg-deb -f "${deb[$name]}" Package) == "$name" ]] || fail "${deb[$name]} is not the package $name"
    [[ $(dpkg-deb -f "${deb[$name]}" Version) == "$version" ]] || fail "$name has version $(dpkg-deb -f "${deb[$name]}" Version)"
done
# dpkg-shlibdeps found what the binaries link: Qt, CUPS, and the PDF
# writer's fontconfig, HarfBuzz subsetter and libdeflate (Qt's print support
# no longer).
for name in "libzpchj$major" zpchj-tools; do
    depends=$(dpkg-deb -f "${deb[$name]}" Depends)
    grep -Eq "(^|, )libqt6printsupport6( |,|$)" <<<"$depends" && fail "$name still depends on libqt6printsupport6: $depends"
    for needed in libqt6core6 libqt6gui6 libqt6widgets6 libcups2 libc6 libfontconfig1 libharfbuzz-subset0 libdeflate0; do
        grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "$name does not depend on $needed: $depends"
    done
done
# The faces the font mapping prints in come with the library: HanaMin, for
# the rare characters of names, as a recommendation.
for needed in fonts-arphic-uming fonts-arphic-ukai fonts-wqy-microhei fonts-dejavu-core; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$(dpkg-deb -f "$runtime" Depends)" ||
        fail "libzpchj$major does not depend on $needed: $(dpkg-deb -f "$runtime" Depends)"
done
grep -Eq "(^|, )fonts-hanazono( |,|$)" <<<"$(dpkg-deb -f "$runtime" Recommends)" ||
    fail "libzpchj$major does not recommend fonts-hanazono: $(dpkg-deb -f "$runtime" Recommends)"
grep -Eq "(^|, )libzpchj$major \(= $version\)" <<<"$(dpkg-deb -f "$dev" Depends)" ||
    fail "libzpchj-dev does not depend on libzpchj$major (= $version): $(dpkg-deb -f "$dev" Depends)"
grep -Eq "(^|, )libzpchj$major \(= $version\)" <<<"$(dpkg-deb -f "$tools" Depends)" ||
    fail "zpchj-tools (its Python package) does not depend on libzpchj$major: $(dpkg-deb -f "$tools" Depends)"
[[ $(dpkg-deb --ctrl-tarfile "$runtime" | tar -xO ./shlibs) == "libzpchj $major libzpchj$major (>= $version)" ]] ||
    fail "libzpchj$major has no shlibs entry for libzpchj.so.$major"

# The changelog's newest entry is this version (a new version of the project
# adds its entry at the top of packaging/changelog).
newest=$(sed -n '1s/^zpchj (\([^)]*\)).*/\1/p' "$source_dir/packaging/changelog")
[[ $newest == "$version" ]] ||
    fail "packaging/changelog begins with version ${newest:-(none)}, not $version: add an entry for $version at its top"

# Unpacked, each file where Debian puts it, and nothing of the build tree.
root=$work/root
for name in "${!deb[@]}"; do
    dpkg-deb -x "${deb[$name]}" "$root"
    [[ -f $root/usr/share/doc/$name/copyright ]] || fail "$name has no copyright file"
    if grep -F -e "$build" -e "$source_dir" <<<"$(dpkg-deb -c "${deb[$name]}")" >&2; then
        fail "$name holds a path of the build or source tree"
    fi
done
lib=$root/usr/$libdir
for f in "usr/$libdir/libzpchj.so.$version" "usr/$libdir/libzpchj.so.$major" "usr/$libdir/libzpchj.so" \
         usr/include/zpchj/zpchj.h usr/include/zpchj/zpchj.hpp "usr/$libdir/pkgconfig/zpchj.pc" \
         "usr/$libdir/pkgconfig/zpchj-cxx.pc" \
         "usr/$libdir/cmake/zpchj/zpchjConfig.cmake" usr/bin/zpchj-host usr/share/man/man1/zpchj-host.1.gz \
         usr/lib/python3/dist-packages/zpchj/__init__.py usr/share/doc/zpchj-tools/examples/cheque.json; do
    [[ -e $root/$f ]] || fail "$f is in no package"
done
! grep -q 'include/' <<<"$(dpkg-deb -c "$runtime")" || fail "the library package holds headers"
grep -q "libzpchj.so -> libzpchj.so.$major" <<<"$(dpkg-deb -c "$dev")" || fail "libzpchj-dev lacks the link libzpchj.so"

# The unpacked host program. It links the component statically, so it runs
# from the unpacked folder with the system's Qt and CUPS alone.
host=$root/usr/bin/zpchj-host
export QT_QPA_PLATFORM=offscreen
printers=$("$host" printers) || fail "zpchj-host printers failed"
[[ $(tail -n 1 <<<"$printers") == "另存为 PDF" ]] || fail "zpchj-host printers did not end with the PDF printer: $printers"
sheet=$work/sheet
if "$host" calibrate cheque --pdf-dir "$sheet" >"$work/calibrate.log" 2>&1; then
    pdfs=("$sheet"/*.pdf)
    [[ ${#pdfs[@]} == 1 && -s ${pdfs[0]} ]] || fail "calibrate cheque left no PDF in $sheet"
    [[ -f ${pdfs[0]} ]] && { pdfinfo "${pdfs[0]}" | grep -q '^Pages: *1$' || fail "the calibration sheet is not one page"; }
else
    cat "$work/calibrate.log" >&2
    fail "zpchj-host calibrate cheque failed"
fi
grep -q '^exit status:' <<<"$("$host" --help)" || fail "zpchj-host --help shows no exit statuses"
[[ $("$host" --version) == "zpchj-host $version" ]] || fail "zpchj-host --version is not zpchj-host $version"

# A C host against the unpacked development files: pkg-config reads the
# unpacked zpchj.pc with the unpacked folder as its root.
# shellcheck disable=SC2046 # the flags are words
step "building the C host" "${CC:-cc}" -std=c11 -Wall -Wextra -Werror -o "$work/c_host" \
    "$source_dir/tests/install/c_host.c" \
    $(PKG_CONFIG_LIBDIR=$lib/pkgconfig PKG_CONFIG_SYSROOT_DIR=$root pkg-config --cflags --libs zpchj)
LD_LIBRARY_PATH=$lib "$work/c_host" "$version" >/dev/null || fail "the C host against the unpacked library failed"

# A C++ host with pkg-config: zpchj-cxx.pc requires the system's Qt6Core.pc,
# which a sysroot would move too, so the unpacked files are read with their
# prefix set to the unpacked folder instead.
mkdir -p "$work/pkgconfig"
for pc in zpchj zpchj-cxx; do
    sed "s|^prefix=/usr\$|prefix=$root/usr|" "$lib/pkgconfig/$pc.pc" >"$work/pkgconfig/$pc.pc"
done
# shellcheck disable=SC2046 # the flags are words
step "building the C++ host with pkg-config" "${CXX:-c++}" -Wall -Wextra -Werror -o "$work/cxx_host_pc" \
    "$source_dir/tests/install/cxx_host/main.cpp" $(PKG_CONFIG_PATH=$work/pkgconfig pkg-config --cflags --libs zpchj-cxx)
LD_LIBRARY_PATH=$lib "$work/cxx_host_pc" >/dev/null || fail "the C++ host with pkg-config against the unpacked library failed"

# A C++ host with find_package against the unpacked CMake package, which
# must bring the include folder, C++20 and Qt6::Core by itself.
cmake=${ZPCHJ_CMAKE:-cmake}
step "configuring the C++ host" "$cmake" -S "$source_dir/tests/install/cxx_host" -B "$work/cxx_host" \
    ${ZPCHJ_GENERATOR:+-G "$ZPCHJ_GENERATOR"} -DCMAKE_PREFIX_PATH="$root/usr" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_CXX_COMPILER="${CXX:-c++}" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror"
found=$(sed -n 's/^zpchj_DIR:PATH=//p' "$work/cxx_host/CMakeCache.txt")
[[ $found == "$lib/cmake/zpchj" ]] || fail "find_package found zpchj in $found, not in the unpacked package"
step "building the C++ host" "$cmake" --build "$work/cxx_host"
LD_LIBRARY_PATH=$lib "$work/cxx_host/cxx_host" >/dev/null || fail "the C++ host against the unpacked library failed"

# Both C++ hosts print a cheque to PDF through the dialog of the unpacked
# library (the one with pkg-config takes -fPIC, as Qt Widgets asks of its
# users; see zpchj-cxx.pc).
# shellcheck disable=SC2046 # the flags are words
step "building the printing C++ host with pkg-config" "${CXX:-c++}" -Wall -Wextra -Werror -o "$work/print_host_pc" \
    "$source_dir/tests/install/cxx_host/print_host.cpp" \
    $(PKG_CONFIG_PATH=$work/pkgconfig pkg-config --cflags --libs zpchj-cxx Qt6Widgets) -fPIC
print_cheque_to_pdf "the printing C++ host with pkg-config" "$work/print_host_pc" LD_LIBRARY_PATH="$lib"
print_cheque_to_pdf "the printing C++ host with find_package" "$work/cxx_host/print_host" LD_LIBRARY_PATH="$lib"

# The unpacked Python package loads the unpacked library by itself.
if [[ -n ${ZPCHJ_PYTHON:-} ]]; then
    (cd "$work" && env -u ZPCHJ_LIBRARY PYTHONPATH="$root/usr/lib/python3/dist-packages" \
        "$ZPCHJ_PYTHON" - "$lib/libzpchj.so.$major" <<'EOF'
import os, sys
from decimal import Decimal
import zpchj
assert os.path.realpath(zpchj.library_path()) == os.path.realpath(sys.argv[1]), zpchj.library_path()
assert zpchj.Zpchj().Djksh("117", "1", Decimal("0.17")) == "100.00"
EOF
    ) || fail "the unpacked Python package failed"
fi

# The manual page renders, without a warning from groff.
manual=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/zpchj-host.1.gz" 2>"$work/man.err") ||
    fail "man -l zpchj-host.1.gz failed"
[[ ! -s $work/man.err ]] || { cat "$work/man.err" >&2; fail "the manual page renders with warnings"; }
grep -q 'EXIT STATUS' <<<"$manual" || fail "the rendered manual page has no EXIT STATUS"

# lintian: errors and warnings fail; the notes it leaves at info level are
# known (README.md, Debian packages).
if ! lintian --fail-on error,warning "$runtime" "$dev" "$tools" >"$work/lintian.log" 2>&1; then
    grep -v 'root privileges' "$work/lintian.log" >&2
    fail "lintian reports errors or warnings"
fi

if ((failures > 0)); then
    echo "package test: $failures check(s) failed" >&2
    exit 1
fi
echo "package test: passed"
