#!/usr/bin/python3
"""The control page in a real browser: headless Chromium opens it from the
application, which drives the simulator; a click on a preview source and on
TAKE reaches the device, and the page's tally follows the device's reports.
When the application goes away, the page says so.

Usage: control_page_test.py APP SIM [SCREENSHOT.png]
"""

import json
import subprocess
import sys
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

from varnel_run import WAIT_S, Show, app_env, wait_for


def get_state(base):
    with urllib.request.urlopen(base + "api/v1/state", timeout=5) as answer:
        return json.load(answer)


def main():
    app_built, sim_path = sys.argv[1], sys.argv[2]
    screenshot = sys.argv[3] if len(sys.argv) > 3 else None

    # Beyond this computer only with a token: refused before anything starts.
    refused = subprocess.run([app_built, "--remote-listen", "0.0.0.0"], capture_output=True, text=True,
                             env=app_env(), timeout=WAIT_S)
    assert refused.returncode == 2 and "only with an access token" in refused.stderr, refused

    browser = None
    with Show(app_built, sim_path, ["--remote-port", "0"]) as show:
        try:
            base = show.app.wait_line(r"remote control at (http://127\.0\.0\.1:\d+/)").group(1)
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
            show.stop_app()
            wait.until(lambda b: "cannot be reached" in b.find_element(By.ID, "notice").text)
            assert browser.find_element(By.ID, "link").text == "Application not reached"
            assert not source("main", 3).is_enabled() and not browser.find_element(By.ID, "take").is_enabled()
            assert source("main", 3).get_attribute("data-tally") == ""
            print("control page: sources, TAKE and tally followed the device; the lost application was shown")
        except Exception:
            if browser:
                print("--- page:\n" + browser.page_source[:4000], file=sys.stderr)
            raise
        finally:
            if browser:
                browser.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
