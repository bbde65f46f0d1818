#!/usr/bin/env python3
"""Makes the map that the peer editor opens in bench/peer.sh: map 44 of the
game as a 25 x 18 orthogonal map of 32 x 32 cells in the peer's own XML file
format, with two layers (backgrounds, things) and two tile sets made from the
editor's shipped pictures (backgrounds from pic/, things from thi/).

Usage: make_peer_map.py <editor data tree> <map file> <output folder>

Writes backgrounds.png, things.png (each picture of a folder in one tile set
image, 18 to a row, through ImageMagick's montage), backgrounds.tsx,
things.tsx and map.tmx. A background id n is tile n of the background set, a
thing id -n tile n of the thing set; thing "0" (no thing) leaves the cell
empty. Ids without a picture leave the cell empty too.
"""
import os
import re
import subprocess
import sys

COLUMNS = 25
ROWS = 18
CELL = 32
SET_COLUMNS = 18


def picture_ids(folder, pattern):
    """The numbers n of the files in folder matching pattern, ascending."""
    ids = []
    for name in os.listdir(folder):
        m = re.fullmatch(pattern, name)
        if m:
            ids.append(int(m.group(1)))
    return sorted(ids)


def make_tileset(name, files, out):
    """One tile set image of the files (in order) and its TSX; tile k is files[k]."""
    image = os.path.join(out, name + ".png")
    # Transparent where a GIF is; every shipped picture is 32 x 32.
    subprocess.run(["montage", *files, "-tile", f"{SET_COLUMNS}x", "-geometry", f"{CELL}x{CELL}+0+0",
                    "-background", "none", "PNG32:" + image], check=True)
    rows = (len(files) + SET_COLUMNS - 1) // SET_COLUMNS
    with open(os.path.join(out, name + ".tsx"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write(f'<tileset version="1.8" name="{name}" tilewidth="{CELL}" tileheight="{CELL}" '
                f'tilecount="{len(files)}" columns="{SET_COLUMNS}">\n')
        f.write(f' <image source="{name}.png" width="{SET_COLUMNS * CELL}" height="{rows * CELL}"/>\n')
        f.write('</tileset>\n')


def read_map(path):
    """The 450 (background, thing) id pairs of a map file."""
    cells = []
    with open(path, "rb") as f:
        for line in f.read().decode("latin-1").splitlines():
            fields = [x.strip().strip('"') for x in line.split(",")]
            if len(fields) >= 2:
                cells.append((fields[0], fields[1]))
    cells += [("", "")] * (COLUMNS * ROWS - len(cells))
    return cells[:COLUMNS * ROWS]


def main():
    tree, map_path, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    backgrounds = picture_ids(os.path.join(tree, "pic"), r"(\d+)\.jpg")
    things = picture_ids(os.path.join(tree, "thi"), r"-(\d+)\.gif")
    make_tileset("backgrounds", [os.path.join(tree, "pic", f"{n}.jpg") for n in backgrounds], out)
    make_tileset("things", [os.path.join(tree, "thi", f"-{n}.gif") for n in things], out)
    first_thing = len(backgrounds) + 1
    background_gid = {str(n): k + 1 for k, n in enumerate(backgrounds)}
    thing_gid = {f"-{n}": first_thing + k for k, n in enumerate(things)}

    cells = read_map(map_path)
    layers = []
    for name, ids, gid in (("backgrounds", [c[0] for c in cells], background_gid),
                           ("things", [c[1] for c in cells], thing_gid)):
        rows = []
        for r in range(ROWS):
            rows.append(",".join(str(gid.get(i, 0)) for i in ids[r * COLUMNS:(r + 1) * COLUMNS]))
        layers.append((name, ",\n".join(rows)))

    with open(os.path.join(out, "map.tmx"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write(f'<map version="1.8" orientation="orthogonal" renderorder="right-down" width="{COLUMNS}" '
                f'height="{ROWS}" tilewidth="{CELL}" tileheight="{CELL}" infinite="0" nextlayerid="3" '
                f'nextobjectid="1">\n')
        f.write(' <tileset firstgid="1" source="backgrounds.tsx"/>\n')
        f.write(f' <tileset firstgid="{first_thing}" source="things.tsx"/>\n')
        for k, (name, data) in enumerate(layers):
            f.write(f' <layer id="{k + 1}" name="{name}" width="{COLUMNS}" height="{ROWS}">\n')
            f.write(f'  <data encoding="csv">\n{data}\n</data>\n')
            f.write(' </layer>\n')
        f.write('</map>\n')


if __name__ == "__main__":
    main()
