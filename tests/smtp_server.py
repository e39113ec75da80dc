#!/usr/bin/python3
"""A real SMTP server for the mail tests (Debian's python3-aiosmtpd).

Listens on 127.0.0.1 on a free port, offers STARTTLS with the given certificate, requires TLS
before AUTH and accepts one user and password (any other gets 535). Prints "PORT <n>" once it listens. Each message
received is written to OUT (its bytes as the server got them after the DATA command) and
OUT.env (envelope: sender, recipients, authenticated user, TLS), each file renamed into place
whole. Ends when its standard input closes.
"""
import argparse
import asyncio
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def write_whole(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


class Handler:
    def __init__(self, out):
        self.out = out

    async def handle_DATA(self, server, session, envelope):
        login = getattr(session, "accepted_login", "")
        env = "FROM %s\nTO %s\nAUTH %s\nTLS %s\n" % (
            envelope.mail_from, " ".join(envelope.rcpt_tos), login, "yes" if session.ssl else "no")
        write_whole(self.out, envelope.original_content)
        write_whole(self.out + ".env", env.encode())
        return "250 Message accepted for delivery"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    args = parser.parse_args()

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        if ok:
            session.accepted_login = args.user
        # Not "handled": the server itself answers a refusal with 535.
        return AuthResult(success=ok, handled=False)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)

    def factory():
        return SMTP(Handler(args.out), decode_data=False, hostname="smtp.test", tls_context=context,
                    require_starttls=True, auth_required=True, auth_require_tls=True,
                    authenticator=authenticator, loop=loop)

    server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
    port = server.sockets[0].getsockname()[1]
    print("PORT %d" % port, flush=True)

    stop = loop.create_future()
    loop.add_reader(sys.stdin.fileno(), lambda: stop.done() or (not sys.stdin.buffer.read1(4096) and stop.set_result(None)))
    loop.run_until_complete(stop)
    server.close()
    loop.run_until_complete(server.wait_closed())


if __name__ == "__main__":
    main()
