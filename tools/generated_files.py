"""The one way the generators in tools/ hand over what they make: compare it with the committed
files (--check), or write what differs and remove what they no longer make.

`made` and `have` map a path under `root` to its contents: bytes, or text written as UTF-8 with
the newlines as they are.
"""

import os


def check_or_write(made, have, root, shown, what, regenerate, check):
    """With `check`, prints every file that differs (as `shown` + its path) and returns 1 if any
    does, else says `what` is up to date and returns 0. Without it, brings `root` to `made`."""
    if check:
        differ = sorted(p for p in set(made) | set(have) if made.get(p) != have.get(p))
        for p in differ:
            why = "missing" if p not in have else "not made by the generator" if p not in made \
                else "differs"
            print(f"{shown}{p}: {why}")
        if differ:
            print(f"{len(differ)} file(s) differ: run {regenerate}")
            return 1
        print(f"{what} up to date ({len(made)} files)")
        return 0
    for p in sorted(set(have) - set(made)):
        os.remove(os.path.join(root, p))
    for p, data in sorted(made.items()):
        if have.get(p) == data:
            continue
        path = os.path.join(root, p)
        os.makedirs(os.path.dirname(path) or root, exist_ok=True)
        if isinstance(data, bytes):
            with open(path, "wb") as f:
                f.write(data)
        else:
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(data)
    return 0
