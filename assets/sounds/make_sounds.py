#!/usr/bin/env python3
"""Makes the game's own short sound clips (16-bit mono WAV, 22.05 kHz) in this folder.

    engine_loop.wav  a one-second idling engine that loops without a click
    music_loop.wav   a four-bar arpeggio that loops
    click.wav        a short UI click
"""
import math
import struct
import wave
from pathlib import Path

RATE = 22050
HERE = Path(__file__).resolve().parent


def write(name, samples):
    with wave.open(str(HERE / name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def engine_loop():
    # Whole numbers of cycles in one second, so the end meets the start.
    out = []
    for i in range(RATE):
        t = i / RATE
        firing = 0.5 + 0.5 * math.sin(2 * math.pi * 30 * t)
        s = sum(math.sin(2 * math.pi * f * t) / k for k, f in enumerate((45, 90, 135, 180, 270), start=1))
        out.append(0.35 * s * (0.6 + 0.4 * firing))
    return out


def music_loop():
    notes = [220.0, 277.18, 329.63, 440.0, 329.63, 277.18, 246.94, 329.63,
             196.0, 246.94, 293.66, 392.0, 293.66, 246.94, 220.0, 277.18]
    step = RATE // 4  # sixteenths at 60 bpm quarters: four seconds in all
    out = []
    for n, f in enumerate(notes):
        for i in range(step):
            t = i / RATE
            env = math.exp(-4.0 * t)
            tone = math.sin(2 * math.pi * f * t) + 0.3 * math.sin(2 * math.pi * 2 * f * t)
            bass = 0.4 * math.sin(2 * math.pi * notes[(n // 4) * 4] / 2 * (n % 4 * step + i) / RATE)
            out.append(0.3 * (env * tone + bass))
    return out


def click():
    n = int(RATE * 0.04)
    return [0.6 * math.exp(-i / (RATE * 0.006)) * math.sin(2 * math.pi * 1800 * i / RATE) for i in range(n)]


if __name__ == "__main__":
    write("engine_loop.wav", engine_loop())
    write("music_loop.wav", music_loop())
    write("click.wav", click())
