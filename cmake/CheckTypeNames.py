#!/usr/bin/env python3
"""CheckTypeNames.py ROOT: fails when two headers define a class or struct of
one qualified name. Both compile, each in the sources that include it, but
the program then holds two types under one name: the linker keeps one copy of
their inline members (constructors, destructors, copies) for both, and the
other type's objects are built or freed with the wrong layout.

A header is read as this tree writes them: namespaces opened on a line of
their own, one name a line; a definition is "class NAME" or "struct NAME"
with its body, at namespace level. Anonymous namespaces are file-local and
left out, as are the tools' and generated folders."""

import collections
import os
import re
import sys

SKIPPED_DIRS = {"build", ".git", "bench", "fuzz"}
NAMESPACE = re.compile(r"^\s*(?:inline\s+)?namespace\s+([A-Za-z_][\w:]*)?\s*(\{)?\s*(//.*)?$")
DEFINITION = re.compile(r"^\s*(?:template\s*<[^>]*>\s*)?(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)\s*(?:final\s*)?(?::[^;{]*)?(\{.*)?$")


def strip(line):
    line = re.sub(r'"(?:\\.|[^"\\])*"', '""', line)
    line = re.sub(r"'(?:\\.|[^'\\])*'", "''", line)
    return line.split("//", 1)[0]


def definitions(path):
    """(qualified name, line number) of each namespace-level definition."""
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    scopes = []          # per open brace: namespace name, "" for anonymous, None for anything else
    pending_ns = None    # a namespace line whose brace comes on the next line
    pending_def = None   # a definition whose brace comes on a later line
    found = []
    in_comment = False
    for number, raw in enumerate(lines, 1):
        line = raw
        if in_comment:
            if "*/" not in line:
                continue
            line = line.split("*/", 1)[1]
            in_comment = False
        line = re.sub(r"/\*.*?\*/", "", line)
        if "/*" in line:
            line, in_comment = line.split("/*", 1)[0], True
        line = strip(line)
        if line.lstrip().startswith("#"):
            continue
        at_namespace_level = all(s is not None for s in scopes)
        anonymous = any(s == "" for s in scopes)
        m = NAMESPACE.match(line)
        if m and at_namespace_level:
            pending_ns = m.group(1) or ""
            if m.group(2):
                scopes.append(pending_ns)
                pending_ns = None
            continue
        if pending_ns is not None and line.strip() == "{":
            scopes.append(pending_ns)
            pending_ns = None
            continue
        d = DEFINITION.match(line) if at_namespace_level and not anonymous else None
        if d and not line.rstrip().endswith(";"):
            name = "::".join(s for s in scopes if s) + "::" + d.group(1) if any(scopes) else d.group(1)
            pending_def = (name, number)
        for ch in line:
            if ch == "{":
                if pending_def is not None:
                    found.append(pending_def)
                    pending_def = None
                scopes.append(None)
            elif ch == "}":
                if scopes:
                    scopes.pop()
            elif ch == ";" and pending_def is not None:
                pending_def = None
    return found


def main():
    root = sys.argv[1]
    where = collections.defaultdict(list)
    for top, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS)
        for name in sorted(files):
            if name.endswith(".h"):
                path = os.path.join(top, name)
                for qualified, number in definitions(path):
                    where[qualified].append(f"{os.path.relpath(path, root)}:{number}")
    twice = {k: v for k, v in where.items() if len(v) > 1}
    for name, places in sorted(twice.items()):
        print(f"{name} is defined in {len(places)} headers: {', '.join(places)}")
    return 1 if twice else 0


if __name__ == "__main__":
    sys.exit(main())
