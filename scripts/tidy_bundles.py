#!/usr/bin/env python3
"""Bundles translation units for clang-tidy.

Most of clang-tidy's time goes into parsing the Qt headers and running every check over them
again for each source file. Sources that the build compiles with the same command are linted
together instead: one bundle file per command includes each of them, so the headers are read and
checked once per bundle. The findings in each source are reported against the source itself.

Usage: tidy_bundles.py COMPILE_DB_IN OUT_DIR SOURCE...
Writes OUT_DIR/compile_commands.json (the input's commands plus one per bundle) and prints one
line per bundle, largest first: the bundle's path, then the sources it holds, separated by tabs.
A source whose command no other source shares is printed as a line of its own.
"""
import json
import os
import re
import sys


def command_key(entry):
    """The compile command without the source and object it names."""
    if "arguments" in entry:
        args = list(entry["arguments"])
    else:
        args = entry["command"].split()
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a == "-o":
            skip = True
            continue
        if a in ("-c", entry["file"]) or a.endswith(os.path.basename(entry["file"])):
            continue
        out.append(a)
    return entry["directory"], tuple(out)


def main():
    db_in, out_dir, sources = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(db_in, encoding="utf-8") as f:
        db = json.load(f)
    by_file = {os.path.realpath(e["file"]): e for e in db}
    groups = {}
    for source in sources:
        entry = by_file.get(os.path.realpath(source))
        if entry is None:
            continue
        groups.setdefault(command_key(entry), []).append((source, entry))

    lines = []
    for number, members in enumerate(groups.values()):
        if len(members) == 1:
            lines.append((1, members[0][0], [members[0][0]]))
            continue
        bundle = os.path.join(out_dir, f"bundle{number}.cpp")
        with open(bundle, "w", encoding="utf-8") as f:
            for source, _ in members:
                path = os.path.realpath(source)
                f.write(f'#include "{path}" // NOLINT(bugprone-suspicious-include)\n')
        first = members[0][1]
        entry = dict(first)
        entry["file"] = bundle
        pattern = re.escape(first["file"])
        if "arguments" in entry:
            entry["arguments"] = [bundle if a == first["file"] else a for a in first["arguments"]]
        else:
            entry["command"] = re.sub(pattern, bundle.replace("\\", "\\\\"), first["command"])
        db.append(entry)
        lines.append((len(members), bundle, [s for s, _ in members]))

    with open(os.path.join(out_dir, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump(db, f)
    for _, path, members in sorted(lines, key=lambda line: -line[0]):
        print("\t".join([path] + members))


if __name__ == "__main__":
    main()
