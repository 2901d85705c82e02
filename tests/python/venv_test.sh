#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# `pip install ./python` into a fresh virtual environment, offline: pip builds
# the package with the setuptools and wheel of Debian's python3-setuptools-whl
# and python3-wheel-whl (/usr/share/python-wheels), and the installed copy
# loads the library of this build, named by ZPCHJ_LIBRARY or found by the
# dynamic loader; its metadata carries the version and the licence. Nothing
# outside a temporary folder is written: pip gets no configuration, no cache
# and a home of its own.
#
# Usage: venv_test.sh PYTHON SOURCE_DIR LIBRARY VERSION
set -euo pipefail

python=$1 source_dir=$2 library=$3 version=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/zpchj-venv-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
test_name="venv test"
source "$(cd "$(dirname "$0")" && pwd)/../support/script_steps.sh"

export HOME=$work/home PIP_CONFIG_FILE=/dev/null PIP_NO_CACHE_DIR=1 PIP_DISABLE_PIP_VERSION_CHECK=1
unset PYTHONPATH ZPCHJ_LIBRARY PIP_INDEX_URL PIP_FIND_LINKS
mkdir -p "$HOME"
# pip builds in the folder it is given; a copy keeps its build/ and
# egg-info out of the source tree.
cp -rL "$source_dir/python" "$work/python"
step "making the virtual environment" "$python" -m venv "$work/venv"
step "pip install ./python" "$work/venv/bin/python" -m pip install --no-index \
    --find-links /usr/share/python-wheels "$work/python"

check='
import os, sys
from decimal import Decimal
from importlib import metadata
import zpchj
assert metadata.version("zpchj") == sys.argv[1], metadata.version("zpchj")
assert metadata.metadata("zpchj")["License"] == "Apache-2.0", metadata.metadata("zpchj")["License"]
assert zpchj.__file__.startswith(sys.prefix), zpchj.__file__
assert zpchj.__version__ == sys.argv[1], zpchj.__version__
assert os.path.realpath(zpchj.library_path()) == os.path.realpath(sys.argv[2]), zpchj.library_path()
assert zpchj.Zpchj().Djksh("117", "1", Decimal("0.17")) == "100.00"
'
real=$(realpath "$library")
(cd "$work" && ZPCHJ_LIBRARY=$library "$work/venv/bin/python" -c "$check" "$version" "$real") ||
    fail "the package installed by pip did not load the library named by ZPCHJ_LIBRARY"
mkdir "$work/lib" && ln -s "$real" "$work/lib/libzpchj.so.0"
(cd "$work" && LD_LIBRARY_PATH=$work/lib "$work/venv/bin/python" -c "$check" "$version" "$real") ||
    fail "the package installed by pip did not find the library through the dynamic loader"

if ((failures > 0)); then
    echo "venv test: $failures check(s) failed" >&2
    exit 1
fi
echo "venv test: passed"
