#!/usr/bin/env python3
"""Puts the C++ sources of one target into unity batches and writes them.

usage: UnityBatches.py BATCH_SIZE REQUEST_FILE

The request names each target ("TARGET name unity-folder") followed by its
sources ("SOURCE path"), a line each. Each batch is a file
UNITY_FOLDER/TARGET_N.cpp that includes its sources by a
path relative to itself, so that a clone in another folder writes the same
files. Two sources go into one batch only when they are seen to be safe
together in one translation unit:
  - neither declares a file-local name (in an anonymous namespace, static, or
    a const variable of a namespace) that the other declares too: they would
    collide, or overload each other quietly;
  - both make the same using-directives at namespace scope, since one source's
    directive would reach the sources after it;
  - neither defines a macro: it would reach the sources after it, and a header
    it defines one for may already have been read. Such a source builds alone.
The reading is a scan of the text, not a compiler's: what it misses either
fails to compile or is found by cmake/CheckUnityNames.py.

Prints, after each "TARGET name" line, one line per translation unit:
"BATCH file" or "ALONE source".
"""
import os
import re
import sys

MAX_SOURCE_BYTES = 8 * 1024 * 1024

MACRO = re.compile(r"^[A-Z][A-Z0-9_]*$")
# Directives that bring in only literal suffixes: they change no lookup of a
# name, so sources with and without them may share a batch.
NEUTRAL_DIRECTIVES = {"std::literals", "std::chrono_literals", "std::string_literals",
                      "std::string_view_literals", "std::literals::chrono_literals",
                      "std::literals::string_literals"}
TOKEN = re.compile(r"[A-Za-z_][A-Za-z0-9_]*|::|\S")


NOISE = re.compile(
    r"//[^\n]*"
    r"|/\*.*?\*/"
    r'|(?:u8|[uUL])?R"([^()\\ ]{0,16})\(.*?\)\1"'
    r'|"(?:\\.|[^"\\\n])*"'
    r"|'(?:\\.|[^'\\\n])*'"
    r"|^[ \t]*#(?:\\\n|[^\n])*",
    re.S | re.M)


def strip_text(text):
    """The text without comments, literals and preprocessor lines."""
    return NOISE.sub(lambda m: ' "" ' if m.group(0)[:1] in "\"'uULR" else " ", text)


def closing(head, k, opening, closing_token):
    """The index of the token that closes the bracket at head[k]."""
    depth = 0
    while k < len(head):
        if head[k] == opening:
            depth += 1
        elif head[k] == closing_token:
            depth -= 1
            if depth == 0:
                break
        k += 1
    return k


def skip_template_head(head):
    """The head without its leading template<...> parts."""
    while len(head) >= 2 and head[0] == "template" and head[1] == "<":
        head = head[closing(head, 1, "<", ">") + 1:]
    return head


def is_name(tok):
    return bool(tok) and (tok[0].isalpha() or tok[0] == "_")


KEYWORDS = {
    "const", "constexpr", "static", "inline", "volatile", "unsigned", "signed",
    "int", "long", "short", "char", "bool", "double", "float", "void", "auto",
    "struct", "class", "union", "enum", "typename", "extern", "mutable",
    "thread_local", "noexcept", "override", "final", "operator", "decltype",
    "friend", "virtual", "explicit", "consteval", "constinit",
}


def strip_attributes(head):
    """The head without its [[attributes]] and its thread-safety annotations
    (QEL_GUARDED_BY(lock) and the like, platform/ThreadSafety.h)."""
    out, k = [], 0
    while k < len(head):
        if head[k].startswith("QEL_") and MACRO.match(head[k]) and k + 1 < len(head) and head[k + 1] == "(":
            k = closing(head, k + 1, "(", ")") + 1
            continue
        if head[k] == "[" and k + 1 < len(head) and head[k + 1] == "[":
            end = k + 2
            while end + 1 < len(head) and not (head[end] == "]" and head[end + 1] == "]"):
                end += 1
            k = end + 2
            continue
        out.append(head[k])
        k += 1
    return out


def declared_names(head):
    """The names a namespace-scope declaration head introduces."""
    head = skip_template_head(strip_attributes(head))
    if not head:
        return []
    if "operator" in head:
        k = head.index("operator")
        end = head.index("(", k + 2) if "(" in head[k + 2:] else len(head)
        return ["operator" + "".join(head[k + 1:end])]
    if head[0] == "using":
        if len(head) >= 3 and is_name(head[1]) and head[2] == "=":
            return [(head[1], "".join(head[3:]))]
        if len(head) >= 2 and head[1] != "namespace":
            names = [t for t in head[1:] if is_name(t)][-1:]
            return [(n, "".join(head[1:])) for n in names]
        return []
    if head[0] == "namespace":
        if len(head) >= 3 and is_name(head[1]) and head[2] == "=":
            return [(head[1], "".join(head[3:]))]
        return [head[1]] if len(head) >= 2 and is_name(head[1]) else []
    if head[0] == "typedef":
        names = [t for t in head if is_name(t) and t not in KEYWORDS]
        return [(n, "".join(head[1:-1])) for n in names[-1:]]
    for k, tok in enumerate(head):
        if tok in ("struct", "class", "union", "enum"):
            rest = [t for t in head[k + 1:] if t not in ("class", "struct")]
            if rest and is_name(rest[0]) and (len(rest) == 1 or rest[1] in (":", "{", ";")):
                return [rest[0]]
            break
    # a function (its name before the first "(") or a variable
    depth = 0
    for k, tok in enumerate(head):
        if tok == "<":
            depth += 1
        elif tok == ">" and depth:
            depth -= 1
        elif depth == 0 and tok in ("(", "=", "[", "{", ";", ","):
            if k >= 1 and is_name(head[k - 1]) and head[k - 1] not in KEYWORDS:
                if k >= 2 and head[k - 2] == "::":
                    return []  # a member or a name declared elsewhere
                if tok == "(" and k == 1 and MACRO.match(head[0]):
                    return []  # a macro's use, such as a test's
                return [head[k - 1]]
            return []
    names = [t for t in head if is_name(t) and t not in KEYWORDS]
    return names[-1:]


def is_local(head, scopes):
    """Whether a namespace-scope declaration names something file-local."""
    if "anon" in scopes or "static" in head:
        return True
    # aliases and using-declarations at any namespace scope reach the
    # sources after them
    if head[:1] in (["using"], ["typedef"]) or (head[:1] == ["namespace"] and "=" in head):
        return True
    if "extern" in head or "inline" in head or not any(t in ("const", "constexpr") for t in head):
        return False
    # a namespace's const variable (not a function) is file-local
    if "(" not in head:
        return True
    return "=" in head and head.index("=") < head.index("(")


def scan(path):
    """(file-local names, namespace-scope using-directives, defines a macro)."""
    with open(path, "rb") as f:
        raw = f.read(MAX_SOURCE_BYTES + 1)
    text = raw.decode("utf-8", "replace")
    if len(raw) > MAX_SOURCE_BYTES or re.search(r"^[ \t]*#[ \t]*define\b", text, re.M):
        return set(), frozenset(), True
    tokens = TOKEN.findall(strip_text(text))
    names, directives = set(), set()
    # scope kinds: "ns" (named), "anon", "link" (extern "C"), "enum" (an
    # unscoped enum's body at file-local scope), "other" (everything else)
    scopes = []
    head = []
    for tok in tokens:
        in_ns = all(s in ("ns", "anon", "link") for s in scopes)
        if scopes and scopes[-1] == "enum":
            if tok == "}":
                scopes.pop()
                head = []
            elif is_name(tok) and (not head or head[-1] in ("{", ",")):
                names.add(tok)
            head.append(tok)
            continue
        if not in_ns:
            if tok == "{":
                scopes.append("other")
            elif tok == "}":
                scopes.pop()
                if all(s in ("ns", "anon", "link") for s in scopes):
                    head = []
            continue
        if tok == "{":
            local = is_local(head, scopes)
            if head[:1] == ["namespace"]:
                named = [t for t in head[1:] if is_name(t) and t != "inline"]
                scopes.append("ns" if named else "anon")
                if named and "anon" in scopes[:-1]:
                    names.add(named[0])
            elif head[:1] == ["extern"] and '""' in head:
                scopes.append("link")
            else:
                if local:
                    names.update(declared_names(head))
                body = skip_template_head(head)
                if local and body[:1] == ["enum"] and "class" not in body and "struct" not in body:
                    scopes.append("enum")
                    head = ["{"]
                    continue
                scopes.append("other")
            head = []
        elif tok == "}":
            if scopes:
                scopes.pop()
            head = []
        elif tok == ";":
            if head[:2] == ["using", "namespace"]:
                if "".join(head[2:]) not in NEUTRAL_DIRECTIVES:
                    directives.add("".join(head[2:]))
            else:
                if is_local(head, scopes):
                    names.update(declared_names(head))
            head = []
        else:
            head.append(tok)
    return names, frozenset(directives), False


def write_if_changed(path, content):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == content:
                return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(content)
    os.replace(tmp, path)


def clash(names, others):
    """Whether two sources' file-local names collide. An alias (a name with
    what it names) may be declared again for the same thing."""
    if len(names) > len(others):
        names, others = others, names
    return any(n in others and (t is None or others[n] != t) for n, t in names.items())


def batch_target(target, unity_dir, size, sources):
    out = ["TARGET " + target]
    scanned = []
    for src in sources:
        found, directives, alone = scan(src)
        if alone:
            out.append("ALONE " + src)
            continue
        names = {}
        for item in found:
            name, what = item if isinstance(item, tuple) else (item, None)
            if name in names and names[name] != what:
                what = None
            names[name] = what
        scanned.append((src, names, directives))
    # As many batches as the size asks for, each source in the emptiest one it
    # may join, those with the most clashes first; a new batch only for a
    # source that may join none.
    uses = {}
    for _, names, _ in scanned:
        for name in names:
            uses[name] = uses.get(name, 0) + 1
    groups = {}
    for _, _, directives in scanned:
        groups[directives] = groups.get(directives, 0) + 1
    order = sorted(scanned, key=lambda s: (-sum(uses[n] - 1 for n in s[1]), groups[s[2]]))
    batches = [[{}, None, []] for _ in range(-(-len(scanned) // size))]
    for src, names, directives in order:
        fits = [b for b in batches
                if len(b[2]) < size and b[1] in (None, directives) and not clash(names, b[0])]
        if fits:
            batch = min(fits, key=lambda b: len(b[2]))
        else:
            batch = [{}, None, []]
            batches.append(batch)
        batch[0].update(names)
        batch[1] = directives
        batch[2].append(src)
    batches = [b for b in batches if b[2]]
    position = {src: k for k, src in enumerate(sources)}
    for batch in batches:
        batch[2].sort(key=position.get)
    os.makedirs(unity_dir, exist_ok=True)
    for index, batch in enumerate(batches):
        if len(batch[2]) == 1:
            out.append("ALONE " + batch[2][0])
            continue
        lines = ["// Generated by the build: sources of %s, compiled as one (cmake/BuildSpeed.cmake).\n" % target]
        for src in batch[2]:
            lines.append('#include "%s"\n' % os.path.relpath(src, unity_dir).replace(os.sep, "/"))
        path = os.path.join(unity_dir, "%s_%d.cpp" % (target, index))
        write_if_changed(path, "".join(lines))
        out.append("BATCH " + path)
    return out


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    size = int(argv[1])
    targets = []
    with open(argv[2], encoding="utf-8") as f:
        for line in f:
            kind, _, rest = line.rstrip("\n").partition(" ")
            if kind == "TARGET":
                target, _, unity_dir = rest.partition(" ")
                targets.append((target, unity_dir, []))
            elif kind == "SOURCE" and targets:
                targets[-1][2].append(rest)
    out = []
    for target, unity_dir, sources in targets:
        try:
            out.extend(batch_target(target, unity_dir, size, sources))
        except OSError as e:
            sys.stderr.write("%s: %s\n" % (target, e))
            return 1
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
