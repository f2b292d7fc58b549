#!/usr/bin/env python3
"""Builds the initial save database (a plain SQLite file) from its SQL source.

Usage: build_userdata_db.py <userData.sql> <output userData.db>

The database is written to a temporary file beside the output and renamed into place, so an
interrupted build never leaves a half-written database behind.
"""
import os
import sqlite3
import sys


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, output = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        sql = f.read()
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    tmp = output + ".tmp"
    if os.path.exists(tmp):
        os.remove(tmp)
    con = sqlite3.connect(tmp, isolation_level=None)
    try:
        con.executescript(sql)
        mode = con.execute("PRAGMA journal_mode").fetchone()[0]
        page = con.execute("PRAGMA page_size").fetchone()[0]
        if mode.lower() != "delete" or page != 4096:
            print(f"unexpected journal mode {mode} or page size {page}", file=sys.stderr)
            return 1
        if con.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
            print("integrity check failed", file=sys.stderr)
            return 1
    finally:
        con.close()
    os.replace(tmp, output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
