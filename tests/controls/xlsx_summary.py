"""Prints a JSON summary of an .xlsx file, read with the standard library only:
sheets in workbook order, each with its cells (value, type, bold, italic,
fill, alignment) and merged ranges. Used by the grid export tests."""
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
      "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships"}
REL = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"


def main(path):
    book = zipfile.ZipFile(path)
    read = lambda name: ET.fromstring(book.read(name))
    shared = []
    if "xl/sharedStrings.xml" in book.namelist():
        for si in read("xl/sharedStrings.xml").findall("m:si", NS):
            shared.append("".join(t.text or "" for t in si.iter("{%s}t" % NS["m"])))
    styles = read("xl/styles.xml")
    fonts = [{"bold": f.find("m:b", NS) is not None, "italic": f.find("m:i", NS) is not None}
             for f in styles.find("m:fonts", NS)]
    fills = []
    for f in styles.find("m:fills", NS):
        colour = f.find("m:patternFill/m:fgColor", NS)
        fills.append(colour.get("rgb")[-6:] if colour is not None and colour.get("rgb") else None)
    xfs = []
    for xf in styles.find("m:cellXfs", NS):
        align = xf.find("m:alignment", NS)
        xfs.append({**fonts[int(xf.get("fontId", 0))], "fill": fills[int(xf.get("fillId", 0))],
                    "align": align.get("horizontal") if align is not None else None})
    rels = {r.get("Id"): r.get("Target") for r in read("xl/_rels/workbook.xml.rels")}
    sheets = []
    for sheet in read("xl/workbook.xml").find("m:sheets", NS):
        data = read("xl/" + rels[sheet.get(REL)])
        cells = {}
        for c in data.iter("{%s}c" % NS["m"]):
            v = c.find("m:v", NS)
            kind = c.get("t", "n")
            value = None if v is None else (shared[int(v.text)] if kind == "s" else v.text)
            if c.find("m:f", NS) is not None:
                kind = "formula"
            cells[c.get("r")] = {"value": value, "type": kind, **xfs[int(c.get("s", 0))]}
        merges = [m.get("ref") for m in data.iter("{%s}mergeCell" % NS["m"])]
        sheets.append({"name": sheet.get("name"), "cells": cells, "merges": merges})
    print(json.dumps(sheets))


if __name__ == "__main__":
    main(sys.argv[1])
