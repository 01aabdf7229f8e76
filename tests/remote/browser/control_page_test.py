#!/usr/bin/python3
"""The control page in a real browser: headless Chromium opens it from the
application, which drives the simulator; a click on a preview source and on
TAKE reaches the device, and the page's tally follows the device's reports.
When the application goes away, the page says so.

Usage: control_page_test.py APP SIM [SCREENSHOT.png]
"""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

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


def get_state(base):
    with urllib.request.urlopen(base + "api/v1/state", timeout=5) as answer:
        return json.load(answer)


def wait_for(what, test):
    deadline = time.monotonic() + WAIT_S
    last = None
    while time.monotonic() < deadline:
        try:
            last = test()
            if last:
                return last
        except OSError as error:  # the server not up yet
            last = error
        time.sleep(0.1)
    raise AssertionError(f"{what}: not seen in {WAIT_S} s (last: {last!r})")


def main():
    app_built, sim_path = sys.argv[1], sys.argv[2]
    screenshot = sys.argv[3] if len(sys.argv) > 3 else None
    work = tempfile.mkdtemp(prefix="varnel-page-")
    sim = app = browser = None
    try:
        # Beyond this computer only with a token: refused before anything starts.
        refused = subprocess.run([app_built, "--remote-listen", "0.0.0.0"], capture_output=True, text=True,
                                 env=dict(os.environ, QT_QPA_PLATFORM="offscreen", ASAN_OPTIONS="detect_leaks=0"),
                                 timeout=WAIT_S)
        assert refused.returncode == 2 and "only with an access token" in refused.stderr, refused

        sim = Process([sim_path, "--tcp", "--tcp-port", "0", "--model", "VRK610"])
        sim_port = sim.wait_line(r"^tcp 127\.0\.0\.1:(\d+)").group(1)

        # The application reads its settings next to itself: a copy in the
        # work folder, told to reach the simulator over TCP.
        app_path = os.path.join(work, "varnelserie")
        shutil.copy(app_built, app_path)
        with open(os.path.join(work, "VarnelSerie.ini"), "w", newline="") as ini:
            ini.write(f"VERSION_INI_FILE=V0004\r\nIpRemotePort={sim_port}\r\n"
                      "IpRemoteAddress=127.0.0.1\r\nConType=CON_TCP\r\n")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", ASAN_OPTIONS="detect_leaks=0")
        app = Process([app_path, "--remote-port", "0"], env=env, cwd=work, stream="stderr")
        base = app.wait_line(r"remote control at (http://127\.0\.0\.1:\d+/)").group(1)
        wait_for("the device connected and recognised",
                 lambda: (s := get_state(base))["link"] == "connected" and s["model"] == "VRK610")

        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=1000,760"):
            options.add_argument(flag)
        browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        browser.get(base)
        wait = WebDriverWait(browser, WAIT_S)

        def source(bus, n):
            return browser.find_element(By.CSS_SELECTOR, f'[data-bus="{bus}"] button[data-input="{n}"]')

        wait.until(lambda b: source("preview", 3).is_enabled())
        assert browser.find_element(By.ID, "link").text == "Device connected"
        names = [b.text for b in browser.find_elements(By.CSS_SELECTOR, '[data-bus="main"] button')]
        assert names == [i["name"] for i in get_state(base)["inputs"]], names

        source("preview", 3).click()
        wait.until(lambda b: source("preview", 3).get_attribute("data-tally") == "preview")
        assert source("main", 3).get_attribute("data-tally") == "preview"
        assert any(i["input"] == 3 and i["preview"] for i in get_state(base)["inputs"])

        browser.find_element(By.ID, "take").click()
        wait.until(lambda b: source("main", 3).get_attribute("data-tally") == "main")
        assert any(i["input"] == 3 and i["main"] for i in get_state(base)["inputs"])

        if screenshot:
            browser.save_screenshot(screenshot)

        # The application goes away: the page says so plainly.
        app.stop()
        wait.until(lambda b: "cannot be reached" in b.find_element(By.ID, "notice").text)
        assert browser.find_element(By.ID, "link").text == "Application not reached"
        assert not source("main", 3).is_enabled() and not browser.find_element(By.ID, "take").is_enabled()
        assert source("main", 3).get_attribute("data-tally") == ""
        print("control page: sources, TAKE and tally followed the device; the lost application was shown")
        return 0
    except Exception:
        if app:
            print("--- application's standard error:\n" + app.tail(), file=sys.stderr)
        if sim:
            print("--- simulator:\n" + sim.tail(), file=sys.stderr)
        if browser:
            print("--- page:\n" + browser.page_source[:4000], file=sys.stderr)
        raise
    finally:
        if browser:
            browser.quit()
        for p in (app, sim):
            if p:
                p.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
