#!/usr/bin/env python3
"""Makes the game's own short sound clips (16-bit mono WAV, 48 kHz: the mixer's own rate, so
they load without conversion) in this folder.

    engine_loop.wav  a one-second idling engine that loops without a click
    music_loop.wav   a four-bar arpeggio that loops
    click.wav        a short UI click
    stunt_theme.wav  the stunt levels' driving track: eight bars of drums, bass and a lead
                     line at 128 bpm that loop without a seam
"""
import math
import struct
import wave
from pathlib import Path

RATE = 48000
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


def stunt_theme():
    bpm = 128
    beat = 60.0 / bpm
    bars = 8
    total = int(round(RATE * beat * 4 * bars))
    out = [0.0] * total
    # A minor progression, two bars per chord: Am, F, C, G (roots in Hz, an octave down).
    roots = [110.0, 87.31, 130.81, 98.0]
    lead = [440.0, 523.25, 659.25, 587.33, 523.25, 440.0, 392.0, 440.0,
            349.23, 440.0, 523.25, 440.0, 349.23, 392.0, 440.0, 349.23,
            523.25, 659.25, 783.99, 659.25, 523.25, 587.33, 659.25, 523.25,
            392.0, 493.88, 587.33, 493.88, 392.0, 440.0, 493.88, 587.33]
    rng = 12345

    def noise():
        nonlocal rng
        rng = (rng * 1103515245 + 12345) & 0x7FFFFFFF
        return rng / 0x3FFFFFFF - 1.0

    def add(start, samples):
        for i, v in enumerate(samples):
            j = start + i
            if j >= total:
                j -= total  # a tail past the end rings on at the start: a seamless loop
            out[j] += v

    def at(beats):
        return int(round(beats * beat * RATE))

    kick = [0.9 * math.exp(-i / (RATE * 0.09)) * math.sin(2 * math.pi * (50 + 90 * math.exp(-i / (RATE * 0.02))) * i / RATE)
            for i in range(int(RATE * 0.3))]
    snare = [0.4 * math.exp(-i / (RATE * 0.06)) * (0.7 * noise() + 0.3 * math.sin(2 * math.pi * 190 * i / RATE))
             for i in range(int(RATE * 0.22))]
    hat = [0.12 * math.exp(-i / (RATE * 0.012)) * noise() for i in range(int(RATE * 0.06))]
    for b in range(bars * 4):
        add(at(b), kick)
        if b % 2 == 1:
            add(at(b), snare)
        add(at(b + 0.5), hat)
    for bar in range(bars):
        root = roots[(bar // 2) % 4]
        for e in range(8):  # driving eighth-note bass
            n = int(beat * 0.5 * RATE)
            f = root * (2 if e % 4 == 3 else 1)
            add(at(bar * 4 + e * 0.5),
                [0.32 * math.exp(-i / (RATE * 0.18)) * (math.sin(2 * math.pi * f * i / RATE) + 0.4 * math.sin(2 * math.pi * 2 * f * i / RATE))
                 for i in range(n)])
        for q in range(4):  # the lead, one note a beat, a square-ish tone
            f = lead[(bar * 4 + q) % len(lead)]
            n = int(beat * 0.9 * RATE)
            add(at(bar * 4 + q),
                [0.16 * min(1.0, i / 200.0) * math.exp(-i / (RATE * 0.35)) *
                 (math.sin(2 * math.pi * f * i / RATE) + 0.33 * math.sin(6 * math.pi * f * i / RATE) + 0.2 * math.sin(10 * math.pi * f * i / RATE))
                 for i in range(n)])
    peak = max(abs(v) for v in out)
    return [0.85 * v / peak for v in out]


def click():
    n = int(RATE * 0.04)
    return [0.6 * math.exp(-i / (RATE * 0.006)) * math.sin(2 * math.pi * 1800 * i / RATE) for i in range(n)]


if __name__ == "__main__":
    write("engine_loop.wav", engine_loop())
    write("music_loop.wav", music_loop())
    write("click.wav", click())
    write("stunt_theme.wav", stunt_theme())
