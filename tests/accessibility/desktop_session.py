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
import tempfile
import time

# A test that cannot set its desktop up says so with this exit code, which
# CTest reports as skipped.
SKIP = 77

LAUNCHER_PATHS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")


class MissingTool(Exception):
    pass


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
        try:
            self._start_x()
            self._start_session_bus()
            self._start_accessibility_bus()
            self._start_window_manager()
        except BaseException:
            self.close()
            raise

    # Each piece of the desktop -------------------------------------------------

    def _spawn(self, args, **kwargs):
        process = subprocess.Popen(args, env=self.env, stdin=subprocess.DEVNULL, start_new_session=True, **kwargs)
        self._processes.append(process)
        return process

    def _start_x(self):
        # Xvfb picks a free display itself and writes its number to the pipe.
        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                    pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number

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

        def running():
            if process.poll() is not None:
                with open(log_path) as log:
                    raise RuntimeError(f"openbox ended with {process.returncode}: {log.read().strip()}")
            # The number of desktops is published by a running window manager only.
            return self.xdotool("get_num_desktops", check=False).returncode == 0

        wait_until(running, 30, "openbox")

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

    def close(self):
        # Last started, first ended: the program before the buses it talks to.
        for process in reversed(self._processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    continue
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
        for process in self._processes:
            if process.stdout:
                process.stdout.close()
        self._processes.clear()
        self._scratch.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False
