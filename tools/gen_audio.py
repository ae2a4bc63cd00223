#!/usr/bin/env python3
"""Duovex sound generator.

Synthesises every sound of the game from scratch and writes OGG Vorbis files
under assets/audio/:

    shot.ogg   short soft pop with a breath of air (~0.15 s), a shot leaving
    pass.ogg   bright rising four-note chime (~0.6 s), a level cleared
    fail.ogg   soft descending buzz over a low thud (~0.5 s), a level failed
    hello.ogg  friendly two-note greeting jingle (~1 s)
    bgm1.ogg   calm looping track: D major, 84 BPM, 16 bars of 4/4 (45.71 s),
               eighth-note arpeggios, a soft pad, bass and a bell melody
    bgm2.ogg   calm looping track: A minor, 70 BPM, 12 bars of 4/4 (41.14 s),
               triplet arpeggios, a warm pad, bass and a slow melody

Run from the repository root:

    python3 tools/gen_audio.py             # all sounds
    python3 tools/gen_audio.py shot bgm1   # only the named ones

Python 3 standard library only (math, wave, struct, random with a fixed seed)
plus the `sox` command, which encodes the temporary WAV files:
`sox in.wav -C 3 out.ogg`. Install it with
`apt-get install -y sox libsox-fmt-all` when missing. Only the OGG files are
kept. The Ogg stream serial number, which the encoder picks at random, is
rewritten to a fixed value, so every run gives byte-identical files.

The music loops without a seam: each track is exactly a whole number of bars
long (an integer number of samples), every note, echo and reverb tail that
runs past the end is wrapped round onto the start, and nothing is faded, so
the last sample flows into the first. Music is mastered quieter (peak 0.45)
than the effects (peak 0.75 to 0.8).
"""

import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

SR = 44100
TAU = 2.0 * math.pi


def mtof(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


# ----------------------------------------------------------------------------
# Small building blocks (lists of floats)
# ----------------------------------------------------------------------------


def zeros(n):
    return [0.0] * n


def mix_into(buf, start, sig, gain=1.0, wrap=False):
    """Add `sig` * gain into `buf` from index `start` (wrapping if asked)."""
    n = len(buf)
    pos = 0
    remaining = len(sig)
    s = start
    while remaining > 0:
        if wrap:
            s %= n
        elif s >= n:
            return
        take = min(remaining, n - s)
        seg = sig[pos:pos + take]
        buf[s:s + take] = [a + gain * b for a, b in zip(buf[s:s + take], seg)]
        pos += take
        remaining -= take
        s += take
        if not wrap:
            return


def one_pole_lowpass(x, cutoff, passes=1, circular=False):
    """Simple one-pole lowpass; circular=True runs it round a loop twice."""
    a = math.exp(-TAU * cutoff / SR)
    b = 1.0 - a
    y = x[:]
    for _ in range(passes):
        z = 0.0
        if circular:
            for v in y:  # warm up with one lap so the state wraps
                z = b * v + a * z
        out = [0.0] * len(y)
        for i, v in enumerate(y):
            z = b * v + a * z
            out[i] = z
        y = out
    return y


def comb_circular(x, d, g):
    """y[n] = x[n] + g*y[n-d] on a periodic signal (steady state)."""
    n = len(x)
    assert n >= d
    y = zeros(n)
    for _ in range(2):  # the first lap's start-up error has died out by the second
        for s in range(0, n, d):
            e = min(s + d, n)
            prev = y[n - d:n] if s == 0 else y[s - d:e - d]
            y[s:e] = [a + g * b for a, b in zip(x[s:e], prev)]
    return y


def comb_linear(x, d, g):
    y = x[:]
    for s in range(d, len(y), d):
        e = min(s + d, len(y))
        y[s:e] = [a + g * b for a, b in zip(y[s:e], y[s - d:e - d])]
    return y


def allpass(x, d, g, circular):
    """Schroeder allpass y[n] = -g x[n] + x[n-d] + g y[n-d]."""
    n = len(x)
    assert n >= d
    y = zeros(n)
    for _ in range(2 if circular else 1):
        for s in range(0, n, d):
            e = min(s + d, n)
            if s > 0:
                xp, yp = x[s - d:e - d], y[s - d:e - d]
            elif circular:
                xp, yp = x[n - d:n], y[n - d:n]
            else:
                xp = yp = zeros(e - s)
            y[s:e] = [-g * a + b + g * c for a, b, c in zip(x[s:e], xp, yp)]
    return y


def reverb(x, seed_offset=0, circular=True, decay=0.80, damp=5500.0):
    """Small Schroeder reverb (four combs, two allpasses). Returns wet only."""
    delays = [1557, 1617, 1491, 1422]
    delays = [d + seed_offset for d in delays]
    comb = comb_circular if circular else comb_linear
    acc = zeros(len(x))
    for d in delays:
        c = comb(x, d, decay)
        acc = [a + b for a, b in zip(acc, c)]
    acc = [v * 0.25 for v in acc]
    acc = allpass(acc, 225 + seed_offset // 3, 0.5, circular)
    acc = allpass(acc, 556 + seed_offset // 2, 0.5, circular)
    return one_pole_lowpass(acc, damp, circular=circular)


def peak(x):
    return max(abs(v) for v in x) if x else 0.0


def normalise(chans, target):
    p = max(peak(c) for c in chans)
    k = target / p if p > 0 else 1.0
    return [[v * k for v in c] for c in chans]


def fade_tail(x, ms):
    n = min(len(x), int(SR * ms / 1000.0))
    L = len(x)
    for i in range(n):
        t = i / float(n)
        x[L - n + i] *= 0.5 + 0.5 * math.cos(math.pi * t)
    return x


# ----------------------------------------------------------------------------
# Instruments (each returns a mono list of floats)
# ----------------------------------------------------------------------------

_cache = {}


def _decaying_partials(key, freq, dur, partials, attack, tail_ms):
    """Sum of exponentially decaying sine partials (multiple, amplitude, time constant), cached by `key`."""
    if key in _cache:
        return _cache[key]
    n = int(dur * SR)
    out = zeros(n)
    att = int(attack * SR)
    for mult, amp, tau in partials:
        f = freq * mult
        if f > SR * 0.45:
            continue
        w = TAU * f / SR
        k = math.exp(-1.0 / (tau * SR))
        e = amp
        for i in range(n):
            out[i] += e * math.sin(w * i)
            e *= k
    for i in range(att):
        out[i] *= i / att
    fade_tail(out, tail_ms)
    _cache[key] = out
    return out


def pluck(freq, dur=1.6, bright=1.0):
    """Soft electric-piano / kalimba pluck."""
    partials = [(1.0, 1.0, 0.9), (2.0, 0.28 * bright, 0.35), (3.0, 0.08 * bright, 0.18),
                (4.01, 0.05 * bright, 0.08)]
    return _decaying_partials(("pluck", round(freq, 4), dur, bright), freq, dur, partials, 0.004, 60)


def bell(freq, dur=2.5):
    """Clear bell for melodies: sine with a faint inharmonic shimmer."""
    partials = [(1.0, 1.0, 1.1), (2.0, 0.18, 0.5), (2.76, 0.10, 0.28), (5.4, 0.03, 0.12)]
    return _decaying_partials(("bell", round(freq, 4), dur), freq, dur, partials, 0.006, 80)


_PAD_TABLE = None


def pad_table():
    global _PAD_TABLE
    if _PAD_TABLE is None:
        size = 4096
        t = zeros(size)
        for h in range(1, 9):
            amp = 1.0 / h ** 1.6
            for i in range(size):
                t[i] += amp * math.sin(TAU * h * i / size)
        m = peak(t)
        _PAD_TABLE = [v / m for v in t]
    return _PAD_TABLE


def pad(freq, dur, attack=0.9, release=1.2, detune_cents=5.0, phase=0.0):
    """Warm pad note: two detuned wavetable voices with slow swells."""
    key = ("pad", round(freq, 4), dur, attack, release, detune_cents)
    if key in _cache:
        return _cache[key]
    table = pad_table()
    size = len(table)
    n = int((dur + release) * SR)
    out = zeros(n)
    for cents, ph in ((detune_cents, phase), (-detune_cents, 0.37 + phase)):
        f = freq * 2.0 ** (cents / 1200.0)
        step = f * size / SR
        p = ph * size
        for i in range(n):
            out[i] += table[int(p) % size]
            p += step
    a = int(attack * SR)
    hold = int(dur * SR)
    r = n - hold
    for i in range(n):
        if i < a:
            e = 0.5 - 0.5 * math.cos(math.pi * i / a)
        elif i < hold:
            e = 1.0
        else:
            e = 0.5 + 0.5 * math.cos(math.pi * (i - hold) / r)
        out[i] *= 0.5 * e
    out = one_pole_lowpass(out, 1800.0)
    _cache[key] = out
    return out


def bass(freq, dur):
    key = ("bass", round(freq, 4), dur)
    if key in _cache:
        return _cache[key]
    n = int((dur + 0.3) * SR)
    out = zeros(n)
    w = TAU * freq / SR
    a = int(0.03 * SR)
    hold = int(dur * SR)
    for i in range(n):
        s = math.sin(w * i) + 0.22 * math.sin(2 * w * i) + 0.06 * math.sin(3 * w * i)
        if i < a:
            e = i / a
        elif i < hold:
            e = 1.0 - 0.35 * (i - a) / max(1, hold - a)
        else:
            e = 0.65 * (1.0 - (i - hold) / (n - hold))
        out[i] = s * e
    _cache[key] = out
    return out


# ----------------------------------------------------------------------------
# Music
# ----------------------------------------------------------------------------


def pan_gains(p):
    """Equal-power pan, p from -1 (left) to 1 (right)."""
    a = (p + 1.0) * math.pi / 4.0
    return math.cos(a), math.sin(a)


def render_track(bpm, bars, chords, arp_fn, melody, arp_per_beat, seed, arp_level, pad_level,
                 bass_level, mel_level, echo_beats):
    beat = SR * 60 // bpm
    assert SR * 60 % bpm == 0, "beat must be a whole number of samples"
    n = beat * 4 * bars
    L, R = zeros(n), zeros(n)
    rnd = random.Random(seed)
    step = beat // arp_per_beat
    assert beat % arp_per_beat == 0

    for bar in range(bars):
        root, tones = chords[bar % len(chords)]
        t0 = bar * 4 * beat
        # pad: the chord for the whole bar, overlapping into the next
        for j, m in enumerate(tones):
            sig = pad(mtof(m), 4 * beat / SR + 0.2)
            gl, gr = pan_gains(-0.5 + j / max(1, len(tones) - 1))
            mix_into(L, t0, sig, pad_level * gl, wrap=True)
            mix_into(R, t0, sig, pad_level * gr, wrap=True)
        # bass: root on beats 1 and 3
        for b in (0, 2):
            sig = bass(mtof(root), 1.8 * beat / SR)
            mix_into(L, t0 + b * beat, sig, bass_level * 0.707, wrap=True)
            mix_into(R, t0 + b * beat, sig, bass_level * 0.707, wrap=True)
        # arpeggio
        pattern = arp_fn(bar, root, tones)
        for k, m in enumerate(pattern):
            if m is None:
                continue
            vel = 0.8 + 0.2 * rnd.random()
            if k % arp_per_beat == 0:
                vel *= 1.1
            sig = pluck(mtof(m), 1.4)
            gl, gr = pan_gains(0.35 * math.sin(TAU * (bar * len(pattern) + k) / 23.0))
            mix_into(L, t0 + k * step, sig, arp_level * vel * gl, wrap=True)
            mix_into(R, t0 + k * step, sig, arp_level * vel * gr, wrap=True)

    # melody: (beat position from the start, midi note, length in beats)
    for pos, m, length in melody:
        sig = bell(mtof(m), min(3.0, length * beat / SR + 1.2))
        gl, gr = pan_gains(0.15)
        mix_into(L, int(pos * beat), sig, mel_level * gl, wrap=True)
        mix_into(R, int(pos * beat), sig, mel_level * gr, wrap=True)

    # ping-pong echo of the whole mix (wrapped), then a soft reverb
    d = int(echo_beats * beat)
    eL, eR = zeros(n), zeros(n)
    src_l = one_pole_lowpass(L, 3000.0, circular=True)
    src_r = one_pole_lowpass(R, 3000.0, circular=True)
    g = 0.28
    for tap in range(1, 5):
        gain = g ** tap
        a, b = (src_r, src_l) if tap % 2 else (src_l, src_r)
        mix_into(eL, (tap * d) % n, a, gain, wrap=True)
        mix_into(eR, (tap * d) % n, b, gain, wrap=True)
    L = [a + b for a, b in zip(L, eL)]
    R = [a + b for a, b in zip(R, eR)]
    wl = reverb(L, 0, circular=True)
    wr = reverb(R, 23, circular=True)
    L = [a + 0.45 * b for a, b in zip(L, wl)]
    R = [a + 0.45 * b for a, b in zip(R, wr)]
    return normalise([L, R], 0.45)


def bgm1():
    # D major, 84 BPM. I - vi - IV - V, I - iii - IV - V (add9 colours)
    D, Bm, G, A, Fsm, Em = 50, 47, 43, 45, 42, 52
    chords = [
        (D, [62, 66, 69, 76]),
        (Bm, [59, 62, 66, 73]),
        (G, [55, 59, 62, 69]),
        (A, [57, 61, 64, 71]),
        (D, [62, 66, 69, 73]),
        (Fsm, [61, 64, 69, 73]),
        (G, [55, 59, 62, 71]),
        (A, [57, 61, 64, 69]),
    ]

    def arp(bar, root, tones):
        a, b, c, d = tones
        up = [a + 12, c + 12, b + 12, d + 12]
        if bar % 2 == 0:
            return [a, c, up[0], up[2], up[1], up[3], up[2], c]
        return [b, d, up[0], up[1], up[3], up[1], up[0], c]

    # melody in the second half (bars 9-16), D major pentatonic
    mel = []
    phrase = [
        (0, 78, 1.5), (1.5, 76, 0.5), (2, 74, 2),
        (4, 73, 1.5), (5.5, 74, 0.5), (6, 76, 2),
        (8, 74, 1), (9, 71, 1), (10, 74, 2),
        (12, 76, 3), (15, 73, 1),
        (16, 78, 1.5), (17.5, 81, 0.5), (18, 78, 2),
        (20, 76, 1.5), (21.5, 73, 0.5), (22, 76, 2),
        (24, 74, 1), (25, 78, 1), (26, 79, 2),
        (28, 76, 2), (30, 73, 2),
    ]
    for pos, m, ln in phrase:
        mel.append((32 + pos, m, ln))
    # a few answering notes in the first half
    for pos, m, ln in [(6, 81, 2), (14, 78, 2), (22, 79, 2), (30, 76, 2)]:
        mel.append((pos, m, ln))
    return render_track(84, 16, chords, arp, mel, 2, 101, arp_level=0.30, pad_level=0.16,
                        bass_level=0.34, mel_level=0.26, echo_beats=0.75)


def bgm2():
    # A minor, 70 BPM, triplet arpeggios. i - VI - III - VII, i - iv - VI - V(sus)
    chords = [
        (45, [57, 60, 64, 71]),  # Am(add9 above)
        (41, [57, 60, 65, 69]),  # F
        (48, [55, 60, 64, 67]),  # C
        (43, [55, 59, 62, 67]),  # G
        (45, [57, 60, 64, 69]),  # Am
        (50, [57, 62, 65, 69]),  # Dm
        (41, [53, 57, 60, 64]),  # Fmaj7
        (40, [56, 59, 64, 68]),  # E
        (45, [57, 60, 64, 71]),  # Am
        (41, [57, 60, 65, 72]),  # F
        (43, [55, 59, 62, 67]),  # G
        (40, [56, 59, 64, 71]),  # E
    ]

    def arp(bar, root, tones):
        a, b, c, d = tones
        pat = [a, b, c, d, c + 12 if bar % 3 else d + 5, c, b, c, d, a + 12, d, c]
        return pat

    mel = []
    phrase = [
        (0, 76, 3), (3, 74, 1), (4, 72, 2), (6, 69, 2),
        (8, 72, 3), (11, 71, 1), (12, 67, 4),
        (16, 69, 2), (18, 72, 2), (20, 74, 3), (23, 72, 1),
        (24, 77, 2), (26, 76, 2), (28, 71, 4),
        (32, 76, 2), (34, 77, 1), (35, 76, 1), (36, 72, 4),
        (40, 74, 2), (42, 71, 2), (44, 68, 4),
    ]
    mel.extend(phrase)
    return render_track(70, 12, chords, arp, mel, 3, 202, arp_level=0.24, pad_level=0.20,
                        bass_level=0.34, mel_level=0.24, echo_beats=1.0)


# ----------------------------------------------------------------------------
# Effects
# ----------------------------------------------------------------------------


def add_glide(out, base, drop, glide_tau, attack, decay_tau, amp=0.9):
    """Adds a sine whose pitch falls from base + drop to base, with a linear attack and exponential decay."""
    ph = 0.0
    for i in range(len(out)):
        t = i / SR
        f = base + drop * math.exp(-t / glide_tau)
        ph += TAU * f / SR
        e = min(1.0, t / attack) * math.exp(-t / decay_tau)
        out[i] += amp * e * math.sin(ph)


def shot():
    rnd = random.Random(7)
    n = int(0.15 * SR)
    out = zeros(n)
    # pop: a sine gliding down quickly
    add_glide(out, 380.0, 820.0, 0.018, 0.002, 0.032)
    # whoosh: band-passed noise swelling and fading
    noise = [rnd.uniform(-1.0, 1.0) for _ in range(n)]
    lo = one_pole_lowpass(noise, 2500.0, passes=2)
    lo2 = one_pole_lowpass(noise, 600.0, passes=2)
    for i in range(n):
        t = i / SR
        e = min(1.0, t / 0.012) * math.exp(-t / 0.04)
        out[i] += 1.6 * e * (lo[i] - lo2[i])
    fade_tail(out, 20)
    return normalise([out], 0.75)[0]


def pass_sound():
    n = int(0.62 * SR)
    out = zeros(n)
    notes = [(0.00, 84), (0.06, 88), (0.12, 91), (0.18, 96)]
    for t0, m in notes:
        sig = bell(mtof(m), 0.6)
        sig = [v * math.exp(-i / (0.22 * SR)) for i, v in enumerate(sig)]
        mix_into(out, int(t0 * SR), sig, 0.8 if m < 96 else 1.0)
    # a soft lower bed to warm the chime
    sig = pluck(mtof(72), 0.6)
    mix_into(out, 0, sig, 0.35)
    wet = reverb(out, 11, circular=False, decay=0.7, damp=7000.0)
    out = [a + 0.35 * b for a, b in zip(out, wet)]
    fade_tail(out, 60)
    return normalise([out], 0.78)[0]


def fail_sound():
    n = int(0.5 * SR)
    out = zeros(n)
    # thud
    add_glide(out, 55.0, 110.0, 0.06, 0.003, 0.14)
    # descending soft buzz: band-limited saw with a little vibrato
    buzz = zeros(n)
    ph = 0.0
    for i in range(n):
        t = i / SR
        f = 130.0 + 120.0 * math.exp(-t / 0.16)
        f *= 1.0 + 0.012 * math.sin(TAU * 9.0 * t)
        ph += TAU * f / SR
        s = 0.0
        for h in range(1, 9):
            s += math.sin(h * ph) / h
        e = min(1.0, t / 0.012) * (1.0 - t / 0.5) ** 1.5
        buzz[i] = 0.45 * e * s
    buzz = one_pole_lowpass(buzz, 1400.0, passes=2)
    out = [a + b for a, b in zip(out, buzz)]
    fade_tail(out, 40)
    return normalise([out], 0.75)[0]


def hello():
    n = int(1.0 * SR)
    out = zeros(n)
    for t0, m, g in ((0.0, 76, 0.85), (0.2, 81, 1.0)):
        sig = pluck(mtof(m), 0.8, bright=1.3)
        mix_into(out, int(t0 * SR), sig, g)
        sig = bell(mtof(m + 12), 0.7)
        mix_into(out, int(t0 * SR), sig, 0.25 * g)
    # a quiet fifth under the second note
    mix_into(out, int(0.2 * SR), pluck(mtof(69), 0.8), 0.3)
    wet = reverb(out, 5, circular=False, decay=0.72, damp=6000.0)
    out = [a + 0.4 * b for a, b in zip(out, wet)]
    fade_tail(out, 120)
    return normalise([out], 0.75)[0]


# ----------------------------------------------------------------------------
# Output
# ----------------------------------------------------------------------------


def write_wav(path, chans):
    nch = len(chans)
    n = len(chans[0])
    frames = bytearray()
    pack = struct.Struct("<h").pack
    for i in range(n):
        for c in chans:
            v = int(round(c[i] * 32767.0))
            v = -32768 if v < -32768 else 32767 if v > 32767 else v
            frames += pack(v)
    with wave.open(path, "wb") as w:
        w.setnchannels(nch)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(bytes(frames))


def _ogg_crc_table():
    table = []
    for i in range(256):
        r = i << 24
        for _ in range(8):
            r = ((r << 1) ^ 0x04C11DB7) if r & 0x80000000 else (r << 1)
        table.append(r & 0xFFFFFFFF)
    return table


_OGG_CRC = _ogg_crc_table()


def _ogg_crc(data):
    crc = 0
    for b in data:
        crc = ((crc << 8) & 0xFFFFFFFF) ^ _OGG_CRC[((crc >> 24) & 0xFF) ^ b]
    return crc


def fix_ogg_serial(path, serial=0x44564F58):
    """Give every Ogg page a fixed stream serial number (and a fresh CRC)."""
    data = bytearray(open(path, "rb").read())
    pos = 0
    while pos < len(data):
        assert data[pos:pos + 4] == b"OggS", "not an Ogg page"
        nseg = data[pos + 26]
        body = sum(data[pos + 27:pos + 27 + nseg])
        size = 27 + nseg + body
        struct.pack_into("<I", data, pos + 14, serial)
        struct.pack_into("<I", data, pos + 22, 0)
        struct.pack_into("<I", data, pos + 22, _ogg_crc(bytes(data[pos:pos + size])))
        pos += size
    with open(path, "wb") as f:
        f.write(bytes(data))


SOUNDS = [
    ("shot", lambda: [shot()]),
    ("pass", lambda: [pass_sound()]),
    ("fail", lambda: [fail_sound()]),
    ("hello", lambda: [hello()]),
    ("bgm1", bgm1),
    ("bgm2", bgm2),
]


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "assets", "audio")
    os.makedirs(out, exist_ok=True)
    wanted = set(argv)
    with tempfile.TemporaryDirectory() as tmp:
        for name, fn in SOUNDS:
            if wanted and name not in wanted:
                continue
            chans = fn()
            wav = os.path.join(tmp, name + ".wav")
            ogg = os.path.join(out, name + ".ogg")
            write_wav(wav, chans)
            subprocess.run(["sox", wav, "-C", "3", ogg], check=True)
            fix_ogg_serial(ogg)
            print("wrote %s (%d ch, %.3f s, %d bytes)" % (ogg, len(chans), len(chans[0]) / SR,
                                                        os.path.getsize(ogg)))


if __name__ == "__main__":
    main(sys.argv[1:])
