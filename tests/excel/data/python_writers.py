#!/usr/bin/python3
# Writes openpyxl.xlsx and xlwt.xls, the workbooks of the import tests written by Python writers:
#   /usr/bin/python3 python_writers.py   (Debian: python3-openpyxl, python3-xlwt)
import datetime

import openpyxl
import openpyxl.utils.datetime
import xlwt

LONG = "Длинная ячейка " + "абвгдежзий" * 900

book = openpyxl.Workbook(iso_dates=True)
book.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
sheet = book.active
sheet.title = "First"
sheet.append(["Имя файла", "Истина", "Дата", "Текст", "Число"])
sheet.append(["a.kar", True, datetime.datetime(2004, 1, 5, 14, 7, 9), LONG, 1000000])
sheet.append(["merged", False, datetime.date(2004, 1, 5), "_x0041_ stays", 2.5])
sheet.merge_cells("A3:A4")
book.create_sheet("Second").append(["second sheet"])
book.save("openpyxl.xlsx")

book = xlwt.Workbook(encoding="utf-8")
book.dates_1904 = True
sheet = book.add_sheet("First")
dates = xlwt.easyxf(num_format_str="DD.MM.YYYY")
for column, text in enumerate(["Имя файла", "Истина", "Дата", "Текст", "Число"]):
    sheet.write(0, column, text)
sheet.write(1, 0, "a.kar")
sheet.write(1, 1, True)
sheet.write(1, 2, datetime.date(2004, 1, 5), dates)
sheet.write(1, 3, LONG)
sheet.write(1, 4, 1000000)
sheet.write_merge(2, 3, 0, 0, "merged")
sheet.write(2, 1, False)
sheet.write(2, 4, 2.5)
book.add_sheet("Second").write(0, 0, "second sheet")
book.save("xlwt.xls")
