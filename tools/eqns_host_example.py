#!/usr/bin/env python3
"""Uses libQuelvorEqns.so the way any host program would: lists the fluids and
prints a small property table. Needs nothing beyond the Python standard library.

    python3 tools/eqns_host_example.py [path/to/libQuelvorEqns.so]
"""
import csv
import ctypes
import os
import sys

NOT_AVAILABLE_BELOW = -1e30


def load(path):
    lib = ctypes.CDLL(os.path.abspath(path))
    text_fn = [ctypes.c_char_p]
    for name in ("GetTradeNames", "GetFluidTypes", "GetTradeName", "GetFluidType"):
        getattr(lib, name).argtypes = text_fn
        getattr(lib, name).restype = ctypes.c_int32
    lib.GetFluidNumber.argtypes = [ctypes.c_char_p]
    lib.GetFluidNumber.restype = ctypes.c_int32
    lib.SetFluidNumber.argtypes = [ctypes.c_int32]
    lib.SetFluidNumber.restype = None
    lib.GetFluidKind.restype = ctypes.c_int32
    for name in ("RhoTX", "CpTX", "CondTX", "MuTX", "NuTX"):
        getattr(lib, name).argtypes = [ctypes.c_double, ctypes.c_double]
        getattr(lib, name).restype = ctypes.c_double
    lib.TMinMax.argtypes = [ctypes.POINTER(ctypes.c_double)] * 2
    lib.TMinMax.restype = None
    lib.TMinMaxX.argtypes = [ctypes.c_double] + [ctypes.POINTER(ctypes.c_double)] * 2
    lib.TMinMaxX.restype = None
    return lib


def text(fn, *args):
    """Length-and-copy protocol: ask for the length, then fetch the text."""
    length = fn(*args, None)
    buffer = ctypes.create_string_buffer(length + 1)
    fn(*args, buffer)
    return buffer.value.decode("utf-8")


def comma_list(value):
    return next(csv.reader([value])) if value else []


def value_range(fn, *args):
    lo, hi = ctypes.c_double(), ctypes.c_double()
    fn(*args, ctypes.byref(lo), ctypes.byref(hi))
    return lo.value, hi.value


def show(value):
    return "NA" if value < NOT_AVAILABLE_BELOW else f"{value:.4g}"


def property_table(lib, trade_name, concentration):
    number = lib.GetFluidNumber(trade_name.encode("utf-8"))
    if number < 0:
        raise SystemExit(f"fluid {trade_name!r} not found")
    lib.SetFluidNumber(number)
    kind = lib.GetFluidKind()
    x = concentration if kind != 0 else 0.0
    # A solution's range at X starts at its freezing point.
    t_min, t_max = value_range(lib.TMinMaxX, x) if kind != 0 else value_range(lib.TMinMax)
    print(f"\n{text(lib.GetTradeName)} (fluid {number}, {text(lib.GetFluidType)}), "
          f"valid {show(t_min)} .. {show(t_max)} degC" + (f", X = {x:g} %" if kind != 0 else ""))
    print(f"{'T [degC]':>9} {'Rho [kg/m3]':>12} {'Cp [J/kgK]':>11} {'k [W/mK]':>9} {'Mu [cP]':>8} {'Nu [cSt]':>9}")
    values = []
    for step in range(5):
        t = t_min + (t_max - t_min) * step / 4
        row = [lib.RhoTX(t, x), lib.CpTX(t, x), lib.CondTX(t, x), lib.MuTX(t, x), lib.NuTX(t, x)]
        values += row
        print(f"{t:9.1f} " + " ".join(f"{show(v):>{w}}" for v, w in zip(row, (12, 11, 9, 8, 9))))
    return values


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "bin", "libQuelvorEqns.so")
    lib = load(path)

    names = comma_list(text(lib.GetTradeNames))
    print(f"{len(names)} fluids in {path}:")
    for number, name in enumerate(names):
        print(f"  {number:3d}  {name}")
    print("Fluid types: " + ", ".join(comma_list(text(lib.GetFluidTypes))))

    values = property_table(lib, "Aspen Temper -10", 0)
    values += property_table(lib, "Freezium", 30)
    if not names or any(v < NOT_AVAILABLE_BELOW for v in values):
        raise SystemExit("unexpected: no fluids or a value not available inside the valid range")


if __name__ == "__main__":
    main()
