#!/usr/bin/env python3
"""Draws the demo adventure's header picture: Calle Mayor at dusk, looking down the street to the
basilica of Santa María del Coro, houses with balconies and lit windows on both sides.

The adventure card draws its header at about 322 x 180 points; the picture is twice that. It is
drawn in perspective from a few world shapes (walls, windows, balconies, the basilica) and
rendered by ImageMagick, so it needs no downloaded media, and the same run gives the same bytes.

    make-header.py OUT.png              writes the picture
    make-header.py OUT.png SEED.json    also puts it, as base64, into the demo adventure's record
"""
import base64
import random
import re
import subprocess
import sys

W, H = 644, 360
VX, VY = 322.0, 215.0  # vanishing point
F = 250.0              # focal length, in pixels
WALL = 2.0             # half the street's width
GROUND = -1.0          # the camera stands one unit above the street
END = 8.2              # where the street meets the basilica's square


def project(x, y, z):
    return VX + F * x / z, VY - F * y / z


def poly(points):
    return "polygon " + " ".join(f"{x:.1f},{y:.1f}" for x, y in points)


class Picture:
    def __init__(self):
        self.lines = [f"viewbox 0 0 {W} {H}", "stroke-antialias 1"]

    def fill(self, colour, shape, opacity=None, stroke=None, width=1.0):
        self.lines.append("push graphic-context")
        self.lines.append(f"fill '{colour}'")
        if opacity is not None:
            self.lines.append(f"fill-opacity {opacity}")
        if stroke:
            self.lines.append(f"stroke '{stroke}'")
            self.lines.append(f"stroke-width {width}")
        else:
            self.lines.append("stroke none")
        self.lines.append(shape)
        self.lines.append("pop graphic-context")

    def wall_quad(self, side, z0, z1, y0, y1, colour, **kw):
        x = side * WALL
        self.fill(colour, poly([project(x, y0, z0), project(x, y0, z1), project(x, y1, z1), project(x, y1, z0)]), **kw)

    def front_rect(self, x0, x1, y0, y1, z, colour, **kw):
        (ax, ay), (bx, by) = project(x0, y1, z), project(x1, y0, z)
        self.fill(colour, f"rectangle {ax:.1f},{ay:.1f} {bx:.1f},{by:.1f}", **kw)


HOUSES = [  # colour of the facade, its roof height, the shutters
    ("#e9d8b4", 4.6, "#2f6d4f"), ("#f3efe6", 4.1, "#7b2d26"), ("#d9a86c", 4.4, "#2f6d4f"),
    ("#cfd8d3", 3.9, "#2c4a6b"), ("#efe1c6", 4.3, "#2f6d4f"), ("#c98b5b", 4.0, "#f3efe6"),
]
BOUNDS = [1.0, 2.1, 3.2, 4.3, 5.5, 6.8, END]


def street(p, rng):
    near = [project(-WALL, GROUND, 0.55), project(WALL, GROUND, 0.55)]
    far = [project(WALL, GROUND, END), project(-WALL, GROUND, END)]
    p.fill("#5a4d45", poly(near + far))
    # Paving: rows across, and the joints of the setts along the street.
    z = 0.8
    while z < END:
        (ax, ay), (bx, _) = project(-WALL, GROUND, z), project(WALL, GROUND, z)
        p.fill("#3e342f", f"line {ax:.1f},{ay:.1f} {bx:.1f},{ay:.1f}", stroke="#3e342f", width=max(0.4, 2.2 / z))
        z *= 1.12
    for i in range(-7, 8):
        (ax, ay), (bx, by) = project(i * WALL / 7, GROUND, 0.55), project(i * WALL / 7, GROUND, END)
        p.fill("#4a3f39", f"line {ax:.1f},{ay:.1f} {bx:.1f},{by:.1f}", stroke="#4a3f39", width=1.2)
    # The lamps' light on the wet stones.
    for z in (1.6, 3.3, 5.4):
        for side in (-1, 1):
            cx, cy = project(side * (WALL - 0.35), GROUND, z + 0.4)
            rx, ry = 70 / z, 16 / z
            p.fill("#ffcf7a", f"ellipse {cx:.1f},{cy:.1f} {rx:.1f},{ry:.1f} 0,360", opacity=0.22)


def basilica(p):
    z = END + 0.6
    # The square's far side: plain stone houses beside the church.
    p.front_rect(-WALL - 2, WALL + 2, GROUND, 3.2, z + 0.4, "#b89a78")
    for i in range(-5, 6):
        p.front_rect(i * 0.62 - 0.12, i * 0.62 + 0.12, 0.9, 1.5, z + 0.4, "#4b3b35")
        p.front_rect(i * 0.62 - 0.12, i * 0.62 + 0.12, 2.0, 2.6, z + 0.4, "#4b3b35")
    # Tower, behind the facade on the right, with its lantern and cross.
    p.front_rect(0.55, 1.35, GROUND, 6.3, z + 0.8, "#caa675")
    p.front_rect(0.55, 1.35, 5.9, 6.3, z + 0.8, "#a9855a")
    for y in (4.3, 5.2):
        p.front_rect(0.78, 1.12, y, y + 0.55, z + 0.8, "#2a2230")
    cx, top = project(0.95, 6.3, z + 0.8)
    p.fill("#b99263", f"ellipse {cx:.1f},{top:.1f} {12:.1f},{10:.1f} 180,360")
    p.fill("#3a2f2a", f"line {cx:.1f},{top - 10:.1f} {cx:.1f},{top - 24:.1f}", stroke="#3a2f2a", width=1.6)
    p.fill("#3a2f2a", f"line {cx - 4:.1f},{top - 19:.1f} {cx + 4:.1f},{top - 19:.1f}", stroke="#3a2f2a", width=1.6)
    # The baroque facade: a tall body, a curved crown, the deep arch of the portal.
    p.front_rect(-1.25, 1.25, GROUND, 4.2, z, "#dcc094")
    p.front_rect(-1.25, -1.05, GROUND, 4.2, z, "#c9ab7c")
    p.front_rect(1.05, 1.25, GROUND, 4.2, z, "#c9ab7c")
    lx, ty = project(-1.05, 4.2, z)
    rx, _ = project(1.05, 4.2, z)
    cx, crown = project(0.0, 5.3, z)
    p.fill("#dcc094", f"path 'M {lx:.1f},{ty:.1f} Q {cx:.1f},{crown - 18:.1f} {rx:.1f},{ty:.1f} Z'")
    p.fill("#c9ab7c", f"path 'M {lx:.1f},{ty:.1f} Q {cx:.1f},{crown - 18:.1f} {rx:.1f},{ty:.1f}'", stroke="#b08f62",
           width=1.5)
    # Portal: a recess in two steps, the door in it, the saint's niche above.
    ax, ay = project(-0.62, 2.6, z)
    bx, by = project(0.62, GROUND, z)
    p.fill("#b39065", f"path 'M {ax:.1f},{by:.1f} L {ax:.1f},{ay:.1f} A {(bx - ax) / 2:.1f},{(bx - ax) / 2:.1f} 0 0 1 "
                      f"{bx:.1f},{ay:.1f} L {bx:.1f},{by:.1f} Z'")
    ax2, ay2 = project(-0.42, 2.2, z)
    bx2, _ = project(0.42, GROUND, z)
    p.fill("#3b2a24", f"path 'M {ax2:.1f},{by:.1f} L {ax2:.1f},{ay2:.1f} A {(bx2 - ax2) / 2:.1f},{(bx2 - ax2) / 2:.1f} "
                      f"0 0 1 {bx2:.1f},{ay2:.1f} L {bx2:.1f},{by:.1f} Z'")
    p.front_rect(-0.36, 0.36, GROUND, 1.1, z, "#5b3a26")
    p.front_rect(-0.02, 0.02, GROUND, 1.1, z, "#2b1c15")
    p.front_rect(-0.2, 0.2, 3.05, 3.85, z, "#8f6e4b")
    nx, ny = project(0.0, 3.55, z)
    p.fill("#e6d2ae", f"ellipse {nx:.1f},{ny:.1f} 3,5 0,360")
    # Pilasters and cornices.
    for x in (-0.9, -0.7, 0.7, 0.9):
        p.front_rect(x - 0.04, x + 0.04, GROUND, 4.0, z, "#c3a273")
    for y in (2.75, 4.05):
        p.front_rect(-1.25, 1.25, y, y + 0.1, z, "#b7966a")
    # A warm light from the open door and lamps on the steps.
    dx, dy = project(0.0, GROUND, z)
    p.fill("#ffb861", f"ellipse {dx:.1f},{dy:.1f} 30,5 0,360", opacity=0.35)


def window(p, side, z, y, shutter, lit, balcony):
    w, h = 0.36, 0.62
    x = side * WALL
    p.wall_quad(side, z, z + w, y, y + h, "#ffd27a" if lit else "#3a4058")
    if not lit:  # the last of the sky in the glass
        p.wall_quad(side, z, z + w, y + h * 0.6, y + h, "#8a7d9a", opacity=0.35)
    if lit:
        p.wall_quad(side, z + 0.02, z + w - 0.02, y + 0.02, y + h - 0.02, "#ffe6a8", opacity=0.55)
    # Shutters open against the wall on both sides.
    p.wall_quad(side, z - 0.12, z, y, y + h, shutter)
    p.wall_quad(side, z + w, z + w + 0.12, y, y + h, shutter)
    # Frame cross.
    (ax, ay), (bx, by) = project(x, y + h * 0.55, z), project(x, y + h * 0.55, z + w)
    p.fill("#efe7d8", f"line {ax:.1f},{ay:.1f} {bx:.1f},{by:.1f}", stroke="#efe7d8", width=max(0.5, 1.4 / z))
    if balcony:
        # The slab standing out from the wall, and its iron rail.
        inner = side * (WALL - 0.22)
        slab = [project(x, y - 0.04, z - 0.2), project(x, y - 0.04, z + w + 0.2),
                project(inner, y - 0.04, z + w + 0.2), project(inner, y - 0.04, z - 0.2)]
        p.fill("#4d3b33", poly(slab))
        rail_top = [project(inner, y + 0.32, z - 0.2), project(inner, y + 0.32, z + w + 0.2)]
        (ax, ay), (bx, by) = rail_top
        p.fill("#1f1b1d", f"line {ax:.1f},{ay:.1f} {bx:.1f},{by:.1f}", stroke="#1f1b1d", width=max(0.6, 1.6 / z))
        steps = 9
        for i in range(steps + 1):
            zz = z - 0.2 + (w + 0.4) * i / steps
            (ax, ay), (bx, by) = project(inner, y - 0.04, zz), project(inner, y + 0.32, zz)
            p.fill("#1f1b1d", f"line {ax:.1f},{ay:.1f} {bx:.1f},{by:.1f}", stroke="#1f1b1d", width=max(0.3, 0.7 / z))


def houses(p, rng):
    for side in (-1, 1):
        order = HOUSES if side < 0 else HOUSES[::-1]
        # From far to near, so nearer eaves cover farther ones.
        for i in reversed(range(len(BOUNDS) - 1)):
            z0, z1 = BOUNDS[i], BOUNDS[i + 1]
            colour, top, shutter = order[i]
            p.wall_quad(side, z0, z1, GROUND, top, colour)
            # Shade towards the street's end, a darker stone base with a shop door.
            p.wall_quad(side, z0, z1, GROUND, top, "#1b1a2e", opacity=0.10 + 0.05 * i)
            p.wall_quad(side, z0, z1, GROUND, 0.1, "#7c6a5c")
            door_z = z0 + (z1 - z0) * 0.55
            shop = rng.random() < 0.7
            p.wall_quad(side, door_z - 0.22, door_z + 0.22, GROUND, -0.05, "#ffca6e" if shop else "#3b2c26")
            if shop:
                p.wall_quad(side, door_z - 0.3, door_z + 0.3, 0.0, 0.12, "#7b2d26")  # awning
            # Windows: two or three a floor, three floors over the ground floor.
            count = 2 if z1 - z0 < 1.1 else 3
            span = z1 - z0
            for floor, y in enumerate((0.55, 1.6, 2.65)):
                if y + 0.7 > top:
                    continue
                for c in range(count):
                    z = z0 + span * (c + 0.5) / count - 0.18
                    window(p, side, z, y, shutter, rng.random() < 0.42, floor < 2)
            # The wooden eave along the roof.
            p.wall_quad(side, z0, z1, top - 0.12, top, "#4a3226")
            inner = side * (WALL - 0.3)
            eave = [project(side * WALL, top, z0), project(side * WALL, top, z1),
                    project(inner, top + 0.05, z1), project(inner, top + 0.05, z0)]
            p.fill("#3a271e", poly(eave))
            # The joint between two houses.
            (ax, ay), (bx, by) = project(side * WALL, GROUND, z0), project(side * WALL, top, z0)
            p.fill("#2d2420", f"line {ax:.1f},{ay:.1f} {bx:.1f},{by:.1f}", stroke="#2d2420", width=max(0.5, 1.5 / z0))
    # Wall lanterns with their glow.
    for z in (1.6, 3.3, 5.4):
        for side in (-1, 1):
            x, y = project(side * (WALL - 0.08), 1.25, z)
            r = 16 / z
            bx, by = project(side * WALL, 1.35, z)
            p.fill("#1f1b1d", f"line {bx:.1f},{by:.1f} {x:.1f},{y - r:.1f}", stroke="#1f1b1d", width=max(0.6, 2 / z))
            p.fill("#ffcf7a", f"circle {x:.1f},{y:.1f} {x + r * 2.2:.1f},{y:.1f}", opacity=0.14)
            p.fill("#ffcf7a", f"circle {x:.1f},{y:.1f} {x + r * 1.1:.1f},{y:.1f}", opacity=0.28)
            p.fill("#2a2226", f"roundrectangle {x - r * 0.5:.1f},{y - r * 0.8:.1f} {x + r * 0.5:.1f},{y + r * 0.8:.1f} 2,2")
            p.fill("#fff1c9", f"circle {x:.1f},{y:.1f} {x + r * 0.38:.1f},{y:.1f}")


def people(p):
    # A few walkers on their way to the square, in world sizes: legs, coat, head.
    for x, z, coat in ((-0.7, 6.6, "#2c2f45"), (0.45, 5.4, "#5a2a2e"), (1.0, 3.9, "#c4892f"), (-1.2, 3.0, "#8e3b46")):
        def at(dx, y):
            return project(x + dx, y, z)
        (lx, ly), (rx, ry) = at(-0.1, 0.0 + GROUND + 0.8), at(0.1, GROUND)
        p.fill("#17151c", f"rectangle {lx:.1f},{ly:.1f} {rx:.1f},{ry:.1f}")
        (lx, ly), (rx, ry) = at(-0.19, GROUND + 1.45), at(0.19, GROUND + 0.7)
        radius = (rx - lx) * 0.3
        p.fill(coat, f"roundrectangle {lx:.1f},{ly:.1f} {rx:.1f},{ry:.1f} {radius:.1f},{radius:.1f}")
        hx, hy = at(0.0, GROUND + 1.58)
        hr = (rx - lx) * 0.3
        p.fill("#d9a982", f"circle {hx:.1f},{hy:.1f} {hx + hr:.1f},{hy:.1f}")


def bunting(p):
    # Festival pennants strung across the street.
    colours = ["#c8102e", "#ffffff", "#007a3d"]
    for z, y in ((4.9, 3.1),):
        n = 14
        points = []
        for i in range(n + 1):
            x = -WALL + 2 * WALL * i / n
            sag = 0.35 * (1 - (x / WALL) ** 2)
            points.append(project(x, y - sag, z))
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            p.fill("#2a2226", f"line {ax:.1f},{ay:.1f} {bx:.1f},{by:.1f}", stroke="#2a2226", width=max(0.5, 1.6 / z))
        for i, ((ax, ay), (bx, by)) in enumerate(zip(points, points[1:])):
            drop = 60 / z
            p.fill(colours[i % 3], poly([(ax, ay), (bx, by), ((ax + bx) / 2, (ay + by) / 2 + drop)]))


def stars_and_moon(p, rng):
    for _ in range(28):
        x, y = rng.uniform(150, 494), rng.uniform(4, 70)
        p.fill("#fdf3d8", f"circle {x:.1f},{y:.1f} {x + rng.uniform(0.5, 1.1):.1f},{y:.1f}", opacity=0.8)
    p.fill("#f6d9a0", "circle 268,34 268,14", opacity=0.15)
    p.fill("#fbe9c2", "circle 268,34 268,25", opacity=0.95)


def draw(out):
    rng = random.Random(1813)
    p = Picture()
    stars_and_moon(p, rng)
    basilica(p)
    street(p, rng)
    houses(p, rng)
    people(p)
    bunting(p)
    # The shapes go in on standard input: many systems refuse "-draw @file".
    subprocess.run(
        ["convert", "-size", f"{W}x{H}", "gradient:#1c2347-#d98a5b", "(", "-background", "none", "mvg:-", ")",
         "-composite",
         # A soft vignette keeps the eye on the street's end.
         "(", "-size", f"{W}x{H}", "radial-gradient:#ffffff-#6b6b78", ")", "-compose", "multiply", "-composite",
         "-depth", "8", "-strip", "-define", "png:exclude-chunks=date,time,tEXt,zTXt", f"png:{out}"],
        input="\n".join(p.lines) + "\n", text=True, check=True)


def into_seed(picture, seed):
    with open(picture, "rb") as f:
        encoded = base64.b64encode(f.read()).decode("ascii")
    with open(seed, encoding="utf-8") as f:
        text = f.read()
    # The first adventure record is the demo adventure (ID 1).
    text, count = re.subn(r'("ImagenCabecera": ")[^"]*(")', lambda m: m.group(1) + encoded + m.group(2), text, count=1)
    if count != 1:
        sys.exit("no ImagenCabecera in " + seed)
    with open(seed, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    draw(sys.argv[1])
    if len(sys.argv) == 3:
        into_seed(sys.argv[1], sys.argv[2])
