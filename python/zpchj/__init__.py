# SPDX-License-Identifier: Apache-2.0
"""Printing Chinese bank cheques and VAT invoice sales lists from Python.

The class Zpchj is the component's automation object, loaded in-process from
libzpchj.so through its C interface. Its members keep their own names:

    import zpchj
    o = zpchj.Zpchj()
    o.Zptt = "北京某某商贸有限公司"      # payee
    o.Je = "12345.67"                  # amount, as decimal text
    result = o.zpdy()                  # the cheque dialog, modal
    if result:                         # printed
        print(result.printer, result.file or result.job, result.pages)

Properties (as the automation object has them): Zptt, Zje1, Zshe1 (texts)
and xTs (an integer) are write-only; Je is read and written. Methods: Fpqds,
Fpqd1, Ts11, Djksh, zpdy, fpqddy. Texts are str; the tax rate of Djksh is a
decimal.Decimal (Decimal("0.17") for 17 %), since the component counts it in
ten-thousandths and a float cannot hold most such rates exactly.

zpdy and fpqddy return a PrintResult: how the dialog's last print ended
(.outcome "printed", "not printed", "failed", "held" or "unknown"), on which printer
(.printer), the PDF file (.file) or CUPS job (.job), the pages (.pages) and,
for "failed", "held" and "unknown", the reason in Chinese (.reason), which
"not printed" also carries when the list had nothing to print (no goods
lines), and "printed" when the document came out on the printer's own sheet
rather than its own; None where there is nothing. bool(result) is true only
when printed: "held" (the job had not come out when the wait ended) and
"unknown" (CUPS never told what became of it) mean: look at the printer and
its queue before printing again.

Every thread has its own document store, shared by all objects of that
thread and by both dialogs, and never cleared. Use an object on the thread
that created it.

A failing member raises ZpchjError with the run-time error number (.number)
and the component's message (.message): 5 invalid argument, 6 overflow, 7 out
of memory, 9 subscript out of range, 11 division by zero, 440 the dialog
cannot open (no display, wrong thread) and 75 a settings value that could not
be stored. A failing member leaves the store as it was. A dialog that ran
but could not save its settings (75), or whose dialog script failed after
an action that printed (440), may have printed: the error's .result holds its
PrintResult (None for every other error, and for a 440 before anything was
printed).

For a host's own tests, the environment variable ZPCHJ_DIALOG_SCRIPT names
a file of zpchj-host's actions that zpdy and fpqddy play on their dialog,
unattended (the test hook described in the C header <zpchj/zpchj.h>).

The library is looked for, in this order: the file named by the environment
variable ZPCHJ_LIBRARY; libzpchj.so.0 or libzpchj.so next to this package;
where `cmake --install` put it, for an installed package; build/lib of the
source tree this package lies in; last, libzpchj.so.0 where the dynamic
loader finds it (the system's library folders, LD_LIBRARY_PATH), which is
how a copy installed by pip finds the installed library.

zpchj.__version__ is the version of the project this package belongs to.
"""

import ctypes
import decimal
import operator
import os
import threading
from pathlib import Path

from ._version import __version__

__all__ = [
    "PrintResult",
    "Zpchj",
    "ZpchjError",
    "capital_amount",
    "library_path",
    "setting_read",
    "setting_write",
]


class ZpchjError(Exception):
    """A member of the component failed with a run-time error number."""

    def __init__(self, number, message, result=None):
        super().__init__(number, message)
        self.number = number
        self.message = message
        self.result = result

    def __str__(self):
        return f"error {self.number}: {self.message}"


class PrintResult:
    """How a dialog's last print ended; true only when printed."""

    __slots__ = ("outcome", "printer", "file", "job", "pages", "reason")

    def __init__(self, outcome, printer=None, file=None, job=None, pages=None, reason=None):
        self.outcome = outcome  # "printed", "not printed", "failed", "held", "unknown"
        self.printer = printer  # the printer as the dialog's list shows it
        self.file = file        # "另存为 PDF": the PDF file written
        self.job = job          # a CUPS printer: the job id
        self.pages = pages      # pages delivered
        self.reason = reason    # failed, held or unknown, a list of no lines, or printed on another sheet: why, in Chinese

    def __bool__(self):
        return self.outcome == "printed"

    def __eq__(self, other):
        if not isinstance(other, PrintResult):
            return NotImplemented
        return all(getattr(self, k) == getattr(other, k) for k in self.__slots__)

    def __repr__(self):
        fields = ", ".join(f"{k}={getattr(self, k)!r}" for k in self.__slots__)
        return f"PrintResult({fields})"


class _PrintOutcome(ctypes.Structure):
    # zpchj_print_outcome of zpchj.h
    _fields_ = [
        ("outcome", ctypes.c_int),
        ("word", ctypes.c_char_p),
        ("printer", ctypes.c_char_p),
        ("file", ctypes.c_char_p),
        ("job", ctypes.c_int32),
        ("pages", ctypes.c_int32),
        ("reason", ctypes.c_char_p),
    ]


def _optional_text(raw):
    return raw.decode("utf-8", "replace") if raw else None


# Error numbers that the Python side itself raises, as the component would.
_INVALID_ARGUMENT = 5
_OVERFLOW = 6
_OUT_OF_MEMORY = 7
_PATH_FILE_ACCESS_ERROR = 75
_AUTOMATION_ERROR = 440

_lock = threading.Lock()
_library = None
_library_path = None


def _candidates():
    here = Path(__file__).resolve().parent
    yield here / "libzpchj.so.0"
    yield here / "libzpchj.so"
    try:
        from ._installed import LIBRARY
    except ImportError:
        pass
    else:
        yield here / LIBRARY
    yield here.parent.parent / "build" / "lib" / "libzpchj.so"


# The name the dynamic loader looks for in the system's library folders.
_SONAME = "libzpchj.so.0"


class _DlInfo(ctypes.Structure):
    # Dl_info of <dlfcn.h>
    _fields_ = [
        ("dli_fname", ctypes.c_char_p),
        ("dli_fbase", ctypes.c_void_p),
        ("dli_sname", ctypes.c_char_p),
        ("dli_saddr", ctypes.c_void_p),
    ]


def _loaded_from(lib, fallback):
    """The file the dynamic loader took lib from (dladdr of one of its
    functions), or fallback when it does not say."""
    try:
        dladdr = ctypes.CDLL(None).dladdr
        dladdr.restype = ctypes.c_int
        dladdr.argtypes = [ctypes.c_void_p, ctypes.POINTER(_DlInfo)]
        info = _DlInfo()
        if dladdr(ctypes.cast(lib.zpchj_create, ctypes.c_void_p), ctypes.byref(info)) and info.dli_fname:
            return os.fsdecode(info.dli_fname)
    except (AttributeError, OSError):
        pass
    return fallback


def _open():
    """Loads the library; returns it with the path it came from."""
    named = os.environ.get("ZPCHJ_LIBRARY")
    if named:
        try:
            return ctypes.CDLL(named), named
        except OSError as e:
            raise OSError(f"libzpchj.so could not be loaded from {named}: {e}") from None
    tried = []
    for candidate in _candidates():
        if candidate.exists():
            path = str(candidate)
            try:
                return ctypes.CDLL(path), path
            except OSError as e:
                raise OSError(f"libzpchj.so could not be loaded from {path}: {e}") from None
        tried.append(str(candidate))
    try:
        lib = ctypes.CDLL(_SONAME)
    except OSError:
        tried.append(f"{_SONAME} in the dynamic loader's folders")
        raise OSError("libzpchj.so was not found; set ZPCHJ_LIBRARY to its path. Looked for: "
                      + ", ".join(tried)) from None
    return lib, _loaded_from(lib, _SONAME)


def _declare(lib):
    obj = ctypes.c_void_p
    text = ctypes.c_char_p
    out = ctypes.POINTER(ctypes.c_void_p)
    i32 = ctypes.c_int32
    signatures = {
        "zpchj_create": (obj, []),
        "zpchj_release": (None, [obj]),
        "zpchj_free_string": (None, [ctypes.c_void_p]),
        "zpchj_last_error_message": (ctypes.c_char_p, []),
        "zpchj_Zptt": (ctypes.c_int, [obj, text]),
        "zpchj_zpdy": (ctypes.c_int, [obj]),
        "zpchj_fpqddy": (ctypes.c_int, [obj]),
        "zpchj_last_print": (ctypes.c_int, [obj, ctypes.POINTER(_PrintOutcome)]),
        "zpchj_Je_get": (ctypes.c_int, [obj, out]),
        "zpchj_Je_put": (ctypes.c_int, [obj, text]),
        "zpchj_Fpqds": (ctypes.c_int, [obj, i32]),
        "zpchj_xTs": (ctypes.c_int, [obj, i32]),
        "zpchj_Fpqd1": (ctypes.c_int, [obj, i32, i32, text]),
        "zpchj_Ts11": (ctypes.c_int, [obj, i32, text]),
        "zpchj_Zje1": (ctypes.c_int, [obj, text]),
        "zpchj_Zshe1": (ctypes.c_int, [obj, text]),
        "zpchj_Djksh": (ctypes.c_int, [obj, text, text, ctypes.c_int64, out]),
        "zpchj_capital_amount": (ctypes.c_int, [text, out]),
        "zpchj_setting_read": (ctypes.c_int, [text, text, out]),
        "zpchj_setting_write": (ctypes.c_int, [text, text, text]),
    }
    for name, (restype, argtypes) in signatures.items():
        function = getattr(lib, name)
        function.restype = restype
        function.argtypes = argtypes


def _lib():
    global _library, _library_path
    with _lock:
        if _library is None:
            lib, path = _open()
            _declare(lib)
            _library, _library_path = lib, path
        return _library


def library_path():
    """The path of the libzpchj.so in use, loading it if need be."""
    _lib()
    return _library_path


def _error(number):
    message = _lib().zpchj_last_error_message()
    return ZpchjError(number, message.decode("utf-8", "replace") if message else "")


def _check(rc):
    if rc != 0:
        raise _error(rc)


def _text_result(call, *args):
    """Calls a function that returns a text through a char ** result."""
    out = ctypes.c_void_p()
    _check(call(*args, ctypes.byref(out)))
    if not out.value:  # never on success; reading NULL would crash the interpreter
        raise ZpchjError(_AUTOMATION_ERROR, "unexpected failure inside the component: no text returned")
    try:
        return ctypes.string_at(out.value).decode("utf-8")
    finally:
        _lib().zpchj_free_string(out)


def _text(value, what):
    """A str argument as UTF-8 for the library."""
    if not isinstance(value, str):
        raise TypeError(f"{what} must be str, not {type(value).__name__}")
    if "\0" in value:
        raise ZpchjError(_INVALID_ARGUMENT, f"{what} contains a NUL character")
    # A lone surrogate goes through as it is, for the library to refuse as
    # not being well-formed UTF-8, the same as from any other host.
    return value.encode("utf-8", "surrogatepass")


def _int32(value, what):
    if isinstance(value, bool):
        raise TypeError(f"{what} must be an integer, not bool")
    try:
        number = operator.index(value)
    except TypeError:
        raise TypeError(f"{what} must be an integer, not {type(value).__name__}") from None
    if not -2**31 <= number < 2**31:
        raise ZpchjError(_OVERFLOW, f"{what} {number} is outside the 32-bit integer range")
    return number


# The currency type: a signed 64-bit count of ten-thousandths.
_CURRENCY_MIN = decimal.Decimal("-922337203685477.5808")
_CURRENCY_MAX = decimal.Decimal("922337203685477.5807")
_TEN_THOUSANDTH = decimal.Decimal("0.0001")
_EXACT = decimal.Context(prec=40)


def _currency(value, what):
    """A Decimal (or int) as its count of ten-thousandths, refusing any value
    the currency type cannot hold exactly instead of rounding it."""
    if isinstance(value, bool) or not isinstance(value, (decimal.Decimal, int)):
        raise TypeError(f"{what} must be a decimal.Decimal such as Decimal(\"0.17\"), "
                        f"not {type(value).__name__}")
    d = decimal.Decimal(value)
    if not d.is_finite():
        raise ZpchjError(_INVALID_ARGUMENT, f"{what} {d} is not a number")
    if not _CURRENCY_MIN <= d <= _CURRENCY_MAX:
        raise ZpchjError(_OVERFLOW, f"{what} {d} is outside the currency range "
                         f"{_CURRENCY_MIN} to {_CURRENCY_MAX}")
    exact = d.quantize(_TEN_THOUSANDTH, context=_EXACT)
    if exact != d:
        raise ZpchjError(_INVALID_ARGUMENT, f"{what} {d} has more than four decimals: "
                         "the currency counts ten-thousandths")
    return int(_EXACT.multiply(exact, 10000))


def _write_only(name, function, convert, doc):
    """A write-only property of the automation object: reading it fails, as
    the component never hands the value back."""
    def get(self):
        raise AttributeError(f"{name} is write-only")

    def put(self, value):
        self._call(function, convert(value, name))

    return property(get, put, doc=doc)


class Zpchj:
    """The automation object: fills the calling thread's document store and
    opens the dialogs that print from it. It holds no data of its own."""

    # No attributes beyond the members: a misspelt property (o.Zpt = ...)
    # fails at once instead of leaving the cheque without its payee.
    __slots__ = ("_handle",)

    def __init__(self):
        lib = _lib()
        handle = lib.zpchj_create()
        if not handle:
            raise ZpchjError(_OUT_OF_MEMORY, "out of memory")
        self._handle = handle

    def close(self):
        """Releases the object now (the store stays). Later calls fail with
        error 5."""
        handle, self._handle = getattr(self, "_handle", None), None
        if handle:
            _lib().zpchj_release(handle)

    def __del__(self):
        try:
            self.close()
        except Exception:
            pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # The object owns its handle alone: a copy would release it when it is
    # collected, under the original's feet, and a pickled one would name a
    # handle of another process.
    def __copy__(self):
        raise TypeError("a Zpchj object cannot be copied; create another with Zpchj() "
                        "(all objects of a thread share its document store)")

    def __deepcopy__(self, memo):
        raise TypeError("a Zpchj object cannot be copied; create another with Zpchj() "
                        "(all objects of a thread share its document store)")

    def __reduce_ex__(self, protocol):
        raise TypeError("a Zpchj object cannot be pickled: it stands for a live object of this process")

    def __reduce__(self):
        raise TypeError("a Zpchj object cannot be pickled: it stands for a live object of this process")

    def _call(self, name, *args):
        _check(getattr(_lib(), name)(self._handle, *args))

    Zptt = _write_only("Zptt", "zpchj_Zptt", _text, "The cheque's payee (write-only).")

    @property
    def Je(self):
        """The cheque amount as decimal text, "12345.67"."""
        return _text_result(_lib().zpchj_Je_get, self._handle)

    @Je.setter
    def Je(self, text):
        self._call("zpchj_Je_put", _text(text, "Je"))

    def _last_print(self):
        out = _PrintOutcome()
        self._call("zpchj_last_print", ctypes.byref(out))
        word = _optional_text(out.word) or "not printed"
        return PrintResult(word, _optional_text(out.printer), _optional_text(out.file),
                           out.job or None, out.pages or None, _optional_text(out.reason))

    def _dialog(self, name):
        try:
            self._call(name)
        except ZpchjError as e:
            if e.number == _PATH_FILE_ACCESS_ERROR:  # the dialog ran; its print stands
                e.result = self._last_print()
            elif e.number == _AUTOMATION_ERROR:
                # A dialog script that failed after an action printed: the
                # print is out, and must not read as nothing to the caller.
                shown = self._last_print()
                if shown.outcome != "not printed":
                    e.result = shown
            raise
        return self._last_print()

    def zpdy(self):
        """Shows the cheque dialog modally; returns its PrintResult when it
        has closed. Error 440 when no display is available."""
        return self._dialog("zpchj_zpdy")

    def fpqddy(self):
        """Shows the sales-list dialog modally; returns its PrintResult when
        it has closed. Error 440 when no display is available."""
        return self._dialog("zpchj_fpqddy")

    def Fpqds(self, Ts1):
        """A new, empty goods table of lines 0 to Ts1 (goods lines are 1 to
        Ts1), replacing the old one; the line count becomes Ts1."""
        self._call("zpchj_Fpqds", _int32(Ts1, "Ts1"))

    xTs = _write_only("xTs", "zpchj_xTs", _int32,
                      "The count of goods lines to print (write-only); the table is not touched. "
                      "Error 6 above 1 000 000, the most lines a sales list prints.")

    def Fpqd1(self, i, i2, vNewValue):
        """Goods line i, column i2 = vNewValue. Columns: 0 name,
        1 specification, 2 unit, 3 quantity, 4 unit price, 5 amount, 6 tax
        rate, 7 tax. Error 9 outside the table or before the first Fpqds."""
        self._call("zpchj_Fpqd1", _int32(i, "i"), _int32(i2, "i2"), _text(vNewValue, "vNewValue"))

    def Ts11(self, i, vNewValue):
        """Header field i = vNewValue: 0 buyer, 1 seller, 2 invoice code,
        3 invoice number, 4 issue date, 5 drawer. Error 9 outside 0 to 5."""
        self._call("zpchj_Ts11", _int32(i, "i"), _text(vNewValue, "vNewValue"))

    Zje1 = _write_only("Zje1", "zpchj_Zje1", _text, "The sales list's total amount (write-only).")
    Zshe1 = _write_only("Zshe1", "zpchj_Zshe1", _text, "The sales list's total tax (write-only).")

    def Djksh(self, dj, Sh, Shl):
        """The unit price dj with the tax taken out when Sh reads 1, at the
        tax rate Shl, a Decimal fraction: Djksh("117", "1", Decimal("0.17"))
        gives "100.00". Touches no store."""
        return _text_result(_lib().zpchj_Djksh, self._handle, _text(dj, "dj"), _text(Sh, "Sh"),
                            _currency(Shl, "Shl"))


def capital_amount(amount):
    """The capital wording of an amount, as written on a cheque: "1001.00"
    gives "壹仟零壹元整"; a text that is not an amount gives ""."""
    return _text_result(_lib().zpchj_capital_amount, _text(amount, "amount"))


def setting_read(section, key):
    """The value of key in section of the settings file ("" when absent)."""
    return _text_result(_lib().zpchj_setting_read, _text(section, "section"), _text(key, "key"))


def setting_write(section, key, value):
    """Stores value under key in section of the settings file. Error 75 when
    it could not be stored; nothing is changed then."""
    _check(_lib().zpchj_setting_write(_text(section, "section"), _text(key, "key"),
                                      _text(value, "value")))
