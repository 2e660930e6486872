#!/usr/bin/python3
"""An independent reader (openpyxl) opens what export-xlsx wrote and sees its formatting.

Arguments: the melvorin-cli program, a folder of karaoke files.
"""
import os
import subprocess
import sys
import tempfile

import openpyxl

cli, karaoke = sys.argv[1], sys.argv[2]
with tempfile.TemporaryDirectory() as folder:
    listFile = os.path.join(folder, "list.mlv")
    workbook = os.path.join(folder, "out.xlsx")
    subprocess.run([cli, "scan", karaoke, "-o", listFile], check=True, capture_output=True)
    subprocess.run([cli, "export-xlsx", listFile, "-o", workbook], check=True)
    sheet = openpyxl.load_workbook(workbook).active
    rows = sheet.max_row
    checks = [
        (sheet.title, "Список караоке файлов"),
        (sheet.dimensions, "A1:J%d" % rows),
        (sheet["A1"].value, "№"),
        (sheet["B1"].fill.fgColor.rgb, "FFFFFF00"),
        (sheet["A2"].fill.fgColor.rgb, "FF00FFFF"),
        (sheet["B2"].fill.fgColor.rgb, "FFCCCCFF"),
        (sheet["B2"].font.color.rgb, "FFFF0000"),
        (sheet["C2"].font.color.rgb, "FF000080"),
        ((sheet["A2"].font.b, sheet["A2"].font.i, sheet["A2"].alignment.horizontal), (True, True, "center")),
        (sheet["C2"].alignment.horizontal, "right"),
        ([getattr(sheet["D2"].border, side).style for side in ("left", "right", "top", "bottom")], ["thin"] * 4),
        (sheet["B%d" % (rows - 1)].value, "Дополнительная информация:"),
        (sheet["B%d" % (rows - 1)].alignment.horizontal, "left"),
        (round(sheet.column_dimensions["A"].width), 10),
        (round(sheet.column_dimensions["K"].width), 15),
        (sheet.column_dimensions["K"].max, 16384),
    ]
    failed = [(got, want) for got, want in checks if got != want]
    for got, want in failed:
        print("got %r, want %r" % (got, want))
    print("%d passed, %d failed" % (len(checks) - len(failed), len(failed)))
    sys.exit(1 if failed else 0)
