# An FTP server on pyftpdlib that, as many servers do, refuses to rename a file onto one that
# exists. Run by the system's Python: no_replace_ftp_server.py <address> <folder> <user> <password>.
# It serves the folder to the one account on a free port and logs as pyftpdlib's own command does,
# ">>> starting FTP server on <address>:<port>" included.
import errno
import os
import sys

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
    address, folder, user, password = sys.argv[1:5]
    config_logging()
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, folder, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.abstracted_fs = NoReplaceFS
    FTPServer((address, 0), handler).serve_forever()


if __name__ == "__main__":
    main()
