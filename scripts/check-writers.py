#!/usr/bin/env python3
"""Every file the program or the engine writes where the user chose or
already has a file goes through one writer, keln::UserFile
(platform/kelnaw32/include/kelnaw32/userfile.h): it replaces a file only with
the caller's word (the program asks first, one question for a set of names),
never writes through a link, and renames into place without replacing a name
taken meanwhile.

This check finds code that writes, renames or replaces files by any other
means: a raw open for writing, a stream, Qt's file writers, a rename, a link,
libzip's archive, keln::AtomicFile (which replaces whatever has its name) or
the profile writer built on it. Only the files listed in WRITERS below may do
so, each for files the program keeps for itself (its settings, the engine's
state, temporary files of its own), never at a path the user chose; every
entry says why. Code anywhere else that writes a file must use
keln::UserFile, keln::landUserFile or a writer built on them.

It finds deletions the same way: every file and folder the program or the
engine deletes goes through one remover, keln::removeFile and
keln::removeFolder (platform/kelnaw32/include/kelnaw32/remover.h), which
never follows a link, removes a link or a folder only when the program made
it, and says why it refused. A raw deletion (std::filesystem's remove and
remove_all, unlink, unlinkat, rmdir, C's or std::remove of a path, Qt's
QFile::remove and QDir's removeRecursively, rmdir and rmpath) is refused
anywhere but in the files of REMOVERS below, the remover itself.

The remover acts on what it checked: beneath a folder it trusts it opens
every folder from the one above without following a link and without
crossing a mount point (removal::openFolderAt), lists and empties a folder
through the descriptor it checked, and removes a folder's name only as an
empty folder that still is that folder (removal::removeEmptyFolder). In the
remover's files (REMOVER_FILES) a folder opened following a link, a folder
beneath opened any other way, a folder listed by its path, or a folder
removed by its name is refused (REMOVER_RULES); anywhere, a tree removed by
name after a check on a descriptor (the old removeTreeAt), a project's image
folder removed whole (only what the program wrote there goes:
keln::removeWritten) and a program's folder emptied by the names of a
listing by path (keln::emptyFolder empties it through its descriptor) are
refused (REMOVAL_FORMS).

Run by scripts/check-tree.sh; prints each offence and exits 1 when there is
any. `--list` prints every place the patterns match, allowed or not;
`--self-test` checks the patterns against lines they must and must not
find.
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ("Guisrc/", "kelnapi/", "platform/", "aspi64/", "drvsetup/")
# Tests write their fixtures as they like; build-time tools write into the
# build folder; fuzz targets write nothing of the user's.
SKIPPED = re.compile(r"(^|/)(tests|testing|fuzz)/|^Guisrc/app/tools/")

PATTERNS = [
    (re.compile(r"\bAtomicFile\b"), "keln::AtomicFile replaces whatever has its name"),
    (re.compile(r"\bWriteFileAtomically\b"), "the profile writer replaces whatever has its name"),
    (re.compile(r"\bofstream\b|\bstd::fstream\b"), "a stream opened for writing"),
    (re.compile(r"\b(fopen|fdopen|freopen)\s*\([^;]*\"[^\"]*[wa+][^\"]*\""), "a C stream for writing"),
    (re.compile(r"\bO_(CREAT|WRONLY|RDWR|TRUNC|APPEND)\b"), "an open for writing"),
    (re.compile(r"\bcreat\s*\("), "an open for writing"),
    # The open mode alone too: the QFile is often made lines before it opens.
    (re.compile(r"\bQFile\b.*\b(WriteOnly|ReadWrite|Append|Truncate)\b"
                r"|\b(QIODevice|QIODeviceBase|QFile)::(WriteOnly|ReadWrite|Append|Truncate)\b"),
     "Qt's file writer"),
    (re.compile(r"\b(QSaveFile|QPdfWriter)\b|setOutputFileName"), "Qt's file writer"),
    # A call of the system's or the library's (never a member of our own).
    (re.compile(r"(?:\b(?:std|fs|filesystem)::|(?<!\w)::|(?<![\w.>:]))"
                r"(?<!void )(?<!bool )(?<!int )(rename|renameat2?|link|linkat|symlink)\s*\("),
     "a rename or a link"),
    (re.compile(r"\brenameWithoutReplacing\b"), "a rename"),
    (re.compile(r"\b(copy_file|create_symlink|create_hard_link)\b"), "a copy or a link"),
    (re.compile(r"\bQFile::(rename|copy|link)\b"), "a rename or a copy"),
    (re.compile(r"\bmk(o|)stemps?\s*\("), "a temporary file"),
    (re.compile(r"\bzip_open\s*\("), "libzip's archive"),
]

DELETIONS = [
    (re.compile(r"\b(?:std|fs|filesystem)::remove(?:_all)?\s*\(|\bremove_all\s*\("),
     "std::filesystem's remove follows a link on the way and removes any folder"),
    (re.compile(r"(?<![\w.>])(?:::)?\b(?:unlink|unlinkat|rmdir)\s*\("),
     "a raw unlink or rmdir"),
    (re.compile(r"(?<![\w.>:])::remove\s*\("), "C's remove of a path"),
    (re.compile(r"\bQFile::remove\b|(?:\.|->)remove\(\)|\b(?:removeRecursively|rmpath)\b"
                r"|\bQDir\b.*(?:\.|->)rmdir\s*\("),
     "Qt's file remover"),
]

# The files that may delete by other means, and why: the remover alone.
REMOVERS = {
    "platform/kelnaw32/src/removeat.cpp":
        "the remover's steps: unlinkat on descriptors of folders opened without following links",
}

# The remover's own files, where it walks to what it removes.
REMOVER_FILES = (
    "platform/kelnaw32/src/remover.cpp",
    "platform/kelnaw32/src/remover_written.cpp",
    "platform/kelnaw32/src/removeat.cpp",
    "platform/kelnaw32/src/mademark.cpp",
)
# The one place a folder beneath is opened and a folder's name removed.
REMOVER_STEPS = "platform/kelnaw32/src/removeat.cpp"

# (pattern, what, whether the remover's steps may) in the remover's files.
REMOVER_RULES = [
    (re.compile(r"\bopen(?:at)?\s*\((?![^;]*O_NOFOLLOW)(?![^,;]*,\s*\"[./]\")[^;]*O_DIRECTORY"),
     "a folder opened following a link", False),
    (re.compile(r"\bopenat\s*\((?![^,;]*,\s*\"\.\")[^;]*O_DIRECTORY"),
     "a folder beneath opened without the check for a mount point (removal::openFolderAt)", True),
    (re.compile(r"\bdirectory_iterator\b|\bopendir\s*\("),
     "a folder listed by its path, not through the descriptor checked", False),
    (re.compile(r"\bunlinkat\s*\([^;]*AT_REMOVEDIR"),
     "a folder removed by its name (removal::removeEmptyFolder checks it is the folder emptied)",
     True),
]

# Raw forms of removal refused everywhere.
REMOVAL_FORMS = [
    (re.compile(r"\bremoveTreeAt\s*\("),
     "a tree removed by its name after a check on a descriptor (removal::removeOpenTree takes "
     "the descriptor checked)"),
    (re.compile(r"\bremoveFolder\s*\([^;]*(?:\.images\b|\bimageFolder\s*\()"),
     "a project's image folder removed whole: only what the program wrote there goes "
     "(keln::removeWritten)"),
    (re.compile(r"\bremove(?:File|Folder)\s*\([^;]*(?:->|\.)path\(\)\.filename\(\)"),
     "a folder emptied by the names of a listing by its path (keln::emptyFolder empties it "
     "through its descriptor)"),
]

# The files that may write by other means, and why. Each writes only files
# the program keeps for itself; none writes where the user chose.
WRITERS = {
    # The writer of the user's files and what it is built on.
    "platform/kelnaw32/include/kelnaw32/atomicfile.h": "the writer the user's files build on",
    "platform/kelnaw32/src/atomicfile.cpp": "the writer the user's files build on",
    "platform/kelnaw32/include/kelnaw32/userfile.h": "the writer of the user's files",
    "platform/kelnaw32/src/userfile.cpp": "the writer of the user's files",
    "platform/kelnaw32/src/leftovernote.cpp": "notes of temporary files, and the temporary files",
    "platform/kelnaw32/src/leftoversweep.cpp": "opens the program's own notes",
    "platform/kelnaw32/src/mademark.cpp":
        "the mark a folder made for the program keeps inside it, made exclusively without a link "
        "and added to through the folder's descriptor",
    "platform/kelnaw32/src/files.cpp": "the runtime's open call of the Parts (ft_open_file), kept for its callers",
    # The program's own files.
    "platform/win/include/win/atomicfile.h": "the profile writer, for the program's settings",
    "platform/win/src/atomicfile.cpp": "the profile writer, for the program's settings",
    "platform/win/src/profilefile_save.cpp": "the settings file",
    "platform/win/src/fileassociations.cpp": "the desktop's association files in the user's data folder",
    "platform/win/src/userdataprotection.cpp": "the key file in the settings folder",
    "platform/win/src/singleinstance.cpp": "the lock file in the settings folder",
    "platform/storage/src/driverstore.cpp": "the driver store's own files",
    "platform/storage/src/sgtransport.cpp": "opens SCSI device nodes, no file",
    "drvsetup/src/registrystore.cpp": "the installer's own registry store",
    "drvsetup/src/setuplog.cpp": "the installer's own log",
    "Guisrc/app/startup/settingslocation.cpp": "the first copy of the settings file",
    "Guisrc/delivery/ftpprofilefile.cpp": "the FTP profiles in the settings folder",
    "Guisrc/app/dialogs/helpsourcefile.cpp": "the help source of the tree, written by the translators' editor",
    "Guisrc/app/common/folderhelpers.cpp": "a probe file of its own, removed at once",
    "platform/controls/audio/src/samplebuffer.cpp": "the editor's sample buffer, a temporary file of its own",
    "platform/ui/src/printer.cpp":
        "points Qt's printer at the temporary file of a keln::UserFile, which lands it",
    "platform/controls/zip/src/folderzipper.cpp":
        "builds the archive under a temporary name of its own; it lands through keln::landUserFile",
    # The engine's state folder and its own temporary files.
    "platform/kelntk32/src/discs/discfolder.cpp": "the simulated discs in the engine's state",
    "platform/kelntk32/src/discs/discstore.cpp": "the simulated discs in the engine's state",
    "platform/kelntk32/src/world/traystate.cpp": "the trays in the engine's state",
    "platform/kelntk32/src/devices/mountfolder.cpp": "the mount folders in the engine's state",
    "platform/kelntk32/src/devices/simulateddrivejob.cpp": "the simulated discs in the engine's state",
    "platform/kelntk32/src/devices/burn/burnlibrary.cpp": "the drive lock in the engine's state",
    "platform/kelntk32/src/devices/burn/pseudomedium.cpp": "a pseudo-drive's table of contents in the engine's state",
    "platform/kelntk32/src/tape/tapemedium.cpp": "the simulated tapes in the engine's state",
    "platform/kelntk32/src/jobs/ddpsources.cpp": "files of a temporary folder of its own",
    "platform/kelntk32/src/ddp/setwriter.cpp":
        "a new set folder of its own, renamed into place without replacing (TK_ERR_SET_EXISTS)",
    "platform/kelntk32/src/volume/openvolume.cpp": "the lock file beside an open volume",
    "platform/kelntk32/src/image/xa/xaimage.cpp":
        "adds the XA fields to an image in a scratch folder of the conversion's own",
}


def sources():
    try:
        out = subprocess.run(["git", "ls-files", "--", "*.h", "*.cpp", "*.c"], cwd=ROOT,
                             capture_output=True, text=True, check=True).stdout
        return out.split()
    except (OSError, subprocess.CalledProcessError):
        found = []
        for folder in FOLDERS:
            for base, _, names in os.walk(os.path.join(ROOT, folder)):
                found += [os.path.relpath(os.path.join(base, n), ROOT) for n in names
                          if n.endswith((".h", ".cpp", ".c"))]
        return found


def code_of(line):
    """The line without its comment."""
    return re.sub(r"^\s*(//|\*|/\*).*", "", line).split(" // ", 1)[0]


# Lines the deletion patterns must find, and lines they must pass by.
SELF_TEST_FOUND = [
    "  fs::remove(image, ec);",
    "  std::filesystem::remove(ZipFile(), ignored);",
    "  fs::remove_all(folder, ec);",
    "  remove_all(p);",
    "  ::unlink(file_.c_str());",
    "  unlink(probe.c_str());",
    "  ::unlinkat(dir, own.c_str(), 0);",
    "  rmdir(path.c_str());",
    "  ::remove(path.c_str());",
    "  std::remove(path.c_str());",
    "  QFile::remove(name);",
    "  file.remove();",
    "  QDir(folder).removeRecursively();",
    "  QDir().rmpath(folder);",
    "  QDir dir(base); dir.rmdir(name);",
]
SELF_TEST_PASSED = [
    "  (void)keln::removeFile(path);",
    "  const keln::Removal gone = keln::removeFolder(folder, name);",
    "  std::erase(views_, v);",
    "  refs.erase(std::remove_if(refs.begin(), refs.end(), pred), refs.end());",
    "  model_->remove(node);",
    "  apps.remove(kDefaults, a.mimeType);",
    "  s.handles.remove(handle);",
    "  return remove(*d_);",
    "  (void)removal::removeEntryAt(dir, own);",
    "  // fs::remove follows links, so it is not used here",
]


# (file, line) the remover's rules must find, and must pass by.
REMOVER_SELF_TEST_FOUND = [
    ("platform/kelnaw32/src/remover.cpp",
     "  Descriptor folder(::open(trusted.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));"),
    ("platform/kelnaw32/src/remover.cpp",
     "  const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);"),
    ("platform/kelnaw32/src/remover.cpp",
     "    const int next = ::openat(folder.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);"),
    ("platform/kelnaw32/src/remover_written.cpp",
     "  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {"),
    ("platform/kelnaw32/src/remover.cpp",
     "  if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0)"),
    ("platform/kelnaw32/src/leftoversweep.cpp",
     "               : removal::removeTreeAt(folder.get(), name, kDeepestFolder);"),
    ("platform/kelntk32/src/volume/volumestore.cpp",
     "  const keln::Removal images = keln::removeFolder(folder, file.stem().string() + \".images\");"),
    ("platform/kelntk32/src/volume/trackops.cpp",
     "  (void)keln::removeFolder(imageFolder(v));"),
    ("platform/kelntk32/src/devices/mountfolder.cpp",
     "    const keln::Removal gone = keln::removeFolder(folder, it->path().filename());"),
]
REMOVER_SELF_TEST_PASSED = [
    ("platform/kelnaw32/src/removeat.cpp",
     "  const int own = ::openat(fd, \".\", O_RDONLY | O_DIRECTORY | O_CLOEXEC);"),
    ("platform/kelnaw32/src/remover.cpp",
     "    folder.reset(::open(at.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));"),
    ("platform/kelnaw32/src/removeat.cpp",
     "  const int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);"),
    ("platform/kelnaw32/src/removeat.cpp",
     "  if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0)"),
    ("platform/kelnaw32/src/remover.cpp",
     "    int next = openFolderAt(folder.get(), part);"),
    ("platform/kelnaw32/src/leftoversweep.cpp",
     "  folder.reset(::open(\"/\", O_PATH | O_DIRECTORY | O_CLOEXEC));"),
    ("platform/kelnaw32/src/leftoversweep.cpp",
     "        ::openat(folder.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);"),
    ("platform/kelnaw32/src/leftoversweep.cpp",
     "    error = removal::removeOpenTree(folder.get(), name, inside.get(), kDeepest, stopped);"),
    ("platform/kelntk32/src/volume/volumestore.cpp",
     "  const keln::Removal images = keln::removeWritten(folder, owner + \".images\", owner);"),
    ("platform/kelntk32/src/jobs/jobrun.cpp", "    (void)keln::removeFolder(staging_);"),
    ("Guisrc/shell/frame/projectfiles.cpp", "      if (!keln::removeFile(info))"),
]


def deletion(code):
    for pattern, what in DELETIONS:
        if pattern.search(code):
            return what
    return None


def removal_offence(path, code):
    """What the line of `path` does that the remover's rules refuse, or None."""
    for pattern, what in REMOVAL_FORMS:
        if pattern.search(code):
            return what
    if path in REMOVER_FILES:
        for pattern, what, steps_may in REMOVER_RULES:
            if pattern.search(code) and not (steps_may and path == REMOVER_STEPS):
                return what
    return None


def self_test():
    wrong = [f"not found: {line.strip()}" for line in SELF_TEST_FOUND
             if not deletion(code_of(line))]
    wrong += [f"found wrongly: {line.strip()}" for line in SELF_TEST_PASSED
              if deletion(code_of(line))]
    wrong += [f"not found in {path}: {line.strip()}" for path, line in REMOVER_SELF_TEST_FOUND
              if not removal_offence(path, code_of(line))]
    wrong += [f"found wrongly in {path}: {line.strip()}" for path, line in REMOVER_SELF_TEST_PASSED
              if removal_offence(path, code_of(line))]
    for line in wrong:
        print(f"check-writers.py --self-test: {line}", file=sys.stderr)
    return 1 if wrong else 0


def main():
    if "--self-test" in sys.argv[1:]:
        return self_test()
    list_all = "--list" in sys.argv[1:]
    offences = []
    writing = set()
    deleting = set()
    for path in sorted(sources()):
        if not path.startswith(FOLDERS) or SKIPPED.search(path):
            continue
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        for number, line in enumerate(lines, 1):
            code = code_of(line)
            unsound = removal_offence(path, code)
            if unsound:
                if list_all:
                    print(f"OFFENCE {path}:{number}: {line.strip()}")
                else:
                    offences.append(f"{path}:{number}: {unsound}: {line.strip()}")
            what = deletion(code)
            if what:
                deleting.add(path)
                allowed = path in REMOVERS
                if list_all:
                    print(f"{'allowed' if allowed else 'OFFENCE'} {path}:{number}: {line.strip()}")
                elif not allowed:
                    offences.append(f"{path}:{number}: {what}: {line.strip()}")
            for pattern, what in PATTERNS:
                if not pattern.search(code):
                    continue
                allowed = path in WRITERS
                writing.add(path)
                if list_all:
                    print(f"{'allowed' if allowed else 'OFFENCE'} {path}:{number}: {line.strip()}")
                elif not allowed:
                    offences.append(f"{path}:{number}: {what}: {line.strip()}")
                break
    for entry in sorted(set(WRITERS) - writing):
        offences.append(f"scripts/check-writers.py: {entry} is listed but writes no file by "
                        "other means (or is gone): drop its line")
    for entry in sorted(set(REMOVERS) - deleting):
        offences.append(f"scripts/check-writers.py: {entry} is listed among the removers but "
                        "deletes nothing by other means (or is gone): drop its line")
    for offence in offences:
        print(offence, file=sys.stderr)
    if offences:
        print("Files are written or deleted outside the writer of the user's files and the "
              "remover (above): write them through keln::UserFile (kelnaw32/userfile.h), "
              "asking the user first where a file may be replaced, and delete them through "
              "keln::removeFile or keln::removeFolder (kelnaw32/remover.h); a file the "
              "program keeps for itself gets its line in scripts/check-writers.py, saying "
              "why.", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
