"""The makeover's stages: one row per frame of `Level_1`, the one table the level's art is laid
out from. The generator also writes it to assets/stages.json, the stage manifest that a test
of the game holds against the game's own stage table.
"""

import json

FAMILIES = ("facecare", "cosmetic", "wardrobe", "finale")


def _model(model, break_after_care, break_after_wardrobe):
    two = "" if model == 1 else "doi"
    first = 1 if model == 1 else 11
    rows = [(first, "facecare", model, "", break_after_care)]
    for i, word in enumerate(("fard", "machiaj", "ruj", "par" + two)):
        rows.append((first + 1 + i, "cosmetic", model, word, 0))
    for i, kind in enumerate(("rochie", "pantofi", "genti", "corsaj", "lanturi")):
        rows.append((first + 5 + i, "wardrobe", model, kind + two, 0))
    last = rows[-1]
    rows[-1] = last[:4] + (break_after_wardrobe,)
    return rows


# (stage, family, model, item word, the stage an ad break after it leads to, or 0)
STAGES = _model(1, 2, 11) + _model(2, 0, 21) + [(21, "finale", 0, "", 0)]
FRAMES = len(STAGES)


def row(stage):
    return STAGES[stage - 1]


def family(stage):
    return row(stage)[1]


def model(stage):
    return row(stage)[2]


def frames(fam=None, model_=None, word=None):
    """The stages of a family (and model, or item word), in order."""
    return [r[0] for r in STAGES if (fam is None or r[1] == fam)
            and (model_ is None or r[2] == model_) and (word is None or r[3] == word)]


def stage_of(word, model_):
    """The stage where `model_` picks the item named by `word` (its first-model word)."""
    return next(r[0] for r in STAGES if r[2] == model_ and r[3] in (word, word + "doi"))


def manifest():
    """assets/stages.json: one stage a line, so a change reads as one changed line."""
    lines = [json.dumps({"stage": s, "family": f, "model": m, "word": w, "breakTarget": b})
             for s, f, m, w, b in STAGES]
    return '{"stages": [\n  ' + ",\n  ".join(lines) + "\n]}\n"


assert [r[0] for r in STAGES] == list(range(1, FRAMES + 1))
assert all(r[1] in FAMILIES for r in STAGES)
