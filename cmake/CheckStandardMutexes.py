#!/usr/bin/env python3
"""CheckStandardMutexes.py ROOT: fails when a file outside platform/ names a
standard mutex, lock or condition variable. The thread-safety analysis sees
only platform/'s annotated mutexes (platform/Mutex.h): state guarded by a
standard one is state whose forgotten lock no build would report. Waits go
through std::condition_variable_any on the annotated mutex itself."""

import os
import re
import sys

SKIPPED_DIRS = {"build", ".git"}
STANDARD = re.compile(
    r"\bstd::(mutex|recursive_mutex|timed_mutex|recursive_timed_mutex|shared_mutex|"
    r"shared_timed_mutex|lock_guard|unique_lock|shared_lock|scoped_lock|condition_variable)\b")


def code(line):
    """The line without its string and character literals and its comment."""
    line = re.sub(r'"(?:\\.|[^"\\])*"', '""', line)
    line = re.sub(r"'(?:\\.|[^'\\])*'", "''", line)
    return line.split("//", 1)[0]


def failures(root):
    found = []
    for folder, dirs, names in os.walk(root):
        relative = os.path.relpath(folder, root)
        if relative == "platform" or relative.startswith("platform" + os.sep):
            dirs[:] = []
            continue
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("."))
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            in_comment = False
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    if in_comment:
                        if "*/" not in line:
                            continue
                        line = line.split("*/", 1)[1]
                        in_comment = False
                    text = code(line)
                    if "/*" in text:
                        text, rest = text.split("/*", 1)
                        in_comment = "*/" not in rest
                    match = STANDARD.search(text)
                    if match:
                        found.append(f"{os.path.relpath(path, root)}:{number}: {match.group(0)}")
    return found


def main():
    found = failures(sys.argv[1])
    if found:
        print("standard mutexes outside platform/ (use platform/Mutex.h and QEL_GUARDED_BY):")
        for failure in found:
            print("  " + failure)
        return 1
    print("no standard mutex outside platform/")
    return 0


if __name__ == "__main__":
    sys.exit(main())
