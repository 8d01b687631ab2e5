"""A pyftpdlib server sharing one folder with one user, with explicit TLS (AUTH TLS) on offer,
required, or not on offer at all, logging every command it receives.

Usage: tlsftpserver.py ROOT USER PASSWORD offered|required|none [CERTIFICATE KEY]
Prints pyftpdlib's "starting FTP server on 127.0.0.1:PORT" once it accepts connections. Besides
pyftpdlib's own lines ("<- AUTH TLS", "<- USER name", "<- PASS ******"), the log says for each
USER and PASS whether it came over TLS or in clear.
"""
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

root, user, password, mode = sys.argv[1:5]


def announcing(base):
    class Handler(base):
        def process_command(self, cmd, *args, **kwargs):
            if cmd in ("USER", "PASS"):
                secure = getattr(self, "_ssl_established", False)
                self.log("%s arrived %s" % (cmd, "over TLS" if secure else "in clear"))
            base.process_command(self, cmd, *args, **kwargs)

    return Handler


class DataHandler(TLS_DTPHandler):
    # libcurl shakes hands on a protected data connection as soon as it is connected, before the
    # transfer command, as real servers allow; pyftpdlib would take the early bytes for a client
    # that went away and close the connection.
    def readable(self):
        return self._ssl_accepting or TLS_DTPHandler.readable(self)


if mode == "none":
    handler = announcing(FTPHandler)
else:
    handler = announcing(TLS_FTPHandler)
    handler.certfile = sys.argv[5]
    handler.keyfile = sys.argv[6]
    handler.dtp_handler = DataHandler
    if mode == "required":
        handler.tls_control_required = True
        handler.tls_data_required = True

authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
handler.authorizer = authorizer
handler.passive_ports = None

logging.basicConfig(level=logging.DEBUG, stream=sys.stdout, format="%(message)s")
server = FTPServer(("127.0.0.1", 0), handler)
server.serve_forever()
