#!/usr/bin/env python3
"""The layout checks find the breaks they are for, in small trees made here:
a check that passed on everything would pass the real tree too."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import CheckLayering  # noqa: E402
import CheckStandardMutexes  # noqa: E402


def write(root, relative, text=""):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    return path


class Layering(unittest.TestCase):
    """Two libraries, low and high (high links low), a test program of low
    and a header-only helpers library; each case plants one include."""

    def layout(self, root, order=("low", "high"), plant=None, fuzz=None):
        write(root, "low/Low.h", '#include "helpers/Helper.h"\n')
        write(root, "low/Low.cpp", '#include "low/Low.h"\n' + (plant or ""))
        write(root, "low/tests/Fixture.h")
        write(root, "low/tests/LowTest.cpp", '#include "low/tests/Fixture.h"\n#include "low/Low.h"\n')
        write(root, "high/High.h", '#include "low/Low.h"\n')
        write(root, "high/High.cpp", '#include "high/High.h"\n')
        write(root, "helpers/Helper.h")
        links = {"low": "helpers", "high": "low"}
        lines = [f"decl\t{name}\t{root}/{name}\t{links[name]}" for name in order]
        lines += [
            f"target\tlow\t{root}/low\tLow.cpp\thelpers",
            f"target\thigh\t{root}/high\tHigh.cpp\tlow",
            f"target\tlow_tests\t{root}/low\ttests/LowTest.cpp\tlow|helpers|GTest::gtest",
            f"target\thelpers\t{root}/helpers\t\t",
        ]
        if fuzz:
            write(root, "fuzz/Target.cpp", '#include "low/tests/Fixture.h"\n')
            write(root, "fuzz/CMakeLists.txt")
            lines.append(f"target\tfuzz_target\t{root}/fuzz\tTarget.cpp\t{fuzz}")
        manifest = write(root, "layering.txt", "\n".join(lines) + "\n")
        declarations, targets = CheckLayering.read_manifest(manifest)
        layout = CheckLayering.Layout(root, declarations, targets)
        found = CheckLayering.order_failures(declarations)
        for path in CheckLayering.files_below(layout.root):
            found.extend(layout.failures(path))
        return found

    def test_cases(self):
        cases = [
            ("as declared", dict(), []),
            ("a lower library includes a higher one's header",
             dict(plant='#include "high/High.h"\n'), ["low/Low.cpp:2: high/High.h belongs to high"]),
            ("a library's source includes another's test header",
             dict(plant='#include "low/tests/Fixture.h"\n'), ["low/Low.cpp:2: low/tests/Fixture.h is a header of low/tests/"]),
            ("a fuzz target shares a test header of a library it links", dict(fuzz="low"), []),
            ("a fuzz target takes a test header of a library it does not link",
             dict(fuzz="helpers"), ["fuzz/Target.cpp:1: low/tests/Fixture.h belongs to the tests of low"]),
            ("a library links one declared after it",
             dict(order=("high", "low")), ["high links low, which is declared after it"]),
        ]
        for name, arguments, expected in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                found = self.layout(os.path.realpath(root), **arguments)
                self.assertEqual(len(found), len(expected), found)
                for failure, start in zip(found, expected):
                    self.assertTrue(failure.startswith(start), failure)


class StandardMutexes(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("a standard mutex outside platform", "core/A.cpp", "std::mutex lock;\n", ["core/A.cpp:1: std::mutex"]),
            ("a lock of one", "core/A.cpp", "x;\nstd::lock_guard guard(lock);\n", ["core/A.cpp:2: std::lock_guard"]),
            ("a condition variable that needs one", "core/A.h", "std::condition_variable changed;\n",
             ["core/A.h:1: std::condition_variable"]),
            ("the one that waits on any mutex", "core/A.cpp", "std::condition_variable_any changed;\n", []),
            ("inside platform", "platform/Mutex.h", "std::mutex mutex;\n", []),
            ("in a comment or a text", "core/A.cpp", '// std::mutex\n/* std::mutex\n std::mutex */ "std::mutex";\n', []),
        ]
        for name, relative, text, expected in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write(root, relative, text)
                self.assertEqual(CheckStandardMutexes.failures(root), expected)


if __name__ == "__main__":
    unittest.main()
