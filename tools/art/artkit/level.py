"""The makeover level `Level_1`: 21 frames, one per stage, assembled from the families.

Frame N is stage N: 1 face care and 2-5 make-up and hair for the first model (close-up), 6-10
her wardrobe (whole figure), 11-20 the same for the second model, 21 both crowned on stage.
Identity follows runs of keyframes, so a holder is one run from the first frame that places it
to 21, moving and scaling with its model; elements that a stage owns are placed on that stage's
frame only, and the second model's visit of a shared name is a run of its own.
"""

from . import cosmetics, facecare, finale, hair, models, salon, stages, wardrobe
from .library import kf, layer

W, H = 800, 480
FRAMES = stages.FRAMES
CARE = stages.frames("facecare")
ALL = range(1, FRAMES + 1)
FINALE = stages.frames("finale")
ROOM_OF = {"facecare": "salon", "cosmetic": "salon", "wardrobe": "wardrobe", "finale": "finale"}
# The wardrobe shows the whole figure for the dress and the shoes and comes closer for the
# small pieces, so a bag, a corsage or a necklace reads as one.
WARDROBE_VIEW = {"rochie": "full", "pantofi": "full", "genti": "half", "corsaj": "half",
                 "lanturi": "bust"}


def build(lib):
    area = lib.area("level")
    salon.build(area)
    models.build(area)
    facecare.build(area)
    cosmetics.build(area)
    hair.build(area)
    wardrobe.build(area)
    finale.build(area)
    area.clip("Level_1", layers(), frames=FRAMES, size=(W, H), actions={"all": "stop"})


# -- helpers ------------------------------------------------------------------------------------
def runs(symbol, name, frames, x=0, y=0, **kw):
    """One layer placing `symbol` as `name` on `frames`: consecutive frames are one run, and a
    gap keyframe follows each run, so every run builds a fresh object."""
    frames = sorted(frames)
    keys = []
    prev = None
    for f in frames:
        if prev is not None and f == prev + 1:
            prev = f
            continue
        if prev is not None:
            keys.append(kf(prev + 1))
        keys.append(kf(f, symbol, name, x=x, y=y, **kw))
        prev = f
    if prev is not None and prev < FRAMES:
        keys.append(kf(prev + 1))
    return layer(name or symbol, *keys)


def view_of(model, frame):
    """Which view shows `model` on `frame` (None: she is not there)."""
    fam = stages.family(frame)
    if fam == "finale":
        return f"fin{model}"
    if stages.model(frame) != model:
        return None
    if fam == "wardrobe":
        return WARDROBE_VIEW[stages.row(frame)[3].removesuffix("doi")]
    return "close"


def follow(symbol, name, model, kind, start):
    """A holder: one run from `start` to 21 that moves and scales with its model. While the
    model is away it waits off the stage, unseen, so it can take no pointer events."""
    a = models.anchor(model, kind)
    keys = []
    last = None
    for f in range(start, FRAMES + 1):
        v = view_of(model, f) or "off"
        x, y, s = models.place(v, a)
        cur = (round(x, 2), round(y, 2), s, 0 if v == "off" else 1)
        if cur != last:
            keys.append(kf(f, symbol, name, x=x, y=y, sx=s, sy=s, alpha=cur[3]))
            last = cur
    return layer(name, *keys)


def body(model, part=None):
    """The model's body in each view; `part` "arms": her arms again, over her clothes, in the
    views that show them."""
    keys = []
    last = None
    for f in range(1, FRAMES + 1):
        v = view_of(model, f)
        if part:
            sym = None if v in (None, "close") else f"model{model}_{part}"
        else:
            sym = None if v is None else f"model{model}_{'close' if v == 'close' else 'full'}"
        cur = (sym, v if sym else None)
        if cur == last:
            continue
        if sym is None:
            keys.append(kf(f))
        else:
            x, y, s = models.place(v)
            keys.append(kf(f, sym, x=x, y=y, sx=s, sy=s))
        last = cur
    if keys and "symbol" not in keys[0]:
        keys = keys[1:]
    return layer(f"model {model}" + (f" {part}" if part else ""), *keys)


# -- the frames ---------------------------------------------------------------------------------
def layers():
    out = []
    # Rooms: the salon for care and make-up, the dressing room, the finale's stage.
    out.append(layer("wall", kf(1, "room_wall")))
    kinds = [ROOM_OF[stages.family(f)] for f in ALL]
    for i in range(max(len(v) for v in salon.ROOM_SETS.values())):
        keys = []
        for f, kind in enumerate(kinds, 1):
            pieces = salon.ROOM_SETS[kind]
            k = kf(f, pieces[i][0], x=pieces[i][1], y=pieces[i][2], sx=pieces[i][3]) \
                if i < len(pieces) else kf(f)
            if not keys or {**keys[-1], "frame": f} != k:
                keys.append(k)
        out.append(layer(f"set {i + 1}", *keys))
    for name, (sym, frames, x, y) in salon.DECORATION.items():
        out.append(runs(sym, name, frames, x, y))
    out.append(body(1))
    out.append(body(2))
    out += holders()
    # Sparkles go over the model but under everything the player touches: while they twinkle
    # their pixels would otherwise take the pointer from the spots and choices beneath.
    out += sparkles()
    out += care()
    out += cosmetic_choices()
    out += wardrobe_items()
    out += finale_layers()
    out += shared()
    return out


def holders():
    """Holder clips in the order they stack on a model: make-up on the skin, then the dress,
    the shoes (in front of a long hem), necklace, hair, the corsage on the wrist and the bag in
    the hand."""
    out = []
    order = ["fard", "machiaj", "ruj", "rochie", "pantofi", "arms", "lanturi", "par", "corsaj",
             "genti"]
    for model in (1, 2):
        # Make-up and hair are on her face from her first stage, clothes from her first
        # wardrobe stage. Her arms come again over the dress, under her hair.
        for kind in order:
            if kind == "arms":
                out.append(body(model, "arms"))
                continue
            fam = "wardrobe" if kind in wardrobe.KINDS else None
            first = stages.frames(fam, model)[0]
            out.append(follow(f"{kind}_holder_m{model}", holder_name(kind, model), model, kind,
                              first))
    return out


def holder_name(kind, model):
    if kind in ("fard", "machiaj", "ruj"):
        return f"{kind}_holder" + ("2" if model == 2 else "")
    if kind == "par":
        return "par_holder" if model == 1 else "pardoi_holder"
    return f"{wardrobe.word(kind, model)}_holder"


def care():
    fc = facecare
    out = [runs("btn_cucumber", "castraveti_btn", CARE[:1], *fc.CUCUMBER_AT)]
    # Stage 11's cucumber button is the prop itself.
    out.append(runs("Symbol207_228", "castraveti_btn_2", CARE[1:], *fc.CUCUMBER_AT))
    out[-1]["keyframes"] = [dict(k, name="castraveti_btn") if "symbol" in k else k
                            for k in out[-1]["keyframes"]]
    out.append(runs("Symbol207_228", "castraveti_anim", CARE[:1], *fc.CUCUMBER_AT))
    # The cucumber clip of stage 1 lies under its button, so it shows when the button goes.
    out[0], out[2] = out[2], out[0]
    out += [
        runs("Symbol5_116", "prosop_btn", CARE, *fc.TOWEL_AT),
        runs("Symbol6_86", "aburi_btn", CARE, *fc.STEAM_AT),
        runs("btn_cream1", "crema1_btn", CARE, *fc.CREAM1_AT),
        runs("btn_cream2", "crema2_btn", CARE, *fc.CREAM2_AT),
        runs("btn_shower", "dush_btn", CARE, *fc.SHOWER_AT),
    ]
    for i in range(13):
        x, y = fc.spot_at(i)
        out.append(runs("spot_cream1_c", f"crema_pct{i + 1}", CARE, x, y))
    for i in range(13):
        x, y = fc.spot_at(i)
        out.append(runs("spot_cream2_c", f"crema2_pct{i + 1}", CARE, x, y))
    # The eye cream goes over the spots: its cream lies under the eyes.
    out.append(runs("Symbol34_111", "crema_cearcane", CARE, *fc.EYE_CREAM_AT))
    out.append(runs("brush_tool", "cursor_pensula", CARE, *fc.TOOL_REST))
    out.append(runs("shower_tool", "cursor_dush", CARE, *fc.TOOL_REST))
    return out


def cosmetic_choices():
    c = cosmetics
    out = []
    fard, blush, lip = (stages.frames(word=w) for w in ("fard", "machiaj", "ruj"))
    for f in fard:
        out.append(runs("fard_menu_clip", "fard_menu", [f], *c.FARD_AT))
        out.append(runs("fard_box", "fard_btn", [f], *c.FARD_AT))
    for k in range(1, 7):
        x, y = c.fard_well(k)
        out.append(runs(f"fard_choice_{k}", f"fard{k}", fard, x, y))
    out.append(runs("machiaj_menu_clip", "machiaj_menu", blush, *c.BLUSH_AT))
    out.append(runs("blush_box", "machiaj_btn", blush, *c.BLUSH_AT))
    for k in range(1, 11):
        x, y = c.blush_pan(k)
        out.append(runs(f"machiaj_choice_{k}", f"machiaj{k}", blush, x, y))
    out.append(runs("ruj_menu_clip", "ruj_btn", lip, *c.LIP_AT))
    for k in range(1, 16):
        x, y = c.lip_slot(k)
        out.append(runs(f"ruj_choice_{k}", f"ruj{k}", lip, x, y))
    for model in (1, 2):
        f = stages.stage_of("par", model)
        for k in range(1, 16):
            x, y = hair.choice_at(k)
            out.append(runs(f"par_choice_m{model}_{k}", f"{stages.row(f)[3]}{k}", [f], x, y))
    # The eyeshadow brush over the eyelid, above the make-up.
    return out


def wardrobe_items():
    out = []
    for model in (1, 2):
        for kind in wardrobe.KINDS:
            word = wardrobe.word(kind, model)
            for k in range(1, 12):
                x, y = wardrobe.item_at(k)
                s = wardrobe.THUMB[kind]
                out.append(runs(f"{kind}_m{model}_{k}_item", f"{word}{k}",
                                [stages.stage_of(kind, model)], x, y, sx=s, sy=s))
    return out


def finale_layers():
    return [runs("crown_holder", "coroana_holder", FINALE),
            runs("finale_bouquet", "Next_btn", FINALE, *finale.NEXT_AT),
            runs("btn_foto", "foto_btn", FINALE, *finale.FOTO_AT)]


def sparkles():
    stars = []
    for i, (close, full, fin) in enumerate(STAR_PLACES):
        keys = []
        last = None
        for f in range(1, FRAMES + 1):
            v = view_of(stages.model(f), f) if f not in FINALE else "fin"
            p = close if v == "close" else fin if v == "fin" else full
            if p != last:
                keys.append(kf(f, "star_twinkle", f"stea{i + 1}", x=p[0] - 22, y=p[1] - 22))
                last = p
        stars.append(layer(f"stea{i + 1}", *keys))
    x, y, sc = models.place("close")
    stars.append(runs("face_sparkle", "stea_fata", CARE, x, y))
    stars.append(runs("brush_stroke", "brush_anim", stages.frames(word="fard"), x, y, sx=sc,
                      sy=sc))
    return stars


def shared():
    s = salon
    out = [
        runs("hint_clip", "hint_mc", ALL, *s.HINT_AT),
        runs("btn_next", "next1", [f for f in ALL if f not in FINALE], *s.NEXT_AT),
        runs("cover_clip", "ecran_negru", ALL),
        runs("done_banner", "level_complete_mc", ALL, (W - 460) / 2, (H - 170) / 2),
        runs("btn_restart", "Restart_btn", ALL, *s.RESTART_AT),
        runs("btn_rate", "rate_us_btn", ALL, *s.RATE_AT),
        runs("btn_more", "Morebtn", ALL, *s.MORE_AT, sx=s.MORE_SCALE, sy=s.MORE_SCALE),
        runs("glowberry_logo", "yourLogoSmll", ALL, *s.LOGO_AT, sx=s.LOGO_SCALE,
             sy=s.LOGO_SCALE),
    ]
    return out


# Where the four stars twinkle around the model: (close-up, whole figure, finale) centres.
STAR_PLACES = [((300, 120), (330, 110), (180, 150)), ((506, 110), (470, 130), (620, 150)),
               ((290, 300), (340, 300), (330, 300)), ((512, 320), (470, 280), (470, 300))]
