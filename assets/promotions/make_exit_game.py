#!/usr/bin/env python3
"""Draws exit_game.png, the promotion picture of the exit page: a stunt car flying off a ramp
at dusk. Plain Python (zlib only); run it from anywhere to write the picture beside itself."""
import math
import os
import struct
import zlib

W, H = 600, 372


def lerp(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def draw():
    px = [[(0, 0, 0)] * W for _ in range(H)]
    # Sky: deep blue at the top to a warm horizon.
    for y in range(H):
        t = y / (H * 0.72)
        sky = lerp((22, 40, 96), (250, 150, 70), min(1.0, t))
        for x in range(W):
            px[y][x] = sky
    # The sun, low on the horizon.
    sx, sy, sr = 470, 250, 46
    for y in range(sy - sr, sy + sr):
        for x in range(sx - sr, sx + sr):
            if 0 <= y < H and (x - sx) ** 2 + (y - sy) ** 2 <= sr * sr:
                px[y][x] = (255, 214, 120)
    # Far hills.
    for x in range(W):
        top = int(262 + 14 * math.sin(x / 47.0) + 8 * math.sin(x / 13.0))
        for y in range(top, H):
            px[y][x] = (58, 44, 70)
    # Ground.
    for y in range(290, H):
        for x in range(W):
            px[y][x] = lerp((70, 62, 58), (40, 36, 34), (y - 290) / (H - 290))
    # The ramp: a wedge rising to the right, with stripes.
    for x in range(60, 300):
        top = int(290 - (x - 60) * 0.45)
        for y in range(top, 290):
            stripe = ((x + y) // 14) % 2 == 0
            px[y][x] = (230, 60, 40) if stripe else (240, 240, 235)
    # The car in the air, nose up: body, cabin and two wheels, each pixel of the screen
    # turned back into the car's own frame.
    cx, cy, angle = 400, 150, -0.28
    ca, sa = math.cos(angle), math.sin(angle)

    def car(lx, ly):
        for wx in (-44, 46):
            d = (lx - wx) ** 2 + (ly - 14) ** 2
            if d <= 400:
                return (30, 30, 30) if d > 90 else (170, 170, 175)
        if -70 <= lx <= 70 and -14 <= ly <= 14:
            return (250, 200, 30)
        if -36 <= lx <= 30 and -36 <= ly < -14 and ly > -36 + abs(lx + 3) * 0.25:
            return (40, 60, 90) if -30 <= lx <= 24 and ly > -32 else (250, 200, 30)
        return None

    for y in range(cy - 90, cy + 90):
        for x in range(cx - 110, cx + 110):
            dx, dy = x - cx, y - cy
            color = car(dx * ca + dy * sa, -dx * sa + dy * ca)
            if color and 0 <= x < W and 0 <= y < H:
                px[y][x] = color
    return px


def write_png(path, px):
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in px)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    write_png(os.path.join(os.path.dirname(os.path.abspath(__file__)), "exit_game.png"), draw())
