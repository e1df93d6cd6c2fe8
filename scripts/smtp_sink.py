"""A local SMTP server for the demonstration: listens on 127.0.0.1, prints
"PORT <n>" once it listens, and keeps every message it receives as a numbered
.eml file (with its recipients in a .rcpt file) in the folder given with --out.
With --delay it takes that many seconds over each message, like a slow server."""

import argparse
import asyncio
import os
import signal

from aiosmtpd.controller import Controller


class KeepMessages:
    def __init__(self, out, delay):
        self.out = out
        self.delay = delay
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        if self.delay > 0:
            await asyncio.sleep(self.delay)
        self.count += 1
        name = os.path.join(self.out, "msg-%04d.eml" % self.count)
        with open(name, "wb") as f:
            f.write(envelope.original_content)
        with open(name[:-4] + ".rcpt", "w", encoding="utf-8") as f:
            f.write("\n".join(envelope.rcpt_tos) + "\n")
        return "250 Message accepted"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--delay", type=float, default=0)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    controller = Controller(KeepMessages(args.out, args.delay), hostname="127.0.0.1", port=args.port)
    if args.port == 0:
        # Controller wants a fixed port: take a free one first.
        import socket
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        controller.port = s.getsockname()[1]
        s.close()
    controller.start()
    print("PORT %d" % controller.port, flush=True)
    loop = asyncio.new_event_loop()
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, loop.stop)
    loop.run_forever()
    controller.stop()


if __name__ == "__main__":
    main()
