"""The 15 character skins: body, glasses and bag materials, index = skin number.

Every skin differs by colour and by pattern, so two skins never read as the
same runner even in grey. Pattern numbers: 0 plain, 1 bands, 2 stripes,
3 belt, 4 diagonal, 5 zigzag, 6 dots, 7 checks.
"""

# (body colour, body second colour, body pattern, glasses colour, bag colour, bag second colour)
SKINS = [
    ("#ffd23f", "#ffd23f", 0, "#1d2440", "#ff8c1a", "#ff8c1a"),   # 0 sunflower, plain
    ("#e8333c", "#ffffff", 2, "#202020", "#ffffff", "#e8333c"),   # 1 candy stripes
    ("#2f7de1", "#ffffff", 6, "#101c3a", "#ffd23f", "#ffd23f"),   # 2 blue polka
    ("#37b24d", "#1b5e20", 7, "#14301a", "#8d5524", "#8d5524"),   # 3 meadow checks
    ("#8e44ad", "#ff8ad8", 5, "#2a1035", "#ff8ad8", "#8e44ad"),   # 4 grape zigzag
    ("#ff7a1a", "#ffe066", 4, "#3a1f05", "#2f7de1", "#2f7de1"),   # 5 tangerine diagonal
    ("#ff6fae", "#ffffff", 6, "#3b1030", "#7b2ff7", "#7b2ff7"),   # 6 bubblegum dots
    ("#22c3d6", "#113a6b", 1, "#0b2236", "#113a6b", "#22c3d6"),   # 7 lagoon bands
    ("#f4f4f4", "#d62828", 7, "#1a1a1a", "#d62828", "#d62828"),   # 8 picnic checks
    ("#222222", "#ffcc00", 2, "#ffcc00", "#ffcc00", "#222222"),   # 9 bumblebee stripes
    ("#a3e635", "#0f766e", 5, "#0c2e2a", "#0f766e", "#a3e635"),   # 10 lime zigzag
    ("#8d5524", "#e0b080", 6, "#2b1608", "#e0b080", "#8d5524"),   # 11 cocoa dots
    ("#1e2a78", "#f2c14e", 4, "#f2c14e", "#f2c14e", "#1e2a78"),   # 12 midnight diagonal
    ("#d6249f", "#22d3ee", 1, "#1f0a2e", "#22d3ee", "#d6249f"),   # 13 neon bands
    ("#b8c0cc", "#2b2d42", 7, "#2b2d42", "#2b2d42", "#b8c0cc"),   # 14 steel checks
]


def name(part, index):
    return "skin_%s_%02d" % (part, index)


def materials():
    out = {"_comment_skins": "skin_body/glass/bag_NN: the 15 character skins, index = skin number (scripts/levels/skins.py)"}
    for i, (body, body2, pattern, glass, bag, bag2) in enumerate(SKINS):
        out[name("body", i)] = {"color": body, "color2": body2, "pattern": pattern}
        out[name("glass", i)] = {"color": glass, "color2": "#ffffff", "pattern": 0, "emission": 0.15}
        out[name("bag", i)] = {"color": bag, "color2": bag2, "pattern": 1 if bag != bag2 else 0}
    out["runner_feet"] = {"color": "#2b2b33"}
    return out


def lists():
    """The three skin arrays in skin order, as material names."""
    return ([name("body", i) for i in range(len(SKINS))],
            [name("glass", i) for i in range(len(SKINS))],
            [name("bag", i) for i in range(len(SKINS))])
