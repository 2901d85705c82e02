#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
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
#   lintian on the four packages: no error and no warning (its remaining
#     notes are listed in docs/host-guide.md, Debian packages);
#   installing all packages with dpkg, importing the Python package once, a
#     copy of it installed by pip into a fresh virtual environment, a C host
#     built against them with `cc $(pkg-config --cflags --libs zpchj)` and
#     the installed Python package each printing a cheque and a sales list to
#     PDF through the dialogs (played by a dialog script,
#     ZPCHJ_DIALOG_SCRIPT), and removing them again leaves nothing of theirs
#     behind; done as root in an
#     overlay of the root file system inside a mount namespace of its own,
#     which goes with the test, so the machine's own system and package
#     database stay as they are (skipped when that cannot be made).
#
# Usage: package_test.sh SOURCE_DIR BUILD_DIR VERSION LIBDIR
# Environment: CC, CXX, ZPCHJ_CMAKE, ZPCHJ_GENERATOR, ZPCHJ_PYTHON (empty: no
# Python check), ZPCHJ_MAINTAINER (the Maintainer field the build gives).
set -euo pipefail

source_dir=$1 build=$2 version=$3 libdir=$4
major=${version%%.*}
work=$(mktemp -d "${TMPDIR:-/tmp}/zpchj-package-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
test_name="package test"
source "$(cd "$(dirname "$0")" && pwd)/../support/script_steps.sh"

step "making the packages" "$source_dir/scripts/package" "$build" "$work/debs"
declare -A deb
for name in "libzpchj$major" libzpchj-dev zpchj-tools python3-zpchj; do
    deb[$name]=$(ls "$work/debs/${name}_${version}_"*.deb 2>/dev/null || true)
    [[ -f ${deb[$name]} ]] || { echo "package test: no package $name $version in $work/debs" >&2; ls "$work/debs" >&2; exit 1; }
done
runtime=${deb[libzpchj$major]} dev=${deb[libzpchj-dev]} tools=${deb[zpchj-tools]} python=${deb[python3-zpchj]}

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
# the rare characters of names, as a recommendation. Qt's own Chinese texts
# for the dialogs come with it too.
for needed in fonts-arphic-uming fonts-arphic-ukai fonts-wqy-microhei fonts-dejavu-core qt6-translations-l10n; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$(dpkg-deb -f "$runtime" Depends)" ||
        fail "libzpchj$major does not depend on $needed: $(dpkg-deb -f "$runtime" Depends)"
done
grep -Eq "(^|, )fonts-hanazono( |,|$)" <<<"$(dpkg-deb -f "$runtime" Recommends)" ||
    fail "libzpchj$major does not recommend fonts-hanazono: $(dpkg-deb -f "$runtime" Recommends)"
grep -Eq "(^|, )libzpchj$major \(= $version\)" <<<"$(dpkg-deb -f "$dev" Depends)" ||
    fail "libzpchj-dev does not depend on libzpchj$major (= $version): $(dpkg-deb -f "$dev" Depends)"
grep -Eq "(^|, )libzpchj$major \(= $version\)" <<<"$(dpkg-deb -f "$python" Depends)" ||
    fail "python3-zpchj does not depend on libzpchj$major: $(dpkg-deb -f "$python" Depends)"
grep -Eq "(^|, )python3( |,|$)" <<<"$(dpkg-deb -f "$python" Depends)" ||
    fail "python3-zpchj does not depend on python3: $(dpkg-deb -f "$python" Depends)"
! grep -q 'dist-packages' <<<"$(dpkg-deb -c "$tools")" || fail "zpchj-tools still holds the Python package"
# The maintainer is the one the build was configured with (by default the
# project, "zpchj project <...>"), never the example.org placeholder;
# lintian checks that Debian takes its address.
for name in "${!deb[@]}"; do
    maintainer=$(dpkg-deb -f "${deb[$name]}" Maintainer)
    [[ -z ${ZPCHJ_MAINTAINER:-} || $maintainer == "$ZPCHJ_MAINTAINER" ]] ||
        fail "$name has the maintainer $maintainer, not $ZPCHJ_MAINTAINER"
    [[ $maintainer != *example.org* ]] || fail "$name names a placeholder maintainer: $maintainer"
done
# Byte-compiled on install and cleaned on removal, as Debian's Python
# packages are.
for script in postinst:py3compile prerm:py3clean; do
    grep -q "${script#*:} -p python3-zpchj" <<<"$(dpkg-deb --ctrl-tarfile "$python" | tar -xO "./${script%%:*}")" ||
        fail "python3-zpchj's ${script%%:*} does not run ${script#*:}"
done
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
         usr/share/man/zh_CN/man1/zpchj-host.1.gz \
         usr/lib/python3/dist-packages/zpchj/__init__.py usr/lib/python3/dist-packages/zpchj/_version.py \
         usr/share/doc/zpchj-tools/examples/cheque.json; do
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

# The print service in zpchj-tools: the program, its manual, its client, and
# a systemd user unit that starts the packaged program.
for f in usr/bin/zpchj-service usr/share/man/man1/zpchj-service.1.gz usr/share/zpchj-service/zpchj-client.js usr/share/man/zh_CN/man1/zpchj-service.1.gz \
         usr/lib/systemd/user/zpchj-service.service; do
    grep -q "\./$f\$" <<<"$(dpkg-deb -c "$tools")" || fail "$f is not in zpchj-tools"
done
grep -qx 'ExecStart=/usr/bin/zpchj-service' "$root/usr/lib/systemd/user/zpchj-service.service" ||
    fail "the systemd user unit does not start /usr/bin/zpchj-service"
[[ $("$root/usr/bin/zpchj-service" --version) == "zpchj-service $version" ]] ||
    fail "zpchj-service --version is not zpchj-service $version"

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
        "$ZPCHJ_PYTHON" - "$lib/libzpchj.so.$major" "$version" <<'EOF'
import os, sys
from decimal import Decimal
import zpchj
assert zpchj.__version__ == sys.argv[2], zpchj.__version__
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
manual=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/zh_CN/man1/zpchj-host.1.gz" 2>"$work/man.err") ||
    fail "man -l zh_CN/man1/zpchj-host.1.gz failed"
[[ ! -s $work/man.err ]] || { cat "$work/man.err" >&2; fail "the Chinese manual page renders with warnings"; }
grep -q '退出状态' <<<"$manual" || fail "the rendered Chinese manual page has no 退出状态"

# lintian: errors and warnings fail; the notes it leaves at info level are
# known (docs/host-guide.md, Debian packages).
if ! lintian --fail-on error,warning "$runtime" "$dev" "$tools" "$python" >"$work/lintian.log" 2>&1; then
    grep -v 'root privileges' "$work/lintian.log" >&2
    fail "lintian reports errors or warnings"
fi

# Installed and removed for real, in an overlay of the root file system: the
# overlay and its mounts live in a mount namespace that ends with the
# subshell, and everything written lands in $work/upper, removed with $work.
if [[ $(id -u) == 0 ]] && command -v unshare >/dev/null &&
   mkdir -p "$work/upper" "$work/overlay-work" "$work/system" &&
   unshare --mount --propagation private true 2>/dev/null; then
    cp "${deb[@]}" "$work/"
    cp -rL "$source_dir/python" "$work/python-source"
    names="${!deb[*]}"
    if ! unshare --mount --propagation private bash -euo pipefail -c '
        work=$1 names=$2 version=$3 source_dir=$4
        system=$work/system
        mount -t overlay overlay -o "lowerdir=/,upperdir=$work/upper,workdir=$work/overlay-work" "$system"
        mount --rbind /dev "$system/dev"
        mount -t proc proc "$system/proc"
        mount -t tmpfs tmpfs "$system/tmp"
        mkdir "$system/tmp/debs" && cp "$work"/*.deb "$system/tmp/debs/"
        cp -r "$work/python-source" "$system/tmp/python"
        in_system() { chroot "$system" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp LANG=C.UTF-8 "$@"; }
        debs=() && for f in "$system"/tmp/debs/*.deb; do debs+=("/tmp/debs/${f##*/}"); done
        in_system dpkg --force-confold -i "${debs[@]}" >"$work/dpkg-install.log" 2>&1 ||
            { cat "$work/dpkg-install.log" >&2; echo "dpkg -i of the packages failed" >&2; exit 1; }
        for name in $names; do in_system dpkg -L "$name"; done | sort -u >"$work/listed"
        # py3compile ran at install.
        compiled=$(in_system find /usr/lib/python3/dist-packages/zpchj -name "*.pyc")
        [[ -n $compiled ]] || { echo "python3-zpchj was not byte-compiled on install" >&2; exit 1; }
        # Debian'"'"'s Python imports the installed package, which loads the
        # installed library; so does a copy that pip installs into a fresh
        # virtual environment.
        cat >"$system/tmp/check.py" <<"EOF"
import os, sys
from decimal import Decimal
import zpchj
assert zpchj.__file__.startswith(sys.argv[2]), zpchj.__file__
assert zpchj.__version__ == sys.argv[1], zpchj.__version__
assert os.path.realpath(zpchj.library_path()).startswith("/usr/lib/"), zpchj.library_path()
assert zpchj.Zpchj().Djksh("117", "1", Decimal("0.17")) == "100.00"
EOF
        in_system /usr/bin/python3 /tmp/check.py "$version" /usr/lib/python3/dist-packages/zpchj/ ||
            { echo "the installed Python package failed" >&2; exit 1; }
        in_system /usr/bin/python3 -m venv /tmp/venv
        in_system env PIP_CONFIG_FILE=/dev/null PIP_NO_CACHE_DIR=1 PIP_DISABLE_PIP_VERSION_CHECK=1 \
            /tmp/venv/bin/python -m pip install --no-index --find-links /usr/share/python-wheels /tmp/python \
            >"$work/pip.log" 2>&1 || { cat "$work/pip.log" >&2; echo "pip install ./python failed" >&2; exit 1; }
        in_system /tmp/venv/bin/python /tmp/check.py "$version" /tmp/venv/ ||
            { echo "the Python package installed by pip failed against the installed library" >&2; exit 1; }
        # A C host built against the installed packages with nothing but
        # `cc $(pkg-config --cflags --libs zpchj)`, and the installed Python
        # package, each print a cheque and a sales list to PDF through the
        # dialogs, played by the dialog script that ZPCHJ_DIALOG_SCRIPT
        # names; without a display (env -i) they go offscreen by themselves.
        test_name="package test"
        source "$source_dir/tests/support/script_steps.sh"
        mkdir "$system/tmp/hosts"
        cp "$source_dir/tests/install/c_print_host.c" "$source_dir/tests/install/python_print_host.py" "$system/tmp/hosts/"
        # shellcheck disable=SC2016 # expanded in the chroot
        in_system sh -c "cc -std=c11 -Wall -Wextra -Werror -o /tmp/hosts/c_print_host /tmp/hosts/c_print_host.c \
            \$(pkg-config --cflags --libs zpchj)" >"$work/c-print-host.log" 2>&1 ||
            { cat "$work/c-print-host.log" >&2; echo "building the printing C host on the installed packages failed" >&2; exit 1; }
        for host in "C:/tmp/hosts/c_print_host" "Python:/usr/bin/python3 /tmp/hosts/python_print_host.py"; do
            dir=/tmp/print-${host%%:*}
            mkdir -p "$system$dir/config" "$system$dir/runtime" && chmod 700 "$system$dir/runtime"
            write_print_scripts "$system$dir"
            # shellcheck disable=SC2086 # the command is words
            in_system env XDG_CONFIG_HOME=$dir/config XDG_RUNTIME_DIR=$dir/runtime CUPS_SERVER=$dir/no-cups.sock \
                timeout 120 ${host#*:} "$dir/pdf" "$dir/cheque.script" "$dir/list.script" \
                >"$system$dir/out" 2>"$system$dir/err" ||
                { cat "$system$dir/err" >&2; fail "the printing ${host%%:*} host did not print on the installed packages"; continue; }
            check_printed_pdfs "the printing ${host%%:*} host on the installed packages" "$system$dir" "$system"
        done
        # shellcheck disable=SC2086 # the names are words
        in_system dpkg --purge $names >"$work/dpkg-purge.log" 2>&1 ||
            { cat "$work/dpkg-purge.log" >&2; echo "dpkg --purge of the packages failed" >&2; exit 1; }
        left=0
        while read -r path; do
            # What the machine had before (/usr, /usr/lib...) stays.
            [[ -e $path || -L $path ]] && continue
            if [[ -e $system$path || -L $system$path ]]; then
                echo "left behind after removal: $path" >&2
                find "$system$path" -maxdepth 2 >&2 || true
                left=1
            fi
        done <"$work/listed"
        exit $((left || failures))
    ' overlay "$work" "$names" "$version" "$source_dir"; then
        fail "installing and removing the packages did not work cleanly"
    fi
else
    echo "package test: not root or no mount namespace: installing and removing the packages is not checked" >&2
fi

if ((failures > 0)); then
    echo "package test: $failures check(s) failed" >&2
    exit 1
fi
echo "package test: passed"
