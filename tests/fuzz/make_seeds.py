#!/usr/bin/env python3
"""Writes the seed corpora under corpus/<target>/: a few well-formed inputs per fuzz target and a
few near misses, so fuzzing starts from the shapes the game really reads. Run again after a format
changes; the files are checked in. Inputs that once made a target fail are kept beside the seeds
under their own names (e.g. message_pack_reply/nested_map_keys), so every run tries them again."""
import base64
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def pack(v):
    """The MessagePack subset the seeds need."""
    if v is None:
        return b"\xc0"
    if v is True:
        return b"\xc3"
    if v is False:
        return b"\xc2"
    if isinstance(v, int):
        if 0 <= v < 128:
            return bytes([v])
        if -32 <= v < 0:
            return struct.pack("b", v)
        return b"\xd2" + struct.pack(">i", v)
    if isinstance(v, float):
        return b"\xca" + struct.pack(">f", v)
    if isinstance(v, str):
        b = v.encode()
        return (bytes([0xA0 | len(b)]) if len(b) < 32 else b"\xd9" + bytes([len(b)])) + b
    if isinstance(v, list):
        return bytes([0x90 | len(v)]) + b"".join(pack(x) for x in v)
    if isinstance(v, dict):
        return bytes([0x80 | len(v)]) + b"".join(pack(k) + pack(x) for k, x in v.items())
    raise TypeError(v)


def write(target, seeds):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode())


def text_record(value):
    deflate = zlib.compressobj(9, zlib.DEFLATED, -15)
    raw = deflate.compress(pack(value)) + deflate.flush()
    return base64.b64encode(raw)


def store_file(entries):
    payload = pack(entries)
    return b"CHSPREF1" + struct.pack("<II", len(payload), zlib.crc32(payload)) + payload


write("string_format", {
    "record": text_record([None, [[1, True, "en"], [2, False, None]], {"wins": 3, "losses": -1}]),
    "empty_record": text_record([None, [], {}]),
    "wrong_shape": text_record({"a": 1}),
    "not_base64": "@@@@",
    "cut_short": text_record([None, [[1, True, "en"]], {}])[:-4],
})

# Mode byte 0: the input is the whole file; otherwise the target wraps it in a valid header.
entries = {"UserId": "0123456789abcdef0123456789abcdef", "Volume": 0.5, "KifuExtentionSave": 10,
           "UserKifuSave1": "Pe2_Pe4 Pe7_Pe5"}
write("prefs_codec", {
    "file": b"\x00" + store_file(entries),
    "empty_file": b"\x00" + store_file({}),
    "bad_crc": b"\x00" + store_file(entries)[:-1] + b"?",
    "payload": b"\x01" + pack(entries),
    "payload_not_a_map": b"\x01" + pack([1, 2]),
})

write("kifu_notation", {
    "opening": "Pe2_Pe4 Pe7_Pe5 Ng1_Nf3 Nb8_Nc6",
    "capture": "Pe2_Pe4 Pd7_Pd5 Pe4_Pd5_Pd5",
    "castling": "Ng1_Nf3 O-O O-O-O",
    "promotion": "Pe7_Pe8=Q Pd2_Pc1_Rc1=N",
    "damaged": "Pe2_Pe9 Xa1_Xa2 Pe2_Pe4_ Pe7_Pe8=",
})

write("taikyoku_log", {
    "eight_fields": "2024/05/01 12:30:00,1,0,1,0,0,0,Sunday game",
    "six_fields": "2023/12/31 23:59:59,0,1,0,2,title",
    "bad_date": "2024/13/01 12:30:00,1,0,1,0,0,0,x",
    "big_number": "2024/05/01 12:30:00,2200000000,0,1,0,0,0,x",
})

# First byte: the slot extension; then the move text, a newline and the match-log text.
write("kifu_slot", {
    "saved_game": b"\x64Pe2_Pe4 Pe7_Pe5\n2024/05/01 12:30:00,1,0,1,0,0,0,Sunday game",
    "no_log": b"\x64Pe2_Pe4\n",
    "no_moves": b"\x6e\n2024/05/01 12:30:00,1,0,1,0,0,0,x",
    "huge_extension": b"\xffPe2_Pe4\n2024/05/01 12:30:00,1,0,1,0,0,0,x",
})

# First byte picks the record: 0 user, 1 general list, 2 incentive list, 3 ad list, 4 online.
write("message_pack_reply", {
    "user": b"\x00" + pack([None, ["0123456789abcdef0123456789abcdef", "pub"], 1]),
    "user_error": b"\x00" + pack(["no such user", None, 0]),
    "general": b"\x01" + pack([None, [[1, True, 1, 2, 3, 4, 5, "a", "b", None, None, "e"], None]]),
    "incentive": b"\x02" + pack([None, [[1, 2, True, "en", 0, False, 3, 1, 100, "t", "m", "ok", "ng", "u", "s", "e"]]]),
    "ad": b"\x03" + pack([None, [[1, 2, 0, True, 50, 10, "ja"]]]),
    "online": b"\x04" + pack([None, 3, 4]),
    "nil": b"\x04" + pack(None),
    "trailing": b"\x04" + pack([None, 3, 4]) + b"\x00",
})

write("form", {
    "register": "language=en&appVer=1.0&model=desktop",
    "record": "userId=12&generateId=0123456789abcdef0123456789abcdef&kifu=Pe2_Pe4+Pe7_Pe5&result=0",
    "escapes": "name=%E3%81%82%20b&empty=&flag",
    "broken_escape": "name=%G1&x=%",
    "number": "-2147483648",
})
