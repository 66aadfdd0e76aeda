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

# First byte picks the record: 0 user, 1 general list, 2 incentive list, 3 ad list, 4 online,
# 5 house-ad list, 6 the bare reply (error text only).
write("message_pack_reply", {
    "user": b"\x00" + pack([None, ["0123456789abcdef0123456789abcdef", "pub"], 1]),
    "user_error": b"\x00" + pack(["no such user", None, 0]),
    "general": b"\x01" + pack([None, [[1, True, 1, 2, 3, 4, 5, "a", "b", None, None, "e"], None]]),
    "incentive": b"\x02" + pack([None, [[1, 2, True, "en", 0, False, 3, 1, 100, "t", "m", "ok", "ng", "u", "s", "e"]]]),
    "ad": b"\x03" + pack([None, [[1, 2, 0, True, 50, 10, "ja"]]]),
    "online": b"\x04" + pack([None, 3, 4]),
    "nil": b"\x04" + pack(None),
    "trailing": b"\x04" + pack([None, 3, 4]) + b"\x00",
    "house_ad": b"\x05" + pack([None, [[7, 1, "english", "Knight's tour", "6000 stages", "#203040", "#ffffff",
                                         None, "https://example.com/tour", 0], None]]),
    "house_ad_unknown_format": b"\x05" + pack([None, [[8, 9, "japanese", "t", "b", None, None, None, "http://x", 5]]]),
    "base": b"\x06" + pack(["server busy"]),
    "base_extra": b"\x06" + pack([None, 1, [2]]),
})

write("form", {
    "register": "language=en&appVer=1.0&model=desktop",
    "record": "userId=12&generateId=0123456789abcdef0123456789abcdef&kifu=Pe2_Pe4+Pe7_Pe5&result=0",
    "escapes": "name=%E3%81%82%20b&empty=&flag",
    "broken_escape": "name=%G1&x=%",
    "number": "-2147483648",
})


def fnv1a(name):
    """A hub method id: FNV-1a 32 of the name, read as a signed 32-bit integer."""
    h = 2166136261
    for c in name.encode():
        h = ((h ^ c) * 16777619) & 0xFFFFFFFF
    return h - (1 << 32) if h >= 1 << 31 else h


def request(message_id, method, args):
    return pack([message_id, fnv1a(method), args])


def on(stream, frame):
    """One frame from a stream in the hub target's input: the stream, two length bytes, the frame."""
    return bytes([stream]) + struct.pack(">H", len(frame)) + frame


PINGS, STREAM_ENDS, PAST_READY = b"\x03", b"\x04", b"\x07"
# The hub target reads the string "room" as the room its stream last joined.
MOVE = [0, 0, [2950, 4, 1, 4, 3, 0, 0], 1]
paired = (on(0, request(1, "Join", ["alice", 0, "1.0", ""])) + on(1, request(1, "Join", ["bob", 0, "1.0", ""])) +
          on(0, request(2, "Ready", ["room", "alice", 0, True])) + on(1, request(2, "Ready", ["room", "bob", 0, True])))
write("hub_frame", {
    # The first call, byte for byte.
    "check_alive": on(0, bytes.fromhex("9301d2ce66249892a2753100")),
    "move_resign_rematch": paired + on(0, request(3, "Act", ["room", "alice", 0, MOVE])) +
    on(1, request(3, "Act", ["room", "bob", 0, [1, 0, [], 3]])) +
    on(0, request(4, "Act", ["room", "alice", 0, [0, 0, [1], 4]])) +
    on(1, request(4, "Act", ["room", "bob", 0, [1, 0, [1], 4]])),
    "forged_move": paired + on(1, request(3, "Act", ["room", "bob", 0, [0, 0, [9999, 8, 1, 4, 3, 2, 0], 1]])),
    "friend_code": on(0, request(1, "FriendCreateOrJoin", ["alice", 0, "1.0", "", True, "ABC123"])) +
    on(1, request(1, "FriendCreateOrJoin", ["bob", 0, "1.0", "", False, "ABC123"])) +
    on(2, request(1, "FriendCreateOrJoin", ["carol", 0, "1.0", "", False, "ABC123"])) +
    on(2, request(2, "FriendCreateOrJoin", ["carol", 0, "1.0", "", True, "ABC123"])),
    "ready_missing": on(0, request(1, "Join", ["alice", 0, "1.0", ""])) +
    on(1, request(1, "Join", ["bob", 0, "1.0", ""])) + on(0, request(2, "Ready", ["room", "alice", 0, True])) +
    PAST_READY,
    "pings_unanswered": on(0, request(1, "Join", ["alice", 0, "1.0", ""])) + PINGS * 8,
    "leave_and_end": paired + on(0, request(3, "Leave", ["room", "alice", 0])) + STREAM_ENDS,
    "same_user_twice": on(0, request(1, "Join", ["alice", 0, "1.0", ""])) +
    on(1, request(1, "Join", ["alice", 0, "1.0", ""])) + on(2, request(1, "Join", ["bob", 0, "1.0", ""])) +
    on(0, request(2, "FriendCreateOrJoin", ["alice", 0, "1.0", "", True, "XYZ"])) +
    on(1, request(2, "FriendCreateOrJoin", ["alice", 0, "1.0", "", False, "XYZ"])),
    "one_way": on(0, pack([fnv1a("CheckAlive"), ["alice", 0]])),
    "unknown_method": on(0, request(1, "Connect", [])),
    "not_a_frame": on(0, b"\xc1\x93\x01"),
})

# The client target: the call to make (0 Join ... 5 Act, with message id 1), then the hub's frames.
def frames(*items):
    return b"".join(struct.pack(">H", len(f)) + f for f in items)


member = ["r", 0, "", [True, 30.0, 1]]
write("hub_client_frame", {
    # The reply to CheckAlive, and its OnCheckAlive push.
    "check_alive_reply": b"\x04" + frames(bytes.fromhex("9301d2ce662498c3"), bytes.fromhex("92ce56bf1d49c0")),
    "join_reply": b"\x00" + frames(pack([1, fnv1a("Join"), [member, True, False, ""]]),
                                   pack([fnv1a("OnJoin"), [[member, ["r", 1, "", None]]]])),
    "ready_reply": b"\x03" + frames(pack([1, fnv1a("Ready"), [1, 30.0, [member]]]),
                                    pack([fnv1a("OnAct"), [[member], [[1, 0, [2950, 4, 6, 4, 4, 0, 0], 1]]]])),
    "error_frame": b"\x05" + frames(pack([1, 5, "d", "m"])),
    "nil_join_result": b"\x01" + frames(pack([1, fnv1a("FriendCreateOrJoin"), None])),
    "wrong_method": b"\x02" + frames(pack([1, fnv1a("Ready"), True])),
    "unknown_push": b"\x04" + frames(pack([12345, None]), pack([99, fnv1a("CheckAlive"), True])),
})
