#!/usr/bin/python3
# SPDX-License-Identifier: Apache-2.0
"""The sales list's pages drawn with a reportlab canvas, for comparison.

    zpchj-bench-saleslist --lines N --layout layout.txt
    /usr/bin/python3 bench/saleslist_reportlab.py layout.txt out.pdf  (Debian's python3-reportlab)

Draws exactly what the list job draws (the file of --layout): the same
texts in the same faces (found with fc-match, as fontconfig gives them to
the component), sizes and places, one drawString per text, the grid's lines
and boxes with the same thin pen, each page 220 x 279 mm. A bold text (the
title) is drawn as the component draws bold in a face without a bold cut:
filled and stroked (text render mode 2) with a line 0.03 of its size wide. Prints the time
of drawing and saving alone (reading the layout and loading the faces not
counted) in milliseconds.
"""
import subprocess
import sys
import time

from reportlab.lib.units import mm
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas


def face_file(family):
    out = subprocess.run(["fc-match", "-f", "%{file}\n%{index}", family.replace("_", " ")],
                         capture_output=True, text=True, check=True).stdout.split("\n")
    return out[0], int(out[1] or 0)


def main():
    layout, out = sys.argv[1], sys.argv[2]
    pages = []
    fonts = {}
    with open(layout, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split(" ", 8)
            page = int(parts[1])
            while len(pages) <= page:
                pages.append([])
            if parts[0] == "T":
                family = parts[2]
                if family not in fonts:
                    path, index = face_file(family)
                    name = "F%d" % len(fonts)
                    pdfmetrics.registerFont(TTFont(name, path, subfontIndex=index))
                    fonts[family] = name
                size = float(parts[3])
                x, y, ascent = float(parts[5]), float(parts[6]), float(parts[7])
                pages[page].append(("T", fonts[family], size, x * mm, (279 - y - ascent) * mm,
                                    parts[8] if len(parts) > 8 else "", parts[4] == "1"))
            else:
                x1, y1, x2, y2 = (float(v) for v in parts[2:6])
                pages[page].append((parts[0], x1 * mm, (279 - y1) * mm, x2 * mm, (279 - y2) * mm))

    start = time.perf_counter()
    c = canvas.Canvas(out, pagesize=(220 * mm, 279 * mm))
    c.setLineWidth(0.12)
    for items in pages:
        c.setLineWidth(0.12)
        for item in items:
            if item[0] == "T" and item[6]:
                text = c.beginText(item[3], item[4])
                text.setFont(item[1], item[2])
                text.setTextRenderMode(2)
                c.setLineWidth(item[2] * 0.03)
                text.textOut(item[5])
                c.drawText(text)
                c.setLineWidth(0.12)
            elif item[0] == "T":
                c.setFont(item[1], item[2])
                c.drawString(item[3], item[4], item[5])
            elif item[0] == "L":
                c.line(item[1], item[2], item[3], item[4])
            else:
                c.rect(min(item[1], item[3]), min(item[2], item[4]), abs(item[3] - item[1]),
                       abs(item[4] - item[2]), stroke=1, fill=0)
        c.showPage()
    c.save()
    print("%d" % ((time.perf_counter() - start) * 1000))


if __name__ == "__main__":
    main()
