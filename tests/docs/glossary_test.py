#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Every short name a reader meets in the README, the docs, the manual pages
or the C interface is explained in docs/GLOSSARY.md.

The short names are the system's own: the dialogs' control names (their Qt
object names: `Cm5`, `Cmyl`, `Op`, `F2`), the keys of the settings file
("Tskr", "Fs", "Cb1t") and the members of the class Zpchj (`zpdy`, `Zptt`).
They are read from the code, where each is written once as a quoted name (a
control made with f.addCommandButton("Cm5", ...), a key read with
read(QStringLiteral("Fs")) or written with add("Qd", ...)), and from the
public members of automation/zpchj.h. A name counts as used when a text
quotes it: `Cm5`, `Op(0)`, "Fs", or `--click Cm5` in an example; in the C
header as a word or after zpchj_ (zpchj_zpdy). It counts as explained when
the glossary quotes it, or names a range that holds it (`Ch1` … `Ch5`,
"C1" … "C5", `T1(0)` … `T1(5)`).

Usage: glossary_test.py SOURCE_DIR. Fails naming each name that is used but
not explained, and where it is used.
"""
import glob
import os
import re
import sys

# A short name: a letter, up to seven letters more, then digits (Cb1t, sh1,
# Chxb, L, Tl, Cm5, Label18).
NAME = r"[A-Za-z][A-Za-z]{0,7}[0-9]{0,2}[a-z]?"
CODE_NAME = re.compile(r'(?:\(\s*(?:f,\s*)?\{?|\{u|\badd\()"(' + NAME + r')"')
MEMBER = re.compile(r"^\s+(?:[\w:<>&*]+\s+)+(\w+)\((?:[^()]|\([^()]*\))*\)\s*(?:const)?\s*[;{]", re.M)
# Words of the code that are quoted names but not the system's (Qt's own
# texts, a caption).
NOT_NAMES = {"TARVO", "abc"}


def code_names(root):
    names = set()
    for folder in ("cheque", "saleslist", "dialogs"):
        for path in glob.glob(os.path.join(root, folder, "*.cpp")) + glob.glob(os.path.join(root, folder, "*.h")):
            with open(path, encoding="utf-8") as f:
                names.update(CODE_NAME.findall(f.read()))
    with open(os.path.join(root, "automation", "zpchj.h"), encoding="utf-8") as f:
        text = f.read()
    public = text[text.index("class Zpchj"):]
    public = public[:public.index("private:")] if "private:" in public else public
    members = {m for m in MEMBER.findall(public) if m not in ("Zpchj", "operator")}
    return (names - NOT_NAMES) | members, members


def explained(glossary):
    quoted = set(re.findall(r'[`"](' + NAME + r')(?:\([0-9]\))?[`"]', glossary))
    # Ranges: `Ch1` … `Ch5`, "C1" … "C5", `T1(0)` … `T1(5)`, `L(1)` … `L(8)`.
    for stem, first, last in re.findall(r'[`"]([A-Za-z]+)(\d+)[`"] … [`"]\1(\d+)[`"]', glossary):
        quoted.update(f"{stem}{n}" for n in range(int(first), int(last) + 1))
    return quoted


def uses(root, names, members):
    found = {}
    texts = [os.path.join(root, "README.md")] + sorted(glob.glob(os.path.join(root, "docs", "*.md")))
    texts += sorted(glob.glob(os.path.join(root, "docs", "*.1")))
    texts = [t for t in texts if os.path.basename(t) != "GLOSSARY.md"]
    for path in texts:
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                line = line.replace("\\-", "-")
                for name in set(re.findall(r'[`"](' + NAME + r')(?:\(\d*\))?[`"]', line)) | set(
                        re.findall(r"--click\s+(" + NAME + r")\b", line)):
                    if name in names:
                        found.setdefault(name, f"{os.path.relpath(path, root)}:{number}")
    header = os.path.join(root, "automation", "include", "zpchj.h")
    with open(header, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            for name in members:
                if re.search(r"(?:\b|zpchj_)" + re.escape(name) + r"\b", line):
                    found.setdefault(name, f"{os.path.relpath(header, root)}:{number}")
    return found


def main(root):
    names, members = code_names(root)
    if len(names) < 30:
        print(f"found only {len(names)} names in the code: the patterns no longer match it", file=sys.stderr)
        return 1
    with open(os.path.join(root, "docs", "GLOSSARY.md"), encoding="utf-8") as f:
        glossary = explained(f.read())
    missing = {n: where for n, where in uses(root, names, members).items() if n not in glossary}
    for name, where in sorted(missing.items()):
        print(f"{where}: {name} is not explained in docs/GLOSSARY.md", file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
