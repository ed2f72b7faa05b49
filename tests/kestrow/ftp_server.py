# An FTP server on pyftpdlib with what the test asks of it beyond pyftpdlib's own command: one that,
# as many servers do, refuses to rename a file onto one that exists (--no-replace), or one that
# closes a session idle for the seconds given (--idle-limit; pyftpdlib's own waits 300 s).
# Run by the system's Python: ftp_server.py [options] <address> <folder> <user> <password>.
# It serves the folder to the one account on a free port and logs as pyftpdlib's own command does,
# ">>> starting FTP server on <address>:<port>" included.
import argparse
import errno
import os

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.log import config_logging
from pyftpdlib.servers import FTPServer


class NoReplaceFS(AbstractedFS):
    def rename(self, src, dst):
        if os.path.lexists(dst):
            raise OSError(errno.EEXIST, os.strerror(errno.EEXIST))
        super().rename(src, dst)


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

    class Handler(FTPHandler):
        pass

    Handler.authorizer = authorizer
    if options.no_replace:
        Handler.abstracted_fs = NoReplaceFS
    if options.idle_limit is not None:
        Handler.timeout = options.idle_limit
    FTPServer((options.address, 0), Handler).serve_forever()


if __name__ == "__main__":
    main()
