"""The checks that read the sources: formatting, the folder graph, and clang-tidy."""

import functools
import hashlib
import json
import re
import subprocess
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from common import BUILD, CACHE, JOBS, ROOT, Failure, run

# The folder graph. Which of the product's libraries may use which is said once, by the LINKS of
# their vorn_library calls in CMake, which the build needs and the lint reads. Within a library,
# LAYERS orders the subfolders, lowest first: each with the subfolders of its own library that it
# may include, besides itself and those that they may. A folder outside the product's libraries
# names the folders that it may include, wherever they are. A source includes from what its
# folder reaches, and from every library that the libraries of those folders link.
LAYERS = {
    "platform/uefi/abi": [],  # The firmware's own C declarations, which include nothing of ours.
    "platform/base": ["platform/uefi/abi"],  # Result and the formatting, in the ABI's terms.
    "platform": ["platform/base"],
    "engine/core": [],  # The flow state, the hook points, the notice box.
    "engine/strings": ["engine/core"],
    "engine": ["engine/core", "engine/strings"],  # forms/ and variables/, which call each other.
    "engine/flow": ["engine"],
    "post/core": [],  # Keys' meanings, the graphics screen, the logo.
    "post/text": ["post/core"],
    "post/boot": ["post/text"],
    "post/screen": ["post/boot"],
    "post/security": ["post/screen"],
    "post/health": ["post/security"],
    "post/hooks": ["post/health"],
    "post/services": ["post/hooks"],
    "post/text/app": ["post/services"],  # The text-mode setup, which uses all of the above.
    "post": ["post/text/app"],
    "tools": ["engine"],  # Build tools, which read the forms' IFR.
    "board": ["resources"],
}

# Subfolders that still include one another, each group with what keeps it together. Any other
# cycle between subfolders is refused, and a group is struck off once it comes apart.
CYCLES_LEFT = {
    frozenset({"engine/forms", "engine/variables"}):
        "no shared declaration holds them together but the calls themselves: the expressions, "
        "questions and table builder read the variable cache, the controls' values and the "
        "conditions and mark refresh groups, while the conditions evaluate the expressions and "
        "the values, defaults, callbacks and HII notifications read the questions and rebuild "
        "the dynamic pages, so nearly every file of each reaches nearly every file of the other",
    frozenset({"toolkit/core", "toolkit/images", "toolkit/text"}):
        "the views' look draws images from the image cache, a file object shows its value "
        "through text's typed values, and the cursor and text elements are core's elements",
    frozenset({"utilities", "utilities/fan"}):
        "the fan curves go through the tools' setup access, and the board facts read the fan "
        "settings",
}

# A call that hands a protocol to itself, which only the wrappers in platform/ and the board's
# drivers in board/, which implement the protocols, make.
_MEMBER = r"[A-Za-z_][\w.]*"  # p, or a.b
_POINTER = rf"{_MEMBER}(?:->[A-Za-z_]\w*)*(?:\.get\(\))?"  # also a->b->c, and p.get()
RAW_CALL = re.compile(rf"\b(?P<p>{_POINTER})->[A-Z]\w*\(\s*(?P=p)\s*[,)]"  # p->Fn(p, ...)
                      rf"|\b(?P<r>{_MEMBER})\.[A-Z]\w*\(\s*&(?P=r)\s*[,)]"  # p.Fn(&p, ...)
                      r"|\(\*(?P<d>[A-Za-z_]\w*)\)->[A-Z]\w*\(\s*\*(?P=d)\s*[,)]")  # (*p)->Fn(*p)

# Files elsewhere that may make them, each with the reason.
RAW_CALLS_ALLOWED = {
    "update/net/live_connection.cpp":
        "it installs the network client's five interfaces on a handle of its own and then "
        "calls them: those records are the client's, and the firmware's network is met only "
        "through platform/uefi/network",
}

# A string or character literal, which may hold what reads as code or a comment. A quote after a
# digit is the digits' separator.
LITERAL = re.compile(r'"(?:\\.|[^"\\])*"' r"|(?<![\dA-Fa-f])'(?:\\.|[^'\\])+'")

# A call's result thrown away with a cast, `(void)Fn(...)` or `(void)a.b->Fn(...)`, which says
# nothing of why.
VOID_CAST_CALL = re.compile(r"\(void\)\s*(?:[\w:]+(?:\[[^\]]*\])*(?:\.|->))*[\w:]+\s*\(")

# A boot or runtime service reached through its table, `uefi::Boot().Fn(...)`, `Runtime()` kept in
# a reference, or `SystemTable().BootServices->`: services are called through platform/uefi's
# wrappers, which take spans and give Results, and only they and board/ name the tables.
SERVICE_CALL = re.compile(r"\b(?:Boot|Runtime)\(\)|\b(?:BootServices|RuntimeServices)\b")

# Files elsewhere that may name them, each with the reason.
SERVICE_CALLS_ALLOWED = {}

# The product's libraries, with the folder that each is built from.
LIBRARIES = {
    "platform": "platform",
    "resources": "resources",
    "graphics": "graphics",
    "toolkit": "toolkit",
    "engine": "engine",
    "post": "post",
    "frontend_menu": "frontend/menu",
    "utilities": "utilities",
    "update_net": "update/net",
    "update": "update",
    "frontend_screens": "frontend/screens",
    "driver": "driver",
}


def _library_of(folder):
    return max((name for name, root in LIBRARIES.items()
                if folder == root or folder.startswith(root + "/")),
               key=lambda name: len(LIBRARIES[name]), default=None)


def _folders():
    return set(LAYERS) | set(LIBRARIES.values())


def _layer_of(path):
    return max((name for name in _folders() if path.startswith(name + "/")), key=len,
               default=None)


@functools.cache
def _reach(layer):
    return {layer}.union(*(_reach(lower) for lower in LAYERS.get(layer, ())))


def _library_links():
    """Each product library with our own libraries that it names in LINKS."""
    links = {}
    for listing in ROOT.glob("*/CMakeLists.txt"):
        for call in re.findall(r"vorn_library\(([^)]*)\)", listing.read_text()):
            name, *words = call.split()
            if name in LIBRARIES:
                named = words[words.index("LINKS") + 1:] if "LINKS" in words else []
                links[name] = {word for word in named if word in LIBRARIES}
    return links


def _linked(links, name, path=()):
    """The libraries below one, through LINKS."""
    if name in path:
        raise Failure(f"CMake's LINKS go round: {' -> '.join(path + (name,))}")
    return set().union(*({lower} | _linked(links, lower, path + (name,))
                         for lower in links.get(name, ())))


def _may_include(links, source, header):
    upper, lower = _layer_of(source), _layer_of(header)
    if upper is None:  # Tests may include anything.
        return True
    if upper == "board" and "/assets/" in source and lower == "tools":
        return True  # That code runs at build time.
    return lower in _reach(upper) or _library_of(lower or "") in _libraries_below(links, upper)


def _libraries_below(links, layer):
    return set().union(*(_linked(links, _library_of(folder)) for folder in _reach(layer)))


def source_files():
    listing = run("git", "ls-files", "--cached", "--others", "--exclude-standard", "*.cpp", "*.h",
                  ":!cmake", capture_output=True, text=True).stdout
    return sorted({name for name in listing.split() if (ROOT / name).exists()})


def _subfolder(path):
    """A folder's subfolder, or a deeper folder that LAYERS places apart."""
    parts = path.split("/")
    return max(_layer_of(path) or "", "/".join(parts[:2]) if len(parts) > 2 else parts[0], key=len)


def _include_cycles(includes):
    """The groups of subfolders, within one folder, that reach one another through includes."""
    graph = {}
    for source, header in includes:
        upper, lower = _subfolder(source), _subfolder(header)
        if upper != lower and upper.split("/")[0] == lower.split("/")[0]:
            graph.setdefault(upper, set()).add(lower)
    reached = {}
    for start in graph:
        seen, waiting = set(), [start]
        while waiting:
            for lower in graph.get(waiting.pop(), ()):
                if lower not in seen:
                    seen.add(lower)
                    waiting.append(lower)
        reached[start] = seen
    return {frozenset({start} | {other for other in seen if start in reached.get(other, ())})
            for start, seen in reached.items() if start in seen}


def _check_cycles(includes):
    found = _include_cycles(includes)
    wrong = [f"{' <-> '.join(sorted(group))}: include one another"
             for group in found - set(CYCLES_LEFT)]
    wrong += [f"{' <-> '.join(sorted(group))}: no longer one cycle; update CYCLES_LEFT in lint.py"
              for group in set(CYCLES_LEFT) - found]
    if wrong:
        print("\n".join(wrong))
        raise Failure("subfolders include each other: move what both need into a lower one")


def _check_layer_order():
    named = list(LAYERS)
    wrong = [f"{folder}: names {lower}, which stands below it in LAYERS"
             for index, folder in enumerate(named) for lower in LAYERS[folder]
             if lower not in named[:index] and _library_of(folder)
             and _library_of(lower) == _library_of(folder)]
    wrong += [f"{folder}: names {lower}, of another library: CMake's LINKS join libraries"
              for folder in named for lower in LAYERS[folder]
              if _library_of(folder) and _library_of(lower) != _library_of(folder)]
    wrong += [f"{folder}: names {lower}, which is no folder of the graph"
              for folder in named for lower in LAYERS[folder] if lower not in _folders()]
    if wrong:
        print("\n".join(wrong))
        raise Failure("LAYERS lists each folder after those that it may include")


def check_includes():
    _check_layer_order()
    includes = [(source, header) for source in source_files()
                for header in re.findall(r'(?m)^#include "(.*)"', (ROOT / source).read_text())]
    links = _library_links()
    wrong = [f"{source}: must not include {header}" for source, header in includes
             if not _may_include(links, source, header)]
    if wrong:
        print("\n".join(wrong))
        raise Failure("includes point down only: declare what is needed in the lower ports.h")
    _check_cycles([(source, header) for source, header in includes if _layer_of(source)])


def check_globals():
    """A global is found by its type, so one keyed by a library type is shared by every module
    that asks for the same type. Tests may do as they like."""
    wrong = [
        f"{source}:{number}: {line.strip()}"
        for source in source_files() if _layer_of(source)
        for number, line in enumerate((ROOT / source).read_text().splitlines(), 1)
        if re.search(r"\bGlobal<\s*(::)?std::", line)
    ]
    if wrong:
        print("\n".join(wrong))
        raise Failure("a Global<> needs a type of its own module: wrap the library type in a struct")


def _product_sources():
    """The product's own sources, without tests and the build tools' generated files."""
    return [source for source in source_files() if _layer_of(source)]


def _refuse(found, failure):
    if found:
        print("\n".join(found))
        raise Failure(failure)


def _code_of(line):
    """The line without its string literals, so that what they hold reads as neither code nor a
    comment."""
    return LITERAL.sub('""', line)


def _unreasoned(lines):
    """The IgnoreError lines that neither they nor the statement's first line, nor the line
    above that, comment on."""
    for number, line in enumerate(lines):
        code = _code_of(line)
        if not re.search(r"\bIgnoreError\(", code) or code.lstrip().startswith("//"):
            continue
        first = number
        while first > 0:
            above = _code_of(lines[first - 1]).strip()
            if not above or above.startswith("//") or above.endswith((";", "{", "}")):
                break
            first -= 1
        commented = any("//" in _code_of(part) for part in lines[first:number + 1])
        if not commented and not (first > 0 and lines[first - 1].strip().startswith("//")):
            yield number + 1, line.strip()


def check_dropped_errors():
    """An error that is dropped says why, so that a reader can tell a choice from an oversight.
    Where it cannot fail, assert that instead; where a user's action is lost, report it."""
    found = []
    for source in _product_sources():
        if source == "platform/base/result.h":  # Where IgnoreError itself is defined.
            continue
        lines = (ROOT / source).read_text().splitlines()
        for number, line in _unreasoned(lines):
            found.append(f"{source}:{number}: {line}")
        for number, line in enumerate(lines, 1):
            code = _code_of(line).split("//")[0]
            if VOID_CAST_CALL.search(code):
                found.append(f"{source}:{number}: {line.strip()}: use IgnoreError with a reason")
    _refuse(found, "an IgnoreError needs its reason on its line or the one above, and a result "
                   "is dropped with IgnoreError and its reason, never with a (void) cast")


def check_protocol_calls():
    """The firmware's C interfaces are met once, in platform/'s wrappers: elsewhere code calls
    the wrappers, which take spans and give Results. That holds for the protocols and for the
    boot and runtime services alike."""
    found = []
    for source in _product_sources():
        if source.startswith(("platform/", "board/")):
            continue
        text = (ROOT / source).read_text()
        for pattern, allowed in ((RAW_CALL, RAW_CALLS_ALLOWED),
                                 (SERVICE_CALL, SERVICE_CALLS_ALLOWED)):
            if source in allowed:
                continue
            for call in pattern.finditer(text):
                number = text.count("\n", 0, call.start()) + 1
                found.append(f"{source}:{number}: {call[0]}")
    _refuse(found, "call the firmware through a wrapper in platform/uefi, or write one there")


def check_format():
    run("clang-format-19", "--dry-run", "--Werror", *source_files(),
        failure="some files are not formatted: run ./dev format")


def reformat():
    run("clang-format-19", "-i", *source_files())


def _tidy(entry, passed):
    """Returns clang-tidy's complaints. The object file stands for all that a source includes."""
    built = Path(entry["directory"]) / re.search(r" -o (\S+)", entry["command"])[1]
    inputs = [ROOT / ".clang-tidy", Path(entry["file"]), built]
    mark = passed / hashlib.sha256(b"".join(path.read_bytes() for path in inputs)).hexdigest()
    if mark.exists():
        return ""
    result = subprocess.run(["clang-tidy-19", "--quiet", "-p", BUILD / "host", entry["file"]],
                            capture_output=True, text=True)
    if result.returncode != 0:
        return result.stdout or result.stderr
    mark.touch()
    return ""


def check_tidy(below=()):
    """Needs the host stage built. `below` narrows the check to some folders."""
    wanted = {str(ROOT / name) for name in source_files()
              if _layer_of(name) and name.startswith(tuple(below) or "")}
    entries = json.loads((BUILD / "host/compile_commands.json").read_text())
    passed = CACHE / "tidy"
    passed.mkdir(parents=True, exist_ok=True)
    with ThreadPoolExecutor(JOBS) as pool:
        reports = pool.map(lambda entry: _tidy(entry, passed),
                           [entry for entry in entries if entry["file"] in wanted])
        complaints = "".join(reports)
    if complaints:
        print(complaints)
        raise Failure("clang-tidy has complaints; they are above")
