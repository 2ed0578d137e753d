#!/usr/bin/env python3
"""Every file the program or the engine reads whole (the world file, the
settings and profiles, notes, stamps and locks, lists, CUE sheets, batch
files) is read by one reader, keln::readWholeFile and its kin
(platform/kelnaw32/include/kelnaw32/wholefile.h): only a regular file, opened
without waiting (a FIFO's open waits for a writer for ever) and checked with
fstat, within a size limit (a device such as /dev/zero streams without end),
with the reason in words.

This check finds code that reads a file by other means: a file stream (which
waits on a FIFO and reads what comes without a limit), a stream read whole
(rdbuf, istreambuf_iterator), Qt's file reader and its readAll, a C stream.
Only the files listed in READERS below may do so, each reading pieces of a
file rather than the whole, and each says why.

Run by scripts/check-tree.sh; prints each offence and exits 1 when there is
any. `--list` prints every place the patterns match, allowed or not;
`--self-test` checks the patterns against lines they must and must not find.
"""
import importlib.util
import os
import re
import sys

# The tree's sources, the folders and what is skipped (tests read their
# fixtures as they like, build-time tools read the tree, fuzz targets read
# what the fuzzer hands them) are the writers' check's.
_spec = importlib.util.spec_from_file_location(
    "check_writers", os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-writers.py"))
_writers = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_writers)
checked_lines, code_of = _writers.checked_lines, _writers.code_of

PATTERNS = [
    (re.compile(r"\bifstream\b|\bstd::fstream\b"),
     "a file stream, which waits on a FIFO and reads without a limit"),
    (re.compile(r"\brdbuf\s*\(\s*\)|\bistreambuf_iterator\b"), "a stream read whole"),
    (re.compile(r"(?:\.|->)readAll\s*\(\s*\)"), "Qt's read of a whole file"),
    (re.compile(r"\b(?:QIODevice|QIODeviceBase|QFile)::ReadOnly\b"), "Qt's file reader"),
    (re.compile(r"\b(?:fopen|freopen)\s*\([^;]*\"r[^\"]*\"|\bfread\s*\("), "a C stream read"),
]

# The files that may read by other means, and why: each reads pieces of a
# file, never the whole.
READERS = {
    "platform/kelntk32/src/devices/mountfolder.cpp":
        "reads one sector at a time of the engine's own disc files",
    "platform/kelntk32/src/volume/treeops.cpp":
        "copies a source the user added in blocks into the file the user chose",
    "platform/controls/ftp/src/socketftpconnection.cpp":
        "sends a file in blocks over the data connection",
}

# Lines the patterns must find, and lines they must pass by.
SELF_TEST_FOUND = [
    "  std::ifstream in(file, std::ios::binary);",
    "  text << in.rdbuf();",
    "  std::string text(std::istreambuf_iterator<char>(in), {});",
    "  const QString text = QString::fromUtf8(source.readAll());",
    "  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))",
    "  FILE* in = fopen(path.c_str(), \"rb\");",
    "  const size_t n = std::fread(buffer.data(), 1, buffer.size(), in.get());",
]
SELF_TEST_PASSED = [
    "  if (!keln::readWholeFile(path, keln::kMaxBatchBytes, text, why))",
    "  const keln::WholeRead read = keln::readWholeFile(file, kLimit, text, links);",
    "  std::istringstream in(text);",
    "  FILE* out = fopen(path.c_str(), \"wb\");",
    "  // an ifstream would wait on a FIFO",
    "  bool readAllAt(int fd, void* data, std::size_t size, uint64_t offset);",
]


def reading(code):
    for pattern, what in PATTERNS:
        if pattern.search(code):
            return what
    return None


def self_test():
    wrong = [f"not found: {line.strip()}" for line in SELF_TEST_FOUND if not reading(code_of(line))]
    wrong += [f"found wrongly: {line.strip()}" for line in SELF_TEST_PASSED
              if reading(code_of(line))]
    for line in wrong:
        print(f"check-readers.py --self-test: {line}", file=sys.stderr)
    return 1 if wrong else 0


def main():
    if "--self-test" in sys.argv[1:]:
        return self_test()
    list_all = "--list" in sys.argv[1:]
    offences = []
    seen = set()
    for path, number, line in checked_lines():
        what = reading(code_of(line))
        if not what:
            continue
        seen.add(path)
        allowed = path in READERS
        if list_all:
            print(f"{'allowed' if allowed else 'OFFENCE'} {path}:{number}: {line.strip()}")
        elif not allowed:
            offences.append(f"{path}:{number}: {what}: {line.strip()}")
    for entry in sorted(set(READERS) - seen):
        offences.append(f"scripts/check-readers.py: {entry} is listed but reads no file by "
                        "other means (or is gone): drop its line")
    for offence in offences:
        print(offence, file=sys.stderr)
    if offences:
        print("Files are read outside the reader of files read whole (above): read them "
              "through keln::readWholeFile (kelnaw32/wholefile.h), which reads a regular file "
              "alone, never waits on a FIFO and holds to a size limit; code that reads pieces "
              "of a file gets its line in scripts/check-readers.py, saying why.",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
