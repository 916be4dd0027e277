"""Bit-for-bit comparison of the module's numbers with the helper's text."""

import struct


def bits(x):
    return struct.pack("<d", float(x))


def same_value(module_value, window_text):
    """The module's value against the window's exact text: %a floats,
    decimal integers, 0/1 flags, comma-separated arrays."""
    if isinstance(module_value, list):
        parts = window_text.split(",")
        return len(parts) == len(module_value) and all(same_value(v, p) for v, p in zip(module_value, parts))
    if isinstance(module_value, bool):
        return window_text == ("1" if module_value else "0")
    if isinstance(module_value, int):
        return window_text == str(module_value)
    return bits(module_value) == bits(float.fromhex(window_text))


def differences(state, window_fields):
    """The keys whose values differ, and keys only one side has."""
    keys = set(state) | set(window_fields)
    return sorted(k for k in keys if k not in state or k not in window_fields
                  or not same_value(state[k], window_fields[k]))
