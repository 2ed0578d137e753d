#!/usr/bin/env python3
"""Writes the fuzz targets' seeds: small valid inputs of each parser and the
inputs that once crashed, froze or blew up the program. Run from this folder;
the seeds are committed, so this only needs running when a seed changes."""
import os
import struct


def put(target, name, data):
    os.makedirs(target, exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    with open(os.path.join(target, name), "wb") as f:
        f.write(data)


# --- RIFF pieces of animation clips
def chunk(cid, body):
    return cid + struct.pack("<I", len(body)) + body + (b"\0" if len(body) & 1 else b"")


def lst(kind, ltype, children):
    return chunk(kind, ltype + b"".join(children))


def bih(w, h, bits, compression=0, used=0):
    return struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, compression, 0, 0, 0, used, 0)


def clip(strf, frames, extra_strl=()):
    strl = [chunk(b"strh", b"vids" + bytes(52)), chunk(b"strf", strf)] + list(extra_strl)
    hdrl = lst(b"LIST", b"hdrl", [chunk(b"avih", bytes(56)), lst(b"LIST", b"strl", strl)])
    return lst(b"RIFF", b"AVI ", [hdrl, lst(b"LIST", b"movi", frames)])


palette = b"".join(struct.pack("<BBBB", i, 255 - i, i // 2, 0) for i in range(4))
put("avi", "rgb24-2x2", clip(bih(2, 2, 24), [chunk(b"00db", bytes(range(16)))] * 2))
put("avi", "rle8-4x2", clip(bih(4, 2, 8, 1, 4) + palette,
                            [chunk(b"00dc", bytes([4, 1, 0, 0, 2, 2, 0, 3, 0, 1, 3, 0, 0, 1]))]))
pixel = bytes(4)
put("avi", "second-format-after-a-frame",
    clip(bih(1, 1, 24), [chunk(b"00db", pixel)],
         [lst(b"LIST", b"movi", [chunk(b"00db", pixel)]), chunk(b"strf", bih(64, 64, 24))]))
put("avi", "repeated-tiny-frames",
    clip(bih(1, 1, 24), [chunk(b"00db", pixel)] + [chunk(b"00db", b"")] * 2000))


# --- BMP files
def bmp(w, h, bits, table, pixels, compression=0, used=0):
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, compression,
                       len(pixels) if compression else 0, 0, 0, used, 0)
    offset = 14 + len(info) + len(table)
    return struct.pack("<HIHHI", 0x4D42, offset + len(pixels), 0, 0, offset) + info + table + pixels


def table(n):
    return b"".join(struct.pack("<BBBB", (i * 29) & 255, (i * 13) & 255, (i * 7) & 255, 0)
                    for i in range(n))


put("bitmap", "24bit-2x2", bmp(2, 2, 24, b"", bytes(range(16))))
put("bitmap", "1bit-8x2", bmp(8, 2, 1, table(2), bytes([0xA5, 0, 0, 0, 0x5A, 0, 0, 0])))
put("bitmap", "8bit-short-table", bmp(4, 2, 8, table(2), bytes([0, 1, 200, 255] * 2), used=2))
put("bitmap", "rle8-skips", bmp(4, 2, 8, table(256), bytes([2, 5, 0, 2, 1, 1, 1, 7, 0, 1]), 1))
put("bitmap", "rle4-literal", bmp(6, 1, 4, table(16), bytes([3, 0x12, 0, 3, 0x34, 0x50]), 2))

# --- world files
put("world", "small",
    "[engine]\ntimescale = 0\n\n[disc cd1]\nmedium = cd\ncapacity = 333000\n\n"
    "[device burner]\nkind = 101\nvendor = ACME\naddress = 2:3:1\ndisc = cd1\n"
    "speeds.cdr-write = 4 8 16\n\n[device tape]\nkind = 10\nvendor = T\naddress = 3:0:0\n\n"
    "[fault busy]\nop = scan\ntarget = burner\ncode = 2100\ntimes = 1\n")
put("world", "dot-ids", "[device ..]\nkind = 10\nvendor = T\naddress = 3:0:0\n[disc .]\ncapacity = 1\n")
put("world", "many-keys", "[engine]\n" + "".join("k%d = 1\n" % i for i in range(300)))

# --- engine command lines
put("enginecommand", "newvol", "NEWVOL \"My Volume\" 1 # a comment")
put("enginecommand", "tabs", "\tMKDIR\t\"A B\"  C\r\n")
put("enginecommand", "erase", "erasecd FULL # the sender's note")

# --- settings files
put("profile", "settings",
    "[Generic]\r\nLanguage=EN\r\nShowMaximized=1\r\n\r\n[Recording]\r\nMSBAudio=0\r\n"
    "[Tape]\r\nCDMode1TrackBlockingFactor=4\r\n[DVD Control Data]\r\nDVDPart1Version=1\r\n")
put("profile", "cr-cr-lf", "[Generic\r\r\nA=2\r\n[Generic]\r\nA=1\r\nB=x\r\r\n\r[T]\r")

# --- notes of temporary files: whole notes, and paths into the target's
# scratch tree (a part folder, a link to the user's folder, "..")
put("leftovernote", "file", "F /home/u/.keln-12-0-0a1b2c3d.part\n")
put("leftovernote", "folder", "D /home/u/sets/.ddp-part-12-0a1b2c3d\n")
put("leftovernote", "tape", "D /tmp/.keln-tape-7-ffffffff\n")
put("leftovernote", "copy", "D /home/u/KELN Temp/.keln-copy-7-0a1b2c3d\n")
put("leftovernote", "cut-short", "D /home/u/sets/.ddp-part-12-0a1b2c3d")
put("leftovernote", "users-folder", "D /home/u/photos-999999-2019\n")
put("leftovernote", "climbs-out", "D /home/u/a/x-999999-q/../../keep-999999-z\n")
put("leftovernote", "nul", b"F /home/u\0/.keln-12-0-0a1b2c3d.part\n")
put("leftovernote", "tree-part", "tree/.ddp-part-1-0000abcd")
put("leftovernote", "tree-file", "tree/.keln-1-0-0000abcd.part")
put("leftovernote", "through-link", "tree/link/.ddp-part-1-0000abcd")
put("leftovernote", "linked-part", "tree/.ddp-part-2-0000abcd")
put("leftovernote", "through-dotdot", "tree/../keep/.ddp-part-1-0000abcd")
# a track copy's temporary files and a simulated disc's track on its way
put("leftovernote", "copy-file", "F /home/u/Music/A/B/.keln-copy-aB3xY9.mp3\n")
put("leftovernote", "track-wave", "F /tmp/keln-track-aB3xY9.wav\n")
put("leftovernote", "disc-track", "F /s/discs/cdr/.track02.iso.77.part\n")
put("leftovernote", "tree-copy-file", "tree/.keln-copy-aB3xY9.mp3")
put("leftovernote", "tree-track-wave", "tree/keln-track-aB3xY9.wav")
put("leftovernote", "tree-disc-track", "tree/.track01.iso.1.part")
put("leftovernote", "copy-through-link", "tree/link/keln-track-aB3xY9.wav")


# --- single-instance requests, the XDG user-dirs file, the command line
put("instance", "raise", "RAISE\n")
put("instance", "raise-at-end", "RAISE")
put("instance", "long", "RAISE RAISE RAISE RAISE\n")
# A batch from the desktop handed over, one whose bytes fall short of the
# count, one whose last argument has no end, and a count past the limit.
handed = b"/B\0/D\0/home/u/a.kbf\0"
put("instance", "handover", b"ARGS %d\n" % len(handed) + handed)
put("instance", "handover-short", b"ARGS 50\n/B\0")
put("instance", "handover-unended", b"ARGS 3\nabc")
put("instance", "handover-too-long", b"ARGS 99999\n")
# A count of no bytes that ends the request without a line end: taken as a
# hand-over of nothing (the check once read past the request's end).
put("instance", "handover-empty-at-end", b"ARGS 0")
put("knownfolders", "user-dirs",
    '# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR="$HOME/Docs"\n'
    'XDG_MUSIC_DIR="/srv/mu\\"sic"\n')
put("commandline", "batch", "/B\n/A\n/X\nrun.kbf")
put("commandline", "volume", "/v\n../a volume.vol")
put("commandline", "two-batches", "/B\n/X\na.kbf\nb.kbf")

# --- file associations (an Exec value, mimeapps.list, a desktop entry) and the mount table
# --- the FTP profile file: a head with count 1 and one record with a clear
# password, a head alone, and a count far beyond the records held
def ftp_text(text, size=2048):
    return (text if isinstance(text, bytes) else text.encode()).ljust(size, b"\0")


def ftp_head(count, selected=0):
    settings = (struct.pack("<i", 0) + ftp_text("") + struct.pack("<i", 1080) + ftp_text("")
                + ftp_text("") + struct.pack("<iii", 0, 5, 10))
    return struct.pack("<ii", count, selected) + settings


def ftp_record(name, password):
    return (ftp_text(name) + ftp_text("ftp.example") + struct.pack("<ii", 21, 1) + ftp_text("user")
            + ftp_text(password) + ftp_text("/") + b"\0" * 12)


put("ftpprofiles", "one", ftp_head(1) + ftp_record("Plant", "clear"))
put("ftpprofiles", "empty", ftp_head(0))
put("ftpprofiles", "overcount", ftp_head(0x7FFFFFFF) + ftp_record("A", "KELNPROT1:AAAA"))
# once found: a lead byte behind a lead byte at a field's end loaded
# differently the second time
put("ftpprofiles", "lead-after-lead", ftp_head(1) + ftp_record(b"P\xc3\xf0", "x"))

put("desktopentry", "exec", '"/opt/my app/keln" --open "a \\"b\\"" %f')
put("desktopentry", "mimeapps",
    "[Default Applications]\napplication/x-keln-vol=keln-vol.desktop;other.desktop;\n"
    "[Added Associations]\napplication/x-keln-vol=keln-vol.desktop;\n")
put("desktopentry", "entry",
    "[Desktop Entry]\nType=Application\nName=Keln\nExec=/usr/bin/keln /V %f\n"
    "MimeType=application/x-keln-vol;\n")
put("mountinfo", "table",
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "40 22 11:0 / /media/cdrom ro,nosuid - iso9660 /dev/sr0 ro\n"
    "41 22 0:40 / /mnt/share rw - nfs4 server:/export rw\n"
    "42 22 0:41 / /media/with\\040space rw - tmpfs tmpfs rw\n")

# --- CUE sheets
put("cuesheet", "two-tracks",
    'CATALOG 0123456789012\nFILE "disc.bin" BINARY\n  TRACK 01 MODE1/2352\n'
    '    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    PREGAP 00:02:00\n    INDEX 01 10:00:00\n')
put("cuesheet", "index-points",
    'REM SESSION 01\nFILE "a.bin" BINARY\n  TRACK 01 AUDIO\n    INDEX 00 00:00:00\n'
    '    INDEX 01 00:02:00\n    INDEX 02 01:00:00\n    INDEX 99 02:00:00\n'
    'REM SESSION 02\nREM START 20000\nFILE "b.wav" WAVE\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n')
# Read, then written without its INDEX 21 and with an INDEX 01 before its
# INDEX 00: the written sheet did not read back.
put("cuesheet", "index-00-then-21",
    'CATALOG 0123456789012\nFILE "disc.bin" BINARY\n  TRACK 01 MODE1/2352\n'
    '    INDEX 0 00:02:00\n    INDEX 21 10:00:00\n')
# Texts in ISO 8859-1, as other programs write them and as a disc's own
# sheet carries them beside ISO 8859-1 packs: read as ISO 8859-1.
put("cuesheet", "latin1-texts",
    b'PERFORMER "Stra\xdfe"\nFILE "a.wav" WAVE\n  TRACK 01 AUDIO\n'
    b'    TITLE "Premi\xe8re \x93Noir\x94"\n    INDEX 01 00:00:00\n')

# --- audio readers
put("mpegheader", "layer3", bytes([0xFF, 0xFB, 0x90, 0x64, 0xFF, 0xF3, 0x48, 0xC4]))
put("trackinfo", "cdtext", b"\x05TITLETITLE=One\nARTIST=Two\n")
put("playlist", "m3u", "#EXTM3U\n#EXTINF:10,Title\nmusic/one.mp3\r\n\n/abs/two.wav\n")
put("freedb", "query", b"211 m\r\nrock 0a0b0c0d A / B\r\n.\r\n")
put("freedb", "entry", b"210 e\r\n# c\r\nDTITLE=A / B\r\nTTITLE0=x\r\nTTITLE0=y\r\n.\r\n")

# --- a CDDB server's whole HTTP answers: a query match, an entry with its
# length, a redirect, an answer without a length that ends at the close
put("cddbhttp", "match",
    b"HTTP/1.0 200 OK\r\nContent-Length: 32\r\n\r\n200 rock 0a0b0c0d Artist / Album")
put("cddbhttp", "entry", b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n"
    b"210 rock 0a0b0c0d\r\nDTITLE=A / B\r\nTTITLE0=x\r\n.\r\n")
put("cddbhttp", "redirect", b"HTTP/1.1 302 Found\r\nLocation: https://127.0.0.1:1/\r\n"
    b"Content-Length: 0\r\n\r\n")
put("cddbhttp", "chunked", b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
    b"c\r\n211 matches\n\r\n0\r\n\r\n")

# --- what FTP servers say: the first byte sets the chunk size of the
# control connection's reads; replies of each kind, a multi-line one with
# digits inside, and listings of names and machine listings
put("ftpreply", "session", b"\x07" + b"220-Welcome\r\n220 Ready\r\n331 Password\r\n230 In\r\n"
    b"227 Entering Passive Mode (127,0,0,1,4,1).\r\n257 \"/a \"\"b\"\"\" is current\r\n"
    b"213 5000000000\r\n")
put("ftpreply", "inner-digits", b"\x03" + b"230-x\r\n230x\r\n150 not yet\r\n230 end\r\n")
put("ftpreply", "pasv-out-of-range", b"\x20" + b"227 (999,0,0,1,4,1)\r\n227 (1,2)\r\n")
# what hostile servers sent: "wait" replies without end, an extra
# transfer end that would shift every later reply, an account asked after
# USER; a machine listing without sizes and a listing cut in a line
put("ftpreply", "waits-without-end", b"\x05" + b"120 Ready soon\r\n" * 12 + b"150 Wait\r\n" * 12)
put("ftpreply", "extra-transfer-end", b"\x0b" + b"150 Go\r\n226 Done\r\n226 Done again\r\n"
    b"213 3000000\r\n350 Go on\r\n550 File exists\r\n")
put("ftpreply", "account-after-user", b"\x01" + b"220 Hello\r\n332 Need an account\r\n")
put("ftplisting", "machine-no-sizes", b"".join(b"type=file;perm=r; IMAGE%d.DAT\r\n" % i
                                               for i in range(40)))
put("ftplisting", "cut-in-a-line", b"IMAGE1.DAT\r\nIMAGE2.DAT\r\nIMAG")
put("ftplisting", "names", b"IMAGE.DAT\r\nDDPMS\r\nSIDEALAYER0\r\n")
put("ftplisting", "machine", b"type=cdir;perm=el; .\r\ntype=pdir; ..\r\n"
    b"type=file;size=5000000000;modify=20240101000000; IMAGE.DAT\r\n"
    b"Type=Dir; SIDEALAYER0\r\ntype=file;size=x; odd name\r\n")
# what SOCKS proxies answer: grants of both versions, a version 5 grant
# naming its bound address by name, refusals, and a web server's answer
put("socksreply", "grant4", bytes([0, 90, 0, 21, 10, 0, 0, 1]))
put("socksreply", "grant5", bytes([5, 0, 0, 1, 10, 0, 0, 1, 0, 21]))
put("socksreply", "grant5-name", bytes([5, 0, 0, 3, 9]) + b"proxy.lan" + bytes([0, 21]))
# once found: the shortest grant, a bound name of one byte, with what
# follows it (the target's check expected ten bytes at least)
put("socksreply", "grant5-short-name", bytes([5, 0, 0, 3, 1]) + b"p" + bytes([3, 0x6f])
    + b"xy.l}")
put("socksreply", "refused5", bytes([5, 5, 0, 1, 0, 0, 0, 0, 0, 0]))
put("socksreply", "method-login", bytes([5, 2]))
put("socksreply", "login-refused", bytes([1, 1]))
put("socksreply", "web", b"HTTP/1.0 400 Bad Request\r\n\r\n")

# --- damage to the UDF sample image (see udfreader_fuzz.cpp): a revision
# byte, then changes of 5 bytes (structure sector, offset, byte, re-seal)
def udf_damage(revision_bit, changes):
    return bytes([revision_bit]) + b"".join(
        struct.pack("<BHBB", sector, offset, value, reseal)
        for sector, offset, value, reseal in changes)


put("udfreader", "intact-1.02", udf_damage(0, []))
put("udfreader", "intact-2.01", udf_damage(1, []))
# Lengths and locations past the tag, re-sealed so the reader walks them.
put("udfreader", "lengths-resealed",
    udf_damage(0, [(s, 20 + 4 * (s % 8), 0xFF, 1) for s in range(32)]))
# A tag CRC length that runs past the sector.
put("udfreader", "crc-length-past-sector", udf_damage(1, [(s, 11, 0x7F, 0) for s in range(32)]))

# --- the driver installer: a registry view file and command lines
put("registryfile", "record",
    "KelnRegistry 1\nkey\tSOFTWARE\nkey\tSOFTWARE\\Keln Software\\DIFx\\{A}\n"
    "value\tPath\t1\t2f782e696e6600\nvalue\tSharedFilesCounted\t4\t01000000\n"
    "key\tSYSTEM\\Class\\{X}\nvalue\tUpperFilters\t7\t78004b656c6e4173706957444d00790000\n")
put("drvsetupargs", "install",
    "INSTALL\n{11111111-2222-3333-4444-555555555555}\nApp\n/NOCDROM\n/S\n")
put("drvsetupargs", "uninstall",
    "UNINSTALL\n11111111-2222-3333-4444-555555555555\nApp\n/D\n")

# --- DDP image sets: records of a file index, a 24-bit length and the bytes
# (DDPID 0, DDPMS 1, PQDESCR 2, CDTEXT.BIN 3, IMAGE.DAT 4, CONTROL.DAT 5)
def ddp_field(text, width):
    return text.encode().ljust(width)[:width]


def ddp_file(index, data, length=None):
    length = len(data) if length is None else length
    return bytes([index]) + length.to_bytes(3, "little") + data


def ddp_map(stream, length, start, sub, mode, name):
    p = bytearray(b" " * 128)
    p[0:4] = b"VVVM"
    p[4:6] = stream.encode()
    p[14:22] = b"%08d" % length
    if start is not None:
        p[22:30] = b"%08d" % start
    p[30:38] = ddp_field(sub, 8)
    p[38:42] = ddp_field(mode, 4)
    p[71:74] = b"%03d" % len(name)
    p[74:91] = ddp_field(name, 17)
    return bytes(p)


def ddp_pq(track, index, frames, control=0x01):
    e = bytearray(b" " * 64)
    e[0:4] = b"VVVS"
    e[4:6] = b"AA" if track == "AA" else b"%02d" % track
    e[6:8] = b"%02d" % index
    e[8:16] = b"00%02d%02d%02d" % (frames // 4500, frames // 75 % 60, frames % 75)
    e[16:20] = b"%02X00" % control
    return bytes(e)


ddp_id = ddp_field("DDP 2.00", 87) + b"CD1010" + b" " * 35
put("ddpset", "audio-cd",
    ddp_file(0, ddp_id) +
    ddp_file(1, ddp_map("S0", 192, None, "PQ DESCR", "", "PQDESCR") +
             ddp_map("D0", 301, 0, "", "DA00", "IMAGE.DAT")) +
    ddp_file(2, ddp_pq(1, 0, 0) + ddp_pq(1, 1, 150) + ddp_pq("AA", 1, 301)) +
    ddp_file(4, b"", 301 * 2352))


# --- simulated tapes: 32-bit block lengths, 0 a file mark, labelled files
def tape_block(data):
    return len(data).to_bytes(4, "little") + data


def tape_label(ident, text):
    return (ident + text).ljust(80).encode()


def tape_file(name, data, code=""):
    hdr1 = tape_label("HDR1", name.ljust(17) + code.ljust(6) + "0001" + "0001")
    eof1 = bytearray(tape_label("EOF1", name.ljust(17) + code.ljust(6) + "0001" + "0001"))
    eof1[54:60] = b"%06d" % 1
    hdr2 = tape_label("HDR2", "F%05d%05d" % (len(data), len(data)))
    eof2 = tape_label("EOF2", "F%05d%05d" % (len(data), len(data)))
    mark = bytes(4)
    return tape_block(hdr1) + tape_block(hdr2) + mark + tape_block(data) + mark + \
        tape_block(bytes(eof1)) + tape_block(eof2) + mark


tape_vol = tape_block(tape_label("VOL1", "KELN01"))
put("tape", "one-file", tape_vol + tape_file("DDPID", ddp_id) + bytes(4))
put("tape", "layer-file", tape_vol + tape_file("IMAGE.DAT", bytes(2048), "L1") + bytes(4))
put("tape", "hostile-name", tape_vol + tape_file("../../escape", b"x") + bytes(4))

# The volume seed (volume/two-folders) is the engine's own volume file,
# written by the batch "newvol Seed / NEWTRK 2 / MKDIR A / MKDIR B"; the
# other seeds of this folder are made above.


# --- CD-Text packs of a lead-in
def crc16(data):
    crc = 0
    for byte in data:
        crc ^= byte << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021 if crc & 0x8000 else crc << 1) & 0xFFFF
    return (~crc) & 0xFFFF


def packs(items):
    out = b""
    for seq, (kind, track, text12) in enumerate(items):
        head = bytes([kind, track, seq, 0]) + text12.ljust(12, b"\0")
        out += head + struct.pack(">H", crc16(head))
    return out


titles = b"Album\0One\0Two\0"
size_info = bytes([0, 1, 2, 0]) + bytes([2] + [0] * 14 + [3]) + bytes([4] + [0] * 7) + bytes([9] + [0] * 7)
cdtext = packs([(0x80, 0, titles[:12]), (0x80, 2, titles[12:]),
                (0x8F, 0, size_info[:12]), (0x8F, 1, size_info[12:24]), (0x8F, 2, size_info[24:])])
put("cdtext", "titles", cdtext)
put("cdtext", "titles-with-header", struct.pack(">HH", len(cdtext) + 2, 0) + cdtext)
# As an earlier version wrote a block left at "Default": 0xFF as the
# character code and the language, the title's UTF-8 bytes as they were.
old_title = "Caf\u00e9\0".encode()
old_size = bytes([0xFF, 1, 1, 0]) + bytes([1] + [0] * 14 + [3]) + bytes([3] + [0] * 7) + \
    bytes([0xFF] + [0] * 7)
put("cdtext", "earlier-default", packs([(0x80, 0, old_title), (0x8F, 0, old_size[:12]),
                                        (0x8F, 1, old_size[12:24]), (0x8F, 2, old_size[24:])]))
# German (0x08) with a genre, the disc's UPC/EAN and track 1's ISRC.
genre = bytes([0, 14]) + b"Jazz\0"
codes = b"0123456789012\0USABC0912345\0"
german_size = bytes([0, 1, 1, 0]) + bytes([0] * 7 + [1] + [0] * 6 + [3, 3]) + \
    bytes([6] + [0] * 7) + bytes([8] + [0] * 7)
put("cdtext", "german-genre-codes",
    packs([(0x87, 0, genre), (0x8E, 0, codes[:12]), (0x8E, 0, codes[12:24]),
           (0x8E, 1, codes[24:]), (0x8F, 0, german_size[:12]), (0x8F, 1, german_size[12:24]),
           (0x8F, 2, german_size[24:])]))
# --- the engine's audio sources, earlier sessions and pseudo-drive tables
def wav(rate, channels, frames):
    data = bytes((i * 37) & 255 for i in range(frames * channels * 2))
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * channels * 2, channels * 2, 16)
    return b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE" + chunk(b"fmt ", fmt) + \
        chunk(b"data", data)


put("audiodecoder", "cd-stereo", wav(44100, 2, 64))
put("audiodecoder", "mono-22050", wav(22050, 1, 64))
# Rates no CD source has: refused before decoding.
put("audiodecoder", "one-hertz", wav(1, 2, 64))
put("pseudotoc", "two-sessions",
    "KELNTOC 1\nstate=appendable\ncapacity=2295104\nnext=4096\n"
    "track=1 0 1000\ntrack=2 2000 500\n")
put("pseudotoc", "unfinished", "KELNTOC 1\nstate=closed\ncapacity=2295104\nnext=0\n"
    "track=1 0 1000\nunfinished=1008 300\n")


# --- a data track's sectors for the file-system probe: records of a sector
# number and its 2048 bytes (see discfilesystems_fuzz.cpp), after a byte
# that picks the track's first sector (0 here)
def fs_record(sector, body):
    return bytes([sector]) + body.ljust(2048, b"\0")[:2048]


def iso_descriptor(kind, escape=b""):
    d = bytearray(2048)
    d[0] = kind
    d[1:7] = b"CD001\x01"
    d[88:88 + len(escape)] = escape
    if kind == 1:
        # The root folder's record: extent 18, one sector.
        root = bytearray(34)
        root[0] = 34
        root[2:6] = struct.pack("<I", 18)
        root[10:14] = struct.pack("<I", 2048)
        root[32] = 1
        d[156:190] = root
    return bytes(d)


def rock_ridge_root():
    # "." with the SP entry and a PX entry in its system use area.
    su = b"SP\x07\x01\xbe\xef\x00" + b"PX\x2c\x01" + bytes(40)
    record = bytearray(34 + len(su))
    record[0] = len(record)
    record[32] = 1
    record[34:] = su
    return bytes(record)


def apm_with_hfs():
    # Driver descriptor (512-byte blocks), then the map's three entries; the
    # HFS+ partition at block 128 (sector 32), its volume header 1024 bytes in.
    head = bytearray(2048)
    head[0:4] = b"ER\x02\x00"
    for i, (start, kind) in enumerate([(1, b"Apple_partition_map"), (64, b"ISO9660_data"),
                                       (128, b"Apple_HFS")], 1):
        e = bytearray(512)
        e[0:2] = b"PM"
        e[4:12] = struct.pack(">II", 3, start)
        e[12:16] = struct.pack(">I", 16)
        e[48:48 + len(kind)] = kind
        head[512 * i:512 * (i + 1)] = e
    return head


put("discfilesystems", "iso-joliet-rockridge",
    b"\0" + fs_record(16, iso_descriptor(1)) + fs_record(17, iso_descriptor(2, b"%/E"))
    + fs_record(19, iso_descriptor(255)) + fs_record(18, rock_ridge_root()))
put("discfilesystems", "udf-bridge",
    b"\0" + fs_record(16, iso_descriptor(1)) + fs_record(17, iso_descriptor(255))
    + fs_record(18, b"\0BEA01\x01") + fs_record(19, b"\0NSR02\x01")
    + fs_record(20, b"\0TEA01\x01"))
put("discfilesystems", "hfs-plus",
    b"\0" + fs_record(0, bytes(apm_with_hfs())) + fs_record(16, iso_descriptor(1))
    + fs_record(17, iso_descriptor(255)) + fs_record(32, b"\0" * 1024 + b"H+\x00\x04"))

# The audiodecoder seed joined.mp3 is a stereo MP3 followed by a mono one
# (ffmpeg's sine source, 0.1 s each, 44100 Hz stereo then 22050 Hz mono);
# the isoimport seeds are genisoimage -R -J images of folders A/B with a
# file, plain and with B's records pointing back at the root (a loop);
# joliet-descriptor-id-damaged.iso is the fuzzer's change of the looped one
# whose Joliet tree loops while its descriptor's "CD001" is damaged (libisofs
# still imported that tree and hung).
# The stillpicture seeds are ffmpeg's colour source as one picture of 16 by
# 8 pixels: red.bmp (`-f lavfi -i color=c=red:size=16x8 -frames:v 1`) and
# blue.jpg the same in blue.

# --- the audio editor's WAV chunk scanner and the program's audio reader
def wav_chunks(fmt_tag, channels, rate, bits, data, before=b"", extensible=False):
    align = channels * bits // 8
    fmt = struct.pack("<HHIIHH", fmt_tag if not extensible else 0xFFFE, channels, rate,
                      rate * align, align, bits)
    if extensible:
        fmt += struct.pack("<HHI", 22, bits, 3) + struct.pack("<H", fmt_tag) + bytes(14)
    body = b"WAVE" + chunk(b"fmt ", fmt) + before + chunk(b"data", data)
    return b"RIFF" + struct.pack("<I", len(body)) + body


put("wavchunks", "cd-stereo", wav(44100, 2, 16))
put("wavchunks", "odd-chunk-before-data",
    wav_chunks(1, 1, 8000, 16, bytes(64), before=chunk(b"LIST", b"INFOabc")))
put("wavchunks", "extensible", wav_chunks(1, 2, 48000, 16, bytes(128), extensible=True))
# Once accepted: a rate no recording has.
put("wavchunks", "one-hertz", wav(1, 2, 64))
put("audioreader", "cd-stereo", wav(44100, 2, 64))
put("audioreader", "mono-8bit", wav_chunks(1, 1, 11025, 8, bytes(range(256))))
# Refused before decoding: 1 Hz, which would become hours of CD audio.
put("audioreader", "one-hertz", wav(1, 2, 64))

# --- tags, read as the converter reads them: a few silent MPEG frames with
# an ID3 version 1 tag, and a WAV file with an INFO list; the files of the
# other families are made by ffmpeg (below).
id3v1 = (b"TAG" + b"Title".ljust(30, b"\0") + b"Artist".ljust(30, b"\0") +
         b"Album".ljust(30, b"\0") + b"1999" + b"Comment".ljust(28, b"\0") + bytes([0, 3, 17]))
put("audiotags", "id3v1-only", (b"\xff\xfb\x90\x64" + bytes(413)) * 3 + id3v1)
put("audiotags", "riff-info",
    wav_chunks(1, 2, 44100, 16, bytes(64),
               before=chunk(b"LIST", b"INFO" + chunk(b"INAM", b"Song\0") + chunk(b"IART", b"Band\0"))))

# --- the engine's state records: a disc's disc.state over the target's track
# files (track01.iso 16 sectors, track02.wav 10, track03.bin 10), and a tray
# file naming the built-in world's drives
put("enginestate", "disc-two-sessions",
    "KELNDISC 2\nmedium=cd\ntype=r\nstate=appendable\ncapacity=359849\nlayers=1\nnext=11436\n"
    "origin=fuzz\n--- disc.cue\nREM SESSION 01\nREM START 0\nFILE \"track01.iso\" BINARY\n"
    "  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\nREM SESSION 02\nREM START 11416\n"
    "FILE \"track02.wav\" WAVE\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n")
put("enginestate", "disc-unfinished",
    "KELNDISC 2\nmedium=cd\ntype=rw\nstate=closed\ncapacity=359849\nlayers=1\nnext=0\n"
    "origin=fuzz\nunfinished=16 500\n--- disc.cue\nREM SESSION 01\nREM START 0\n"
    "FILE \"track03.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n")
put("enginestate", "disc-blank-version-1",
    "KELNDISC 1\nmedium=dvd\ntype=r\nstate=blank\ncapacity=2295104\nlayers=1\nnext=0\n"
    "origin=fuzz\n")
put("enginestate", "trays",
    "KELNTRAYS 1\ncdwriter open -\ndvdwriter closed dvd-r dvd-r2 dvd-rw\nnosuch closed x\n")

# --- foreign images whose kind the class layer guesses: a byte that picks
# the name (0 .iso, 1 .bin, 2 .wav), then the file. An ISO 9660 descriptor at
# sector 16 makes a data image whatever the name and length say: cut short
# (once offered as audio), named .wav, and in raw sectors of mode 1.
def image_with_descriptor(size, head, sectors=17, cut=0):
    body = bytearray(size * sectors)
    body[16 * size:16 * size + len(head) + 7] = head + b"\x01CD001\x01"
    return bytes(body[:len(body) - cut])


raw_sync = b"\x00" + b"\xff" * 10 + b"\x00"
put("imageguess", "iso-cut-short", b"\x00" + image_with_descriptor(2048, b"", cut=1000))
put("imageguess", "iso-named-wav", b"\x02" + image_with_descriptor(2048, b""))
put("imageguess", "raw-mode1-named-bin",
    b"\x01" + image_with_descriptor(2352, raw_sync + b"\0\0\0\x01"))
put("imageguess", "no-descriptor-odd-length", b"\x00" + bytes(2048 * 3 + 5))

# --- batch files as a whole
put("batchfile", "project",
    "# a project\r\nNEWVOL \"My Volume\" 1\r\nNEWTRK 2\r\n\r\nMKDIR A\r\nCOPY \"/a b/c.txt\"\r\n"
    "CLOSEVOL\r\n")
put("batchfile", "unknown-words", "NEWVOL A\nFROBNICATE now\nNEWTRK 2\nWIBBLE\n" + "X\n" * 300)
# A quote a line opens and never closes: refused with the line.
put("batchfile", "open-quote", 'NEWVOL A\nNEWTRK 2\nMKDIR "Open\nMKDIR "Closed" # "\n')

# --- the SCSI layer: a device's answers (12 bytes of head: direction, command
# block length, sense length wanted, data length, buffer and refusal bits,
# SCSI status, host status, driver status, sense bytes given; the command
# block; then the sense bytes and the data)
def scsi_answer(direction, cdb_len, sense_len, buf_len, status, host, driver, cdb, sense, data,
                bits=0):
    head = bytes([direction, cdb_len, sense_len]) + struct.pack("<H", buf_len) + bytes([bits]) + \
        bytes([status]) + struct.pack("<HH", host, driver) + bytes([len(sense)])
    return head + cdb.ljust(16, b"\0") + sense + data


inquiry = bytes([0x12, 0, 0, 0, 36, 0])
put("scsisense", "inquiry", scsi_answer(0x08, 6, 14, 36, 0, 0, 0, inquiry, b"",
                                        bytes([5, 0x80, 5, 0x32]) + b"KELN    FUZZ DRIVE"))
put("scsisense", "check-condition",
    scsi_answer(0x08, 10, 18, 2048, 2, 0, 0x08, bytes([0x28] + [0] * 9),
                bytes([0x70, 0, 3, 0, 0, 0, 0, 10] + [0] * 4 + [0x11, 0] + [0] * 4), b""))
put("scsisense", "timed-out", scsi_answer(0x10, 6, 16, 512, 0, 3, 6, bytes(6), b"", bytes(512)))
put("scsidiscovery", "two-drives-and-a-disk",
    "class/scsi_device/0:0:0:0->devices/disk\n"
    "devices/disk/type=0\ndevices/disk/vendor=ATA\n"
    "class/scsi_device/1:0:0:0/device/type=5\n"
    "class/scsi_device/1:0:0:0/device/vendor=KELN\n"
    "class/scsi_device/1:0:0:0/device/model=DVD WRITER\n"
    "class/scsi_device/1:0:0:0/device/rev=1.0\n"
    "class/scsi_device/1:0:0:0/device/scsi_generic/sg1/\n"
    "class/scsi_device/1:0:0:0/device/block/sr0/queue/max_sectors_kb=512\n"
    "class/scsi_device/2:0:3:0/device/type=1\n"
    "class/scsi_device/2:0:3:0/device/block/st0/\n"
    "class/scsi_device/9:9:99:1/device/type=8\n"
    "class/scsi_device/not-an-address/device/type=5\n")

# --- the driver store: a 16-bit length, the package's description, then
# what replaces the store's record of its references
inf = b"[Version]\r\nSignature=\"$Windows NT$\"\r\nClass=CDROM\r\n[Manufacturer]\r\nKeln=Keln\r\n"
refs = b"{A}\tApp A\tKeln ASPI Drivers\tKeln Software\n{b}\tB\n\n\t\n"
put("driverpackage", "package", struct.pack("<H", len(inf)) + inf + refs)
put("driverpackage", "no-version-section", struct.pack("<H", 12) + b"[Strings]\r\nA")

# The audiotags seeds id3.mp3, vorbis.ogg, info.wav, comments.flac and
# attributes.wma are ffmpeg's sine source for 0.05 s in one channel with the
# title, artist, album, date 1999, track 3, genre and comment set
# (`-metadata`); audioreader/joined.mp3 is audiodecoder's seed. The
# mpegprobe seeds are ffmpeg's test picture for one frame at 16x16 pixels
# (tiny-mpeg1.mpg, `-c:v mpeg1video -f mpeg`), a PAL Video CD frame with its
# sound (pal-vcd.mpg, `-target pal-vcd -t 0.04`) and an NTSC SVCD still
# (ntsc-svcd-still.mpg, `-target ntsc-svcd -frames:v 1 -an`).


# --- files of the WAV family whose INFO list claims 2 GiB, in each form the
# decoders open (RIFX big-endian; RF64 and BW64 with the 64-bit sizes of
# their ds64 chunk): a few hundred bytes that cost the decoder 2 GiB, until
# the readers refused them; as an MPEG stream or a still picture too, which
# the decoder library takes by its content, whatever the name.
def wave_of_form(form, list_claim=0, ds64_claim=0, ds64_sizes=0, frames=64):
    order = ">" if form == b"RIFX" else "<"
    wide = form in (b"RF64", b"BW64")
    audio = frames * 4
    body = b"WAVE"
    if wide:
        ds64 = struct.pack("<QQQI", 0, audio, frames, ds64_sizes)
        body += b"ds64" + struct.pack("<I", ds64_claim or len(ds64)) + ds64
    body += b"fmt " + struct.pack(order + "IHHIIHH", 16, 1, 2, 44100, 44100 * 4, 4, 16)
    body += b"data" + struct.pack(order + "I", 0xFFFFFFFF if wide else audio) + bytes(audio)
    info = b"INFOINAM" + struct.pack(order + "I", 4) + b"Song"
    body += b"LIST" + struct.pack(order + "I", list_claim or len(info)) + info
    out = bytearray(form + struct.pack(order + "I", 0xFFFFFFFF if wide else len(body)) + body)
    if wide:
        out[20:28] = struct.pack("<Q", len(out) - 8)
    return bytes(out)


for target in ("audiodecoder", "audioreader"):
    for form in (b"RIFX", b"RF64", b"BW64"):
        put(target, form.decode().lower() + "-list-claims-2gib", wave_of_form(form, 0x7D000020))
    put(target, "rf64-ds64-claims-2gib", wave_of_form(b"RF64", ds64_claim=0x7D000020))
    put(target, "bw64-ds64-lists-sizes-it-lacks", wave_of_form(b"BW64", ds64_sizes=1000))
put("mpegprobe", "wav-list-claims-2gib", wave_of_form(b"RIFF", 0x7D000020))
put("stillpicture", "wav-list-claims-2gib", wave_of_form(b"RIFF", 0x7D000020))


# --- ISO images whose folders the image library would read over and over:
# each folder of a chain leads to the next through one record and, in a
# part the check did not read, through many more, so the library walked
# every path of the chain (its records a folder to the power of its
# depth). In the first the folder's own "." record claims a second sector
# that its parent's record leaves out; in the second the further records
# carry Rock Ridge's "relocated" mark in an image without Rock Ridge, which
# the library then walks as plain folders.
def iso_both32(v):
    return struct.pack("<I", v) + struct.pack(">I", v)


def iso_record(name, extent, length, folder, system_use=b""):
    pad = b"\0" if len(name) % 2 == 0 else b""
    body = iso_both32(extent) + iso_both32(length) + bytes([100, 1, 1, 0, 0, 0, 0]) + \
        bytes([2 if folder else 0, 0, 0]) + struct.pack("<H", 1) + struct.pack(">H", 1) + \
        bytes([len(name)]) + name + pad + system_use
    record = bytes([0, 0]) + body
    record += b"\0" * (len(record) % 2)
    return bytes([len(record)]) + record[1:]


def iso_folder_chain(levels, fan, dot_claims_two_sectors, further_named_dot=False):
    first = 18
    step = 2 if dot_claims_two_sectors else 1
    total = first + step * levels + 1
    image = bytearray(total * 2048)
    pvd = bytearray(2048)
    pvd[0:7] = b"\x01CD001\x01"
    pvd[80:88] = iso_both32(total)
    pvd[120:132] = struct.pack("<H", 1) + struct.pack(">H", 1) + struct.pack("<H", 1) + \
        struct.pack(">H", 1) + struct.pack("<H", 2048) + struct.pack(">H", 2048)
    pvd[156:190] = iso_record(b"\0", first, 2048, True)
    pvd[881] = 1
    image[16 * 2048:17 * 2048] = pvd
    image[17 * 2048:17 * 2048 + 7] = b"\xffCD001\x01"
    for level in range(levels + 1):
        at = first + step * level
        parent = at - step if level else at
        own = 4096 if dot_claims_two_sectors and level < levels else 2048
        records = [iso_record(b"\0", at, own, True), iso_record(b"\1", parent, 2048, True)]
        further = []
        if level < levels:
            records.append(iso_record(b"A", at + step, 2048, True))
            further = [iso_record(b"\0" if further_named_dot else b"B%02d" % n, at + step,
                                  2048, True, b"" if dot_claims_two_sectors else b"RE\x04\x01")
                       for n in range(fan)]
        if dot_claims_two_sectors:
            sectors = [b"".join(records), b"".join(further)] if further else [b"".join(records)]
        else:
            sectors = [b"".join(records + further)]
        for n, sector in enumerate(sectors):
            image[(at + n) * 2048:(at + n) * 2048 + len(sector)] = sector
    return bytes(image)


put("isoimport", "folders-read-over-and-over.iso", iso_folder_chain(8, 40, True))
put("isoimport", "relocated-marks-without-rock-ridge.iso", iso_folder_chain(8, 20, False))
# An entry named as "." is, among the others: the library failed on it
# part-way and kept what it had read.
put("isoimport", "entry-named-as-dot.iso", iso_folder_chain(1, 1, False, True))
