#!/usr/bin/python3
"""Assembles the animated GIFs from the PNG frames that artwork-gen writes.

Usage: make_gif.py <frames dir> <resources dir>

<frames dir>/animations.txt lists one animation a line: target path (relative
to the resources dir), frame stem, frame count and delay in milliseconds,
separated by tabs. The frames carry no partial alpha; every frame shares one
palette (index 0 transparent, then the opaque colours in sorted order), so
the output is the same from run to run.
"""
import os
import sys

from PIL import Image


def assemble(frames_dir, out_root, target, stem, count, delay):
    frames = [Image.open(os.path.join(frames_dir, "%s-%02d.png" % (stem, i))).convert("RGBA")
              for i in range(count)]
    colours = sorted({px[:3] for frame in frames for px in frame.getdata() if px[3] >= 128})
    if len(colours) > 255:
        sys.exit("make_gif: %s has %d colours, a GIF holds 255" % (target, len(colours)))
    index = {c: i + 1 for i, c in enumerate(colours)}
    palette = [0, 0, 0] + [v for c in colours for v in c]
    palette += [0] * (768 - len(palette))
    out = []
    for frame in frames:
        p = Image.new("P", frame.size, 0)
        p.putpalette(palette)
        p.putdata([index[px[:3]] if px[3] >= 128 else 0 for px in frame.getdata()])
        out.append(p)
    path = os.path.join(out_root, target)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    out[0].save(path, save_all=True, append_images=out[1:], duration=delay, loop=0,
                transparency=0, disposal=2, optimize=False)


def main():
    frames_dir, out_root = sys.argv[1:3]
    with open(os.path.join(frames_dir, "animations.txt"), encoding="utf-8") as f:
        for line in f:
            if not line.strip():
                continue
            target, stem, count, delay = line.rstrip("\n").split("\t")
            assemble(frames_dir, out_root, target, stem, int(count), int(delay))


if __name__ == "__main__":
    main()
