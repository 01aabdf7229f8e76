#!/usr/bin/python3
"""Show control and tally against the simulator: the application started with
--osc-port and --tally-tsl; an OSC message puts an input on preview, the device
reports it, and both the OSC feedback and the TSL UMD packet of that input say
so. The OSC and TSL bytes are written here by hand from the formats, so that
the test does not share the application's encoders.

Usage: osc_tally_test.py APP SIM
"""

import socket
import struct
import sys

from varnel_run import WAIT_S, Show, wait_for


def osc_string(text):
    data = text.encode() + b"\0"
    return data + b"\0" * (-len(data) % 4)


def osc_message(path, *ints):
    return osc_string(path) + osc_string("," + "i" * len(ints)) + b"".join(struct.pack(">i", v) for v in ints)


def osc_read(data):
    """Path and int32/string arguments of one message."""
    def string_at(at):
        end = data.index(b"\0", at)
        return data[at:end].decode(), end + 1 + (-(end + 1) % 4)
    path, at = string_at(0)
    types, at = string_at(at)
    args = []
    for t in types[1:]:
        if t == "i":
            args.append(struct.unpack(">i", data[at:at + 4])[0])
            at += 4
        elif t == "s":
            value, at = string_at(at)
            args.append(value)
    return path, args


def udp_socket():
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", 0))
    s.settimeout(0.05)
    return s


def drain(s):
    got = []
    try:
        while True:
            got.append(s.recvfrom(65536)[0])
    except (socket.timeout, BlockingIOError):
        return got


def main():
    app_built, sim_path = sys.argv[1], sys.argv[2]
    tally = udp_socket()
    show_control = udp_socket()
    tally_port = tally.getsockname()[1]
    with Show(app_built, sim_path, ["--osc-port", "0", "--tally-tsl", f"127.0.0.1:{tally_port}"]) as show:
        osc_port = int(show.app.wait_line(r"OSC on 127\.0\.0\.1 port (\d+)").group(1))
        heard = []

        def hear():
            heard.extend(osc_read(d) for d in drain(show_control))
            return heard

        def subscribed_link():
            show_control.sendto(osc_message("/varnel/subscribe"), ("127.0.0.1", osc_port))
            return any(p == "/varnel/link" and a == ["connected"] for p, a in hear())
        wait_for("the device connected, told by OSC feedback", subscribed_link)

        packets = []

        def display(index):
            """Control word of the last TSL packet for display `index` (byte count, version, flags,
            screen, then index, control, length, text)."""
            packets.extend(drain(tally))
            for p in reversed(packets):
                count, version, flags, screen, idx, control, length = struct.unpack("<HBBHHHH", p[:12])
                assert count == len(p) - 2 and version == 0 and screen == 0 and length == len(p) - 12, p
                if idx == index:
                    return control, p[12:].decode("utf-16-le" if flags & 1 else "ascii")
            return None

        wait_for("a TSL packet for every input", lambda: all(display(i) for i in range(8)))
        assert display(0)[1] == "Input 1", display(0)

        show_control.sendto(osc_message("/varnel/preview", 3), ("127.0.0.1", osc_port))
        wait_for("OSC feedback: input 3 on preview",
                 lambda: ("/varnel/tally/preview", [3]) in hear())
        # Right tally green and text tally green, full brightness.
        wait_for("the TSL packet of input 3 on preview", lambda: (display(2) or (None,))[0] == 0xCA)

        show_control.sendto(osc_message("/varnel/main", 99), ("127.0.0.1", osc_port))  # no such input: dropped
        show_control.sendto(b"\x00garbage", ("127.0.0.1", osc_port))
        show_control.sendto(osc_message("/varnel/main", 3), ("127.0.0.1", osc_port))
        wait_for("OSC feedback: input 3 on main", lambda: ("/varnel/tally/main", [3]) in hear())
        wait_for("the TSL packet of input 3 on main and preview", lambda: (display(2) or (None,))[0] == 0xD6)
        print("OSC moved the device and its feedback and the TSL tally followed the device's reports")
    return 0


if __name__ == "__main__":
    sys.exit(main())
