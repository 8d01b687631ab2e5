"""An FTP server that logs anyone in and breaks every upload after its first bytes.

Usage: faultyftpserver.py stall|drop
Prints "listening on 127.0.0.1:PORT" once it accepts connections.
"""
import socket
import sys
import threading
import time

MODE = sys.argv[1]


def reply(control, text):
    control.sendall((text + "\r\n").encode("utf-8"))


def session(control):
    passive = None
    try:
        reader = control.makefile("rb")
        reply(control, "220 ready")
        for raw in reader:
            line = raw.decode("utf-8", "replace").strip()
            verb = line.split(" ", 1)[0].upper()
            if verb == "USER":
                reply(control, "331 password please")
            elif verb == "PASS":
                reply(control, "230 logged in")
            elif verb == "PWD":
                reply(control, '257 "/" is the current directory')
            elif verb in ("CWD", "CDUP"):
                reply(control, "250 ok")
            elif verb == "TYPE":
                reply(control, "200 ok")
            elif verb in ("EPSV", "PASV"):
                passive = socket.socket()
                # A small window, so that the client's sending stalls as soon as this side stops
                # reading.
                passive.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
                passive.bind(("127.0.0.1", 0))
                passive.listen(1)
                port = passive.getsockname()[1]
                if verb == "EPSV":
                    reply(control, "229 Entering Extended Passive Mode (|||%d|)" % port)
                else:
                    reply(control, "227 Entering Passive Mode (127,0,0,1,%d,%d)" % (port >> 8, port & 255))
            elif verb == "STOR" and passive is not None:
                reply(control, "150 go ahead")
                data, _ = passive.accept()
                received = 0
                while received < 65536:
                    chunk = data.recv(4096)
                    if not chunk:
                        break
                    received += len(chunk)
                if MODE == "drop":
                    data.close()
                    control.shutdown(socket.SHUT_RDWR)
                    control.close()
                    return
                while True:
                    time.sleep(60)
            elif verb == "QUIT":
                reply(control, "221 bye")
                return
            elif verb in ("MKD", "RMD", "SIZE", "MDTM"):
                reply(control, "550 not here")
            else:
                reply(control, "502 not implemented")
    except OSError:
        pass
    finally:
        try:
            control.close()
        except OSError:
            pass


def main():
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    print("listening on 127.0.0.1:%d" % server.getsockname()[1], flush=True)
    while True:
        control, _ = server.accept()
        threading.Thread(target=session, args=(control,), daemon=True).start()


main()
