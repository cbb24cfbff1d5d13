#!/usr/bin/env python3
"""Calls kelvorn from Python through ctypes.

usage: python_ctypes.py [LIBRARY]   (default: kelvorn.dll or libkelvorn.so.1)
"""
import ctypes
import sys

if len(sys.argv) > 1:
    path = sys.argv[1]
else:
    path = "kelvorn.dll" if sys.platform == "win32" else "libkelvorn.so.1"
# WinDLL calls with the standard-call convention that kelvorn.dll uses.
kelvorn = ctypes.WinDLL(path) if sys.platform == "win32" else ctypes.CDLL(path)

text_arg = [ctypes.c_char_p]
for name, argtypes in [
    ("check_digit_Loons", text_arg),
    ("check_digit_7CHK", text_arg * 2),
    ("check_digit_M16", text_arg * 2),
    ("check_digit_M43", text_arg * 2),
]:
    function = getattr(kelvorn, name)
    function.argtypes = argtypes
    function.restype = ctypes.c_int32

print('check_digit_Loons("7992739871") =', kelvorn.check_digit_Loons(b"7992739871"))
print('check_digit_7CHK("12345", "sr") =', kelvorn.check_digit_7CHK(b"12345", b"sr"))

# The caller owns the output buffer: input length + 2 bytes at least.
out = ctypes.create_string_buffer(13)
status = kelvorn.check_digit_M16(b"A1234B", out)
print(f'check_digit_M16("A1234B") = {status}, "{out.value.decode()}"')
status = kelvorn.check_digit_M43(b"CODE39", out)
print(f'check_digit_M43("CODE39") = {status}, "{out.value.decode()}"')
print('check_digit_M43("code39") =', kelvorn.check_digit_M43(b"code39", out))
