"""Building blocks for the level scene generators.

Each level script describes its course with these helpers and writes one scene
file under assets/scenes/. The JSON it writes is the level's data: the game
reads it at run time and nothing about a course lives in C++.

Conventions (the same as the engine's): +X right, +Y up, +Z forward (the course
runs along +Z), rotations are Euler degrees [x, y, z], sizes are full extents.
"""
import json
import os

FLOOR_LAYER = 17      # the only layer grounded rays see: walkable floors and slopes only
RUNNER_LAYER = 8      # the player's character
BOT_LAYER = 9         # bots
SENSE_LAYER = 20      # a bot's proximity sensor: it meets the player's layer and nothing else
ASSETS = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))


def r3(v):
    """Rounds a vector so the files stay readable and stable."""
    return [round(float(x), 3) for x in v]


def obj(name, position=None, rotation=None, scale=None, tag=None, layer=None, active=None,
        components=None, children=None, **extra):
    """A scene object; only values that differ from the defaults are written."""
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = r3(position)
    if rotation is not None and any(abs(a) > 1e-9 for a in rotation):
        o["rotation"] = r3(rotation)
    if scale is not None:
        o["scale"] = r3(scale) if isinstance(scale, (list, tuple)) else round(float(scale), 3)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    o.update(extra)
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    c.update(fields)
    return c


def renderer(mesh, material, **fields):
    return comp("MeshRenderer", mesh=mesh, material=material, **fields)


def solid_box(name, center, size, material, tag=None, layer=None, rotation=None, collider=True):
    """A static box drawn with `material`; the mesh is scaled, the collider follows the scale."""
    comps = [renderer("box", material)]
    if collider:
        comps.append(comp("BoxCollider"))
    return obj(name, position=center, rotation=rotation, scale=size, tag=tag, layer=layer, components=comps)


def floor(name, z0, z1, width, top, material, x=0.0, thickness=1.0):
    """A walkable slab from z0 to z1 whose top face is at height `top`."""
    return solid_box(name, [x, top - thickness / 2, (z0 + z1) / 2], [width, thickness, z1 - z0], material,
                     tag="ground", layer=FLOOR_LAYER)


def ramp(name, z0, z1, width, y0, y1, material, x=0.0):
    """A slope from height y0 at z0 to y1 at z1 (either way round), tagged as a climb."""
    rising = y1 >= y0
    low, high = min(y0, y1), max(y0, y1)
    return obj(name, position=[x, (low + high) / 2, (z0 + z1) / 2], rotation=[0, 0 if rising else 180, 0],
               scale=[width, high - low, abs(z1 - z0)], tag="groundclimb", layer=FLOOR_LAYER,
               components=[renderer("ramp", material), comp("MeshCollider", shape="ramp")])


def trigger_box(name, center, size, tag=None, layer=None, components=None):
    """An invisible trigger volume."""
    comps = [comp("BoxCollider", isTrigger=True)] + (components or [])
    return obj(name, position=center, scale=size, tag=tag, layer=layer, components=comps)


def point(name, position, rotation=None):
    return obj(name, position=position, rotation=rotation)


# --- UI (pixels; an anchor names the screen point an element hangs from, offsets are +x right, +y up) ---

def ui(name, anchor, offset, size, components=None, children=None, active=None):
    comps = [comp("UiRect", anchor=anchor, offset=r3(offset), size=r3(size))] + (components or [])
    return obj(name, active=active, components=comps, children=children)


def text(value, size, color="#ffffff", alignment="center"):
    return comp("Text", text=value, fontSize=size, color=color, alignment=alignment)


def image(color, shape="rounded"):
    return comp("Image", color=color, shape=shape)


# --- files ---

def write_scene(file_name, scene):
    path = os.path.join(ASSETS, "scenes", file_name)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")
    return path


def write_json(relative, data):
    path = os.path.join(ASSETS, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")
    return path


def merge_json_object(relative, entries):
    """Adds or updates our keys in a shared JSON object file, keeping everyone else's."""
    path = os.path.join(ASSETS, relative)
    data = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    data.update(entries)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")
    return path


def merge_ignored_layer_pairs(pairs):
    """Adds layer pairs that never touch to assets/physics_settings.json (shared)."""
    path = os.path.join(ASSETS, "physics_settings.json")
    data = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    have = [sorted(p) for p in data.get("ignore_layer_pairs", [])]
    for p in pairs:
        if sorted(p) not in have:
            have.append(sorted(p))
    data["ignore_layer_pairs"] = sorted(have)
    # One pair per line keeps the file short and its diffs readable.
    body = json.dumps(data, indent=1)
    body = body.replace("[\n   ", "[").replace(",\n   ", ", ").replace("\n  ]", "]")
    with open(path, "w", encoding="utf-8") as f:
        f.write(body + "\n")
    return path


def merge_materials(entries):
    """Adds or updates our entries in the shared assets/materials.json, keeping everyone else's."""
    path = os.path.join(ASSETS, "materials.json")
    data = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    data.update(entries)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")
    return path


# --- course logic volumes shared by the race levels (bots, respawns, jumps) ---

def zone_trigger(number, z, width, y=0.0, depth=1.5, height=12.0, x=0.0):
    """A bot checkpoint zone: a trigger across the course named by its zone number."""
    return trigger_box(str(number), [x, y + height / 2 - 1, z], [width, height, depth], tag="checkcollider")


def kill_zone(name, center, size, level):
    """A kill zone: runners falling in go back to their checkpoint, balls vanish."""
    return trigger_box(name, center, size, components=[comp("KillZone", levelint=level)])


def save_pos(name, z, width, level, y=0.0, spots=None, depth=2.0, height=12.0, parent=""):
    """A checkpoint trigger across the course with respawn spots a little above the floor.

    `parent` is the path of the object it is placed under (references start at the scene root)."""
    spots = spots if spots is not None else [[x, y + 1.5, z + 2] for x in (-width / 4, 0.0, width / 4)]
    children = [point("spot%d" % i, p) for i, p in enumerate(spots)]
    refs = ["%s%s/spot%d" % (parent + "/" if parent else "", name, i) for i in range(len(spots))]
    # The spots are children: the trigger's own scale must not stretch them.
    return obj(name, position=[0, y + height / 2 - 1, z],
               components=[comp("BoxCollider", isTrigger=True, size=r3([width, height, depth])),
                           comp("SavePos", levelint=level, checkposints=refs)],
               children=[dict(ch, position=r3([p[0], p[1] - (y + height / 2 - 1), p[2] - z]))
                         for ch, p in zip(children, spots)])


def jump_marker(name, center, size, mustjump=True, beklezip=False, lastjump=False, level=1):
    """A jump marker: forced (normal, gap or last jump) or a random spot (2 bots in 5)."""
    fields = {"levelint": level, "mustjump": mustjump}
    if beklezip:
        fields["beklezip"] = True
    if lastjump:
        fields["lastjump"] = True
    return trigger_box(name, center, size, components=[comp("DestinationPoint", **fields)])


# --- what every race scene carries besides its course ---

def sun(rotation=(50, -30, 0)):
    """The scene's one light, slanting in from the front left."""
    return obj("Sun", rotation=list(rotation), components=[comp("Light", color="#fff4e0", intensity=1.0)])


def race_music():
    """The race music; its animator ("race_music") starts it when the round control says so."""
    return obj("Race Music", components=[comp("Animator", controller="race_music"),
                                         comp("Animation", clips=["race_music_start"]),
                                         comp("AudioSource", clip="music_race", loop=True, volume=0.6)])


def pointer(level, material):
    """The marker that floats over the player's head."""
    return obj("Pointer", components=[comp("pointerfollow", levelint=level)],
               children=[obj("Marker", position=[0, 4.9, 0], rotation=[0, 0, 45], scale=[0.5, 0.5, 0.12],
                             components=[renderer("box", material, castShadow=False)])])


def colour_material(col, col2=None, pattern=0):
    """One material from a colour-table entry: a colour, an optional second colour and pattern."""
    m = {"color": col}
    if col2:
        m["color2"] = col2
    if pattern:
        m["pattern"] = pattern
    return m


def colour_materials(level, colors, prefix=None):
    """A level's colour table {key: (colour, second colour or None, pattern or 0)} as materials
    named prefix + key (prefix "l<level>_" unless given), with a note naming the script."""
    prefix = prefix if prefix is not None else "l%d_" % level
    out = {"_comment_level%d" % level: "%s*: level %d course colours (scripts/levels/level%d.py)"
           % (prefix, level, level)}
    for key, entry in colors.items():
        out[prefix + key] = colour_material(*entry)
    return out


def navigation(agent_radius, cell_size=0.3, cell_height=0.1, max_slope_deg=30.0):
    """The scene's navigation bake for runner-sized agents (max_slope_deg None: the engine's default)."""
    nav = {"agent_radius": agent_radius, "agent_height": 4.0, "max_climb": 0.5}
    if max_slope_deg is not None:
        nav["max_slope_deg"] = max_slope_deg
    nav.update(cell_size=cell_size, cell_height=cell_height)
    return {"navigation": nav}


def race_scene(name, script, objects, settings):
    """A scene file's content: its name, the note naming the script that writes it, settings and objects."""
    return {"name": name, "_comment": "Generated by scripts/levels/%s; edit the script, not this file." % script,
            "settings": settings, "objects": objects}
