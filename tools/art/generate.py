#!/usr/bin/env python3
"""Writes assets/art/ (the game's art library) and assets/stages.json (the stage manifest) from
the templates and tables in artkit/.

    python3 tools/art/generate.py          rewrite assets/art/ and assets/stages.json
    python3 tools/art/generate.py --check  exit 1 naming every file that differs

Each area module adds its symbols to one JSON file; a new area (a level, say) is one more
module in AREAS. The manifest lies outside assets/art, so the game's art loader never reads it.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artkit import ads, common, intro, level, screens, shell, stages  # noqa: E402
from artkit.library import Library  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from generated_files import check_or_write  # noqa: E402

AREAS = [common, shell, screens, ads, intro, level]
ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                       "assets"))
MANIFEST = "stages.json"


def build():
    """Every file the generator owns, by its path under assets/."""
    lib = Library()
    for module in AREAS:
        module.build(lib)
    made = {f"art/{p}": text for p, text in lib.render().items()}
    made[MANIFEST] = stages.manifest()
    return made


def existing(root):
    """What is there now of the files the generator owns: all of art/, and the manifest."""
    found = {}
    paths = [os.path.join(root, MANIFEST)] if os.path.isfile(os.path.join(root, MANIFEST)) else []
    for folder, _, names in os.walk(os.path.join(root, "art")):
        paths += [os.path.join(folder, n) for n in names]
    for path in paths:
        rel = os.path.relpath(path, root).replace(os.sep, "/")
        with open(path, encoding="utf-8", newline="") as f:
            found[rel] = f.read()
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the committed files instead of writing")
    parser.add_argument("--out", default=ASSETS, help="the assets folder (assets/)")
    args = parser.parse_args()
    made = build()
    have = existing(args.out)
    status = check_or_write(made, have, args.out, "assets/",
                            "assets/art and the stage manifest are",
                            "python3 tools/art/generate.py", args.check)
    if args.check or status:
        return status
    print(f"wrote {len(made)} files to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
