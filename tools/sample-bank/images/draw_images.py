#!/usr/bin/python3
"""Draws the two pictures that the sample bank's questions show.

xindiantu1.png      a lead II strip with atrial fibrillation (160 px high,
                    so the program puts it on a line of its own)
dongzuodianwei.png  a ventricular action potential with its phases 0 to 4
                    numbered (96 px high, shown inline)

Run it from any folder: the PNG files are written beside this script.
Needs Pillow (Debian: python3-pil). The outputs are committed, so the
program's build does not need this script.
"""
import math
import os
import random

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))


def ecg_grid(draw, width, height, small=8):
    fine = (252, 214, 214)
    bold = (240, 160, 160)
    for x in range(0, width, small):
        draw.line([(x, 0), (x, height)], fill=bold if x % (small * 5) == 0 else fine)
    for y in range(0, height, small):
        draw.line([(0, y), (width, y)], fill=bold if y % (small * 5) == 0 else fine)


def qrs(t):
    """One narrow QRS-T complex; t in seconds from the R peak."""
    v = 0.0
    v -= 0.12 * math.exp(-((t + 0.025) / 0.010) ** 2)   # q
    v += 1.00 * math.exp(-(t / 0.012) ** 2)             # R
    v -= 0.25 * math.exp(-((t - 0.030) / 0.012) ** 2)   # S
    v += 0.15 * math.exp(-((t - 0.280) / 0.060) ** 2)   # T
    return v


def draw_af_strip(path):
    width, height = 600, 160
    img = Image.new("RGB", (width, height), "white")
    draw = ImageDraw.Draw(img)
    ecg_grid(draw, width, height)

    rng = random.Random(2027)
    px_per_s = 200.0          # 25 mm/s with 8 px per mm
    baseline = 104
    gain = 60.0

    # Irregularly irregular R-R intervals, no P waves.
    beats = []
    t = 0.40
    while t < width / px_per_s:
        beats.append(t)
        t += rng.uniform(0.42, 0.95)

    # Fibrillatory baseline: a few unrelated fast waves.
    phases = [rng.uniform(0, 2 * math.pi) for _ in range(3)]

    points = []
    for x in range(width):
        ts = x / px_per_s
        v = (0.08 * math.sin(2 * math.pi * 6.3 * ts + phases[0])
             + 0.06 * math.sin(2 * math.pi * 7.9 * ts + phases[1])
             + 0.05 * math.sin(2 * math.pi * 5.1 * ts + phases[2]))
        for b in beats:
            if -0.1 < ts - b < 0.5:
                v += qrs(ts - b)
        points.append((x, baseline - v * gain))
    draw.line(points, fill=(20, 20, 20), width=2)

    # 1 mV calibration pulse and lead name.
    draw.line([(4, baseline), (8, baseline), (8, baseline - gain),
               (18, baseline - gain), (18, baseline), (22, baseline)],
              fill=(20, 20, 20), width=2)
    draw.text((28, 8), "II", fill=(20, 20, 20))
    draw.text((width - 120, height - 16), "25 mm/s  10 mm/mV", fill=(90, 90, 90))
    img.save(path)


def draw_action_potential(path):
    width, height = 240, 96
    img = Image.new("RGB", (width, height), "white")
    draw = ImageDraw.Draw(img)

    rest = 80        # y of -90 mV
    peak = 10        # y of +30 mV
    plateau = 26     # y of about 0 mV
    # Phase 4 rest, 0 fast upstroke, 1 early fall, 2 plateau, 3 repolarisation, 4 rest.
    path_pts = [(12, rest), (40, rest), (44, peak), (52, plateau + 2),
                (60, plateau), (130, plateau + 6)]
    # Smooth phase 3 back to rest.
    for i in range(1, 21):
        s = i / 20.0
        x = 130 + 50 * s
        y = plateau + 6 + (rest - plateau - 6) * (1 - math.cos(math.pi * s)) / 2
        path_pts.append((x, y))
    path_pts.append((228, rest))

    draw.line([(8, 4), (8, height - 6)], fill=(150, 150, 150))
    draw.line([(8, rest), (width - 6, rest)], fill=(200, 200, 200))
    draw.line(path_pts, fill=(30, 60, 160), width=2)

    labels = [("0", 34, 40), ("1", 54, 4), ("2", 92, 12), ("3", 162, 40), ("4", 200, 84)]
    for text, x, y in labels:
        draw.text((x, y), text, fill=(200, 30, 30))
    draw.text((12, 2), "mV", fill=(110, 110, 110))
    img.save(path)


if __name__ == "__main__":
    draw_af_strip(os.path.join(HERE, "xindiantu1.png"))
    draw_action_potential(os.path.join(HERE, "dongzuodianwei.png"))
