#!/usr/bin/env python3
"""CheckLayering.py ROOT MANIFEST: fails when a file includes a header of a
library that the file's target does not link, directly or through the
libraries it links, or when a library links one declared after it.

The manifest (written by qel_check_layering() at the end of the
configuration) lists each qel_library declaration in order, with its folders
and the libraries it names, and each target with its sources and links.

A header belongs to the library whose folder holds it (the deepest, as a
library folder may hold another library's folder); a header of a tests/ or
program/ folder is no part of its library: no library's own code includes
it, and other tests and fuzz targets only when they link the library. A
source is checked against the links of the targets that compile it, a header
against those of its library (or of the targets whose sources share its
tests/ or program/ folder). The headers of a library without sources of
its own (testsupport) link nothing themselves: they are checked in each file
that includes them, against that file's links. Includes are found as the
compiler finds them: from the root, else beside the including file."""

import collections
import functools
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
SUBUNITS = ("tests", "program")
SKIPPED_DIRS = {"build", ".git"}


def fields(text):
    return [item for item in text.split("|") if item] if text else []


def read_manifest(path):
    declarations = []
    targets = {}
    with open(path, encoding="utf-8") as manifest:
        for line in manifest:
            parts = line.rstrip("\n").split("\t")
            if parts[0] == "decl" and len(parts) == 4:
                declarations.append((parts[1], fields(parts[2]), fields(parts[3])))
            elif parts[0] == "target" and len(parts) == 5:
                name, folder = parts[1], parts[2]
                sources = []
                for source in fields(parts[3]):
                    if "$<" in source:
                        continue
                    full = source if os.path.isabs(source) else os.path.join(folder, source)
                    sources.append(os.path.realpath(full))
                targets[name] = (folder, sources, fields(parts[4]))
    return declarations, targets


def order_failures(declarations):
    place = {name: index for index, (name, _, _) in enumerate(declarations)}
    failures = []
    for index, (name, _, deps) in enumerate(declarations):
        for dep in deps:
            if dep in place and place[dep] >= index:
                failures.append(f"{name} links {dep}, which is declared after it")
    return failures


class Layout:
    def __init__(self, root, declarations, targets):
        self.root = os.path.realpath(root)
        self.targets = targets
        # library folder -> library; testsupport and the like own their folder
        self.folders = {}
        for name, dirs, _ in declarations:
            for folder in dirs:
                self.folders[os.path.realpath(folder)] = name
        self.header_only = set()
        for name, (folder, sources, _) in targets.items():
            if not sources and os.path.realpath(folder) not in self.folders:
                self.folders[os.path.realpath(folder)] = name
                self.header_only.add(name)
        self.compiled_by = collections.defaultdict(set)
        for name, (_, sources, _) in targets.items():
            for source in sources:
                self.compiled_by[source].add(name)
        self.closures = {}

    def closure(self, target):
        if target not in self.closures:
            seen = {target}
            queue = [target]
            while queue:
                for link in self.targets.get(queue.pop(), ("", [], []))[2]:
                    if link in self.targets and link not in seen:
                        seen.add(link)
                        queue.append(link)
            self.closures[target] = seen
        return self.closures[target]

    def owner(self, path):
        """(library, sub-folder or None) of a file, or None outside them all.

        A folder with a build file of its own below a library's folder is no
        part of that library (a program's, a tool's)."""
        folder = os.path.dirname(path)
        inner = []
        while folder.startswith(self.root) and folder != self.root:
            if folder in self.folders:
                for part in reversed(inner):
                    if part in SUBUNITS:
                        return (self.folders[folder], os.path.join(folder, part))
                return (self.folders[folder], None)
            if inner and os.path.exists(os.path.join(folder, inner[-1], "CMakeLists.txt")):
                return None
            inner.append(os.path.basename(folder))
            folder = os.path.dirname(folder)
        return None

    def allowed(self, path):
        """The libraries a file may include from, or None when no target of
        this configuration compiles it."""
        users = self.compiled_by.get(path)
        if not users:
            unit = self.owner(path)
            if unit is None:
                return None
            library, sub = unit
            if sub is None:
                users = {library} if library in self.targets else set()
            else:
                users = self.compiled_by_under(sub)
        if not users:
            return None
        result = set()
        for user in users:
            result |= self.closure(user)
        return result

    @functools.lru_cache(maxsize=None)
    def compiled_by_under(self, folder):
        prefix = folder + os.sep
        return frozenset(name for source, names in self.compiled_by.items()
                         if source.startswith(prefix) for name in names)

    def resolve(self, name, here):
        for candidate in (os.path.join(self.root, name), os.path.join(here, name)):
            if os.path.isfile(candidate):
                return os.path.realpath(candidate)
        return None

    @functools.lru_cache(maxsize=None)
    def includes(self, path):
        """(line number, include as written, resolved header) of a file."""
        found = []
        with open(path, encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if match:
                    header = self.resolve(match.group(1), os.path.dirname(path))
                    if header is not None:
                        found.append((number, match.group(1), header))
        return tuple(found)

    def failures(self, path):
        allowed = self.allowed(path)
        own = self.owner(path)
        if allowed is None or (own is not None and own[0] in self.header_only):
            return []
        found = []
        self.check(path, own, allowed, found, set())
        return found

    def check(self, path, own, allowed, found, visited):
        visited.add(path)
        for number, written, header in self.includes(path):
            unit = self.owner(header)
            if unit is None:
                continue
            library, sub = unit
            where = f"{os.path.relpath(path, self.root)}:{number}: {written}"
            if library in self.header_only:
                if library in allowed and header not in visited:
                    self.check(header, own, allowed, found, visited)
            elif sub is not None:
                if own == unit:
                    continue
                if own is not None and own[1] is None:
                    found.append(f"{where} is a header of {os.path.relpath(sub, self.root)}/, "
                                 "which no library's own code includes")
                elif library not in allowed:
                    found.append(f"{where} belongs to the tests of {library}, which this file's target does not link")
            elif library not in allowed:
                found.append(f"{where} belongs to {library}, which this file's target does not link")


def files_below(root):
    for folder, dirs, names in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("."))
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                yield os.path.realpath(os.path.join(folder, name))


def main():
    root, manifest = sys.argv[1], sys.argv[2]
    declarations, targets = read_manifest(manifest)
    layout = Layout(root, declarations, targets)
    failures = order_failures(declarations)
    checked = 0
    for path in files_below(layout.root):
        found = layout.failures(path)
        if layout.allowed(path) is not None:
            checked += 1
        failures.extend(found)
    if failures:
        print("the layering of the libraries is broken:")
        for failure in failures:
            print("  " + failure)
        return 1
    print(f"{checked} files include only what their targets link; "
          f"{len(declarations)} libraries link only those declared before them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
