"""An SMTP server for the integration tests, on 127.0.0.1 and a port of its own.

Prints "PORT <n>" when it listens. What the client sends is written to the folder
given with --out: msg-<n>.eml (the message), msg-<n>.env (the sender and the
recipients, one a line), helo.log (the EHLO names), auth.log (one line per
login attempt, "ok" or "refused") and options.log (the MAIL parameters of each
message, one line each).

The recipient's or sender's address picks a failure, so that one server can show a
failure and then take the next message:
  sender fail-mail-<code>@...     MAIL is answered with <code>
  recipient fail-rcpt-<code>@...  RCPT is answered with <code>
  recipient fail-data-<code>@...  the end of DATA is answered with <code>
  recipient drop-data@...         the connection is dropped in the middle of DATA

With --delay the server takes that many seconds over each message, like a slow one;
with --max-tls it offers no TLS version newer than the one given.
"""

import argparse
import asyncio
import os
import signal
import socket
import ssl

from aiosmtpd.smtp import SMTP, AuthResult


def code_of(address, prefix):
    local = address.split("@")[0]
    if local.startswith(prefix):
        return int(local[len(prefix):len(prefix) + 3])
    return None


class Recorder:
    def __init__(self, out, delay=0):
        self.out = out
        self.delay = delay
        self.count = 0

    def append(self, name, line):
        with open(os.path.join(self.out, name), "a", encoding="utf-8") as f:
            f.write(line + "\n")

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        session.host_name = hostname
        self.append("helo.log", hostname)
        return responses

    async def handle_MAIL(self, server, session, envelope, address, options):
        code = code_of(address, "fail-mail-")
        if code:
            return "%d 4.3.0 sender %s turned away for the test" % (code, address)
        envelope.mail_from = address
        envelope.mail_options.extend(options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, options):
        code = code_of(address, "fail-rcpt-")
        if code:
            return "%d 5.1.1 <%s>: recipient unknown" % (code, address)
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        for rcpt in envelope.rcpt_tos:
            code = code_of(rcpt, "fail-data-")
            if code:
                return "%d 5.6.0 message refused for the test" % code
        if self.delay > 0:
            await asyncio.sleep(self.delay)
        self.count += 1
        self.append("options.log", " ".join(envelope.mail_options))
        base = os.path.join(self.out, "msg-%d" % self.count)
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        with open(base + ".env", "w", encoding="utf-8") as f:
            f.write("\n".join([envelope.mail_from] + envelope.rcpt_tos) + "\n")
        return "250 2.0.0 queued as %d" % self.count


class TestSMTP(SMTP):
    async def smtp_DATA(self, arg):
        if any(r.startswith("drop-data@") for r in self.envelope.rcpt_tos):
            await self.push("354 End data with <CR><LF>.<CR><LF>")
            await self._reader.read(100)
            self.transport.close()
            return
        await super().smtp_DATA(arg)


class Silent(asyncio.Protocol):
    """Takes the connection and never says a word."""

    def connection_made(self, transport):
        self.transport = transport


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--tls", choices=["none", "starttls", "implicit"], default="none")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--auth", choices=["none", "any", "plain", "login"], default="none")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--auth-optional", action="store_true", help="offer AUTH without demanding it")
    parser.add_argument("--silent", action="store_true")
    parser.add_argument("--delay", type=float, default=0, help="seconds taken over each message")
    parser.add_argument("--no-smtputf8", action="store_true", help="do not offer SMTPUTF8")
    parser.add_argument("--max-tls", choices=["1.1", "1.2", "1.3"], default="1.3",
                        help="the newest TLS version offered")
    args = parser.parse_args()

    recorder = Recorder(args.out, args.delay)
    context = None
    if args.tls != "none":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
        if args.max_tls == "1.1":
            # Old versions need the old ciphers, which OpenSSL keeps at level 0 only.
            context.set_ciphers("DEFAULT:@SECLEVEL=0")
            context.minimum_version = ssl.TLSVersion.TLSv1
        context.maximum_version = {"1.1": ssl.TLSVersion.TLSv1_1, "1.2": ssl.TLSVersion.TLSv1_2,
                                   "1.3": ssl.TLSVersion.TLSv1_3}[args.max_tls]

    def authenticator(server, session, envelope, mechanism, data):
        ok = data.login.decode() == args.user and data.password.decode() == args.password
        recorder.append("auth.log", "%s %s" % (mechanism, "ok" if ok else "refused"))
        return AuthResult(success=ok, handled=False)

    excluded = {"plain": ["LOGIN"], "login": ["PLAIN"]}.get(args.auth, [])

    def factory():
        if args.silent:
            return Silent()
        return TestSMTP(
            recorder,
            hostname="test.server",
            tls_context=context if args.tls == "starttls" else None,
            authenticator=authenticator if args.auth != "none" else None,
            auth_required=args.auth != "none" and not args.auth_optional,
            auth_require_tls=False,
            auth_exclude_mechanism=excluded,
            enable_SMTPUTF8=not args.no_smtputf8,
        )

    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind(("127.0.0.1", 0))
    sock.listen(128)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(
        loop.create_server(factory, sock=sock, ssl=context if args.tls == "implicit" else None))
    loop.add_signal_handler(signal.SIGTERM, loop.stop)
    print("PORT %d" % sock.getsockname()[1], flush=True)
    loop.run_forever()
    server.close()


if __name__ == "__main__":
    main()
