# SPDX-License-Identifier: Apache-2.0
"""Every source file of the tree names its licence in an SPDX line near its top.

Walks the source tree (not the build folders, the test data or the fuzz
corpora) for C and C++ sources and headers, CMake files, Python and shell
scripts, the Makefile and the manual pages, and fails naming each file whose
first five lines lack "SPDX-License-Identifier: Apache-2.0".
"""
import os
import sys

TAG = "SPDX-License-Identifier: Apache-2.0"
SUFFIXES = (".cpp", ".h", ".c", ".hpp", ".cmake", ".py", ".sh", ".1", ".pc.in", ".py.in")
NAMES = ("CMakeLists.txt", "Makefile")
SKIP = ("build", "out", ".git", "data", "corpus")


def wanted(path, name):
    if name in NAMES or name.endswith(SUFFIXES):
        return True
    # Scripts without a suffix (scripts/, .ci/) start with a #! line.
    try:
        with open(path, "rb") as f:
            return f.read(2) == b"#!"
    except OSError:
        return False


def main(root):
    missing = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in SKIP and not d.startswith("build-") and d != "__pycache__"]
        for name in files:
            path = os.path.join(folder, name)
            if os.path.islink(path) or not wanted(path, name):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                head = [f.readline() for _ in range(5)]
            if not any(TAG in line for line in head):
                missing.append(os.path.relpath(path, root))
    for path in sorted(missing):
        print(f"spdx: {path} has no '{TAG}' line at its top")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
