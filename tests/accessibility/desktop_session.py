"""A private desktop for reading the program as a screen reader does.

Starts an X server (Xvfb), a D-Bus session bus of its own, the accessibility
bus with its registry, and openbox as window manager; then the program, with
Qt's AT-SPI bridge switched on. Everything started here is ended by close(),
also when a check fails half-way.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# A test that cannot set its desktop up says so with this exit code, which
# CTest reports as skipped.
SKIP = 77

LAUNCHER_PATHS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")


class MissingTool(Exception):
    pass


class DesktopFailed(RuntimeError):
    """The X server or the window manager did not come up; the message says why."""


def wait_until(condition, timeout, what, step=None):
    """Polls `condition` until it returns something true, or fails after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise TimeoutError("timed out waiting for " + what)
        if step:
            step()
        else:
            time.sleep(0.02)


def bus_launcher():
    for path in LAUNCHER_PATHS:
        if os.access(path, os.X_OK):
            return path
    raise MissingTool("at-spi-bus-launcher (package at-spi2-core)")


def require_tools():
    for tool, package in (("Xvfb", "xvfb"), ("dbus-daemon", "dbus-daemon"), ("openbox", "openbox"),
                          ("xdotool", "xdotool")):
        if shutil.which(tool) is None:
            raise MissingTool(f"{tool} (package {package})")
    bus_launcher()


class DesktopSession:
    def __init__(self):
        require_tools()
        self._processes = []
        self._scratch = tempfile.TemporaryDirectory(prefix="tarvosil-a11y-")
        self.env = {key: value for key, value in os.environ.items()
                    if not key.startswith(("DBUS_", "AT_SPI_", "XDG_", "QT_", "WAYLAND"))}
        runtime = os.path.join(self._scratch.name, "runtime")
        os.mkdir(runtime, 0o700)
        self.env.update({
            "XDG_RUNTIME_DIR": runtime,
            "HOME": self._scratch.name,
            "LC_ALL": "C.UTF-8",
            "NO_AT_BRIDGE": "0",
        })
        # A display taken or lost between Xvfb's choice and the window
        # manager's start gets one more try, on a fresh display.
        for attempt in (1, 2):
            try:
                self._start(attempt)
                break
            except DesktopFailed as failure:
                self._end_all()
                if attempt == 2:
                    self.close()
                    raise
                print(f"desktop_session: {failure}\ntrying once more", file=sys.stderr)
            except BaseException:
                self.close()
                raise

    def _start(self, attempt):
        self._start_x(attempt)
        self._start_session_bus()
        self._start_accessibility_bus()
        self._start_window_manager()

    # Each piece of the desktop -------------------------------------------------

    def _spawn(self, args, **kwargs):
        process = subprocess.Popen(args, env=self.env, stdin=subprocess.DEVNULL, start_new_session=True, **kwargs)
        self._processes.append(process)
        return process

    def _start_x(self, attempt):
        # Xvfb picks a free display itself and writes its number to the pipe
        # once it accepts connections; what it says goes to a log. The display
        # must then answer. -noreset keeps the server from resetting when the
        # probe, its only client, leaves, which refuses the next client.
        self._xvfb_log = os.path.join(self._scratch.name, f"xvfb-{attempt}.log")
        read_end, write_end = os.pipe()
        with open(self._xvfb_log, "w") as log:
            self._xvfb = self._spawn(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=log, stderr=subprocess.STDOUT)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise DesktopFailed("Xvfb gave no display number\n" + self.x_server_report())
        self.env["DISPLAY"] = ":" + number

        def answers():
            if self._xvfb.poll() is not None:
                raise DesktopFailed(f"Xvfb ended after taking display :{number}\n" + self.x_server_report())
            return self.xdotool("getdisplaygeometry", check=False).returncode == 0

        try:
            wait_until(answers, 10, f"display :{number} to answer")
        except TimeoutError as timeout:
            raise DesktopFailed(f"{timeout}\n" + self.x_server_report()) from None

    def x_server_report(self):
        """Whether Xvfb still runs, or how it ended, and its log."""
        try:
            # A server that closed its pipe may need a moment to be reaped.
            status = self._xvfb.wait(timeout=1)
        except subprocess.TimeoutExpired:
            status = None
        if status is None:
            state = "Xvfb is still running"
        elif status < 0:
            state = f"Xvfb was killed by signal {-status}"
        else:
            state = f"Xvfb exited with status {status}"
        with open(self._xvfb_log) as log:
            text = log.read().strip()
        return f"{state}; its log ({self._xvfb_log}):\n{text or '(empty)'}"

    def _start_session_bus(self):
        process = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                              stdout=subprocess.PIPE, text=True)
        address = process.stdout.readline().strip()
        if not address:
            raise RuntimeError("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def _start_accessibility_bus(self):
        # The launcher owns org.a11y.Bus on the session bus; the registry is
        # started on the accessibility bus when a client first asks for it.
        self._spawn([bus_launcher(), "--launch-immediately"], stderr=subprocess.DEVNULL)
        wait_until(lambda: self._bus_name_owned("org.a11y.Bus"), 20, "the accessibility bus")

    def _bus_name_owned(self, name):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.NameHasOwner", "string:" + name],
            env=self.env, capture_output=True, text=True)
        return result.returncode == 0 and "boolean true" in result.stdout

    def _start_window_manager(self):
        log_path = os.path.join(self._scratch.name, "openbox.log")
        with open(log_path, "w") as log:
            process = self._spawn(["openbox", "--sm-disable"], stdout=log, stderr=subprocess.STDOUT)

        def report(what):
            with open(log_path) as log:
                text = log.read().strip()
            return f"{what}; openbox's log:\n{text or '(empty)'}\n{self.x_server_report()}"

        def running():
            if process.poll() is not None:
                raise DesktopFailed(report(f"openbox ended with {process.returncode}"))
            # The number of desktops is published by a running window manager only.
            return self.xdotool("get_num_desktops", check=False).returncode == 0

        try:
            wait_until(running, 30, "openbox")
        except TimeoutError as timeout:
            raise DesktopFailed(report(str(timeout))) from None

    # What the tests use ---------------------------------------------------------

    def export(self):
        """Points this process's own AT-SPI client at the private buses."""
        for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            os.environ[key] = self.env[key]
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)

    def start_program(self, executable, extra_env=None):
        env = dict(self.env)
        env.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1", "QT_QPA_PLATFORM": "xcb"})
        env.update(extra_env or {})
        process = subprocess.Popen([executable], env=env, stdin=subprocess.DEVNULL, start_new_session=True,
                                   cwd=os.path.dirname(executable))
        self._processes.append(process)
        return process

    def start(self, args, **kwargs):
        return self._spawn(args, **kwargs)

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(args)}: {result.stderr.strip()}")
        return result

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "20", text)

    @staticmethod
    def _end(process):
        if process.poll() is not None:
            return
        try:
            os.killpg(process.pid, signal.SIGTERM)
        except ProcessLookupError:
            return
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()

    def _end_all(self):
        # Last started, first ended: the program before the buses it talks to.
        for process in reversed(self._processes):
            self._end(process)
        for process in self._processes:
            if process.stdout:
                process.stdout.close()
        self._processes.clear()

    def close(self):
        self._end_all()
        self._scratch.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False
