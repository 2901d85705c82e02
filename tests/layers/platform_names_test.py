# SPDX-License-Identifier: Apache-2.0
"""No shipped header declares the emulated Windows printing types.

The print surface speaks its own terms (a paper size, a text at an angle);
the records and handles of the Windows printing API (a device mode, a font
record, a form record, a spooler, a device context) have no place in the
headers of the shipped folders. Fails naming each header and line that
declares one of them.
"""
import os
import re
import sys

SHIPPED = ("core", "numerals", "settings", "document", "fonts", "pdf", "destinations", "print", "forms", "dialogs", "cheque",
           "saleslist", "automation")
NAMES = re.compile(r"\b(?:class|struct|using|typedef|enum)\b[^;{]*\b(DevMode|LogFont|FormInfo1|Spooler|DeviceContext)\b")


def main(root):
    found = []
    for top in SHIPPED:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if not name.endswith((".h", ".hpp")):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        if NAMES.search(line):
                            found.append(f"{os.path.relpath(path, root)}:{number}: {line.strip()}")
    for line in found:
        print(f"platform names: {line}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
