# SPDX-License-Identifier: Apache-2.0
"""The Python package zpchj over libzpchj.so.

Run with PYTHONPATH pointing at python/ and ZPCHJ_LIBRARY at the library
(ctest does both). The tests never show a dialog: the display is taken away
below, before the library loads, so opening one must fail with error 440.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
from decimal import Decimal
from pathlib import Path

# No display for any dialog, and a settings folder of the test's own, even
# when run by hand from a desktop session.
for variable in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
    os.environ.pop(variable, None)
_home = tempfile.mkdtemp(prefix="zpchj-python-test-")
os.environ["HOME"] = _home
os.environ["XDG_CONFIG_HOME"] = os.path.join(_home, "config")
os.environ["XDG_CONFIG_DIRS"] = os.path.join(_home, "system-config")

import zpchj  # noqa: E402
from zpchj import Zpchj, ZpchjError  # noqa: E402


def in_fresh_thread(body):
    """Runs body on a new thread, which starts with an empty document store,
    and returns its result or raises what it raised."""
    outcome = {}

    def run():
        try:
            outcome["result"] = body()
        except BaseException as e:  # handed to the caller's thread
            outcome["error"] = e

    t = threading.Thread(target=run)
    t.start()
    t.join()
    if "error" in outcome:
        raise outcome["error"]
    return outcome.get("result")


class StoreTest(unittest.TestCase):
    def test_amount_is_empty_until_written_and_shared_by_the_objects_of_a_thread(self):
        def body():
            first, second = Zpchj(), Zpchj()
            self.assertEqual(first.Je, "")
            first.Je = "12345.67"
            first.Zptt = "北京某某商贸有限公司"
            self.assertEqual(second.Je, "12345.67")
            first.close()
            # Releasing an object leaves the store alone.
            self.assertEqual(Zpchj().Je, "12345.67")
        in_fresh_thread(body)

    def test_every_thread_has_a_store_of_its_own(self):
        Zpchj().Je = "1.00"
        self.assertEqual(in_fresh_thread(lambda: Zpchj().Je), "")
        self.assertEqual(Zpchj().Je, "1.00")

    def test_chinese_text_round_trips(self):
        o = Zpchj()
        o.Je = "壹万元整 ¥"
        self.assertEqual(o.Je, "壹万元整 ¥")

    def test_goods_table_and_header(self):
        o = Zpchj()
        o.Fpqds(3)
        o.Fpqd1(3, 7, "13.00")
        o.Fpqd1(0, 0, "row 0 exists too")
        for i in range(6):
            o.Ts11(i, f"header {i}")
        o.xTs = 30  # above the table's rows: allowed
        o.Zje1 = "1000.00"
        o.Zshe1 = "130.00"
        # A new table replaces the old one; its size bounds the cells.
        o.Fpqds(1)
        with self.assertRaises(ZpchjError) as caught:
            o.Fpqd1(3, 7, "x")
        self.assertEqual(caught.exception.number, 9)
        o.Fpqds(0)
        o.Fpqd1(0, 7, "x")

    def test_write_only_properties_cannot_be_read(self):
        o = Zpchj()
        for name in ("Zptt", "xTs", "Zje1", "Zshe1"):
            with self.subTest(name=name), self.assertRaisesRegex(AttributeError, "write-only"):
                getattr(o, name)

    def test_a_misspelt_property_is_refused_instead_of_ignored(self):
        with self.assertRaises(AttributeError):
            Zpchj().Zpt = "北京某某商贸有限公司"

    def test_capital_amount(self):
        self.assertEqual(zpchj.capital_amount("1001.00"), "壹仟零壹元整")
        self.assertEqual(zpchj.capital_amount("12345.67"), "壹万贰仟叁佰肆拾伍元陆角柒分")
        self.assertEqual(zpchj.capital_amount("abc"), "")


class ErrorTest(unittest.TestCase):
    def assertFails(self, number, call, *args):
        with self.assertRaises(ZpchjError) as caught:
            call(*args)
        e = caught.exception
        self.assertEqual(e.number, number, e)
        self.assertTrue(e.message, "a failure carries the component's message")
        self.assertEqual(str(e), f"error {number}: {e.message}")
        return e

    def test_subscripts_out_of_range_fail_with_9(self):
        o = Zpchj()
        o.Fpqds(30)
        for i, i2 in ((1, 8), (31, 0), (-1, 0), (1, -1)):
            with self.subTest(i=i, i2=i2):
                self.assertFails(9, o.Fpqd1, i, i2, "x")
        for i in (6, -1):
            with self.subTest(header=i):
                self.assertFails(9, o.Ts11, i, "x")

    def test_a_cell_before_the_first_table_fails_with_9(self):
        in_fresh_thread(lambda: self.assertFails(9, Zpchj().Fpqd1, 0, 0, "x"))

    def test_invalid_input_fails_with_5_and_changes_nothing(self):
        o = Zpchj()
        o.Je = "12345.67"
        for bad in ("\ud800", "12\x0034"):  # a lone surrogate; a NUL the C interface cannot carry
            with self.subTest(text=repr(bad)):
                self.assertFails(5, setattr, o, "Je", bad)
                self.assertEqual(o.Je, "12345.67")
        self.assertFails(5, o.Fpqds, -1)
        self.assertFails(5, setattr, o, "Zptt", "\udfff")
        self.assertFails(5, o.Djksh, "123456789012", "0", Decimal(0))

    def test_arguments_of_the_wrong_type_raise_type_error(self):
        o = Zpchj()
        cases = [
            (setattr, o, "Je", 12345.67),
            (setattr, o, "Zptt", None),
            (setattr, o, "Zptt", b"bytes"),
            (o.Fpqds, 2.0),
            (o.Fpqds, True),
            (o.Fpqd1, 1, "0", "x"),
            (o.Djksh, "117", "1", 0.17),
            (o.Djksh, "117", "1", "0.17"),
        ]
        for call, *args in cases:
            with self.subTest(args=args), self.assertRaises(TypeError):
                call(*args)

    def test_integers_beyond_32_bits_overflow_instead_of_wrapping(self):
        o = Zpchj()
        o.Fpqds(2)
        self.assertFails(6, o.Fpqds, 2**32 + 1)
        self.assertFails(6, o.Fpqd1, 2**32 + 1, 0, "x")
        self.assertFails(6, setattr, o, "xTs", -2**31 - 1)
        o.xTs = -2**31  # the bounds themselves are fine
        self.assertFails(7, o.Fpqds, 2**31 - 1)

    def test_a_line_count_beyond_the_largest_list_overflows(self):
        o = Zpchj()
        o.Fpqds(2)
        o.xTs = 1_000_000
        for count in (1_000_001, 2**31 - 1):
            with self.subTest(count=count):
                e = self.assertFails(6, setattr, o, "xTs", count)
                self.assertIn("1000000", e.message)

    def test_a_member_of_another_threads_object_fails_with_440(self):
        o = Zpchj()
        e = in_fresh_thread(lambda: self.assertFails(440, setattr, o, "Je", "1.00"))
        self.assertIn("thread", e.message)

    def test_an_object_is_neither_copied_nor_pickled(self):
        # A copy would be a second owner of the handle: collecting it would
        # release the original, whose next call would fail with error 5.
        import copy
        import gc
        import pickle
        o = Zpchj()
        o.Je = "12.00"
        attempts = [("copy", lambda: copy.copy(o)), ("deepcopy", lambda: copy.deepcopy(o)),
                    ("deepcopy inside a list", lambda: copy.deepcopy([o]))]
        attempts += [(f"pickle protocol {p}", lambda p=p: pickle.dumps(o, protocol=p))
                     for p in range(pickle.HIGHEST_PROTOCOL + 1)]
        for what, attempt in attempts:
            with self.subTest(what), self.assertRaises(TypeError):
                attempt()
        gc.collect()
        self.assertEqual(o.Je, "12.00")

    def test_a_closed_object_fails_with_5(self):
        o = Zpchj()
        o.close()
        o.close()
        self.assertFails(5, setattr, o, "Je", "1.00")

    def test_dialogs_without_a_display_fail_with_440_and_leave_the_store(self):
        o = Zpchj()
        o.Je = "88.00"
        for dialog in (o.zpdy, o.fpqddy):
            with self.subTest(dialog=dialog.__name__):
                e = self.assertFails(440, dialog)
                self.assertIn("DISPLAY", e.message)
        self.assertEqual(o.Je, "88.00")


class FakeDialogLibrary:
    """Stands in for libzpchj.so where a dialog would run: its zpdy and
    fpqddy end with the given return code and last-print outcome."""

    def __init__(self, real, rc, outcome, word, printer=None, file=None, job=0, pages=0, reason=None):
        self._real = real
        self._rc = rc
        self._values = (outcome, word, printer, file, job, pages, reason)

    def __getattr__(self, name):
        return getattr(self._real, name)

    def zpchj_zpdy(self, handle):
        return self._rc

    zpchj_fpqddy = zpchj_zpdy

    def zpchj_last_error_message(self):
        return "the settings file is read-only".encode()

    def zpchj_last_print(self, handle, out):
        target = out._obj
        outcome, word, printer, file, job, pages, reason = self._values
        target.outcome = outcome
        target.word = word.encode()
        target.printer = printer.encode() if printer else None
        target.file = file.encode() if file else None
        target.job = job
        target.pages = pages
        target.reason = reason.encode() if reason else None
        return 0


class PrintResultTest(unittest.TestCase):
    def assertFails(self, number, call):
        with self.assertRaises(ZpchjError) as caught:
            call()
        self.assertEqual(caught.exception.number, number, caught.exception)
        return caught.exception

    def fake(self, *args, **kwargs):
        real = zpchj._lib()
        zpchj._library = FakeDialogLibrary(real, *args, **kwargs)
        self.addCleanup(setattr, zpchj, "_library", real)

    def test_every_outcome_reaches_the_result(self):
        cases = [
            ((0, 1, "printed", "另存为 PDF", "/tmp/支票.pdf", 0, 1, None),
             zpchj.PrintResult("printed", "另存为 PDF", "/tmp/支票.pdf", None, 1, None), True),
            ((0, 1, "printed", "办公室", None, 42, 2, None),
             zpchj.PrintResult("printed", "办公室", None, 42, 2, None), True),
            ((0, 0, "not printed"), zpchj.PrintResult("not printed"), False),
            ((0, 2, "failed", "另存为 PDF", None, 0, 0, "文件夹不存在: /无"),
             zpchj.PrintResult("failed", "另存为 PDF", None, None, None, "文件夹不存在: /无"), False),
            ((0, 3, "held", "办公室", None, 43, 1, "打印机已停止"),
             zpchj.PrintResult("held", "办公室", None, 43, 1, "打印机已停止"), False),
            ((0, 4, "unknown", "办公室", None, 44, 1, "CUPS 没有应答"),
             zpchj.PrintResult("unknown", "办公室", None, 44, 1, "CUPS 没有应答"), False),
        ]
        for values, expected, printed in cases:
            for dialog in ("zpdy", "fpqddy"):
                with self.subTest(outcome=values[2], dialog=dialog):
                    self.fake(*values)
                    result = getattr(Zpchj(), dialog)()
                    self.assertEqual(result, expected)
                    self.assertIs(bool(result), printed)

    def test_a_dialog_that_could_not_save_its_settings_still_tells_its_print(self):
        self.fake(75, 1, "printed", "另存为 PDF", "/tmp/支票.pdf", 0, 1)
        e = self.assertFails(75, Zpchj().zpdy)
        self.assertTrue(e.result)
        self.assertEqual(e.result.file, "/tmp/支票.pdf")

    def test_a_dialog_script_that_failed_after_printing_still_tells_its_print(self):
        self.fake(440, 1, "printed", "另存为 PDF", "/tmp/支票.pdf", 0, 1)
        e = self.assertFails(440, Zpchj().zpdy)
        self.assertTrue(e.result)
        self.assertEqual(e.result.file, "/tmp/支票.pdf")
        self.fake(440, 0, "not printed")
        self.assertIsNone(self.assertFails(440, Zpchj().fpqddy).result)

    def test_the_real_library_says_not_printed_before_and_after_a_dialog_that_cannot_open(self):
        o = Zpchj()
        result = o._last_print()
        self.assertEqual(result, zpchj.PrintResult("not printed"))
        self.assertFalse(result)
        e = self.assertFails(440, o.zpdy)
        self.assertIsNone(e.result)
        self.assertEqual(o._last_print().outcome, "not printed")


class TaxExclusivePriceTest(unittest.TestCase):
    def test_prices(self):
        o = Zpchj()
        cases = [
            ("117", "1", Decimal("0.17"), "100.00"),
            ("3", "1", Decimal("0.13"), "2.6548672566"),
            ("1234567", "1", Decimal("0.17"), "1055185.4701"),
            ("12.5", "", Decimal("0.17"), "12.50"),
            ("abc", "1", Decimal("0.17"), "0.00"),
            ("1", "1", 0, "1.00"),                       # an int rate is exact too
            ("117", "1", Decimal("0.170000"), "100.00"),  # trailing zeros are no decimals
            ("117", "1", Decimal("1.7E-1"), "100.00"),
            ("1234567890.5", "0", Decimal(0), "1234567890.50"),
        ]
        for dj, sh, shl, expected in cases:
            with self.subTest(dj=dj, Sh=sh, Shl=shl):
                self.assertEqual(o.Djksh(dj, sh, shl), expected)

    def test_rates_the_currency_cannot_hold_are_refused_not_rounded(self):
        o = Zpchj()
        cases = [
            (Decimal("0.17005"), 5),              # a fifth decimal
            (Decimal("1E-20"), 5),
            (Decimal("NaN"), 5),
            (Decimal("Infinity"), 5),
            (Decimal("922337203685477.5808"), 6),  # one past the largest count
            (Decimal("-922337203685477.5809"), 6),
            (Decimal("1E+999999"), 6),
        ]
        for shl, number in cases:
            with self.subTest(Shl=shl), self.assertRaises(ZpchjError) as caught:
                o.Djksh("117", "1", shl)
            self.assertEqual(caught.exception.number, number)
            self.assertIn("Shl", caught.exception.message)
        # The extremes of the range pass through whole.
        self.assertEqual(o.Djksh("1", "0", Decimal("922337203685477.5807")), "1.00")
        self.assertEqual(o.Djksh("1", "0", Decimal("-922337203685477.5808")), "1.00")

    def test_a_rate_of_minus_one_divides_by_zero(self):
        with self.assertRaises(ZpchjError) as caught:
            Zpchj().Djksh("117", "1", Decimal(-1))
        self.assertEqual(caught.exception.number, 11)


class SettingsTest(unittest.TestCase):
    def test_write_then_read(self):
        zpchj.setting_write("pdf", "Dir", "~/支票")
        self.assertEqual(zpchj.setting_read("PDF", "dir"), "~/支票")
        self.assertEqual(zpchj.setting_read("pdf", "Absent"), "")
        settings_file = Path(os.environ["XDG_CONFIG_HOME"]) / "Xshst.jx"
        self.assertTrue(settings_file.exists())

    def test_names_that_would_break_the_file_fail_with_5(self):
        for section, key in (("a]b", "k"), ("s", "k=v"), ("", "k"), ("s", "\ud800")):
            with self.subTest(section=section, key=repr(key)):
                with self.assertRaises(ZpchjError) as caught:
                    zpchj.setting_write(section, key, "v")
                self.assertEqual(caught.exception.number, 5)


class VersionTest(unittest.TestCase):
    def test_the_version_is_the_projects(self):
        self.assertEqual(zpchj.__version__, os.environ["ZPCHJ_PROJECT_VERSION"])


class LibraryLookupTest(unittest.TestCase):
    """Where a fresh interpreter finds the library, with ZPCHJ_LIBRARY unset:
    the package is copied into a scratch tree laid out for each case."""

    def setUp(self):
        self.tree = Path(tempfile.mkdtemp(prefix="zpchj-lookup-")).resolve()
        self.addCleanup(shutil.rmtree, self.tree)
        self.library = Path(zpchj.library_path()).resolve()
        self.package = self.tree / "python" / "zpchj"
        shutil.copytree(Path(zpchj.__file__).parent, self.package,
                        ignore=shutil.ignore_patterns("__pycache__", "_installed.py", "*.so*"))

    def run_python(self, code, **env_changes):
        env = dict(os.environ, PYTHONPATH=str(self.package.parent))
        env.pop("ZPCHJ_LIBRARY", None)
        env.update(env_changes)
        return subprocess.run([sys.executable, "-c", code], env=env, capture_output=True,
                              text=True, timeout=120)

    def loaded_path(self, **env_changes):
        result = self.run_python("import zpchj; o = zpchj.Zpchj(); o.Je = '1.00'; assert o.Je == '1.00'; "
                                 "print(zpchj.library_path())", **env_changes)
        self.assertEqual(result.returncode, 0, result.stderr)
        return Path(result.stdout.strip())

    def test_next_to_the_package(self):
        shutil.copy(self.library, self.package / "libzpchj.so.0")
        build = self.tree / "build" / "lib"
        build.mkdir(parents=True)
        (build / "libzpchj.so").symlink_to(self.library)  # the nearer one wins
        self.assertEqual(self.loaded_path(), self.package / "libzpchj.so.0")

    def test_in_build_lib_of_the_source_tree(self):
        build = self.tree / "build" / "lib"
        build.mkdir(parents=True)
        (build / "libzpchj.so").symlink_to(self.library)
        self.assertEqual(self.loaded_path(), build / "libzpchj.so")

    def test_through_the_dynamic_loader_last(self):
        folder = self.tree / "loader"
        folder.mkdir()
        (folder / "libzpchj.so.0").symlink_to(self.library)
        self.assertEqual(self.loaded_path(LD_LIBRARY_PATH=str(folder)).resolve(), self.library)

    def test_the_environment_variable_comes_first(self):
        shutil.copy(self.library, self.package / "libzpchj.so.0")
        self.assertEqual(self.loaded_path(ZPCHJ_LIBRARY=str(self.library)), self.library)

    def test_a_library_not_found_is_named_in_the_error(self):
        result = self.run_python("import zpchj; zpchj.Zpchj()")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("ZPCHJ_LIBRARY", result.stderr)
        self.assertIn(str(self.tree / "build" / "lib" / "libzpchj.so"), result.stderr)
        result = self.run_python("import zpchj; zpchj.Zpchj()", ZPCHJ_LIBRARY=str(self.tree / "none.so"))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(str(self.tree / "none.so"), result.stderr)


if __name__ == "__main__":
    unittest.main()
