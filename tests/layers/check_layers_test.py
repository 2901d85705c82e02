#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The layer check against small trees compiled for the occasion: a file of
print/ that reaches up into cheque/ or dialogs/ in each way the compiler
accepts is caught (through a header of print/ too, and through a copy
generated into the build folder), a commented-out include is not counted,
what the build no longer makes is left out, and a link that runs up is
caught however it is written, or refused when it cannot be read.

Usage: check_layers_test.py CHECK_LAYERS CXX_COMPILER
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK_LAYERS = sys.argv[1] if len(sys.argv) > 1 else "scripts/check-layers"
CXX = sys.argv[2] if len(sys.argv) > 2 else "c++"
NINJA = shutil.which("ninja") or "ninja"

HEADERS = {
    "core/base.h": "#pragma once\ninline int base() { return 1; }\n",
    "cheque/cheque_view.h": "#pragma once\ninline int chequeView() { return 2; }\n",
    "dialogs/print_outcome.h": "#pragma once\ninline int printOutcome() { return 3; }\n",
    "saleslist/list_print.h": "#pragma once\ninline int listPrint() { return 4; }\n",
    "tests/support/recording.h": "#pragma once\ninline int recording() { return 5; }\n",
}


class Tree:
    """A source tree with the headers above and a build folder inside it."""

    def __init__(self, root):
        self.src = os.path.join(root, "src")
        self.build = os.path.join(self.src, "build")
        for name, text in HEADERS.items():
            self.write(name, text)
        os.makedirs(self.build)

    def write(self, name, text):
        path = os.path.join(self.src, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def compile(self, name, text):
        """Compiles src/NAME in the build folder as CMake would, noting the
        command in compile_commands.json; returns its depfile."""
        self.write(name, text)
        obj = os.path.splitext(name)[0] + ".o"
        os.makedirs(os.path.join(self.build, os.path.dirname(obj)), exist_ok=True)
        command = [CXX, "-std=c++20", "-I", self.src, "-MD", "-MF", obj + ".d", "-c",
                   os.path.join(self.src, name), "-o", obj]
        subprocess.run(command, cwd=self.build, check=True)
        db = os.path.join(self.build, "compile_commands.json")
        entries = []
        if os.path.exists(db):
            with open(db, encoding="utf-8") as f:
                entries = json.load(f)
        entries.append({"directory": self.build, "arguments": command, "file": os.path.join(self.src, name)})
        with open(db, "w", encoding="utf-8") as f:
            json.dump(entries, f)
        return os.path.join(self.build, obj + ".d")

    def check(self, depfiles=None, links=None):
        """Runs the check on the depfiles, or on ninja's records when None."""
        cmd = [sys.executable, CHECK_LAYERS, "--source-dir", self.src, "--build-dir", self.build]
        cmd += ["--depfile", *depfiles] if depfiles is not None else ["--ninja", NINJA]
        if links is not None:
            path = os.path.join(self.build, "layer-links.txt")
            with open(path, "w", encoding="utf-8") as f:
                f.write(links)
            cmd += ["--links", path]
        r = subprocess.run(cmd, capture_output=True, text=True)
        return r.returncode, r.stderr


class IncludeCheck(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.tree = Tree(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def test_includes_that_reach_up_are_caught_however_written(self):
        cases = [
            ("angle brackets", '#include <cheque/cheque_view.h>\nint f() { return chequeView(); }\n',
             "cheque/cheque_view.h of cheque/, a layer above print/"),
            ("a comment before the name", '#include /* */ "dialogs/print_outcome.h"\n'
             'int f() { return printOutcome(); }\n',
             "dialogs/print_outcome.h of dialogs/, a layer above print/"),
            ("a macro", '#define OUTCOME "dialogs/print_outcome.h"\n#include OUTCOME\n'
             'int f() { return printOutcome(); }\n',
             "dialogs/print_outcome.h of dialogs/, a layer above print/"),
            ("a relative path", '#include "../cheque/cheque_view.h"\nint f() { return chequeView(); }\n',
             "cheque/cheque_view.h of cheque/, a layer above print/"),
            ("a folder that is no layer", '#include "tests/support/recording.h"\n'
             'int f() { return recording(); }\n',
             "tests/support/recording.h, which is not part of any layer"),
        ]
        for what, text, message in cases:
            with self.subTest(what):
                depfile = self.tree.compile("print/up.cpp", text)
                status, err = self.tree.check([depfile])
                self.assertEqual(status, 1, err)
                self.assertIn(message, err)

    def test_a_folder_beside_on_the_same_level_is_caught(self):
        depfile = self.tree.compile("cheque/view.cpp", '#include "saleslist/list_print.h"\n'
                                    "int f() { return listPrint(); }\n")
        status, err = self.tree.check([depfile])
        self.assertEqual(status, 1, err)
        self.assertIn("saleslist/list_print.h of saleslist/, beside cheque/ on its level", err)

    def test_includes_of_the_own_folder_and_below_pass(self):
        depfiles = [
            self.tree.compile("cheque/view.cpp", '#include "cheque/cheque_view.h"\n#include <core/base.h>\n'
                              "int f() { return chequeView() + base(); }\n"),
            # Only what the compiler read counts: commented out, in a string,
            # or in a branch the preprocessor skips, an include is no use.
            self.tree.compile("print/quiet.cpp",
                              '// #include "cheque/cheque_view.h"\n'
                              '/* #include <dialogs/print_outcome.h> */\n'
                              '#if 0\n#include "saleslist/list_print.h"\n#endif\n'
                              'const char *s = "#include \\"cheque/cheque_view.h\\"";\n'
                              '#include "core/base.h"\nint f() { return base(); }\n'),
        ]
        status, err = self.tree.check(depfiles)
        self.assertEqual(status, 0, err)
        self.assertEqual(err, "")

    def test_a_header_reached_through_a_symbolic_link_counts_by_its_real_folder(self):
        os.symlink(os.path.join(self.tree.src, "cheque"), os.path.join(self.tree.build, "exported"))
        depfile = self.tree.compile("print/linked.cpp", '#include "build/exported/cheque_view.h"\n'
                                    "int f() { return chequeView(); }\n")
        status, err = self.tree.check([depfile])
        self.assertEqual(status, 1, err)
        self.assertIn("cheque/cheque_view.h of cheque/, a layer above print/", err)

    def test_no_object_of_a_layer_is_an_error_not_a_pass(self):
        depfile = self.tree.compile("tests/t.cpp", '#include "cheque/cheque_view.h"\n'
                                    "int f() { return chequeView(); }\n")
        status, err = self.tree.check([depfile])
        self.assertEqual(status, 1)
        self.assertIn("no object of a layer", err)

    def test_a_header_is_held_to_its_own_folder(self):
        # Only cheque/ includes the header of print/, so every object passes
        # on its own; the header itself reaches up.
        self.tree.write("print/bridge.h", '#pragma once\n#include "cheque/cheque_view.h"\n'
                        "inline int bridge() { return chequeView(); }\n")
        depfile = self.tree.compile("cheque/uses_bridge.cpp", '#include "print/bridge.h"\n'
                                    "int f() { return bridge(); }\n")
        status, err = self.tree.check([depfile])
        self.assertEqual(status, 1, err)
        self.assertIn("print/bridge.h (print/): includes cheque/cheque_view.h of cheque/, a layer above print/",
                      err)

    def test_a_copy_generated_into_the_build_folder_counts_by_its_folder_there(self):
        self.tree.write("build/cheque/generated/cheque_view.h", HEADERS["cheque/cheque_view.h"])
        depfile = self.tree.compile("print/copied.cpp", '#include "build/cheque/generated/cheque_view.h"\n'
                                    "int f() { return chequeView(); }\n")
        status, err = self.tree.check([depfile])
        self.assertEqual(status, 1, err)
        self.assertIn("build/cheque/generated/cheque_view.h of cheque/, a layer above print/", err)

    def test_an_object_that_no_longer_exists_is_left_out(self):
        # print/moved.cpp once reached up and has been deleted, its object
        # with it; ninja keeps the dependency entry until `ninja -t recompact`.
        self.tree.write("core/base.cpp", '#include "core/base.h"\nint f() { return base(); }\n')
        self.tree.write("print/moved.cpp", '#include "cheque/cheque_view.h"\nint g() { return chequeView(); }\n')
        with open(os.path.join(self.tree.build, "build.ninja"), "w", encoding="utf-8") as f:
            f.write(f"rule cxx\n  command = {CXX} -std=c++20 -I {self.tree.src} -MD -MF $out.d -c $in -o $out\n"
                    "  depfile = $out.d\n  deps = gcc\n")
            for name in ("core/base", "print/moved"):
                f.write(f"build {name}.o: cxx {os.path.join(self.tree.src, name)}.cpp\n")
        subprocess.run([NINJA, "-C", self.tree.build], check=True, capture_output=True)
        os.remove(os.path.join(self.tree.src, "print/moved.cpp"))
        os.remove(os.path.join(self.tree.build, "print/moved.o"))
        status, err = self.tree.check()
        self.assertEqual(status, 0, err)


class LinkCheck(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.tree = Tree(self.tmp.name)
        self.depfile = self.tree.compile("core/base.cpp", '#include "core/base.h"\nint f() { return base(); }\n')

    def tearDown(self):
        self.tmp.cleanup()

    GRAPH = ("zpchj_core\tcore\tQt6::Core\n"
             "zpchj_print\tprint\tzpchj_core;Qt6::Gui;$<LINK_ONLY:Cups::Cups>\n"
             "zpchj_dialogs\tdialogs\tzpchj_print;zpchj_core\n"
             "zpchj_cheque\tcheque\tzpchj_dialogs\n"
             "zpchj_saleslist\tsaleslist\tzpchj_dialogs\n"
             "zpchj_test_support\ttests\tzpchj_cheque;zpchj_saleslist\n")

    def test_links_down_pass(self):
        status, err = self.tree.check([self.depfile], self.GRAPH)
        self.assertEqual(status, 0, err)

    def test_links_that_run_up_or_sideways_are_caught(self):
        cases = [
            ("zpchj_print\tprint\tzpchj_core;zpchj_dialogs\n",
             "zpchj_print (print/) links zpchj_dialogs of dialogs/, a layer above print/"),
            ("zpchj_print\tprint\tzpchj_core;$<LINK_ONLY:zpchj_cheque>\n",
             "zpchj_print (print/) links zpchj_cheque of cheque/, a layer above print/"),
            ("zpchj_cheque\tcheque\tzpchj_dialogs;zpchj_saleslist\n",
             "zpchj_cheque (cheque/) links zpchj_saleslist of saleslist/, beside cheque/ on its level"),
            ("zpchj_dialogs\tdialogs\tzpchj_test_support\n",
             "zpchj_dialogs (dialogs/) links zpchj_test_support of tests/, which is not part of any layer"),
            # through an alias, which CMake's graph names on a line of its own
            ("zpchj_print\tprint\tzpchj_core;zpchj::cheque\nALIAS\tzpchj::cheque\tzpchj_cheque\n",
             "zpchj_print (print/) links zpchj_cheque of cheque/, a layer above print/"),
            # inside nested generator expressions, whatever their condition
            ("zpchj_print\tprint\tzpchj_core;$<LINK_ONLY:$<BUILD_INTERFACE:zpchj_cheque>>\n",
             "zpchj_print (print/) links zpchj_cheque of cheque/, a layer above print/"),
            ("zpchj_print\tprint\tzpchj_core;$<$<CONFIG:Debug>:zpchj_dialogs>\n",
             "zpchj_print (print/) links zpchj_dialogs of dialogs/, a layer above print/"),
            ("zpchj_print\tprint\t$<IF:$<BOOL:ON>,zpchj_core,$<BUILD_INTERFACE:zpchj_dialogs;zpchj_core>>\n",
             "zpchj_print (print/) links zpchj_dialogs of dialogs/, a layer above print/"),
            # what cannot be evaluated is refused, not let through
            ("zpchj_print\tprint\tzpchj_core;$<GENEX_EVAL:$<TARGET_PROPERTY:zpchj_cheque,NAME>>\n",
             "zpchj_print (print/) links $<GENEX_EVAL:$<TARGET_PROPERTY:zpchj_cheque,NAME>>, "
             "which the check cannot evaluate"),
        ]
        for line, message in cases:
            with self.subTest(line):
                name = line.split("\t", 1)[0]
                graph = "".join(l + "\n" for l in self.GRAPH.splitlines() if not l.startswith(name + "\t"))
                status, err = self.tree.check([self.depfile], graph + line)
                self.assertEqual(status, 1, err)
                self.assertIn(message, err)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
