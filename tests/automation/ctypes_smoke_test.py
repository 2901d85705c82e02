#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The C interface as a Python host uses it, through ctypes.

Usage: ctypes_smoke_test.py path/to/libzpchj.so
"""
import ctypes
import sys
import threading

lib = ctypes.CDLL(sys.argv[1])

obj_p = ctypes.c_void_p
lib.zpchj_create.restype = obj_p
lib.zpchj_release.argtypes = [obj_p]
lib.zpchj_free_string.argtypes = [ctypes.c_void_p]
lib.zpchj_last_error_message.restype = ctypes.c_char_p
for name in ("zpchj_Zptt", "zpchj_Je_put", "zpchj_Zje1", "zpchj_Zshe1"):
    getattr(lib, name).argtypes = [obj_p, ctypes.c_char_p]
lib.zpchj_Je_get.argtypes = [obj_p, ctypes.POINTER(ctypes.c_void_p)]
lib.zpchj_Fpqds.argtypes = [obj_p, ctypes.c_int32]
lib.zpchj_xTs.argtypes = [obj_p, ctypes.c_int32]
lib.zpchj_Fpqd1.argtypes = [obj_p, ctypes.c_int32, ctypes.c_int32, ctypes.c_char_p]
lib.zpchj_Ts11.argtypes = [obj_p, ctypes.c_int32, ctypes.c_char_p]
lib.zpchj_Djksh.argtypes = [obj_p, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int64,
                            ctypes.POINTER(ctypes.c_void_p)]
lib.zpchj_capital_amount.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_void_p)]
lib.zpchj_zpdy.argtypes = [obj_p]


class ZpchjError(Exception):
    def __init__(self, number):
        super().__init__(f"error {number}: {lib.zpchj_last_error_message().decode()}")
        self.number = number


def check(rc):
    if rc != 0:
        raise ZpchjError(rc)


def take_text(call, *args):
    """Calls a function with a char ** result and returns the text as str."""
    out = ctypes.c_void_p()
    check(call(*args, ctypes.byref(out)))
    try:
        return ctypes.string_at(out.value).decode("utf-8")
    finally:
        lib.zpchj_free_string(out)


def expect_error(number, call, *args):
    try:
        check(call(*args))
    except ZpchjError as e:
        assert e.number == number, e
        return
    raise AssertionError(f"{call.__name__} succeeded, expected error {number}")


obj = lib.zpchj_create()
assert obj
assert take_text(lib.zpchj_Je_get, obj) == ""
check(lib.zpchj_Je_put(obj, "12345.67".encode()))
check(lib.zpchj_Zptt(obj, "北京某某商贸有限公司".encode()))
assert take_text(lib.zpchj_Je_get, obj) == "12345.67"
expect_error(5, lib.zpchj_Je_put, obj, b"\xed\xa0\x80")
assert take_text(lib.zpchj_Je_get, obj) == "12345.67"

check(lib.zpchj_Fpqds(obj, 30))
check(lib.zpchj_Fpqd1(obj, 1, 0, "办公椅".encode()))
expect_error(9, lib.zpchj_Fpqd1, obj, 31, 0, b"x")
expect_error(9, lib.zpchj_Ts11, obj, 6, b"x")
expect_error(7, lib.zpchj_Fpqds, obj, 2147483647)
expect_error(440, lib.zpchj_zpdy, obj)

assert take_text(lib.zpchj_Djksh, obj, b"117", b"1", 1700) == "100.00"
assert take_text(lib.zpchj_Djksh, obj, b"3", b"1", 1300) == "2.6548672566"
expect_error(11, lambda: lib.zpchj_Djksh(obj, b"117", b"1", -10000, ctypes.byref(ctypes.c_void_p())))
assert take_text(lib.zpchj_capital_amount, "12345.67".encode()) == "壹万贰仟叁佰肆拾伍元陆角柒分"

# A second thread sees a store of its own.
seen = []
def other():
    o = lib.zpchj_create()
    seen.append(take_text(lib.zpchj_Je_get, o))
    lib.zpchj_release(o)
t = threading.Thread(target=other)
t.start()
t.join()
assert seen == [""], seen

lib.zpchj_release(obj)
print("Python host: all checks passed")
