#!/usr/bin/python3
"""An FTP server for tests on 127.0.0.1, on a port the system chooses.

Usage: ftpserver.py HOME USER PASSWORD [LIFETIME_SECONDS]

Prints the port on its first line, then serves until it is stopped or its
lifetime ends. Names of files steer the faults it can show:
  SIZE of a name starting "huge" answers "213 5000000000";
  STOR of a name starting "refused" answers "552";
  STOR of a name starting "dropped" closes the connection without an answer.
Files whose name starts "discard" are counted, not stored.
"""
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


class DiscardingDTP(DTPHandler):
    def __init__(self, sock, cmd_channel):
        super().__init__(sock, cmd_channel)

    def handle_read(self):
        if getattr(self.file_obj, "name", "").rsplit("/", 1)[-1].startswith("discard"):
            chunk = self.recv(self.ac_in_buffer_size)
            if chunk:
                self.tot_bytes_received += len(chunk)
            return
        super().handle_read()


class FaultyHandler(FTPHandler):
    dtp_handler = DiscardingDTP

    def ftp_SIZE(self, path):
        if path.rsplit("/", 1)[-1].startswith("huge"):
            self.respond("213 5000000000")
            return
        return super().ftp_SIZE(path)

    def ftp_STOR(self, file, mode="w"):
        name = file.rsplit("/", 1)[-1]
        if name.startswith("refused"):
            self.respond("552 Storage refused.")
            return
        if name.startswith("dropped"):
            self.close()
            return
        return super().ftp_STOR(file, mode)


def main():
    home, user, password = sys.argv[1:4]
    lifetime = float(sys.argv[4]) if len(sys.argv) > 4 else 600.0
    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, home, perm="elradfmwMT")
    FaultyHandler.authorizer = authorizer
    FaultyHandler.banner = "Test server ready."
    FaultyHandler.auth_failed_timeout = 0
    server = FTPServer(("127.0.0.1", 0), FaultyHandler)
    print(server.socket.getsockname()[1], flush=True)
    server.ioloop.call_later(lifetime, server.close_all)
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
