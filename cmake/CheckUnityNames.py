#!/usr/bin/env python3
"""CheckUnityNames.py OBJECT...: fails when one object of a unity build holds
file-local functions of one name (anonymous namespace or static) from two of
its sources. Two such functions of one signature would not compile; of two
signatures they overload each other, and a call in the later source may
quietly pick the earlier source's function. The object's debug information
tells which source each function came from.

Only names that stand more than once in an object are looked up in the debug
information, all of one object's in one llvm-addr2line run: looking up every
symbol (nm -l) took minutes over the whole build."""

import collections
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys

SKIPPED = re.compile(r"^(_GLOBAL__|__static_initialization|__cxx_global)")
TEMPLATE_ARGS = re.compile(r"<[^<>]*>")
# The optimiser's local copies of a function (foo.cold, foo.isra.0,
# foo.constprop.1, foo.part.0, ...): of an external function they are no
# file-local name of their own.
CLONE_SUFFIX = re.compile(r"(\.(cold|hot|isra|constprop|part|lto_priv|localalias|clone)(\.\d+)*)+$")
# binutils' addr2line of Debian 12 names the wrong file for DWARF 5 objects
LLVM_ADDR2LINE = shutil.which("llvm-addr2line") or shutil.which("llvm-addr2line-14")


def key_of(name):
    """The name a call would find: scopes kept, template arguments,
    parameters and return type dropped."""
    name = name.replace("(anonymous namespace)", "@anon")
    while True:
        shorter = TEMPLATE_ARGS.sub("", name)
        if shorter == name:
            break
        name = shorter
    key = name.split("(", 1)[0]
    match = re.search(r"[^ ]*operator", key)
    if match:
        return key[match.start():]
    return key.rsplit(" ", 1)[-1]


def local_functions(obj):
    """(key, section, address) of each file-local function of the object.
    readelf reads the symbol table five times faster than nm; only the
    local functions' names go through the demangler."""
    out = subprocess.run(["readelf", "-s", "-W", obj],
                         check=True, capture_output=True, text=True).stdout
    sections = {}
    functions = []
    external = set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) < 8 or not fields[0].endswith(":"):
            continue
        value, kind, bind, index, name = fields[1], fields[3], fields[4], fields[6], fields[7]
        if kind == "SECTION":
            sections[index] = name
        elif kind == "FUNC" and bind == "LOCAL" and index.isdigit():
            functions.append((name, index, value))
        elif kind == "FUNC" and bind in ("GLOBAL", "WEAK"):
            external.add(name)
    functions = [(name, index, value) for name, index, value in functions
                 if CLONE_SUFFIX.sub("", name) not in external]
    if not functions:
        return []
    names = subprocess.run(["c++filt"], input="\n".join(n for n, _, _ in functions) + "\n",
                           check=True, capture_output=True, text=True).stdout.splitlines()
    found = []
    for name, (_, index, value) in zip(names, functions):
        if SKIPPED.match(name) or "{" in name:
            continue
        found.append((key_of(name), sections.get(index, index), value))
    return found


def source_files(obj, addresses):
    """The file of each .text address: the outermost function of its
    inline chain."""
    out = subprocess.run([LLVM_ADDR2LINE, "-e", obj, "-a", "-i"] + addresses,
                         check=True, capture_output=True, text=True).stdout
    files = []
    for line in out.splitlines():
        if line.startswith("0x"):
            files.append("")
        elif files:
            location = line.split(" (discriminator", 1)[0]
            files[-1] = location.rsplit(":", 1)[0]
    return files


def source_files_by_nm(obj, wanted):
    """The file of each (section, address) by nm -l, which looks up every
    symbol: the slow way, for functions outside .text."""
    out = subprocess.run(["nm", "-l", "--defined-only", "--format=sysv", obj],
                         check=True, capture_output=True, text=True).stdout
    files = {}
    for line in out.splitlines():
        fields = line.rsplit("|", 6)
        if len(fields) != 7:
            continue
        value = fields[1].strip()
        section, _, place = fields[6].partition("\t")
        section = section.strip()
        if (section, value) in wanted and place:
            files[(section, value)] = place.strip().rsplit(":", 1)[0]
    return files


def check(obj):
    """The report lines of one object: empty when it passes."""
    if not os.path.isfile(obj):
        return ["no object " + obj]
    functions = local_functions(obj)
    counts = collections.Counter(key for key, _, _ in functions)
    candidates = [(key, section, address) for key, section, address in functions
                  if counts[key] > 1]
    if LLVM_ADDR2LINE and all(section == ".text" for _, section, _ in candidates):
        files = source_files(obj, [address for _, _, address in candidates])
    else:
        by_place = source_files_by_nm(obj, {(s, a) for _, s, a in candidates})
        files = [by_place.get((s, a), "") for _, s, a in candidates]
    files_of = collections.defaultdict(list)
    for (key, _, _), file in zip(candidates, files):
        if file.endswith(".cpp") and file not in files_of[key]:
            files_of[key].append(file)
    report = []
    for key in sorted(files_of):
        if len(files_of[key]) > 1:
            shown = key.replace("@anon", "(anonymous namespace)")
            report.append("%s: %s is defined file-locally in\n    %s"
                          % (obj, shown, "\n    ".join(files_of[key])))
    return report


def main(objects):
    status = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        for report in pool.map(check, objects):
            for line in report:
                print(line)
                status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
