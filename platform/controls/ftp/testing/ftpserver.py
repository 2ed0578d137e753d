#!/usr/bin/python3
"""An FTP server for tests on 127.0.0.1, on a port the system chooses.

Usage: ftpserver.py HOME USER PASSWORD [LIFETIME_SECONDS]

Prints the port on its first line, then serves until it is stopped or its
lifetime ends. Besides USER, these logins take the same password and home
and show a fault of their own:
  "elsewhere"   passive replies name 127.0.0.2, where nothing listens;
  "pasv-short"  passive replies hold two numbers only;
  "pasv-big"    passive replies hold numbers over 255;
  "norename"    may not rename;
  "nomlsd"      MLSD is answered "502";
  "nosize"      SIZE is answered "502".
Names of files and folders steer the other faults:
  SIZE of a name starting "huge" answers "213 5000000000";
  STOR of a name starting "refused" answers "552";
  STOR of a name starting "dropped" closes the connection without an answer;
  STOR of a name starting "stall" is never read;
  STOR of a name starting "no226" is stored but never answered;
  STOR of a name starting "short" keeps the first 100 bytes only;
  NLST and MLSD of a folder whose name starts "endless" never end.
Files whose name starts "discard" are counted, not stored; SIZE and
renames of them answer from the count.
"""
import logging
import os
import re
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

FAULT_USERS = {"elsewhere", "pasv-short", "pasv-big", "norename", "nomlsd", "nosize"}
SHORT_KEEP = 100
discarded = {}


def starts(path, prefix):
    return os.path.basename(path.rstrip("/")).startswith(prefix)


class FaultyDTP(DTPHandler):
    def name(self):
        return getattr(self.file_obj, "name", "") or ""

    def readable(self):
        if self.receive and starts(self.name(), "stall"):
            return False
        return super().readable()

    def handle_read(self):
        name = self.name()
        if starts(name, "discard") or starts(name, "short"):
            chunk = self.recv(self.ac_in_buffer_size)
            if not chunk:
                self.transfer_finished = True
                return
            self.tot_bytes_received += len(chunk)
            if starts(name, "discard"):
                discarded[name] = discarded.get(name, 0) + len(chunk)
            else:
                kept = self.tot_bytes_received - len(chunk)
                if kept < SHORT_KEEP:
                    self.file_obj.write(chunk[:SHORT_KEEP - kept])
            return
        super().handle_read()

    handle_read_event = handle_read


class Endless:
    line = b"type=file;size=1; endless-entry-with-a-rather-long-name\r\n" * 1000

    def more(self):
        return self.line


class FaultyHandler(FTPHandler):
    dtp_handler = FaultyDTP

    def user(self):
        return getattr(self, "username", None) or ""

    def stored_name(self):
        channel = self.data_channel
        return channel.name() if channel is not None else ""

    def respond(self, resp, logfun=logging.debug):
        if resp.startswith("227 "):
            if self.user() == "elsewhere":
                resp = re.sub(r"\(\d+,\d+,\d+,\d+,", "(127,0,0,2,", resp)
            elif self.user() == "pasv-short":
                resp = "227 Entering passive mode (1,2)."
            elif self.user() == "pasv-big":
                resp = re.sub(r"\(\d+,\d+,\d+,\d+,", "(999,0,0,1,", resp)
        if resp.startswith("226") and starts(self.stored_name(), "no226"):
            return
        super().respond(resp, logfun)

    def ftp_SIZE(self, path):
        if self.user() == "nosize":
            self.respond("502 Command not implemented.")
            return
        if starts(path, "huge"):
            self.respond("213 5000000000")
            return
        if path in discarded:
            self.respond("213 %d" % discarded[path])
            return
        return super().ftp_SIZE(path)

    def ftp_RNTO(self, path):
        source = self._rnfr
        done = super().ftp_RNTO(path)
        if source in discarded:
            discarded[path] = discarded.pop(source)
        return done

    def ftp_STOR(self, file, mode="w"):
        if starts(file, "refused"):
            self.respond("552 Storage refused.")
            return
        if starts(file, "dropped"):
            self.close()
            return
        discarded.pop(file, None)
        return super().ftp_STOR(file, mode)

    def ftp_NLST(self, path):
        if starts(path, "endless"):
            self.push_dtp_data(Endless(), isproducer=True, cmd="NLST")
            return path
        return super().ftp_NLST(path)

    def ftp_MLSD(self, path):
        if self.user() == "nomlsd":
            self.respond("502 Command not implemented.")
            return
        if starts(path, "endless"):
            self.push_dtp_data(Endless(), isproducer=True, cmd="MLSD")
            return path
        return super().ftp_MLSD(path)


def main():
    home, user, password = sys.argv[1:4]
    lifetime = float(sys.argv[4]) if len(sys.argv) > 4 else 600.0
    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, home, perm="elradfmwMT")
    for fault in sorted(FAULT_USERS):
        authorizer.add_user(fault, password, home,
                            perm="elradmwMT" if fault == "norename" else "elradfmwMT")
    FaultyHandler.authorizer = authorizer
    FaultyHandler.banner = "Test server ready."
    FaultyHandler.auth_failed_timeout = 0
    server = FTPServer(("127.0.0.1", 0), FaultyHandler)
    print(server.socket.getsockname()[1], flush=True)
    server.ioloop.call_later(lifetime, server.close_all)
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
