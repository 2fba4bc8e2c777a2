#!/usr/bin/env python3
"""shortcut_target.py FILE.lnk: prints the Windows path a shell link points to.

Reads the link's LinkInfo block (the format of [MS-SHLLINK]), the part that
names the target on a local volume, preferring its Unicode path.
"""
import struct
import sys

HAS_TARGET_ID_LIST = 0x1
HAS_LINK_INFO = 0x2
VOLUME_ID_AND_LOCAL_BASE_PATH = 0x1


def c_string(data, offset, wide):
    if wide:
        end = offset
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[offset:end].decode("utf-16-le")
    end = data.index(b"\0", offset)
    return data[offset:end].decode("mbcs" if sys.platform == "win32" else "cp1252")


def target(data):
    if len(data) < 0x4C or struct.unpack_from("<I", data, 0)[0] != 0x4C:
        raise ValueError("not a shell link")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    offset = 0x4C
    if flags & HAS_TARGET_ID_LIST:
        offset += 2 + struct.unpack_from("<H", data, offset)[0]
    if not flags & HAS_LINK_INFO:
        raise ValueError("the link names no file on a volume")
    info = offset
    _, header_size, info_flags, _, base_offset, _, suffix_offset = struct.unpack_from("<7I", data, info)
    if not info_flags & VOLUME_ID_AND_LOCAL_BASE_PATH:
        raise ValueError("the link's target is not on a local volume")
    if header_size >= 0x24:
        base_unicode, suffix_unicode = struct.unpack_from("<2I", data, info + 0x1C)
        return c_string(data, info + base_unicode, True) + c_string(data, info + suffix_unicode, True)
    return c_string(data, info + base_offset, False) + c_string(data, info + suffix_offset, False)


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as link:
        print(target(link.read()))
