# An FTP server on pyftpdlib with what the test asks of it beyond pyftpdlib's own command: one that,
# as many servers do, refuses to rename a file onto one that exists (--no-replace), or one that
# closes a session idle for the seconds given (--idle-limit).
# Run by the system's Python: ftp_server.py [options] <address> <folder> <user> <password>.
# It serves the folder to the one account on a free port and logs as pyftpdlib's own command does,
# ">>> starting FTP server on <address>:<port>" included.
import argparse
import errno
import os
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.log import config_logging, logger
from pyftpdlib.servers import FTPServer


class NoReplaceFS(AbstractedFS):
    def rename(self, src, dst):
        if os.path.lexists(dst):
            raise OSError(errno.EEXIST, os.strerror(errno.EEXIST))
        super().rename(src, dst)


# The sessions open, each with the time of its last command or transfer.
sessions = {}


class IdleLimitHandler(FTPHandler):
    # pyftpdlib's own idle timer (its `timeout`) moves its deadline inside the scheduler's heap and
    # is then missed after a transfer: a session that listed a folder was never closed. The limit is
    # kept by the loop in main() instead.
    timeout = None

    def handle(self):
        sessions[self] = time.monotonic()
        super().handle()

    def found_terminator(self):
        sessions[self] = time.monotonic()
        super().found_terminator()

    def _on_dtp_close(self):
        sessions[self] = time.monotonic()
        super()._on_dtp_close()

    def close(self):
        sessions.pop(self, None)
        super().close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--no-replace", action="store_true")
    parser.add_argument("--idle-limit", type=float)
    parser.add_argument("address")
    parser.add_argument("folder")
    parser.add_argument("user")
    parser.add_argument("password")
    options = parser.parse_args()
    config_logging()
    authorizer = DummyAuthorizer()
    authorizer.add_user(options.user, options.password, options.folder, perm="elradfmwMT")
    handler = IdleLimitHandler if options.idle_limit is not None else FTPHandler
    handler.authorizer = authorizer
    if options.no_replace:
        handler.abstracted_fs = NoReplaceFS
    server = FTPServer((options.address, 0), handler)
    if options.idle_limit is None:
        server.serve_forever()
        return
    logger.info(">>> starting FTP server on %s:%s, pid=%i <<<", server.address[0], server.address[1], os.getpid())
    while True:
        server.ioloop.loop(timeout=0.1, blocking=False)
        now = time.monotonic()
        for session, last in list(sessions.items()):
            # A transfer under way is no idleness.
            if session.data_channel is None and now - last > options.idle_limit:
                sessions.pop(session, None)
                session.handle_timeout()


if __name__ == "__main__":
    main()
