#!/usr/bin/env python3
"""Writes the mirror copies of the staged content pack.

Some callers name the same file by a short path ("enemyInfo.plist", "bg.jpg", "barrier/...")
and others by its full one ("data/enemyInfo.plist", "image/bg.jpg", "image/barrier/...").
Each file is authored once; this step copies it to the short names, byte for byte, after
everything else has been staged or generated. A source that does not exist (yet) is skipped.

usage: stage_mirrors.py <staged pack root>/default
"""
import shutil
import sys
from pathlib import Path

# (source relative to default/, mirror relative to default/); directories mirror their files.
MIRRORS = [
    ("data/enemyInfo.plist", "enemyInfo.plist"),
    ("data/levelData", "levelData"),
    ("image/about2.jpg", "about2.jpg"),
    ("image/bg.jpg", "bg.jpg"),
    ("image/barrier", "barrier"),
    ("image/hl_typeBtn.png", "hl_typeBtn.png"),
    ("image/hl_typeBtn_s.png", "hl_typeBtn_s.png"),
]


def mirror(root: Path, source: str, target: str) -> int:
    src = root / source
    dst = root / target
    if src.is_file():
        dst.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(src, dst)
        return 1
    if src.is_dir():
        copied = 0
        for f in sorted(src.rglob("*")):
            if f.is_file():
                copied += mirror(root, str(f.relative_to(root)), str(Path(target) / f.relative_to(src)))
        return copied
    return 0


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root = Path(sys.argv[1])
    for source, target in MIRRORS:
        mirror(root, source, target)
    return 0


if __name__ == "__main__":
    sys.exit(main())
