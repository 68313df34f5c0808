#!/usr/bin/env python3
"""Copy-to-durable-file times of clipboard collectors, side by side in one run.

Run by scripts/measure-capture-burst.sh on its Xvfb server. Every program is measured the same
way: xclip copies a text, a watcher (zazirev_minimal_collector --owners) notes when the new
owner holds the clipboard, and the clock stops when the program's file holds the text. Starting
xclip and feeding it the text are therefore not counted.

  copy_to_file.py latency WATCHER PROGRAM...   20 small copies into pads of 0.1, 1 and 10 MB
  copy_to_file.py single WATCHER PROGRAM...    one copy of 10 MB and one of 50 MB, 5 times each

PROGRAM is NAME=KIND:ARGUMENT, KIND one of
  zazirev:BINARY   the whole program on a throwaway profile, its category file watched
  copyq:           CopyQ (its history file, saved at once: save_delay_ms_on_item_added=0)
  minimal:BINARY   zazirev_minimal_collector: read the text, write it durably, nothing else
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TIMEOUT_S = 60


def monotonic_ms():
    return time.monotonic() * 1000.0


class Watcher:
    """The moment each new owner took the clipboard, from the owners-only collector."""

    def __init__(self, binary):
        self.process = subprocess.Popen([binary, "--owners"], stdout=subprocess.PIPE)
        self.fd = self.process.stdout.fileno()
        self.pending = b""
        while b"ready\n" not in self.pending:
            self.pending += os.read(self.fd, 4096)
        self.pending = self.pending.split(b"ready\n", 1)[1]
        os.set_blocking(self.fd, False)

    def owner_times(self):
        try:
            while chunk := os.read(self.fd, 4096):
                self.pending += chunk
        except BlockingIOError:
            pass
        lines = self.pending.split(b"\n")
        self.pending = lines.pop()
        return [float(line.split()[1]) for line in lines if line.startswith(b"owner ")]

    def close(self):
        self.process.kill()
        self.process.wait()


def contains_at(path, marker, where):
    """Whether the file holds marker in its first or last 64 KiB."""
    try:
        with open(path, "rb") as f:
            if where == "tail":
                f.seek(max(0, os.path.getsize(path) - 65536))
            return marker in f.read(65536)
    except FileNotFoundError:
        return False


def copy_and_time(watcher, data, path, marker, where):
    """Copies data with xclip; ms from the owner change to marker in path, or None."""
    watcher.owner_times()  # earlier owners are not this copy's
    xclip = subprocess.Popen(["xclip", "-selection", "clipboard", "-i"], stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    xclip.stdin.write(data)
    xclip.stdin.close()
    started = time.monotonic()
    owned = []
    while not contains_at(path, marker, where):
        owned += watcher.owner_times()
        if time.monotonic() - started > TIMEOUT_S:
            xclip.wait()
            return None
        time.sleep(0.0005)
    done = monotonic_ms()
    xclip.wait()
    owned += watcher.owner_times()
    return done - owned[0] if owned else None


class Collector:
    """A program that keeps copies in a file of its own, in a private home."""

    where = "tail"  # where the newest copy is in that file

    def __init__(self):
        self.home = tempfile.mkdtemp()
        self.process = None

    def rss_mb(self):
        return None

    def ask_to_end(self):
        self.process.kill()

    def stop(self):
        if self.process:
            self.ask_to_end()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            self.process = None

    def close(self):
        self.stop()
        shutil.rmtree(self.home, ignore_errors=True)


class Zazirev(Collector):
    def __init__(self, binary):
        super().__init__()
        self.binary = binary
        self.path = os.path.join(self.home, "Documents", "Zazirev", "My clipboard.txt")
        for sub in (".config", "Documents", "run"):
            os.makedirs(os.path.join(self.home, sub), exist_ok=True)
        os.chmod(os.path.join(self.home, "run"), 0o700)
        # One orderly first run, so that later starts show no welcome box.
        self.start()
        box = wait_window("^Zazirev$")
        subprocess.run(["xdotool", "windowfocus", "--sync", box, "key", "Return"], check=False)
        time.sleep(1)
        self.stop()

    def env(self):
        env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=self.home + "/.config",
                   XDG_DATA_HOME=self.home + "/.local/share", XDG_RUNTIME_DIR=self.home + "/run",
                   QT_QPA_PLATFORM="xcb")
        env.pop("XDG_DOCUMENTS_DIR", None)
        return env

    def start(self):
        self.process = subprocess.Popen([self.binary], env=self.env(), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)

    def ask_to_end(self):
        self.process.terminate()

    def run_on_pad(self, mb):
        line = b"an earlier capture, kept in the pad " + b"x" * 60 + b"\r\n"
        with open(self.path, "wb") as f:
            f.write(b"\xef\xbb\xbf[My clipboard.txt]\r\n" + line * int(mb * 1e6 / len(line)))
        self.start()
        wait_window("Zazirev - a clipboard monitor")
        time.sleep(1)

    def rss_mb(self):
        with open(f"/proc/{self.process.pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS"):
                    return int(line.split()[1]) // 1024
        return None


class CopyQ(Collector):
    where = "head"  # the newest item is first in its history file

    def __init__(self, _):
        super().__init__()
        self.env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=self.home + "/.config",
                        XDG_DATA_HOME=self.home + "/.local/share")

    def copyq(self, *args, data=None):
        return subprocess.run(["copyq", *args], env=self.env, input=data, capture_output=True,
                              timeout=TIMEOUT_S)

    def run_on_pad(self, mb):
        self.process = subprocess.Popen(["copyq"], env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        for _ in range(100):
            if self.copyq("size").returncode == 0:
                break
            time.sleep(0.1)
        for option, value in (("maxitems", "10000"), ("check_selection", "false"),
                              ("check_clipboard", "true"), ("save_delay_ms_on_item_added", "0")):
            self.copyq("config", option, value)
        line = b"an earlier capture, kept in the history " + b"x" * 56 + b"\n"
        self.copyq("write", "text/plain", "-", data=line * int(mb * 1e6 / len(line)))
        time.sleep(1)
        folder = os.path.join(self.home, ".config", "copyq")
        tabs = [f for f in os.listdir(folder) if f.startswith("copyq_tab_")]
        self.path = os.path.join(folder, tabs[0]) if tabs else os.path.join(folder, "missing")

    def ask_to_end(self):
        self.copyq("exit")


class Minimal(Collector):
    def __init__(self, binary):
        super().__init__()
        self.binary = binary
        self.path = os.path.join(self.home, "collected.txt")

    def run_on_pad(self, _mb):
        if os.path.exists(self.path):
            os.remove(self.path)
        self.process = subprocess.Popen([self.binary, self.path], stdout=subprocess.PIPE,
                                        text=True)
        assert self.process.stdout.readline().strip() == "ready"


KINDS = {"zazirev": Zazirev, "copyq": CopyQ, "minimal": Minimal}


def wait_window(name):
    for _ in range(400):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.05)
    sys.exit(f"no window named {name}")


def percentile90(values):
    ordered = sorted(values)
    return ordered[max(0, int(len(ordered) * 0.9) - 1)]


def latency(watcher, programs):
    print("copy to durable file, ms from the owner change (20 copies each): median / p90")
    print(f"{'pad':>8} " + " ".join(f"{name:>22}" for name, _ in programs))
    for mb in (0.1, 1, 10):
        cells = []
        for name, program in programs:
            program.run_on_pad(mb)
            times = []
            for i in range(20):
                marker = f"latency-{name}-{mb}-{i:03d}".encode()
                took = copy_and_time(watcher, marker, program.path, marker, program.where)
                if took is not None:
                    times.append(took)
                time.sleep(0.2)
            program.stop()
            cells.append(f"{statistics.median(times):6.1f} / {percentile90(times):6.1f}"
                         if times else "no capture")
        print(f"{mb:>5g} MB " + " ".join(f"{cell:>22}" for cell in cells))


def single(watcher, programs):
    print("one large copy into a small pad: ms from the owner change to the durable file "
          "(median of 5), the program's RSS after, and the time against the minimal collector")
    floors = {}
    for mb in (10, 50):
        text = (b"big copy " + b"y" * 90 + b"\n") * int(mb * 1e6 / 100) + b"END-OF-BIG-COPY"
        row = []
        for name, program in programs:
            times, rss = [], None
            for _ in range(5):
                program.run_on_pad(0.1)
                took = copy_and_time(watcher, text, program.path, b"END-OF-BIG-COPY", "tail")
                if took is not None:
                    times.append(took)
                time.sleep(0.5)
                rss = program.rss_mb()
                program.stop()
            median = statistics.median(times) if times else None
            if isinstance(program, Minimal) and median:
                floors[mb] = median
            row.append((name, median, rss))
        for name, median, rss in row:
            ratio = f"{median / floors[mb]:.2f}x" if median and mb in floors else "-"
            shown = f"{median:7.0f} ms" if median else "no capture"
            memory = f"RSS {rss} MB" if rss is not None else ""
            print(f"{mb:>3} MB  {name:<24} {shown:>11}  {ratio:>6}  {memory}")


def main():
    mode, watcher_binary, specs = sys.argv[1], sys.argv[2], sys.argv[3:]
    programs = []
    for spec in specs:
        name, _, kind_argument = spec.partition("=")
        kind, _, argument = kind_argument.partition(":")
        programs.append((name, KINDS[kind](argument)))
    watcher = Watcher(watcher_binary)
    try:
        (latency if mode == "latency" else single)(watcher, programs)
    finally:
        watcher.close()
        for _, program in programs:
            program.close()


if __name__ == "__main__":
    main()
