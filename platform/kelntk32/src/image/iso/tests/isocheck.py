#!/usr/bin/python3
"""Lists an ISO image as an independent reader (pycdlib) sees it.

isocheck.py IMAGE [EXTRACT_DIR]
isocheck.py IMAGE --sample JOLIET_PATH OFFSET:LENGTH...

One tab-separated line per fact:
  pvd     FIELD  TEXT                  primary volume descriptor texts and creation time
  jvd     FIELD  TEXT                  Joliet volume descriptor texts
  iso     PATH   KIND  SIZE            ISO 9660 tree (KIND d, f)
  joliet  PATH   KIND  SIZE            Joliet tree
  rr      PATH   KIND  SIZE  MODE  UID  GID  MTIME  TARGET   Rock Ridge tree (KIND d, f, l)
  date    PATH   MTIME                 the ISO 9660 directory record's date
  boot    N  PLATFORM  INDICATOR  MEDIA  SEGMENT  SECTORS  RBA  IMAGE_PATH
With EXTRACT_DIR, the data of every Rock Ridge and Joliet file is written
below EXTRACT_DIR/rr and EXTRACT_DIR/joliet.

With --sample, the asked ranges of the Joliet file JOLIET_PATH are read
from where pycdlib finds its data (for files too large to extract):
  sample  OFFSET  HEX
  read    BYTES                         the bytes of all its pieces
"""
import calendar
import os
import sys

import pycdlib


def out(*fields):
    sys.stdout.buffer.write(("\t".join(str(f) for f in fields) + "\n").encode("utf-8"))


def text(raw, encoding="ascii"):
    return raw.decode(encoding, errors="replace").rstrip(" \x00")


def size_of(rec):
    total = 0
    while rec is not None:
        total += rec.get_data_length()
        rec = rec.data_continuation
    return total


def record_time(date):
    return calendar.timegm((date.years_since_1900 + 1900, date.month, date.day_of_month,
                            date.hour, date.minute, date.second)) - date.gmtoffset * 15 * 60


def record_time17(date):
    return calendar.timegm((date.year, date.month, date.dayofmonth, date.hour, date.minute,
                            date.second)) - date.gmtoffset * 15 * 60


def join(parent, name):
    return parent.rstrip("/") + "/" + name


def walk(iso, key, extract, folder):
    seen = set()
    for parent, dirs, files in iso.walk(**{key: "/"}):
        for d in dirs:
            path = join(parent, d)
            rec = iso.get_record(**{key: path})
            report(iso, key, path, rec, "d")
        for f in files:
            path = join(parent, f)
            if path in seen:  # the further extents of a large file
                continue
            seen.add(path)
            rec = iso.get_record(**{key: path})
            kind = "l" if key == "rr_path" and rec.rock_ridge.is_symlink() else "f"
            report(iso, key, path, rec, kind)
            if extract and kind == "f" and key != "iso_path":
                target = os.path.join(extract, folder, path.lstrip("/"))
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with open(target, "wb") as fp:
                    iso.get_file_from_iso_fp(fp, blocksize=1 << 20, **{key: path})


def report(iso, key, path, rec, kind):
    if kind != "f":
        size = 0
    elif key == "rr_path":
        # pycdlib's Rock Ridge lookup of a file of several extents gives its
        # last extent only; its ISO 9660 record leads through all of them.
        size = size_of(iso.get_record(iso_path=iso.full_path_from_dirrecord(rec)))
    else:
        size = size_of(rec)
    if key == "iso_path":
        out("iso", path, kind, size)
        out("date", path, record_time(rec.date))
    elif key == "joliet_path":
        out("joliet", path, kind, size)
    else:
        rr = rec.rock_ridge
        px = rr.dr_entries.px_record or rr.ce_entries.px_record
        tf = rr.dr_entries.tf_record or rr.ce_entries.tf_record
        # pycdlib names the TF fields in an order of its own; Rock Ridge gives
        # flag bit 1 to the modification time, and pycdlib keeps the field of
        # bit n under its n-th name.
        modified = getattr(tf, tf.FIELDNAMES[1]) if tf else None
        mtime = record_time(modified) if modified else ""
        target = rr.symlink_path().decode("utf-8") if kind == "l" else ""
        out("rr", path, kind, size, oct(rr.get_file_mode()), px.posix_user_id, px.posix_group_id,
            mtime, target)


def boot(iso):
    catalog = iso.eltorito_boot_catalog
    if catalog is None:
        return
    entries = [(catalog.validation_entry.platform_id, catalog.initial_entry)]
    for section in catalog.sections:
        entries.extend((section.platform_id, e) for e in section.section_entries)
    paths = {}
    for parent, _, files in iso.walk(rr_path="/") if iso.has_rock_ridge() else []:
        for f in files:
            rec = iso.get_record(rr_path=join(parent, f))
            if not rec.rock_ridge.is_symlink():
                paths[rec.extent_location()] = join(parent, f)
    for n, (platform, entry) in enumerate(entries):
        out("boot", n, platform, hex(entry.boot_indicator), entry.boot_media_type,
            hex(entry.load_segment), entry.sector_count, entry.load_rba,
            paths.get(entry.load_rba, ""))


def read_range(fp, pieces, start, length):
    """Bytes start..start+length of a file stored as pieces (offset, length)."""
    data = bytearray()
    position = 0
    for offset, size in pieces:
        lo, hi = max(start, position), min(start + length, position + size)
        if lo < hi:
            fp.seek(offset + lo - position)
            data += fp.read(hi - lo)
        position += size
    return bytes(data)


def sample(image, path, specs):
    # pycdlib says where the file's pieces lie; the ranges are read from
    # there, since streaming gigabytes through pycdlib takes long.
    iso = pycdlib.PyCdlib()
    iso.open(image)
    rec = iso.get_record(joliet_path=path)
    pieces = []
    while rec is not None:
        pieces.append((rec.extent_location() * iso.logical_block_size, rec.get_data_length()))
        rec = rec.data_continuation
    iso.close()
    with open(image, "rb") as fp:
        for spec in specs:
            start, length = (int(n) for n in spec.split(":"))
            out("sample", start, read_range(fp, pieces, start, length).hex())
    out("read", sum(size for _, size in pieces))


def main():
    image = sys.argv[1]
    if len(sys.argv) > 2 and sys.argv[2] == "--sample":
        sample(image, sys.argv[3], sys.argv[4:])
        return
    extract = sys.argv[2] if len(sys.argv) > 2 else None
    iso = pycdlib.PyCdlib()
    iso.open(image)
    pvd = iso.pvd
    for field in ("volume_identifier", "system_identifier", "volume_set_identifier"):
        out("pvd", field, text(getattr(pvd, field)))
    for field in ("publisher_identifier", "preparer_identifier", "application_identifier"):
        out("pvd", field, text(getattr(pvd, field).text))
    out("pvd", "created", record_time17(pvd.volume_creation_date))
    for field in ("copyright_file_identifier", "abstract_file_identifier",
                  "bibliographic_file_identifier"):
        out("pvd", field, text(getattr(pvd, field)))
    walk(iso, "iso_path", None, "iso")
    if iso.has_joliet():
        out("jvd", "volume_identifier", text(iso.joliet_vd.volume_identifier, "utf-16-be"))
        walk(iso, "joliet_path", extract, "joliet")
    if iso.has_rock_ridge():
        walk(iso, "rr_path", extract, "rr")
    boot(iso)
    iso.close()


main()
