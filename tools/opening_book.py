#!/usr/bin/env python3
"""Builds the opening book from lines written in standard algebraic notation.

Input: one line per book line, "Name: e4 e5 Nf3 ...", '#' starts a comment.
Output: one line per book line in the game-record notation ("Pe2_Pe4 Pe7_Pe5 ...").
Every move is checked for legality on the way, so a typo stops the build.
"""
import re
import sys

LETTERS = "PRNBQK"
FILES = "abcdefgh"


class Board:
    def __init__(self):
        self.sq = {}
        back = "RNBQKBNR"
        for x in range(8):
            self.sq[(x, 0)] = ("w", back[x])
            self.sq[(x, 1)] = ("w", "P")
            self.sq[(x, 6)] = ("b", "P")
            self.sq[(x, 7)] = ("b", back[x])
        self.turn = "w"
        self.ep = None  # square passed over by a double step
        self.rights = {"wK", "wQ", "bK", "bQ"}

    def attacked(self, target, by):
        for (x, y), (side, kind) in self.sq.items():
            if side == by and target in self.reach(x, y, side, kind, attack_only=True):
                return True
        return False

    def reach(self, x, y, side, kind, attack_only=False):
        out = []
        def ray(dx, dy, slide):
            nx, ny = x + dx, y + dy
            while 0 <= nx < 8 and 0 <= ny < 8:
                occ = self.sq.get((nx, ny))
                if occ is None:
                    out.append((nx, ny))
                else:
                    if occ[0] != side:
                        out.append((nx, ny))
                    return
                if not slide:
                    return
                nx, ny = nx + dx, ny + dy
        if kind == "P":
            d = 1 if side == "w" else -1
            for dx in (-1, 1):
                t = (x + dx, y + d)
                if not (0 <= t[0] < 8 and 0 <= t[1] < 8):
                    continue
                occ = self.sq.get(t)
                if attack_only or (occ and occ[0] != side) or t == self.ep:
                    out.append(t)
            if not attack_only and (x, y + d) not in self.sq and 0 <= y + d < 8:
                out.append((x, y + d))
                start = 1 if side == "w" else 6
                if y == start and (x, y + 2 * d) not in self.sq:
                    out.append((x, y + 2 * d))
        elif kind == "N":
            for dx, dy in ((1, 2), (2, 1), (-1, 2), (-2, 1), (1, -2), (2, -1), (-1, -2), (-2, -1)):
                ray(dx, dy, False)
        elif kind == "K":
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    if dx or dy:
                        ray(dx, dy, False)
        else:
            dirs = []
            if kind in "RQ":
                dirs += [(1, 0), (-1, 0), (0, 1), (0, -1)]
            if kind in "BQ":
                dirs += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
            for dx, dy in dirs:
                ray(dx, dy, True)
        return out

    def king(self, side):
        return next(s for s, v in self.sq.items() if v == (side, "K"))

    def legal_after(self, frm, to):
        saved = dict(self.sq)
        side, kind = self.sq[frm]
        if kind == "P" and to == self.ep and to not in self.sq:
            del self.sq[(to[0], frm[1])]
        self.sq[to] = self.sq.pop(frm)
        ok = not self.attacked(self.king(side), "b" if side == "w" else "w")
        self.sq = saved
        return ok

    def play_san(self, san):
        san = san.rstrip("+#!?")
        side = self.turn
        other = "b" if side == "w" else "w"
        rank = 0 if side == "w" else 7
        if san in ("O-O", "O-O-O"):
            long = san == "O-O-O"
            right = side + ("Q" if long else "K")
            if right not in self.rights:
                raise ValueError("no castling right")
            between = [1, 2, 3] if long else [5, 6]
            passed = [4, 3, 2] if long else [4, 5, 6]
            if any((f, rank) in self.sq for f in between):
                raise ValueError("castling blocked")
            if any(self.attacked((f, rank), other) for f in passed):
                raise ValueError("castling through check")
            self.sq[(2 if long else 6, rank)] = self.sq.pop((4, rank))
            self.sq[(3 if long else 5, rank)] = self.sq.pop((0 if long else 7, rank))
            self.rights -= {side + "K", side + "Q"}
            self.ep = None
            self.turn = other
            return san
        m = re.fullmatch(r"([RNBQK])?([a-h])?([1-8])?(x)?([a-h])([1-8])(=([RNBQ]))?", san)
        if not m:
            raise ValueError("unreadable move " + san)
        kind = m.group(1) or "P"
        to = (FILES.index(m.group(5)), int(m.group(6)) - 1)
        cands = []
        for (x, y), (s, k) in list(self.sq.items()):
            if s != side or k != kind:
                continue
            if m.group(2) and x != FILES.index(m.group(2)):
                continue
            if m.group(3) and y != int(m.group(3)) - 1:
                continue
            if to in self.reach(x, y, s, k) and self.legal_after((x, y), to):
                cands.append((x, y))
        if len(cands) != 1:
            raise ValueError("%s: %d candidates" % (san, len(cands)))
        frm = cands[0]
        captured = None
        if to in self.sq:
            captured = (self.sq[to][1], to)
        elif kind == "P" and to == self.ep:
            captured = ("P", (to[0], frm[1]))
        if bool(m.group(4)) != bool(captured):
            raise ValueError("capture mark wrong in " + san)
        if captured:
            del self.sq[captured[1]]
        self.sq[to] = self.sq.pop(frm)
        promo = m.group(8)
        if kind == "P" and to[1] in (0, 7):
            if not promo:
                raise ValueError("promotion missing")
            self.sq[to] = (side, promo)
        for sq_, right in (((4, 0), "wK"), ((4, 0), "wQ"), ((7, 0), "wK"), ((0, 0), "wQ"),
                           ((4, 7), "bK"), ((4, 7), "bQ"), ((7, 7), "bK"), ((0, 7), "bQ")):
            if frm == sq_ or to == sq_:
                self.rights.discard(right)
        self.ep = (frm[0], (frm[1] + to[1]) // 2) if kind == "P" and abs(to[1] - frm[1]) == 2 else None
        self.turn = other
        g = lambda k, s: k + FILES[s[0]] + str(s[1] + 1)
        text = g(kind, frm) + "_" + g(kind, to)
        if captured:
            text += "_" + g(captured[0], captured[1])
        if promo:
            text += "=" + promo
        return text


def convert(line):
    board = Board()
    return " ".join(board.play_san(san) for san in line.split())


def main(src, dst):
    out = []
    for number, raw in enumerate(open(src, encoding="utf-8"), 1):
        raw = raw.split("#", 1)[0].strip()
        if not raw:
            continue
        moves = raw.split(":", 1)[1] if ":" in raw else raw
        moves = re.sub(r"\d+\.", " ", moves)
        try:
            out.append(convert(moves))
        except ValueError as error:
            sys.exit("%s:%d: %s" % (src, number, error))
    with open(dst, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")
    print("%d lines" % len(out))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
