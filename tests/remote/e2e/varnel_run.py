"""The application and the simulator as child processes, for the end-to-end
tests of the remote surfaces: their output kept and waited on by pattern, the
application started from a copy next to a settings file that points it at the
simulator, and waits on a state rather than on time.
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time

WAIT_S = 60


class Process:
    """A child process whose output lines are kept, and waited on by pattern."""

    def __init__(self, argv, env=None, cwd=None, stream="stdout"):
        self.lines = []
        self.cond = threading.Condition()
        self.proc = subprocess.Popen(argv, env=env, cwd=cwd, text=True, errors="replace",
                                     stdout=subprocess.PIPE if stream == "stdout" else subprocess.DEVNULL,
                                     stderr=subprocess.PIPE if stream == "stderr" else subprocess.STDOUT)
        pipe = self.proc.stdout if stream == "stdout" else self.proc.stderr
        threading.Thread(target=self._read, args=(pipe,), daemon=True).start()

    def _read(self, pipe):
        for line in pipe:
            with self.cond:
                self.lines.append(line.rstrip("\n"))
                self.cond.notify_all()

    def wait_line(self, pattern):
        regex = re.compile(pattern)
        deadline = time.monotonic() + WAIT_S
        with self.cond:
            while True:
                for line in self.lines:
                    found = regex.search(line)
                    if found:
                        return found
                left = deadline - time.monotonic()
                if left <= 0 or self.proc.poll() is not None:
                    raise AssertionError(f"no line matching {pattern!r}; output:\n" + "\n".join(self.lines[-40:]))
                self.cond.wait(left)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    def tail(self):
        return "\n".join(self.lines[-40:])


def wait_for(what, test):
    """Polls `test` until it gives something true; OSError counts as not yet."""
    deadline = time.monotonic() + WAIT_S
    last = None
    while time.monotonic() < deadline:
        try:
            last = test()
            if last:
                return last
        except OSError as error:
            last = error
        time.sleep(0.05)
    raise AssertionError(f"{what}: not seen in {WAIT_S} s (last: {last!r})")


def app_env():
    return dict(os.environ, QT_QPA_PLATFORM="offscreen", ASAN_OPTIONS="detect_leaks=0")


class Show:
    """varnel-sim as a VRK610 on a free TCP port, and the application connected
    to it with `arguments`; both stopped on exit, with their output printed when
    the block fails."""

    def __init__(self, app_built, sim_path, arguments):
        self.app_built, self.sim_path, self.arguments = app_built, sim_path, arguments
        self.work = tempfile.mkdtemp(prefix="varnel-e2e-")
        self.sim = self.app = None

    def __enter__(self):
        self.sim = Process([self.sim_path, "--tcp", "--tcp-port", "0", "--model", "VRK610"])
        sim_port = self.sim.wait_line(r"^tcp 127\.0\.0\.1:(\d+)").group(1)
        app_path = os.path.join(self.work, "varnelserie")
        shutil.copy(self.app_built, app_path)
        with open(os.path.join(self.work, "VarnelSerie.ini"), "w", newline="") as ini:
            ini.write(f"VERSION_INI_FILE=V0004\r\nIpRemotePort={sim_port}\r\n"
                      "IpRemoteAddress=127.0.0.1\r\nConType=CON_TCP\r\n")
        self.app = Process([app_path] + self.arguments, env=app_env(), cwd=self.work, stream="stderr")
        return self

    def stop_app(self):
        self.app.stop()

    def __exit__(self, kind, value, trace):
        if kind is not None:
            import sys
            print("--- application's standard error:\n" + self.app.tail() if self.app else "", file=sys.stderr)
            print("--- simulator:\n" + self.sim.tail() if self.sim else "", file=sys.stderr)
        for p in (self.app, self.sim):
            if p:
                p.stop()
        shutil.rmtree(self.work, ignore_errors=True)
        return False
