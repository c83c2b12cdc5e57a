#!/usr/bin/env python3
"""Writes the shipped levels (assets/levels/*.json) from the section plans below.

Each level is a road and a list of sections placed one after another along it. The generator keeps a
running estimate of the level the ball has on the intended path so enemy numbers and door damage
follow the player's growth; vantor_level_check then proves every level winnable on its own, so
this script is only a design aid, not the judge. Run from the repository root:

    python3 tools/make_levels.py && build/<dir>/tools/vantor_level_check assets/levels
"""
import json
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "levels")
HALF = 4.0  # half the road width (8 m roads)

PALETTES = [
    # road, side, fog, sky top, sky horizon, sky bottom, ground
    ("#f4f1ea", "#5a6a8a", "#9fd3ff", "#3f7fe0", "#bfe2ff", "#eef6ff", "#6aa85a"),
    ("#f6efe2", "#8a5a4a", "#ffd6a8", "#e0703f", "#ffd9b0", "#fff2e4", "#d0905a"),
    ("#eaf4ee", "#3f7a5a", "#b8f0d0", "#2f9f7a", "#c8f5e0", "#effff7", "#4f9a74"),
    ("#efeaf6", "#6a4a8a", "#d8c4ff", "#6f4fe0", "#dccfff", "#f5f0ff", "#8a72c4"),
    ("#f2f2f2", "#404858", "#c9d3df", "#2c3e5a", "#aebfd6", "#e6ecf4", "#7d8ca3"),
]


class Plan:
    def __init__(self, level_name, start_at=30.0):
        self.name = level_name
        self.objects = []
        self.at = start_at
        self.level = 1  # expected ball level along the intended path
        self.railways = []
        self.forks = []
        self.followers = []  # decorations that ride with something; they have no place of their own
        self.randoms = 0

    # A fork: a side road loops off one half of the road for `length` metres with `amount` pickups,
    # while the main road's own way through keeps lighter pickups on the other half, so both ways
    # are sound and the side road is the richer one.
    def fork(self, length=120.0, amount=3, sign=-1):
        start = self.at
        end = start + length
        self.forks.append((start, end, amount, sign))
        self.at += 12
        while self.at + 26 < end:
            self.coins(-sign * 2.0, 6, 1)
        # The enemies after the fork are sized for the poorer way, so both ways can win.
        self.at = end + 10

    # A stretch of rails: the ball rolls free on them (physics mode), with pickups along the rails
    # and a richer pair off them for a swerve.
    def railway(self, length=40.0):
        start = self.at
        self.railways.append({"from": round(start, 1), "to": round(start + length, 1)})
        i = 0
        z = start + 6
        while z < start + length - 4:
            self.add(kind="collectable", at=z, side=0, amount=1)
            z += 4
            i += 1
        self.add(kind="collectable", at=start + length * 0.5, side=-2.2, amount=3)
        self.add(kind="collectable", at=start + length * 0.5 + 4, side=2.2, amount=3)
        self.level += i + 3
        self.at += length + 10

    def gap(self, metres):
        self.at += metres

    def add(self, **o):
        o["at"] = round(o["at"], 1)
        self.objects.append(o)

    # Collectables in a line along one lane.
    def coins(self, side, count, amount, spacing=3.0):
        for i in range(count):
            self.add(kind="collectable", at=self.at + i * spacing, side=side, amount=amount)
        self.level += count * amount
        self.at += count * spacing + 8

    # Two lanes of coins: the richer one behind a bump.
    def coin_choice(self, amount_a, amount_b, count=4):
        for i in range(count):
            self.add(kind="collectable", at=self.at + i * 3, side=-2.2, amount=amount_a)
            self.add(kind="collectable", at=self.at + i * 3, side=2.2, amount=amount_b)
        self.level += count * max(amount_a, amount_b)
        self.at += count * 3 + 8

    def zigzag(self, count, amount):
        for i in range(count):
            self.add(kind="collectable", at=self.at + i * 4, side=(-1.8 if i % 2 == 0 else 1.8), amount=amount)
        self.level += count * amount
        self.at += count * 4 + 8

    # An obstacle on one side, with coins in the gap as the reason to pass close.
    def gate(self, kind, on="left", width=None, damage=4, mover=None, reward=2):
        w = width if width else {"GroundSpikeTriple": 3.2, "Default": 1.5, "Cylinder": 1.2, "GroundSpike": 1.2,
                                 "SideSpike": 2.0, "Smasher": 2.0, "Stabba": 1.4, "RotatorStick": 3.0,
                                 "RotatorCenter": 3.0, "Bump": 2.0}[kind]
        sign = -1 if on == "left" else 1
        side = sign * (HALF - w / 2)
        o = dict(kind="obstacle", type=kind, at=self.at, side=round(side, 2), damageAmount=damage)
        if width:
            o["width"] = width
        if mover:
            o["mover"] = mover
        self.add(**o)
        gap_side = -sign * 2.6
        self.add(kind="collectable", at=self.at, side=gap_side, amount=reward)
        self.level += reward
        self.at += 16

    # Obstacles across the road with one gap, at side `gap`.
    def wall_of(self, kind, gap, damage=5, step=None):
        w = {"GroundSpike": 1.2, "Default": 1.5, "Cylinder": 1.2, "Stabba": 1.4}[kind]
        step = step or (w + 0.4)
        x = -HALF + w / 2
        while x <= HALF - w / 2 + 1e-6:
            if abs(x - gap) > w / 2 + 1.3:
                self.add(kind="obstacle", type=kind, at=self.at, side=round(x, 2), damageAmount=damage)
            x += step
        self.add(kind="collectable", at=self.at, side=gap, amount=1)
        self.level += 1
        self.at += 16

    def centre_rotator(self, kind="RotatorCenter", damage=6, speed=120):
        self.add(kind="obstacle", type=kind, at=self.at, side=0, damageAmount=damage,
                 mover={"type": "rotator", "speed": speed})
        self.add(kind="collectable", at=self.at, side=3.3, amount=2)
        self.level += 2
        self.at += 18

    def sliding_cylinder(self, damage=5):
        # Slides across the left half; the right half stays clear.
        self.add(kind="obstacle", type="Cylinder", at=self.at, side=-2.2, damageAmount=damage,
                 mover={"type": "moverAndRotator", "from": -1.2, "to": 1.2, "speed": 3})
        self.add(kind="collectable", at=self.at, side=2.8, amount=2)
        self.level += 2
        self.at += 16

    def smashers(self, damage=7):
        self.add(kind="obstacle", type="Smasher", at=self.at, side=-3.0, damageAmount=damage,
                 mover={"type": "upDown", "height": 2.5, "speed": 4})
        self.add(kind="obstacle", type="Smasher", at=self.at + 10, side=3.0, damageAmount=damage,
                 mover={"type": "upDown", "height": 2.5, "speed": 4})
        self.add(kind="collectable", at=self.at, side=1.5, amount=2)
        self.add(kind="collectable", at=self.at + 10, side=-1.5, amount=2)
        self.level += 4
        self.at += 24

    def side_spikes(self, damage=6):
        self.add(kind="obstacle", type="SideSpike", at=self.at, side=-3.0, damageAmount=damage)
        self.add(kind="obstacle", type="SideSpike", at=self.at, side=3.0, damageAmount=damage)
        self.add(kind="collectable", at=self.at, side=0, amount=2)
        self.level += 2
        self.at += 16

    def stabbas(self, damage=8):
        for i, x in enumerate((-2.6, 0.0, 2.6)):
            if i == 1:
                continue
            self.add(kind="obstacle", type="Stabba", at=self.at, side=x, damageAmount=damage)
        self.add(kind="collectable", at=self.at, side=0, amount=3)
        self.add(kind="obstacle", type="Stabba", at=self.at + 8, side=0, damageAmount=damage)
        self.add(kind="collectable", at=self.at + 8, side=-2.8, amount=2)
        self.level += 5
        self.at += 22

    def bumps(self, damage=1):
        self.add(kind="obstacle", type="Bump", at=self.at, side=-2.0, damageAmount=damage)
        self.add(kind="obstacle", type="Bump", at=self.at, side=2.0, damageAmount=damage)
        self.add(kind="collectable", at=self.at, side=0, amount=1)
        self.level += 1
        self.at += 14

    def door(self, damage):
        self.add(kind="obstacle", type="BreakableDoor", at=self.at, damageAmount=damage)
        self.level = self.level - 1 if self.level < 5 else max(1, self.level - damage)
        self.at += 14

    # An edible enemy on one side and a stronger one on the other.
    def enemy_pair(self, weak_on="left", hard=False):
        weak = max(1, int(self.level * (0.8 if hard else 0.5)))
        strong = self.level * 2 + 5
        ws = -2.4 if weak_on == "left" else 2.4
        self.add(kind="enemy", at=self.at, side=ws, numberLevel=weak, damageAmount=4)
        self.add(kind="enemy", at=self.at, side=-ws, numberLevel=strong, damageAmount=6)
        self.level += weak
        self.at += 22

    def enemy_trio(self):
        weak = max(1, int(self.level * 0.8))
        strong = self.level * 2 + 8
        self.add(kind="enemy", at=self.at, side=-2.8, numberLevel=strong, damageAmount=8)
        self.add(kind="enemy", at=self.at, side=0, numberLevel=weak, damageAmount=4)
        self.add(kind="enemy", at=self.at, side=2.8, numberLevel=strong, damageAmount=8)
        self.level += weak
        self.at += 22

    def lone_enemy(self, side=0.0):
        n = max(1, self.level - 1)
        self.add(kind="enemy", at=self.at, side=side, numberLevel=n, damageAmount=3, roll="none")
        self.level += n
        self.at += 16

    # An obstacle that stands in one of several lanes, picked when the level is made, so the road is
    # never quite the one the player remembers. A beacon floats over it, so from afar the eye finds
    # where it stood this time.
    def random_gate(self, kind="GroundSpike", choices=(-2.6, 0.0, 2.6), damage=4):
        self.randoms += 1
        name = "random%d" % self.randoms
        self.add(kind="obstacle", type=kind, at=self.at, sideChoices=list(choices), damageAmount=damage, name=name)
        self.followers.append(dict(kind="decoration", shape="cone", size=0.6, follow=name, offset=[0, 2.4, 0],
                                   mover={"type": "rotator", "speed": 90}))
        self.at += 16

    # A ring that floats over the ball for the whole run.
    def halo(self):
        self.followers.append(dict(kind="decoration", shape="torus", size=0.9, follow="player",
                                   offset=[0, 3.4, 0], mover={"type": "rotator", "speed": 60}))

    def booster(self, side=0.0):
        self.add(kind="speedBoost", at=self.at, side=side, duration=2)
        self.at += 12

    def glass(self):
        self.add(kind="glass", at=self.at, side=0)
        self.at += 12

    def wall(self):
        self.add(kind="wall", at=self.at, side=0)
        self.at += 12

    def decorations(self, every=60.0, until=None, breathing=False):
        z = 20.0
        shapes = ["cylinder", "cone", "sphere", "torus", "cube"]
        i = 0
        while z < (until or self.at):
            mover = {}
            if i % 3 == 0:
                mover = {"mover": {"type": "rotator", "speed": 45}}
            elif breathing and i % 3 == 1:
                # Beside the road only, so nothing the ball must pass changes size.
                mover = {"mover": {"type": "scaler", "speed": 0.5, "amount": 0.2}}
            self.add(kind="decoration", at=z, side=(-7.0 if i % 2 == 0 else 7.0), shape=shapes[i % len(shapes)],
                     size=1.5, **mover)
            z += every
            i += 1


def road_points(length, wiggle, seed):
    pts = []
    n = max(2, int(math.ceil(length / 80.0)))
    for i in range(n + 1):
        z = length * i / n
        x = 0.0 if i in (0, n) or wiggle == 0 else round(wiggle * math.sin(i * 1.3 + seed), 1)
        pts.append([x, 0, round(z, 1)])
    return pts


# Where each level's try-on gate stands across the road (metres): shown only on the level whose
# end completes a cosmetic reward. A gate never stands on a fork or on rails, where the ball may not
# pass it; it moves on past them.
GATES = {"001": 267.0, "002": 260.0, "003": 260.0, "004": 266.0, "005": 273.0, "006": 297.0,
         "007": 329.0, "008": 336.0, "009": 356.0, "010": 393.0, "r01": 264.0, "r02": 260.0,
         "r03": 273.0, "r04": 265.0, "r05": 280.0}


def gate_at(at, spans):
    moved = True
    while moved:
        moved = False
        for start, end in spans:
            if start - 3 <= at <= end + 3:
                at, moved = end + 6, True
    return round(float(at), 1)


def write(file_id, name, plan, palette, wiggle, seed, side_roads=None, tail=30.0, pmax=None):
    spans = [(f[0], f[1]) for f in plan.forks] + [(r["from"], r["to"]) for r in plan.railways]
    if side_roads:
        spans += [(r["along"][0][0], r["along"][-1][0]) for r in side_roads["roads"]]
    if file_id in GATES:
        plan.add(kind="costumePreview", at=gate_at(GATES[file_id], spans))
    length = plan.at + tail
    # Make the road as long as the plan; the spline is a little longer than its chords, never shorter.
    # The first level keeps its still scenery (its pictures are the reference for the look).
    plan.decorations(until=length - 10, breathing=file_id != "001")
    objects = sorted(plan.objects, key=lambda o: (o["at"], o.get("side", 0))) + plan.followers
    road, side, fog, top, hor, bot, ground = PALETTES[palette]
    doc = {
        "name": name,
        "playerLevel": {"min": 1, "max": pmax or max(20, plan.level + 10)},
        "road": {"width": HALF * 2, "points": road_points(length, wiggle, seed)},
    }
    roads = [side_roads] if side_roads else []
    for i, (start, end, amount, sign) in enumerate(plan.forks):
        roads.append(side_road(start, end, amount, sign, name=("fork%d" % (i + 1))))
    if roads:
        doc["sideRoads"] = [r for part in roads for r in part["roads"]]
        objects += [o for part in roads for o in part["objects"]]
    if plan.railways:
        doc["railways"] = plan.railways
    doc["objects"] = objects
    doc["bonus"] = {"at": "100%"}
    doc["look"] = {"road": road, "side": side, "fog": fog, "ground": ground,
                   "sky": {"top": top, "horizon": hor, "bottom": bot}}
    return file_id, doc


def dump(file_id, doc):
    lines = ["{"]
    keys = list(doc.keys())
    for k in keys:
        comma = "," if k != keys[-1] else ""
        if k == "objects":
            lines.append('  "objects": [')
            for i, o in enumerate(doc[k]):
                lines.append("    " + json.dumps(o) + ("," if i + 1 < len(doc[k]) else ""))
            lines.append("  ]" + comma)
        else:
            lines.append("  " + json.dumps(k) + ": " + json.dumps(doc[k]) + comma)
    lines.append("}")
    with open(os.path.join(OUT, file_id + ".json"), "w") as f:
        f.write("\n".join(lines) + "\n")


def side_road(start, end, amount, sign=-1, name=None):
    # A loop off one side of the road, drawn in the road's own metres: it starts over the main
    # road's half (where the ball branches onto it), swings out beside it and comes back to rejoin.
    # Its pickups lie where it is clear of the main road, so only the side road reaches them.
    mid = (start + end) / 2
    along = [[start, sign * 2.0], [start + 8, sign * 2.0], [start + 28, sign * 7.0], [mid, sign * 9.5],
             [end - 28, sign * 7.0], [end - 8, sign * 2.0], [end, sign * 2.0]]
    name = name or ("left" if sign < 0 else "right")
    count = int((end - start - 60) / 6) + 1
    objs = [dict(kind="collectable", road=name, at=round(26.0 + i * 6, 1), side=0, amount=amount)
            for i in range(count)]
    road = {"name": name, "width": 3.6, "along": along,
            "branch": {"from": "left" if sign < 0 else "right", "window": 6}}
    return {"roads": [road], "objects": objs}


def build():
    levels = []

    # 1: learn to steer: coins, bumps, one spike, an easy pair of enemies.
    p = Plan("Level 1")
    p.coins(0, 5, 1); p.zigzag(6, 1); p.bumps(1); p.coins(-2, 5, 1); p.gate("GroundSpike", "left", damage=2)
    p.coins(2, 5, 1); p.enemy_pair("left"); p.zigzag(6, 1); p.gate("GroundSpike", "right", damage=2)
    p.coins(0, 6, 2); p.lone_enemy(-1.5); p.coin_choice(1, 2); p.bumps(2); p.coins(0, 5, 2)
    p.zigzag(6, 1); p.gate("GroundSpike", "left", damage=2); p.coins(0, 5, 2)
    levels.append(write("001", "Level 1", p, 0, 0, 0))

    # 2: blocks and cylinders.
    p = Plan("Level 2")
    p.coins(0, 5, 1); p.gate("Default", "left", damage=3); p.zigzag(6, 1); p.gate("Cylinder", "right", damage=3)
    p.coins(-2, 6, 1); p.enemy_pair("right"); p.wall_of("Default", gap=2.4, damage=4); p.coins(1, 6, 2)
    p.gate("Default", "right", damage=4); p.lone_enemy(1); p.coin_choice(2, 1); p.bumps(2); p.coins(0, 6, 2)
    p.gate("Cylinder", "left", damage=4); p.coins(0, 4, 2); p.zigzag(6, 2); p.enemy_pair("left")
    p.halo()
    levels.append(write("002", "Level 2", p, 1, 4, 1))

    # 3: triple spikes and the first breakable door.
    p = Plan("Level 3")
    p.coins(0, 6, 1); p.gate("GroundSpikeTriple", "left", damage=4); p.zigzag(6, 2); p.door(2)
    p.coins(-2, 6, 2); p.enemy_pair("left"); p.fork(120, 3, sign=1); p.gate("GroundSpikeTriple", "right", damage=4)
    p.coins(1, 5, 2); p.wall_of("GroundSpike", gap=-2.4, damage=4); p.enemy_pair("right"); p.coin_choice(2, 3); p.door(3)
    p.coins(0, 6, 2); p.gate("Cylinder", "left", damage=5); p.zigzag(6, 2); p.random_gate(damage=4); p.bumps(3)
    p.coins(-1, 5, 2)
    levels.append(write("003", "Level 3", p, 2, 5, 2))

    # 4: the centre rotator and the first speed booster.
    p = Plan("Level 4")
    p.coins(0, 6, 1); p.booster(0); p.zigzag(6, 2); p.gap(26); p.railway(40); p.centre_rotator(damage=5); p.coins(-2, 6, 2)
    p.enemy_pair("right"); p.gate("GroundSpikeTriple", "right", damage=5); p.centre_rotator(damage=6)
    p.coins(2, 6, 2); p.door(3); p.enemy_trio(); p.gate("Default", "left", damage=5); p.coin_choice(2, 3)
    p.bumps(3); p.booster(-2); p.coins(0, 6, 2); p.wall_of("Cylinder", gap=2.4, damage=5); p.zigzag(6, 2)
    levels.append(write("004", "Level 4", p, 3, 5, 3))

    # 5: rotating sticks, glass, and a side road loop with its own collectables.
    p = Plan("Level 5")
    p.coins(0, 6, 1); p.gate("RotatorStick", "left", damage=5, mover={"type": "rotator", "speed": 90})
    p.zigzag(6, 2); p.glass(); p.coins(0, 6, 2); p.enemy_pair("left")
    p.gate("RotatorStick", "right", damage=5, mover={"type": "rotator", "speed": 100}); p.coins(2, 6, 2)
    p.centre_rotator(damage=5, speed=100); p.door(3); p.coins(0, 5, 2); p.enemy_trio(); p.glass(); p.coin_choice(3, 2)
    p.gate("GroundSpikeTriple", "left", damage=5); p.booster(1); p.coins(0, 6, 2); p.sliding_cylinder(5)
    p.zigzag(6, 2); p.lone_enemy(2); p.halo()
    levels.append(write("005", "Level 5", p, 4, 0, 4, side_roads=side_road(180, 300, 2)))

    # 6: side spikes and breakable walls.
    p = Plan("Level 6")
    p.coins(0, 6, 1); p.side_spikes(5); p.zigzag(6, 2); p.wall(); p.coins(-2, 6, 2); p.railway(40); p.enemy_pair("right")
    p.stabbas(6); p.side_spikes(6); p.gate("RotatorStick", "left", damage=6, mover={"type": "rotator", "speed": 120})
    p.coins(2, 6, 2); p.wall(); p.enemy_trio(); p.door(5); p.sliding_cylinder(6); p.coin_choice(2, 3)
    p.side_spikes(9); p.booster(0); p.centre_rotator(damage=9); p.coins(0, 4, 1); p.wall_of("GroundSpike", gap=0, damage=8)
    p.enemy_pair("left", hard=True); p.random_gate("Cylinder", damage=8); p.zigzag(6, 2); p.smashers(9)
    levels.append(write("006", "Level 6", p, 0, 6, 5))

    # 7: smashers.
    p = Plan("Level 7")
    p.coins(0, 6, 1); p.smashers(5); p.zigzag(6, 2); p.enemy_pair("left"); p.smashers(6); p.coins(-2, 6, 2)
    p.fork(120, 3)
    p.gate("GroundSpikeTriple", "right", damage=6); p.stabbas(7); p.side_spikes(6); p.door(5); p.enemy_trio()
    p.coins(2, 6, 2); p.centre_rotator(damage=7); p.stabbas(8); p.smashers(7); p.glass(); p.coin_choice(3, 2)
    p.sliding_cylinder(9); p.booster(0); p.wall_of("Default", gap=-2.4, damage=9); p.coins(0, 4, 1)
    p.enemy_pair("right", hard=True); p.zigzag(4, 1); p.stabbas(10); p.smashers(10)
    levels.append(write("007", "Level 7", p, 1, 5, 6))

    # 8: stabbers.
    p = Plan("Level 8")
    p.coins(0, 6, 1); p.stabbas(5); p.zigzag(6, 2); p.enemy_pair("right"); p.stabbas(6); p.coins(-2, 6, 2)
    p.railway(40)
    p.smashers(6); p.door(6); p.enemy_trio(); p.gate("RotatorStick", "right", damage=7, mover={"type": "rotator", "speed": 150})
    p.coins(2, 6, 2); p.side_spikes(7); p.stabbas(8); p.wall(); p.coin_choice(2, 3); p.centre_rotator(damage=8)
    p.booster(-2); p.wall_of("Stabba", gap=2.4, damage=8); p.coins(0, 6, 2); p.enemy_pair("left", hard=True)
    p.sliding_cylinder(8); p.zigzag(6, 2); p.lone_enemy(-2); p.halo()
    levels.append(write("008", "Level 8", p, 2, 6, 7))

    # 9: everything, denser.
    p = Plan("Level 9")
    p.coins(0, 6, 1); p.gate("Default", "left", damage=5); p.zigzag(6, 2); p.enemy_trio(); p.stabbas(7)
    p.coins(-2, 6, 2); p.fork(130, 3, sign=1); p.smashers(7); p.side_spikes(7); p.door(6)
    p.gate("GroundSpikeTriple", "left", damage=8)
    p.enemy_pair("right", hard=True); p.coins(2, 6, 2); p.centre_rotator(damage=8, speed=150)
    p.gate("RotatorStick", "left", damage=8, mover={"type": "rotator", "speed": 150}); p.glass()
    p.coin_choice(3, 2); p.sliding_cylinder(8); p.wall_of("Cylinder", gap=-2.4, damage=8); p.booster(0)
    p.coins(0, 6, 2); p.enemy_trio(); p.random_gate("Default", damage=8); p.stabbas(9); p.zigzag(6, 2); p.smashers(9)
    levels.append(write("009", "Level 9", p, 3, 7, 8))

    # 10: the long gauntlet, the hardest of the ordered levels but still won about two runs in three
    # by a slow, unsteady hand: its blows are a notch softer than its length would suggest.
    p = Plan("Level 10")
    p.coins(0, 6, 1); p.side_spikes(5); p.zigzag(6, 2); p.enemy_pair("left", hard=True); p.smashers(6)
    p.coins(-2, 6, 2); p.stabbas(7); p.gate("GroundSpikeTriple", "right", damage=7); p.door(5); p.coins(0, 3, 1); p.enemy_trio()
    p.centre_rotator(damage=7, speed=140); p.coins(2, 6, 2); p.wall(); p.sliding_cylinder(7)
    p.gate("RotatorStick", "right", damage=7, mover={"type": "rotator", "speed": 140}); p.coin_choice(2, 3)
    p.wall_of("GroundSpike", gap=2.4, damage=7); p.enemy_pair("right", hard=True); p.booster(0)
    p.side_spikes(6); p.coins(0, 6, 2); p.stabbas(7); p.smashers(7); p.enemy_trio(); p.zigzag(6, 2)
    p.door(5); p.gate("Default", "left", damage=7); p.coins(0, 5, 2)
    levels.append(write("010", "Level 10", p, 4, 7, 9))

    # Random phase: shorter mixes of everything at mid-game difficulty.
    p = Plan("Random 1")
    p.coins(0, 6, 1); p.gate("GroundSpikeTriple", "left", damage=5); p.zigzag(6, 2); p.enemy_pair("right")
    p.smashers(6); p.coins(-2, 6, 2); p.centre_rotator(damage=6); p.door(4); p.enemy_trio(); p.coin_choice(2, 3)
    p.side_spikes(6); p.booster(0); p.coins(0, 6, 2); p.stabbas(7); p.zigzag(6, 2); p.bumps(3); p.coins(1, 5, 2)
    levels.append(write("r01", "Random 1", p, 0, 5, 10))

    p = Plan("Random 2")
    p.coins(0, 6, 1); p.gate("Default", "right", damage=5); p.zigzag(6, 2); p.glass()
    p.gate("RotatorStick", "left", damage=6, mover={"type": "rotator", "speed": 120}); p.enemy_pair("left")
    p.coins(2, 6, 2); p.sliding_cylinder(6); p.door(5); p.enemy_trio(); p.coin_choice(3, 2)
    p.wall_of("GroundSpike", gap=-2.4, damage=6); p.coins(0, 6, 2); p.smashers(7); p.zigzag(6, 2); p.lone_enemy(0)
    p.coins(0, 5, 2); p.coins(1, 5, 2); p.halo()
    levels.append(write("r02", "Random 2", p, 1, 0, 11, side_roads=side_road(150, 270, 3)))

    p = Plan("Random 3")
    p.coins(0, 6, 1); p.stabbas(7); p.zigzag(6, 2); p.enemy_pair("right"); p.side_spikes(6); p.coins(-2, 6, 2)
    p.gate("Cylinder", "left", damage=6); p.centre_rotator(damage=7); p.wall(); p.enemy_trio(); p.door(5)
    p.coin_choice(2, 2); p.booster(1); p.gate("GroundSpikeTriple", "right", damage=9); p.coins(0, 4, 1)
    p.smashers(9); p.zigzag(6, 2); p.random_gate(damage=8); p.enemy_trio(); p.stabbas(9); p.coins(0, 5, 2)
    levels.append(write("r03", "Random 3", p, 2, 6, 12))

    p = Plan("Random 4")
    p.coins(0, 6, 1); p.smashers(5); p.zigzag(6, 2); p.gap(26); p.railway(40); p.bumps(2); p.enemy_pair("left")
    p.gate("RotatorStick", "right", damage=6, mover={"type": "rotator", "speed": 140}); p.coins(2, 6, 2)
    p.sliding_cylinder(6); p.side_spikes(7); p.door(5); p.enemy_trio(); p.coin_choice(3, 2)
    p.wall_of("Default", gap=0, damage=7); p.coins(0, 6, 2); p.stabbas(7); p.zigzag(6, 2); p.coins(0, 5, 2)
    levels.append(write("r04", "Random 4", p, 3, 6, 13))

    p = Plan("Random 5")
    p.coins(0, 6, 1); p.centre_rotator(damage=5); p.zigzag(6, 2); p.enemy_pair("right"); p.glass()
    p.gate("GroundSpikeTriple", "left", damage=6); p.coins(-2, 6, 2); p.stabbas(6); p.door(5); p.enemy_trio()
    p.smashers(7); p.coin_choice(2, 3); p.booster(0); p.side_spikes(7); p.coins(0, 6, 2)
    p.gate("Default", "right", damage=7); p.zigzag(6, 2); p.wall(); p.coins(0, 5, 2)
    levels.append(write("r05", "Random 5", p, 4, 7, 14))

    os.makedirs(OUT, exist_ok=True)
    for file_id, doc in levels:
        dump(file_id, doc)
    ordered = [fid for fid, _ in levels if not fid.startswith("r")]
    rand = [fid for fid, _ in levels if fid.startswith("r")]
    with open(os.path.join(OUT, "levels.json"), "w") as f:
        f.write('{\n  "ordered": ' + json.dumps(ordered) + ',\n  "random": ' + json.dumps(rand) + "\n}\n")


if __name__ == "__main__":
    build()
