#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Writes the hand-made seed inputs of the fuzz targets into fuzz/corpus/.

Run from the repository root after changing a list here; the files written
are seed_<name>. Inputs found by fuzzing are kept beside them under the names
libFuzzer gives them (or a name saying what they found)."""
import os
import struct
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "corpus")


def i64(v):
    return struct.pack("<q", v)


def gb(s):
    return s.encode("gb18030")


SEEDS = {
    "numeric_reading": {
        "digits_then_text": b"12abc",
        "inner_blanks": b" 1 2\t3\r\n4",
        "hex": b"&H1F",
        "octal": b"&o17",
        "hex_64_bits": b"&HFFFFFFFFFFFFFFFF",
        "hex_65_bits": b"&H10000000000000000",
        "octal_leading_zeros": b"&O0000000000000000000000001777777777777777777777",
        "overflow": b"1e400",
        "negative_overflow": b"-1e400",
        "underflow": b"1e-400",
        "subnormal": b"4.9e-324",
        "smallest_normal": b"2.2250738585072011e-308",
        "point_first": b".5",
        "sign_alone": b"-",
        "exponent_without_digits": b"3E+",
        "exponent": b"1.5e3",
        "half_cent": b"2.675",
        "negative_half_cent": b"-0.005",
        "zero_large_exponent": b"0e2000",
        "carry": b"99999999999999999999.995",
        "group_separator": b"1,000",
        "fullwidth_digits": "１２".encode(),
        "typed_grouped": b"12,345.67",
        "typed_bad_groups": b"12,34.5",
        "typed_yuan_sign": "￥ -1,000.5".encode(),
        "typed_yen_sign_blank": "¥ １２３４５．６７".encode(),
        "typed_sign_then_currency": "-￥0,000".encode(),
        "blank_before_point": b"1 .5",
        "outer_blanks": b"\t8\r\n",
        "c_hex": b"0x10",
        "words": b"inf nan",
        "exponent_limit": b"1e1000",
        "many_digits": b"1" * 40 + b"e-38",
    },
    "tax_exclusive_price": {
        "worked_example": b"117\x001\x001700",
        "fifteen_digits": b"10\x001\x001700",
        "rate_13": b"3\x001\x001300",
        "no_tax": b"12.5\x000\x001700",
        "empty_flag": b"12.5\x00\x001700",
        "not_a_number": b"abc\x001\x001700",
        "rounds_up": b"1.99999999996\x000\x000",
        "ten_digits": b"1234567890\x000\x000",
        "ten_digits_one_decimal": b"1234567890.5\x000\x000",
        "eleven_digits": b"12345678901\x000\x000",
        "eleven_digits_carry": b"12345678901.5\x000\x000",
        "eleven_nines_carry": b"99999999999.5\x000\x000",
        "negative_carry": b"-9999999999.5\x000\x000",
        "twelve_digits": b"123456789012\x000\x000",
        "division_by_zero": b"1\x001\x00-10000",
        "rate_int64_min": b"1\x001\x00" + i64(-2**63),
        "rate_int64_max": b"1\x001\x00" + i64(2**63 - 1),
        "beyond_double": b"1e999\x001\x000",
        "exponent_form": b"1e-05\x000\x000",
        "large": b"1e14\x000\x000",
        "hex_price": b"&HFFFFFFFFFFFFFFFF\x000\x000",
        "flag_blank": b"100\x00 1\x001700",
        "flag_one_point_zero": b"100\x001.0\x001700",
        "invalid_utf8_price": b"\xff\x001\x000",
        "overlong_flag": b"1\x00\xc0\xb1\x000",
        "negative_rate": b"100\x001\x00-5000",
        "byte_order_mark_price": b"\xef\xbb\xbf117\x001\x001700",
    },
    "utf8_validator": {
        "empty": b"",
        "ascii": b"abc",
        "chinese": "乙方公司".encode(),
        "two_byte_first": b"\xc2\x80",
        "overlong_nul": b"\xc0\x80",
        "overlong_three": b"\xe0\x9f\xbf",
        "surrogate": b"\xed\xa0\x80",
        "last_before_surrogates": b"\xed\x9f\xbf",
        "beyond_10ffff": b"\xf4\x90\x80\x80",
        "last_code_point": b"\xf4\x8f\xbf\xbf",
        "emoji": "😀".encode(),
        "extension_b": "𠀀".encode(),
        "byte_order_mark": b"\xef\xbb\xbf",
        "bom_then_text": b"\xef\xbb\xbfa\xef\xbb\xbf",
        "nul_inside": b"a\x00\xff",
        "truncated": b"\xe4\xb9",
        "stray_continuation": b"\x80",
        "f5": b"\xf5\x80\x80\x80",
        "gb18030": gb("上海云柏达"),
        "replacement_character": "\ufffd".encode(),
    },
    "host_document": {
        "cheque": '{"payee": "北京某某商贸有限公司", "amount": "12345.67"}'.encode(),
        "cheque_escapes": b'{"payee": "a\\u0000b\\ud840\\udc00\\n", "amount": "1e3"}',
        "cheque_lone_surrogate": b'{"payee": "\\ud800", "amount": ""}',
        "cheque_number_amount": b'{"payee": "x", "amount": 12}',
        "cheque_missing": b'{"payee": "x"}',
        "cheque_raw_nul": b'{"payee": "a\x00b", "amount": "1"}',
        "not_an_object": b'["payee", "amount"]',
        "bad_json_line_3": b'{\n"payee": "x",\n"amount": }',
        "duplicate_keys": b'{"payee": "a", "payee": "b", "amount": "1"}',
        "sales_list": '{"header": ["买方", "卖方", "1100231130", "08123456", "2024年05月20日", "王丽"],'
                      ' "lines": [["A4复印纸", "70g", "包", "40", "23.00", "920.00", "13%", "119.60"]],'
                      ' "total_amount": "920.00", "total_tax": "119.60", "row_count": 3}'.encode(),
        "sales_list_no_lines": b'{"header": ["", "", "", "", "", ""], "lines": [], "total_amount": "",'
                               b' "total_tax": ""}',
        "sales_list_row_count_fraction": b'{"header": ["", "", "", "", "", ""], "lines": [],'
                                         b' "total_amount": "", "total_tax": "", "row_count": 1.5}',
        "sales_list_row_count_large": b'{"header": ["", "", "", "", "", ""], "lines": [],'
                                      b' "total_amount": "", "total_tax": "", "row_count": 2147483648}',
        "sales_list_row_count_negative": b'{"header": ["", "", "", "", "", ""], "lines": [],'
                                         b' "total_amount": "", "total_tax": "", "row_count": -2147483648}',
        "sales_list_short_line": b'{"header": ["", "", "", "", "", ""], "lines": [["a"]],'
                                 b' "total_amount": "", "total_tax": ""}',
        "deep_nesting": b"[" * 2000 + b"]" * 2000,
        "byte_order_mark": b'\xef\xbb\xbf{"payee": "x", "amount": "1"}',
        "invalid_utf8": b'{"payee": "\xff", "amount": "1"}',
        "lone_low_surrogate": b'{"header": ["\\udc80", "", "", "", "", ""], "lines": [], "total_amount": "",'
                              b' "total_tax": ""}',
        "high_surrogate_then_letter": b'{"payee": "\\uD840A", "amount": "1"}',
        "high_surrogate_twice": b'{"payee": "\\ud840\\ud840\\udc00", "amount": "1"}',
        "high_surrogate_then_escape": b'{"payee": "\\ud840\\n", "amount": "1"}',
        "high_surrogate_then_raw_low": b'{"payee": "\\ud840\xed\xb0\x80", "amount": "1"}',
        "lone_surrogate_in_a_name": b'{"payee": "x", "amount": "1", "\\udfff": 0}',
        "escaped_backslash_before_u": b'{"payee": "\\\\udc80", "amount": "1"}',
        "sales_list_row_count_ceiling": b'{"header": ["", "", "", "", "", ""], "lines": [],'
                                        b' "total_amount": "", "total_tax": "", "row_count": 1000000}',
        "sales_list_row_count_above_ceiling": b'{"header": ["", "", "", "", "", ""], "lines": [],'
                                              b' "total_amount": "", "total_tax": "", "row_count": 1000001}',
    },
    "profile_file": {
        # requests, NUL, the file
        "mixed_stray_byte": "zhpdy\x01Tskr\x01新收款人\x00".encode()
        + "[zhpdy]\nTskr=乙方公司\n[pdf]\nDir=~/票据\nnote=caf".encode() + b"\xe9s\n",
        "gb18030": b"zhpdy\x01Tl\x015\x00[zhpdy]\r\nTskr=" + gb("上海云柏达") + b"\r\n[" + gb("银行")
        + b"]\r\nTl=7\r\n",
        "gb18030_new_section": b"fpqddy\x01Kp\x01" + "王丽".encode() + b"\x00[zhpdy]\r\nTskr="
        + gb("上海云柏达") + b"\r\n",
        "utf8_bom": b"fpqddy\x01Qd\x011\x00\xef\xbb\xbf[zhpdy]\nTl=1\n",
        "crlf_unterminated": b"zhpdy\x01Tl\x01V\x00[a]\r\nX=1",
        "cr_only": b"zhpdy\x01Tt\x012\x00[zhpdy]\rTl=1\r",
        "duplicates": b"ZHPDY\x01b\x01x\x02zhpdy\x01C\x01y\x00[zhpdy]\nA=1\n\n[b]\n[zhpdy]\nB=2\nA=3\n",
        "value_line_breaks": b"zhpdy\x01Tskr\x01 a\r\nb\rc\nd \x00[zhpdy]\nTskr=old\n",
        "refused_names": b" zhpdy\x01Tl\x01x\x02zh]pdy\x01Tl\x01x\x00[zhpdy]\nTl=1\n",
        "refused_keys": b"zhpdy\x01;Tl\x01x\x02zhpdy\x01[Tl\x01x\x00",
        "refused_key_equals": b"zhpdy\x01T=l\x01x\x02\x01Tl\x01x",
        "binary_file": b"zhpdy\x01Tl\x012\x00[zhpdy]\nTl=1\n\x00\x01",
        "neither_encoding": b"zhpdy\x01Tl\x012\x00[zhpdy]\nTl=\x80\xff\n",
        "long_value": b"zhpdy\x01Tskr\x01" + "字".encode() * 400 + b"\x00[zhpdy]\nTskr=1\n",
        "key_before_sections": b"zhpdy\x01Tl\x013\x00Tl=9\n[zhpdy]\n",
        "blanks_around": b"zhpdy\x01Tl\x01 4 \x00  [ zhpdy ]  \n  Tl = 1  \n\tTt\t=\t2\t\n",
        "comments": b"zhpdy\x01Tl\x015\x00; c\n[zhpdy]\n;Tl=1\nTl=2\n",
        "bracket_without_close": b"zhpdy\x01Tl\x015\x00[zhpdy\nTl=1\n[zhpdy]\n",
        "case_ascii": b"zhpdy\x01TSKR\x01x\x00[ZHPDY]\ntskr=1\n",
        "case_non_ascii": "ärger\x01öl\x012\x00[Ärger]\nÖl=1\n".encode(),
        "absent_file": "zhpdy\x01Tskr\x01乙方公司".encode(),
        "empty_file": b"\x00",
        "blank_line_end": b"pdf\x01Dir\x01/tmp\x00[zhpdy]\nTl=1\n\n",
        "section_names": b"a=b\x01;k\x01v\x02;x\x01k]\x01v\x00",
        "byte_order_mark_names": b"\xef\xbb\xbfzhpdy\x01\xef\xbb\xbfTl\x01\xef\xbb\xbfv\x00[zhpdy]\n\xef\xbb\xbfTl=1\n",
    },
    "c_interface": {},
}


def c_text(b):
    return b"\x00" + b + b"\x00"  # kind 0: a short text


def c_calls():
    create, release, zptt, je_put, je_get, fpqds, xts, fpqd1, ts11, zje1, zshe1, djksh, cap, sw, sr = range(15)
    o = b"\x00"  # the first live object
    null_obj = b"\xff"
    null_text = b"\xff"
    return {
        "cheque": bytes([create]) + bytes([zptt]) + o + c_text("北京某某商贸有限公司".encode())
        + bytes([je_put]) + o + c_text(b"12345.67") + bytes([je_get]) + o + b"\x00",
        "goods_table": bytes([fpqds]) + o + b"\x05\x03" + bytes([fpqd1]) + o + b"\x05\x01" + b"\x02"
        + c_text("A4复印纸".encode()) + bytes([fpqd1]) + o + b"\x04" + b"\x02" + c_text(b"x")
        + bytes([fpqd1]) + o + b"\x03" + b"\x09" + c_text(b"x") + bytes([ts11]) + o + b"\x07" + c_text(b"h")
        + bytes([xts]) + o + b"\xff\xff\xff\x7f",
        "table_limits": bytes([fpqds]) + o + b"\x00" + bytes([fpqds]) + o + b"\x02" + bytes([fpqds]) + o + b"\x03"
        + bytes([fpqd1]) + o + b"\x01" + b"\x02" + c_text(b"x"),
        "null_arguments": bytes([zptt]) + null_obj + c_text(b"x") + bytes([zptt]) + o + null_text
        + bytes([je_get]) + o + b"\xff" + bytes([djksh]) + o + null_text + c_text(b"1") + b"\x01",
        "malformed_utf8": bytes([zptt]) + o + c_text(b"\xc0\x80") + bytes([je_put]) + o + c_text(b"\xed\xa0\x80")
        + bytes([cap]) + c_text(b"\xff") + bytes([sw]) + c_text(b"zhpdy") + c_text(b"Tl") + c_text(b"\xf4\x90\x80\x80"),
        "prices": bytes([djksh]) + o + c_text(b"117") + c_text(b"1") + b"\x01" + bytes([djksh]) + o + c_text(b"1")
        + c_text(b"1") + b"\x00" + struct.pack("<q", -10000) + bytes([djksh]) + o + c_text(b"1") + c_text(b"1")
        + b"\x00" + struct.pack("<q", -2**63),
        "capital": bytes([cap]) + c_text(b"1001.00") + bytes([cap]) + c_text(b"123456789") + bytes([cap]) + null_text,
        "settings": bytes([sw]) + c_text(b"zhpdy") + c_text(b"Tskr") + c_text(" 乙方\r\n公司 ".encode())
        + bytes([sr]) + c_text(b"x") + c_text(b"y") + b"\x00\x00" + bytes([sw]) + c_text(b"ZHPDY") + c_text(b"tskr")
        + c_text(b"2") + bytes([sr]) + c_text(b"zhpdy") + c_text(b"TSKR") + b"\x01",
        "settings_refused": bytes([sw]) + c_text(b" zhpdy") + c_text(b"Tl") + c_text(b"1") + bytes([sw]) + c_text(b"zhpdy")
        + c_text(b"[Tl") + c_text(b"1") + bytes([sr]) + c_text(b"zh]pdy") + c_text(b"Tl") + b"\x01",
        "objects": bytes([create, create, release]) + b"\x00" + bytes([zptt]) + b"\x01" + c_text(b"x")
        + bytes([release]) + b"\x00" + bytes([release]) + b"\x00" + bytes([release]) + bytes([0xFF]) + b"\x00",
        "byte_order_mark": bytes([je_put]) + o + c_text(b"\xef\xbb\xbf12.5") + bytes([je_get]) + o + b"\x00",
        "foreign_thread": bytes([create, 0xFF]) + b"\x00" + bytes([zptt]) + o + c_text(b"x"),
    }


SEEDS["c_interface"] = c_calls()

SEEDS["print_shift"] = {
    "default_cheque": b"-59",
    "bound": b"1000",
    "beyond_bound": b"1001",
    "bound_hundredths": b"10000",
    "beyond_bound_hundredths": b"-10001",
    "huge": b"1e18",
    "beyond_float": b"1e39",
    "beyond_double": b"9e999",
    "stored_float_max": b"3.4e38",
    "hex": b"&H3E8",
    "letters": b"12abc",
    "empty": b"",
    "blanks": b" 1 0 0 0 . 5",
    "tiny": b"1e-400",
}


def limit_case(limit, caret, text):
    return struct.pack("<HH", limit + 8, caret) + text.encode("utf-16-le", "surrogatepass")


SEEDS["character_limit"] = {
    "payee_29_then_extension_b": limit_case(30, 31, "中" * 29 + "𠀀"),
    "payee_30_then_extension_b": limit_case(30, 32, "中" * 30 + "𠀀"),
    "drawer": limit_case(5, 6, "王王王王𠀀"),
    "pasted_in_the_middle": limit_case(5, 7, "王𠀀𠀀𠀀王王"),
    "caret_inside_a_pair": limit_case(2, 1, "𠀀𠀀ab"),
    "lone_high_at_the_caret": limit_case(2, 4, "中𠀀\ud840"),
    "lone_low_first": limit_case(1, 0, "\udc00ab"),
    "caret_at_the_start": limit_case(2, 0, "abcdef"),
    "no_limit": limit_case(0, 3, "abcdef"),
}


def main():
    for target, seeds in SEEDS.items():
        folder = os.path.join(root, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(folder, "seed_" + name), "wb") as f:
                f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
