#!/usr/bin/env python3
"""A result that says whether an operation worked is never dropped: every
function declared in the tree's headers that returns one (bool, BOOL, or one
of the status types in STATUS_TYPES below) is [[nodiscard]], so the compiler
stops at a caller that ignores it; a deliberate discard is written
`(void)call;  // why`.

Not every such function can fail. Queries (is..., has..., empty(), an
operator) and the handlers the window layer calls, which answer whether they
took a message, are left out by the rules in QUERY_NAMES and FRAMEWORK_NAMES,
helpers that always return false after filling in a failure by
FAILURE_HELPERS, and single functions by QUERIES, each with its reason.

scripts/nodiscard-pending.txt lists the fallible functions that were
declared before this check and are not marked yet ("path: name" a line):
the check passes them, and it fails for an entry that is marked or gone
meanwhile, so the list only shrinks. A function added unmarked fails.

Run by scripts/check-tree.sh; prints each offence and exits 1 when there is
any. `--list` prints every function the check counts as fallible and
unmarked (the pending list's form), `--write-pending` rewrites the list from
the tree.
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PENDING = os.path.join(ROOT, "scripts", "nodiscard-pending.txt")
# Tests assert the results of what they call; fixtures and fakes are the
# tests' own; fuzz targets and build-time tools are not the program.
SKIPPED = re.compile(r"(^|/)(tests|testing|fuzz)/|^Guisrc/app/tools/|^testsupport/|^bench/")

# Types whose value says whether a step worked (an enum of outcomes, a
# record with the failure's words).
STATUS_TYPES = [
    "AudioStatus", "DeviceStatus", "EditStatus", "FtpStatus", "FtpResult", "FtpSendOutcome",
    "FtpSaveOutcome", "HttpFetchResult", "JobOutcome", "SheetResult", "ZipResult",
]

# Queries by their name: they answer a question and change nothing. A
# prefix counts where a capital, a digit or "_" follows it (isOpen, Has_x);
# the exact names are queries alone (empty(), active()).
QUERY_PREFIXES = (
    "is|has|can|should|was|were|are|contains|matches|equals|exists|needs|wants|allows|"
    "supports|uses|holds|knows|shows|accepts|fits|lies|"
    "Is|Has|Can|Should|Was|Were|Are|Contains|Matches|Equals|Exists|Needs|Wants|Allows|"
    "Supports|Uses|Holds|Knows|Shows|Accepts|Fits|Lies")
QUERY_EXACT = (
    "empty|Empty|valid|Valid|active|running|ended|alive|visible|enabled|checked|within|"
    "any|all|none|isValid|IsValid")
QUERY_NAMES = re.compile(
    r"^(operator\b.*|(" + QUERY_PREFIXES + r")[A-Z_0-9].*|(" + QUERY_PREFIXES + r"|" +
    QUERY_EXACT + r"))$")

# The window layer's handlers and Qt's overrides: the framework calls them
# and reads the result (whether the message was taken, where the focus
# goes); the program never drops one.
FRAMEWORK_NAMES = re.compile(
    r"^(On[A-Z]\w*|PreTranslateMessage|PreCreateWindow|OnCmdMsg|OnNotify|OnChildNotify|"
    r"eventFilter|event|nativeEvent|notify|focusNextPrevChild|hitButton|viewportEvent|"
    r"filterAcceptsRow|lessThan|setData|setHeaderData|insertRows|removeRows|moveRows|"
    r"canFetchMore|dropMimeData|canDropMimeData|edit|operator\(\))$")

# Single functions that answer a question though their names do not say so.
QUERIES = {
    # "path: name": "why it is a query",
    "Guisrc/app/startup/appsettings.h: persistent": "whether there is a settings file to write",
    "Guisrc/app/jobs/backgroundjob.h: Ended": "whether the job has ended; changes nothing",
    "Guisrc/app/jobs/jobstatus.h: Ended": "whether the job has ended; changes nothing",
    "Guisrc/app/jobs/jobstatus.h: Succeeded": "whether the job ended well; changes nothing",
    "Guisrc/app/jobs/jobcontext.h: CancelRequested": "whether the owner asked to stop",
    "platform/kelnaw32/include/kelnaw32/atomicfile.h: isOpen": "whether a file is open",
    "platform/kelntk32/src/core/enginelog.h: active": "whether logging is on",
    "drvsetup/include/drvsetup/registrystore.h: keyExists": "whether the key is there; changes nothing",
    "drvsetup/include/drvsetup/sharedreferences.h: driverReferenced": "whether the filter driver's count is there; changes nothing",
    "kelnapi/include/kelnapi/recorder.h: mf_SessionStarted": "whether the engine is started; changes nothing",
    "kelnapi/include/kelnapi/tape.h: mf_SessionStarted": "whether the engine is started; changes nothing",
    "platform/kelnaw32/include/kelnaw32/leftovernote.h: held": "whether the note is held; changes nothing",
    "platform/kelnaw32/include/kelnaw32/utf8.h: utf8Valid": "whether a text is valid UTF-8; changes nothing",
    "platform/controls/audio/include/controls/audio/audioeditorengine.h: Modified": "whether the audio differs from the file; changes nothing",
    "platform/controls/audio/include/controls/audio/encoderchecks.h: Mp3CombinationSupported": "whether the encoder keeps that rate; changes nothing",
    "platform/controls/audio/include/controls/audio/encoderchecks.h: OggCombinationSupported": "whether the encoder has that mode; changes nothing",
    "platform/controls/audio/include/controls/audio/soundmixer.h: Selected": "a line's check box; changes nothing",
    "platform/controls/audio/src/samplebuffer.h: Borrowed": "whether the samples are still the source's; changes nothing",
    "platform/controls/audio/src/samplebuffer.h: FileBacked": "whether a file holds the samples; changes nothing",
    "platform/controls/audio/src/sampleconverter.h: Takes": "whether input of that shape fits; changes nothing",
    "platform/controls/audio/src/sampleconverter.h: Resamples": "whether the rates differ; changes nothing",
    "platform/controls/ftp/include/controls/ftp/ftpconnection.h: Triggered": "whether a stop was asked; changes nothing",
    "platform/controls/ftp/include/controls/ftp/ftpconnection.h: Connected": "whether a connection is open; changes nothing",
    "platform/controls/shell/include/controls/shell/shellfoldertree.h: UnderARoot": "whether a path lies under a root; changes nothing",
    "platform/ui/include/kelnui/ctrlview.h: ControlMakesContextMenu": "whether the control makes its own context menu; changes nothing",
    "platform/ui/include/kelnui/view.h: ControlMakesContextMenu": "whether the control makes its own context menu; changes nothing",
    "platform/ui/include/kelnui/view.h: HadInitialUpdate": "whether the first update ran; changes nothing",
    "platform/ui/include/kelnui/dataexchange.h: Failed": "whether the exchange has failed; changes nothing",
    "platform/ui/include/kelnui/dialog.h: Quiet": "whether the program changes a control; changes nothing",
    "platform/ui/include/kelnui/dialog.h: OwnsDialogKeys": "whether the dialog takes Escape and Enter; changes nothing",
    "platform/ui/include/kelnui/propertysheet.h: OwnsDialogKeys": "whether the sheet takes Escape and Enter; changes nothing",
    "platform/ui/include/kelnui/listctrl.h: GetCheck": "a row's check box; changes nothing",
    "platform/ui/include/kelnui/treectrl.h: GetCheck": "an item's check box; changes nothing",
    "platform/ui/include/kelnui/treectrl.h: ItemHasChildren": "whether an item has children; changes nothing",
    "platform/ui/include/kelnui/mainwnd.h: GetHelpMode": "whether context help mode is on; changes nothing",
    "platform/ui/include/kelnui/barstate.h: SavedBarStateFits": "whether a saved layout fits the frame; changes nothing",
    "platform/ui/src/controlwidget.h: quiet": "whether the program changes the control; changes nothing",
    "platform/ui/src/itemcontrol.h: textIsCut": "whether a cell's text fits; changes nothing",
    "platform/ui/src/listctrlmodel.h: ownerData": "whether a row source gives the rows; changes nothing",
    "platform/ui/src/listctrlmodel.h: checkBoxes": "whether rows have check boxes; changes nothing",
    "platform/ui/src/listctrlwidget.h: ownerData": "whether the list's style is owner data; changes nothing",
    "platform/ui/src/treectrlmodel.h: owns": "whether a node is the tree's; changes nothing",
    "platform/ui/src/treectrlmodel.h: checkBoxes": "whether items have check boxes; changes nothing",
}

# Helpers that fill in a failure and return false, so that a caller can
# `return refuse(...)`: their result is always the same and says nothing.
FAILURE_HELPERS = re.compile(r"^(refuse|refuseOpen|fail|spoil|libraryRefused|Refused)$")

# Statuses by their name: these return the last status kept, not the
# outcome of a step.
STATUS_QUERIES = re.compile(r"^(Last\w*|Status|status|error|Error|kind|State|state)$")

QUERIES_SEEN = set()

DECL = re.compile(
    r"(?m)^[ \t]*(?P<nodiscard>\[\[nodiscard\]\]\s*)?"
    r"(?P<spec>(?:(?:static|virtual|inline|constexpr|explicit|friend)\s+)*)"
    r"(?:const\s+)?"
    r"(?P<type>bool|BOOL|(?:[\w]+::)*(?:" + "|".join(STATUS_TYPES) + r"))\s+"
    r"(?P<name>(?:[A-Za-z_]\w*::)*(?:operator\s*[^\s(]+|[A-Za-z_]\w*))\s*\(")


def strip(text):
    """The text with comments, the insides of string and character literals
    and preprocessor lines blanked, each character kept in its place."""
    out = list(text)
    i = 0
    n = len(text)

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j)
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            blank(i + 1, min(j, n))
            i = j + 1
        else:
            i += 1
    lines = "".join(out).split("\n")
    continued = False
    for k, line in enumerate(lines):
        directive = continued or line.lstrip().startswith("#")
        continued = directive and line.rstrip().endswith("\\")
        if directive:
            lines[k] = " " * len(line)
    return "\n".join(lines)


def headers():
    try:
        names = subprocess.run(["git", "ls-files", "--", "*.h", "*.hpp"], cwd=ROOT,
                               capture_output=True, text=True, check=True).stdout.split()
    except (OSError, subprocess.CalledProcessError):
        names = []
        for folder, dirs, files in os.walk(ROOT):
            dirs[:] = [d for d in dirs if not d.startswith(("build", "."))]
            names += [os.path.relpath(os.path.join(folder, f), ROOT)
                      for f in files if f.endswith((".h", ".hpp"))]
    return sorted(n for n in names if not SKIPPED.search(n))


def unmarked(path):
    """The functions of the header `path` that return a result and lack
    [[nodiscard]], as "path: name", each once, in file order, with the
    queries left out."""
    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
        return unmarked_in(path, f.read())


def unmarked_in(path, source):
    """unmarked() of the text `source`, read as the header `path`."""
    text = strip(source)
    found = []
    for m in DECL.finditer(text):
        if m.group("nodiscard"):
            continue
        name = re.sub(r"\s+", "", m.group("name")).split("::")[-1]
        key = f"{path}: {name}"
        if key in QUERIES:
            QUERIES_SEEN.add(key)
            continue
        if QUERY_NAMES.match(name) or FRAMEWORK_NAMES.match(name) or FAILURE_HELPERS.match(name):
            continue
        if m.group("type") not in ("bool", "BOOL") and STATUS_QUERIES.match(name):
            continue
        # A name marked in one declaration of this header (an overload, the
        # in-class one) and not in another still counts: each is a caller's.
        if key not in found:
            found.append(key)
    return found


def read_pending():
    entries = {}
    if os.path.exists(PENDING):
        with open(PENDING, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                line = line.strip()
                if line and not line.startswith("#"):
                    entries[line] = number
    return entries


def main():
    found = []
    for path in headers():
        found += unmarked(path)
    if "--list" in sys.argv:
        print("\n".join(found))
        return 0
    if "--write-pending" in sys.argv:
        with open(PENDING, "w", encoding="utf-8") as f:
            f.write("# Fallible functions declared before scripts/check-nodiscard.py that are\n"
                    "# not [[nodiscard]] yet. The list only shrinks: mark one (and mend the\n"
                    "# callers the build then stops at) and take its line out.\n")
            f.write("".join(entry + "\n" for entry in found))
        return 0
    pending = read_pending()
    failed = False
    for entry in found:
        if entry not in pending:
            path, name = entry.split(": ", 1)
            print(f"{path}: {name} returns whether it worked and is not [[nodiscard]]: mark it, "
                  f"or list it in scripts/check-nodiscard.py with the reason it is a query",
                  file=sys.stderr)
            failed = True
    for entry, number in pending.items():
        if entry not in found:
            print(f"scripts/nodiscard-pending.txt:{number}: {entry} is marked or gone: "
                  f"take its line out", file=sys.stderr)
            failed = True
    for key in QUERIES:
        if key not in QUERIES_SEEN:
            print(f"scripts/check-nodiscard.py: QUERIES names {key}, which is marked or gone: "
                  f"take it out", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
