# SPDX-License-Identifier: Apache-2.0
"""The Python twin of c_print_host.c: prints a cheque and a sales list to PDF
through the dialogs of the installed package, each played by the dialog
script that ZPCHJ_DIALOG_SCRIPT names, and writes the two PDF files on
stdout, one a line.

Usage: python3 python_print_host.py PDF_FOLDER CHEQUE_SCRIPT LIST_SCRIPT, with
XDG_CONFIG_HOME set to a folder of the caller's."""
import os
import sys

import zpchj

folder, cheque_script, list_script = sys.argv[1:4]
os.makedirs(folder, exist_ok=True)
zpchj.setting_write("pdf", "Dir", folder)


def print_scripted(open_dialog, script):
    os.environ["ZPCHJ_DIALOG_SCRIPT"] = script
    result = open_dialog()
    assert result and result.pages == 1 and os.path.dirname(result.file) == folder, (
        result.outcome, result.file, result.pages, result.reason)
    assert os.path.getsize(result.file) > 0, result.file
    print(result.file)


o = zpchj.Zpchj()
o.Zptt = "北京某某商贸有限公司"
o.Je = "12345.67"
print_scripted(o.zpdy, cheque_script)
o.Fpqds(1)
for column, text in enumerate(["办公椅", "网布", "把", "2", "458.00", "916.00", "13%", "119.08"]):
    o.Fpqd1(1, column, text)
for i, text in enumerate(["上海某某科技有限公司", "北京某某商贸有限公司", "1100231130", "08123456", "2024年05月20日", "王丽"]):
    o.Ts11(i, text)
o.Zje1 = "916.00"
o.Zshe1 = "119.08"
print_scripted(o.fpqddy, list_script)
