#!/usr/bin/env python3
"""Checks the include directions of CONTRIBUTING.md and the engine's include form.

Each source file belongs to a folder (a concern: Guisrc/app/settings,
Guisrc/devices, platform/ui, kelnapi, ...); each angle-bracket include of a
header of the tree names the folder it comes from. A folder may include only
the folders its rule lists, and no two folders may include each other.

The engine (platform/kelntk32) includes its private headers in quotes by
their path from its own source root ("core/enginecore.h"), never through
"..", and its public headers as <kelntk32/...>; nothing outside the engine,
its tests and the fuzz targets reaches its private headers.

Prints each offence and exits 1 when there is any.
"""
import collections
import os
import re
import subprocess
import sys

os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

# Include prefixes of the tree's public headers, and the folder they belong to.
PREFIXES = {
    "kelnaw32": "platform/kelnaw32",
    "kelntk32": "platform/kelntk32",
    "win": "platform/win",
    "kelnui": "platform/ui",
    "guide": "platform/ui",
    "controls": "platform/controls",
    "kelnapi": "kelnapi",
    "langmod": "langmod",
    "testsupport": "testsupport",
    "storage": "platform/storage",
    "kelnaspi64": "aspi64",
    "drvsetup": "drvsetup",
}
# Folders of Guisrc with concerns one level down.
GUISRC_GROUPS = {"app", "project", "shell"}

PLATFORM_BASE = ["platform/kelnaw32"]
GUISRC_BASE = ["platform/kelnaw32", "platform/kelntk32", "platform/win", "platform/ui",
               "platform/controls", "kelnapi", "langmod", "Guisrc/resource"]
APP = lambda *names: ["Guisrc/app/" + n for n in names]

# What each folder may include besides itself. A folder missing here is held
# to the general rules only (below).
RULES = {
    "platform/kelnaw32": [],
    "platform/win": PLATFORM_BASE,
    "platform/kelntk32": PLATFORM_BASE + ["platform/win"],
    "platform/ui": PLATFORM_BASE + ["platform/win"],
    "platform/controls": PLATFORM_BASE + ["platform/win", "platform/ui"],
    "platform/storage": PLATFORM_BASE + ["platform/win"],
    "aspi64": PLATFORM_BASE + ["platform/storage", "platform/win"],
    "drvsetup": PLATFORM_BASE + ["platform/storage", "platform/win"],
    "langmod": PLATFORM_BASE,
    "kelnapi": PLATFORM_BASE + ["platform/kelntk32"],
    "Guisrc/resource": [],
    "Guisrc/app/common": GUISRC_BASE,
    "Guisrc/app/jobs": GUISRC_BASE,
    "Guisrc/app/settings": GUISRC_BASE + APP("common"),
    "Guisrc/app/startup": GUISRC_BASE + APP("common", "settings"),
    "Guisrc/app/dialogs": GUISRC_BASE + APP("common", "settings"),
    "Guisrc/app/logwindow": GUISRC_BASE + APP("common", "settings", "dialogs"),
    "Guisrc/app/shellutil": GUISRC_BASE + APP("common", "settings", "dialogs"),
    "Guisrc/app/callbacks": GUISRC_BASE + APP("common", "settings", "dialogs"),
    "Guisrc/app/progress": GUISRC_BASE + APP("common", "settings", "dialogs", "callbacks"),
    "Guisrc/app/tools": GUISRC_BASE + APP("common", "dialogs"),
    "Guisrc/app/testing": GUISRC_BASE + APP("common", "settings", "startup"),
    "Guisrc/audio": GUISRC_BASE + APP("common", "settings", "jobs", "dialogs", "callbacks",
                                      "progress", "shellutil"),
    "Guisrc/discops": GUISRC_BASE + APP("common", "settings", "jobs", "dialogs", "progress",
                                        "callbacks", "shellutil")
    + ["Guisrc/audio", "Guisrc/devices", "Guisrc/devicesettings"],
    "Guisrc/devices": GUISRC_BASE + APP("common", "settings", "jobs"),
    "Guisrc/jukebox": GUISRC_BASE + APP("common", "settings", "dialogs", "callbacks", "progress")
    + ["Guisrc/devices"],
    "Guisrc/devicesettings": GUISRC_BASE + APP("common", "settings", "dialogs", "callbacks",
                                               "progress"),
    "Guisrc/delivery": GUISRC_BASE + APP("common", "settings", "dialogs", "jobs", "callbacks",
                                         "progress", "shellutil", "testing"),
    # The project document: no folder that holds windows (of platform/ui
    # only the widget-free core, which check-tree.sh holds).
    "Guisrc/project/model": GUISRC_BASE + APP("common") + ["Guisrc/audio"],
    "Guisrc/project/ui": GUISRC_BASE + APP("common", "callbacks", "progress", "shellutil")
    + ["Guisrc/project/model"],
    "Guisrc/project/preferences": GUISRC_BASE + APP("common", "settings", "dialogs", "shellutil")
    + ["Guisrc/project/dialogs"],
    "Guisrc/project/views": GUISRC_BASE + APP("common", "dialogs", "jobs")
    + ["Guisrc/audio", "Guisrc/discops", "Guisrc/project/model", "Guisrc/project/dialogs"],
    # The print window: no document; the track-information file of audio.
    "Guisrc/project/print": GUISRC_BASE + APP("common", "settings") + ["Guisrc/audio"],
}

# Folders nobody below includes: the top of the program.
TOP = ("Guisrc/shell",)


def folder_of(path):
    parts = path.split("/")
    if parts[0] == "Guisrc":
        if len(parts) > 3 and parts[1] in GUISRC_GROUPS:
            return "/".join(parts[:3])
        return "/".join(parts[:2]) if len(parts) > 2 else "Guisrc"
    if parts[0] == "platform":
        return "/".join(parts[:2])
    return parts[0]


def target_of(include):
    parts = include.split("/")
    if len(parts) < 2:
        return None
    if parts[0] in PREFIXES:
        return PREFIXES[parts[0]]
    if os.path.isdir(os.path.join("Guisrc", parts[0])):
        if parts[0] in GUISRC_GROUPS:
            return "Guisrc/" + parts[0] + "/" + parts[1]
        return "Guisrc/" + parts[0]
    return None


def is_test(path):
    return "/tests/" in path or "/testing/" in path or path.startswith(("fuzz/", "bench/"))


def main():
    files = subprocess.run(["git", "ls-files", "*.h", "*.hpp", "*.c", "*.cpp"],
                           capture_output=True, text=True, check=True).stdout.split()
    offences = []
    edges = collections.defaultdict(dict)  # from folder -> {to folder: example}
    include_re = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
    engine_private = None
    for path in files:
        if not os.path.isfile(path):
            continue
        src = folder_of(path)
        in_engine = src == "platform/kelntk32"
        with open(path, errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = include_re.match(line)
                if not m:
                    continue
                bracket, include = m.groups()
                close = ">" if bracket == "<" else '"'
                where = f"{path}:{number}: #include {bracket}{include}{close}"
                if in_engine:
                    if ".." in include.split("/"):
                        offences.append(f"{where}: the engine includes its headers by path from its source root, never through '..'")
                    if bracket == '"' and include.startswith("kelntk32/"):
                        offences.append(f"{where}: the engine's public headers are included as <kelntk32/...>")
                if bracket == '"':
                    continue
                target = target_of(include)
                if target is None or target == src:
                    continue
                if is_test(path):
                    # Tests, fuzz targets and benchmarks sit above what they test.
                    continue
                edges[src].setdefault(target, where)
    # The engine's private folders are reached only from the engine itself,
    # its tests and the fuzz targets (which exercise its parsers directly).
    engine_src = [d for d in os.listdir("platform/kelntk32/src")
                  if os.path.isdir(os.path.join("platform/kelntk32/src", d))]
    private_re = re.compile(r'^\s*#\s*include\s*"(' + "|".join(map(re.escape, engine_src)) + r')/')
    for path in files:
        if path.startswith(("platform/kelntk32/", "fuzz/")) or not os.path.isfile(path):
            continue
        with open(path, errors="replace") as f:
            for number, line in enumerate(f, 1):
                if private_re.match(line) and not os.path.exists(
                        os.path.join(os.path.dirname(path), line.split('"')[1])):
                    offences.append(f"{path}:{number}: the engine's private headers stay inside the engine")

    for src, targets in sorted(edges.items()):
        allowed = RULES.get(src)
        for target, where in sorted(targets.items()):
            if allowed is not None and target not in allowed:
                offences.append(f"{where}: {src} may not include {target}")
            if target.startswith(TOP) and not src.startswith(TOP):
                offences.append(f"{where}: nothing below Guisrc/shell includes it")
            if not src.startswith("Guisrc") and target.startswith("Guisrc"):
                offences.append(f"{where}: nothing outside Guisrc includes Guisrc")
            if src in edges.get(target, {}) and src < target:
                offences.append(f"{where}: {src} and {target} include each other "
                                f"(and {edges[target][src]})")
    for offence in offences:
        print(offence, file=sys.stderr)
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main())
