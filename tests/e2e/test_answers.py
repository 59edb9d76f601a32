"""End-to-end tests of the kiosk's own answers to the visitor: the large panel over the page
for a blocked address (gone on a touch, its Back and Home buttons), and the kiosk's own page for
a page that cannot be loaded (a refused connection, a name that resolves nowhere, a certificate
nobody signed, a server error of the home page), which tries the page again until it loads.

The name that resolves nowhere fails at once in run_e2e.sh's network namespace, which has no
name server to ask; the TLS server's certificate is made for the run."""

import os
import re
import subprocess
import tempfile
import time
import unittest

import harness as h

BLOCKED_TEXT = ("This address is not available on this terminal. Please ask the staff at the "
                "desk if you need it.")
LOAD_ERROR_TEXT = "Sorry, this page cannot be shown right now."
PAPER = (0xFF, 0xFF, 0xE1)       # the blocked panel
ERROR_PAGE = (0xF4, 0xF4, 0xF4)  # the kiosk's page for a page that cannot be loaded
GREEN = (0x2E, 0x9D, 0x4F)       # the allowed page's block
RETRY_SECONDS = 5
PAGE_CENTRE = ((h.PAGE_AREA[0] + h.PAGE_AREA[2]) // 2, (h.PAGE_AREA[1] + h.PAGE_AREA[3]) // 2)

display = server = tls_server = None
DEAD_PORT = RECOVERING_PORT = None


def setUpModule():
    global display, server, tls_server, DEAD_PORT, RECOVERING_PORT
    display = h.XDisplay().start()
    server = h.WebServer().start()
    folder = tempfile.mkdtemp(prefix="plintor-e2e-tls-")
    tls_server = h.WebServer().start(certificate=h.self_signed_certificate(folder))
    DEAD_PORT, RECOVERING_PORT = h.free_tcp_port(), h.free_tcp_port()
    server.add_page("/failing-frame.html", '<!doctype html><link rel="stylesheet" href="/style.css">'
                    f'<iframe style="top:20px" src="http://127.0.0.1:{DEAD_PORT}/frame.html"></iframe>')
    # A page that sends itself to new addresses nothing answers, as fast as it can for 3 s.
    server.add_page("/failing-loop.html", "<!doctype html><script>let n = 0; const loop = setInterval(() => "
                    f"{{ location.href = 'http://127.0.0.1:{DEAD_PORT}/loop?' + n++; "
                    "if (n == 300) clearInterval(loop); }, 10);</script>")


def tearDownModule():
    h.stop_everything()


def url(path):
    return server.url(path)


def paper_box(image, colour=PAPER):
    """The bounds (left, top, right, bottom) of colour inside the page area, or None."""
    left, top, right, bottom = h.PAGE_AREA
    xs, ys = [], []
    for y in range(top, bottom, 2):
        for x in range(left, right, 2):
            if h.near(image.pixel(x, y), colour, 8):
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs) + 2, max(ys) + 2) if xs else None


class AnswerCase(h.KioskTestCase):
    @classmethod
    def setUpClass(cls):
        config = {
            "Button1Width": 120, "Button1URL": url("/index.html"), "Button1Caption": "Home",
            "MsgBlocked": BLOCKED_TEXT, "BlockedHintSeconds": 600, "MsgLoadError": LOAD_ERROR_TEXT,
            "RetrySeconds": RETRY_SECONDS, "KillExplorer": "False", "ProgressIndicator": "False",
        }
        whitelist = [f"http://127.0.0.1:{server.port}/*", f"http://*127.0.0.1:{DEAD_PORT}/*",
                     f"http://127.0.0.1:{RECOVERING_PORT}/*", f"https://127.0.0.1:{tls_server.port}/*",
                     "http://nowhere.test*"]
        blacklist = [f"http://127.0.0.1:{server.port}/blocked*"]
        cls.start_shared_kiosk(h.Kiosk(display, config=config, whitelist=whitelist, blacklist=blacklist,
                                       name="answers"), url("/index.html"))

    def wait_panel(self, what):
        """The blocked panel's bounds once it shows."""
        box = h.poll_until(lambda: paper_box(display.capture()), 5, 0.2)
        if box is None:
            self.kiosk.fail(f"{what}: no blocked panel appeared")
        return box

    def wait_panel_gone(self, what, timeout=5):
        if h.poll_until(lambda: display.capture().colour_share(PAPER, h.PAGE_AREA) < 0.01, timeout, 0.2) is None:
            self.kiosk.fail(f"{what}: the blocked panel stayed")

    def error_page_share(self):
        return display.capture().colour_share(ERROR_PAGE, h.PAGE_AREA, tolerance=4)  # not the pages' white

    def wait_error_page(self, shown, what, timeout=10):
        if h.poll_until(lambda: (self.error_page_share() > 0.8) == shown, timeout, 0.2) is None:
            self.kiosk.fail(f"{what}: the kiosk's page was {'not ' if shown else ''}shown")

    def blocked_panel(self, what):
        """Opens a blocked address and returns the panel's bounds."""
        since = self.kiosk.mark()
        self.kiosk.send_navigate(url("/blocked.html"))
        self.kiosk.wait_navigation(url("/blocked.html"), False, since=since)
        return self.wait_panel(what)


class BlockedPanelTests(AnswerCase):
    def test_the_panel_is_large_centred_and_goes_on_a_touch(self):
        self.kiosk.open_page(url("/index.html"))
        point = h.page_to_screen(220, 140)  # the blocked link
        since = self.kiosk.mark()
        display.click(*point)
        self.kiosk.wait_navigation(url("/blocked.html"), False, since=since)
        left, top, right, bottom = self.wait_panel("a blocked link")
        display.screenshot("blocked-panel")
        self.expect(right - left >= 600 and bottom - top >= 200, f"the panel is small: {right - left} x {bottom - top}")
        centre = ((left + right) // 2, (top + bottom) // 2)
        self.expect(all(abs(a - b) <= 4 for a, b in zip(centre, PAGE_CENTRE)),
                    f"the panel is not centred over the page: its centre is {centre}, not {PAGE_CENTRE}")
        time.sleep(1.5)  # untouched, it stays (its time is 600 s)
        self.expect(paper_box(display.capture()) is not None, "the panel went without a touch")
        since = self.kiosk.mark()
        display.click(PAGE_CENTRE[0], top + 30)  # on the panel, off its buttons
        self.wait_panel_gone("a touch on the panel")
        self.expect(not self.kiosk.find_log(r"^BeforeNavigate: ", since), "the touch reached the page below the panel")

    def test_back_and_home_act_and_dismiss(self):
        for path in ("/index.html", "/history-a.html", "/history-b.html"):
            self.kiosk.open_page(url(path))
        cases = [  # button, where it lies in the row of two, the page it opens
            ("Back", -1, "/history-a.html"),
            ("Home", 1, "/index.html"),
        ]
        for button, side, target in cases:
            with self.subTest(button=button):
                left, top, right, bottom = self.blocked_panel(button)
                # Two buttons of 180 with 24 between, centred, the panel's padding below them.
                x, y = PAGE_CENTRE[0] + side * (12 + 90), bottom - 2 - 24 - 32
                since = self.kiosk.mark()
                display.click(x, y)
                self.wait_panel_gone(button)
                self.kiosk.wait_loaded(url(target), since=since)


class LoadErrorTests(AnswerCase):
    def expect_kiosk_page(self, address, logged, kind, shot):
        since = self.kiosk.mark()
        self.kiosk.send_navigate(address)
        entry = self.kiosk.wait_log(
            rf"^LoadError: {re.escape(logged)} \({kind}\), next try in {RETRY_SECONDS} s$", 30, since)
        self.expect(self.kiosk.find_log(rf"^NavigateError: {re.escape(logged)}$", since),
                    "the failure has no NavigateError entry")
        self.wait_error_page(True, address)
        display.screenshot(shot)
        return entry

    def test_pages_that_cannot_be_loaded_get_the_kiosks_page(self):
        cases = [  # what, address, as the log shows it, kind
            ("refused", f"http://visitor:secret@127.0.0.1:{DEAD_PORT}/gone.html",
             f"http://visitor@127.0.0.1:{DEAD_PORT}/gone.html", "refused"),
            ("unknown-host", "http://nowhere.test/", "http://nowhere.test/", "name not found"),
            ("certificate", tls_server.url("/allowed.html"), tls_server.url("/allowed.html"), "certificate"),
        ]
        since = self.kiosk.mark()
        for what, address, logged, kind in cases:
            with self.subTest(what=what):
                self.expect_kiosk_page(address, logged, kind, f"load-error-{what}")
                self.expect(not any("secret" in entry.text for entry in self.kiosk.read_log()),
                            "a password reached the log")
                # Going elsewhere takes the kiosk's page away, and its tries with it.
                since = self.kiosk.mark()
                self.kiosk.open_page(url("/allowed.html"))
                self.wait_error_page(False, f"{what}: a page loaded after it")
                time.sleep(1.1)  # failures get one entry a second: the next one's address would only be counted
        self.expect(not tls_server.paths(), f"a page was fetched past the certificate: {tls_server.paths()}")
        # No try comes after the visitor went elsewhere: one would within RetrySeconds.
        time.sleep(RETRY_SECONDS + 2)
        self.expect(not self.kiosk.find_log(r"^(LoadError|NavigateError): ", since),
                    "a page was tried again after the visitor went elsewhere")

    def test_the_page_comes_back_by_itself(self):
        address = f"http://127.0.0.1:{RECOVERING_PORT}/allowed.html"
        entry = self.expect_kiosk_page(address, address, "refused", "load-error-before-recovery")
        # Tries that fail the same way are counted, not logged one by one.
        time.sleep(RETRY_SECONDS * 2 + 1)
        self.expect(len(self.kiosk.find_log(r"^(LoadError|NavigateError): ", entry.index)) == 1 and
                    not self.kiosk.find_log(r"^BeforeNavigate: ", entry.index + 1),
                    "the tries were logged one by one")
        recovering = h.WebServer().start(port=RECOVERING_PORT)
        self.addCleanup(recovering.stop)
        self.kiosk.wait_log(rf"^LoadRecovered: {re.escape(address)} \(after \d+ tr(y|ies)\)$",
                            RETRY_SECONDS * 3, entry.index)
        self.kiosk.wait_loaded(address, since=entry.index)
        self.kiosk.wait_colour((320, 270), GREEN, "the page that came back is not shown")
        self.wait_error_page(False, "the page came back")

    def test_a_failing_frame_gets_no_kiosk_page(self):
        since = self.kiosk.mark()
        self.kiosk.open_page(url("/failing-frame.html"))
        time.sleep(2)  # the frame's failure comes after the page: nothing tells that it came
        self.expect(not self.kiosk.find_log(r"^LoadError: ", since), "a frame's failure was taken for the page's")
        self.expect(self.error_page_share() < 0.1, "the kiosk's page covers a page whose frame failed")

    def test_a_page_failing_in_a_loop_does_not_flood_the_log(self):
        since = self.kiosk.mark()
        self.kiosk.send_navigate(url("/failing-loop.html"))
        self.kiosk.wait_log(r"^BeforeNavigate: .*/loop\?299 ", 20, since)
        self.kiosk.wait_log(r"^LoadError: \(\d+ more failed loads?\)$", 5, self.kiosk.mark())
        failures = self.kiosk.find_log(r"^(LoadError|NavigateError): ", since)
        self.expect(len(failures) <= 2 * 8, f"{len(failures)} failure entries for 300 failed loads in about 3 s")
        self.kiosk.open_page(url("/index.html"))
        time.sleep(1.1)  # the count's entry starts a second of its own, in which a failure is only counted


class HomeServerErrorTests(h.KioskTestCase):
    def test_a_failing_home_page_is_answered_and_comes_back(self):
        home_server = h.WebServer().start()
        self.addCleanup(home_server.stop)
        home_server.add_page("/home.html", "<h1>Busy</h1>", status=503)
        home = home_server.url("/home.html")
        config = {"Button1Width": 120, "Button1URL": home, "Button1Caption": "Home",
                  "RetrySeconds": RETRY_SECONDS, "KillExplorer": "False", "ProgressIndicator": "False"}
        kiosk = self.start_own_kiosk(h.Kiosk(display, config=config, whitelist=[f"http://127.0.0.1:{home_server.port}/*"],
                                             name="home-error"), None)
        entry = kiosk.wait_log(rf"^LoadError: {re.escape(home)} \(server error 503\), next try in {RETRY_SECONDS} s$",
                               30)
        if h.poll_until(lambda: display.capture().colour_share(ERROR_PAGE, h.PAGE_AREA, tolerance=4) > 0.8,
                        10, 0.2) is None:
            kiosk.fail("the server's error page is shown instead of the kiosk's")
        display.screenshot("load-error-home-503")
        home_server.add_page("/home.html", '<link rel="stylesheet" href="/style.css"><div class="block" '
                             'style="background:#2e9d4f"></div>')
        kiosk.wait_log(rf"^LoadRecovered: {re.escape(home)} \(after \d+ tr(y|ies)\)$", RETRY_SECONDS * 3, entry.index)
        kiosk.wait_colour((320, 270), GREEN, "the home page that came back is not shown")


class IdleReturnTests(h.KioskTestCase):
    def test_the_idle_return_goes_home_and_takes_the_kiosks_page_away(self):
        home = url("/index.html")
        config = {"Button1Width": 120, "Button1URL": home, "Button1Caption": "Home", "AutoReturn": 1,
                  "ReturnWarning": 0, "RetrySeconds": 3600, "KillExplorer": "False", "ProgressIndicator": "False"}
        kiosk = self.start_own_kiosk(h.Kiosk(display, config=config, name="idle-error",
                                             whitelist=[f"http://127.0.0.1:{server.port}/*",
                                                        f"http://127.0.0.1:{DEAD_PORT}/*"]), home)
        since = kiosk.mark()
        kiosk.send_navigate(f"http://127.0.0.1:{DEAD_PORT}/gone.html")
        kiosk.wait_log(r"^LoadError: .*/gone\.html \(refused\)", 20, since)
        if h.poll_until(lambda: display.capture().colour_share(ERROR_PAGE, h.PAGE_AREA, tolerance=4) > 0.8,
                        10, 0.2) is None:
            kiosk.fail("the kiosk's page was not shown")
        entry = kiosk.wait_log(r"^Return to home page$", 90, since)
        kiosk.wait_loaded(home, since=entry.index - 3)
        if h.poll_until(lambda: display.capture().colour_share(ERROR_PAGE, h.PAGE_AREA, tolerance=4) < 0.1,
                        10, 0.2) is None:
            kiosk.fail("the kiosk's page stayed after the idle return")


def alone_on_loopback():
    """Whether this runs as root in a network of its own with only a loopback device and no
    default route (run_e2e.sh's), where a route may come and go without touching the machine's."""
    if os.geteuid() != 0:
        return False
    links = subprocess.run(["ip", "-o", "link"], capture_output=True, text=True, timeout=10).stdout.splitlines()
    routes = subprocess.run(["ip", "route"], capture_output=True, text=True, timeout=10).stdout
    return len(links) == 1 and ": lo:" in links[0] and "default" not in routes


class NetworkReturnTests(h.KioskTestCase):
    def test_a_network_that_comes_back_is_tried_at_once(self):
        if not alone_on_loopback():
            raise unittest.SkipTest("needs run_e2e.sh's private network namespace to add a default route")
        port = h.free_tcp_port()
        address = f"http://127.0.0.1:{port}/allowed.html"
        config = {"Button1Width": 120, "Button1URL": url("/index.html"), "Button1Caption": "Home",
                  "RetrySeconds": 3600, "KillExplorer": "False", "ProgressIndicator": "False"}
        kiosk = self.start_own_kiosk(h.Kiosk(display, config=config, name="network-back",
                                             whitelist=[f"http://127.0.0.1:{server.port}/*",
                                                        f"http://127.0.0.1:{port}/*"]), url("/index.html"))
        since = kiosk.mark()
        kiosk.send_navigate(address)
        kiosk.wait_log(rf"^LoadError: {re.escape(address)} \(refused\)", 20, since)
        display.screenshot("load-error-offline")
        recovering = h.WebServer().start(port=port)
        self.addCleanup(recovering.stop)
        # A default route is what the system's network monitor takes for a network.
        h.run_tool(["ip", "route", "add", "default", "dev", "lo"])
        self.addCleanup(subprocess.run, ["ip", "route", "del", "default", "dev", "lo"], check=False, timeout=10)
        kiosk.wait_log(rf"^LoadRecovered: {re.escape(address)} \(after 1 try\)$", 15, since)


if __name__ == "__main__":
    unittest.main()
