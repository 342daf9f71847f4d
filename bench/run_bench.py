#!/usr/bin/env python3
"""Quillory's benchmarks, driven from the Linux side of Wine.

Times and CPU are taken here, from /proc and wait4, because Wine's own
GetProcessTimes under-reports. Every figure is set against a baseline measured
in the same run on the same machine; each measurement is repeated, since other
work may share the machine: ratios are medians of ratios within one round.

Expects the environment of scripts/bench.sh: WINEPREFIX of the bench build,
its wineserver running inside a display.
"""

import argparse
import ctypes
import datetime
import hashlib
import os
import platform
import re
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
LINE_BYTES = 64
MIB = 1024 * 1024


class Bench:
    def __init__(self, build, repeats, reference=None):
        self.bin = os.path.join(build, "bin")
        self.repeats = repeats
        self.reference = reference
        self.server = wineserver_pid(os.environ["WINEPREFIX"])

    def exe(self, name):
        return os.path.join(self.bin, name)


def wineserver_pid(prefix):
    """The server of our own prefix, not that of any other Wine on the machine:
    a wineserver works in /tmp/.../server-<device>-<inode> of its prefix."""
    info = os.stat(prefix)
    suffix = "server-%x-%x" % (info.st_dev, info.st_ino)
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/comm" % entry) as comm:
                if not comm.read().startswith("wineserver"):
                    continue
            if os.readlink("/proc/%s/cwd" % entry).endswith(suffix):
                return int(entry)
        except OSError:
            continue
    sys.exit("bench: no wineserver runs for %s" % prefix)


def cpu_seconds(pid):
    """User and system time of one process so far."""
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def wine(args, cwd=None, stdout=subprocess.PIPE):
    return subprocess.Popen(["wine"] + args, cwd=cwd, stdout=stdout, stderr=subprocess.DEVNULL,
                            stdin=subprocess.DEVNULL, text=True)


class LogWatch:
    """When the program writes its log, seen from outside: inotify events of
    the Logs folder, timed as they arrive. Python's library has no inotify,
    so it is reached through the C library."""

    IN_CLOSE_WRITE, IN_OPEN, IN_CREATE = 0x8, 0x20, 0x100
    HEADER = struct.Struct("iIII")

    def __init__(self, folder):
        libc = ctypes.CDLL(None, use_errno=True)
        self.fd = libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        mask = self.IN_CREATE | self.IN_OPEN | self.IN_CLOSE_WRITE
        if self.fd < 0 or libc.inotify_add_watch(self.fd, folder.encode(), mask) < 0:
            raise OSError(ctypes.get_errno(), "inotify on %s" % folder)
        self.opened = None
        self.closed = None

    def fileno(self):
        return self.fd

    def take(self, now):
        """Reads the waiting events: the first opening of a log and its last
        close after writing."""
        try:
            data = os.read(self.fd, 65536)
        except BlockingIOError:
            return
        at = 0
        while at < len(data):
            _, mask, _, length = self.HEADER.unpack_from(data, at)
            name = data[at + self.HEADER.size:at + self.HEADER.size + length].rstrip(b"\0")
            at += self.HEADER.size + length
            if not name.endswith(b".log"):
                continue
            if mask & (self.IN_CREATE | self.IN_OPEN) and self.opened is None:
                self.opened = now
            if mask & self.IN_CLOSE_WRITE:
                self.closed = now

    def close(self):
        os.close(self.fd)


def wait_with_rusage(process, timeout, watch=None):
    """Waits for the process; returns (exit code, peak resident bytes, Unix
    time of its end in ns) or (None, None, None) after killing it when it
    overruns. A pidfd wakes the wait at the very end, where a polling wait
    would add up to its interval; the events of `watch` are taken meanwhile."""
    deadline = time.monotonic() + timeout
    pidfd = os.pidfd_open(process.pid)
    try:
        poller = select.poll()
        poller.register(pidfd, select.POLLIN)
        if watch is not None:
            poller.register(watch.fileno(), select.POLLIN)
        ended = None
        while ended is None:
            left = deadline - time.monotonic()
            events = poller.poll(left * 1000) if left > 0 else []
            now = time.time_ns()
            if not events:
                process.kill()
                os.wait4(process.pid, 0)
                process.returncode = -9
                return None, None, None
            for fd, _ in events:
                if fd == pidfd:
                    ended = now
                else:
                    watch.take(now)
        if watch is not None:
            watch.take(time.time_ns())
    finally:
        os.close(pidfd)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return process.returncode, usage.ru_maxrss * 1024, ended


def median(values):
    return statistics.median(values)


def paired(numerators, denominators):
    """The median of the ratios of runs made side by side in one round: a busy
    spell of the machine slows both runs of a pair alike and cancels out."""
    return median(n / d for n, d in zip(numerators, denominators))


# --- capture throughput ---------------------------------------------------

CAPTURE_LINES = 100_000
VARIANTS = ["blocking", "runcaptured", "poll1000", "firstform", "file"]
IDLE_VARIANTS = ["runcaptured", "poll1000", "poll16", "firstform", "blocking"]
# At least the blocking reader's throughput.
CAPTURE_TARGET = 1.0
# Share of one core while a command prints nothing.
IDLE_TARGET = 0.01


def capture_once(bench, variant, lines):
    if variant == "reference":
        exe, variant = os.path.join(bench.reference, "bin", "capture_bench.exe"), "runcaptured"
    else:
        exe = bench.exe("capture_bench.exe")
    process = wine([exe, "throughput", variant, str(lines)])
    out, _ = process.communicate(timeout=900)
    fields = dict(word.split("=", 1) for word in out.split() if "=" in word)
    if process.returncode != 0 or "seconds" not in fields:
        sys.exit("bench: capture %s failed: %s" % (variant, out.strip()))
    return float(fields["seconds"])


def measure_capture(bench, variants):
    seconds = {variant: [] for variant in variants}
    # Round by round, so that a busy spell of the machine hits every variant.
    for _ in range(bench.repeats):
        for variant in variants:
            seconds[variant].append(capture_once(bench, variant, CAPTURE_LINES))
    throughput = {variant: paired(seconds["blocking"], values)
                  for variant, values in seconds.items()}
    return {variant: median(values) for variant, values in seconds.items()}, seconds, throughput


# --- idle cost --------------------------------------------------------------

IDLE_SETTLE = 1.0
# Long enough that one clock tick of CPU time (10 ms) is 0.1 % of it.
IDLE_WINDOW = 10.0


def quiet_window(bench, pid):
    """CPU shares of the process and of the wineserver, and the process's
    sleeps a second, over IDLE_WINDOW from IDLE_SETTLE on: past the child's
    start, which costs what any start costs."""
    time.sleep(IDLE_SETTLE)
    start = time.monotonic(), cpu_seconds(pid), cpu_seconds(bench.server), sleeps(pid)
    time.sleep(IDLE_WINDOW)
    end = time.monotonic(), cpu_seconds(pid), cpu_seconds(bench.server), sleeps(pid)
    wall = end[0] - start[0]
    return tuple((e - s) / wall for s, e in zip(start[1:], end[1:]))


def running(process, name):
    """Wine's loader execs itself into the program, so the PID we started is
    the process that runs it."""
    with open("/proc/%d/cmdline" % process.pid, "rb") as cmdline:
        if name.encode() not in cmdline.read():
            sys.exit("bench: PID %d does not run %s" % (process.pid, name))


def idle_once(bench, variant):
    child_ms = int((IDLE_SETTLE + IDLE_WINDOW + 1.5) * 1000)
    process = wine([bench.exe("capture_bench.exe"), "idle", variant, str(child_ms)])
    if process.stdout.readline().strip() != "waiting":
        sys.exit("bench: idle %s did not start" % variant)
    running(process, "capture_bench.exe")
    shares = quiet_window(bench, process.pid)
    out, _ = process.communicate(timeout=60)
    if process.returncode != 0 or not out.startswith("done"):
        sys.exit("bench: idle %s failed: %s" % (variant, out.strip()))
    return shares


def program_idle_once(bench):
    """The same for Quillory.exe, whose one command is the silent child; the
    program starts in well under the settling time."""
    folder = tempfile.mkdtemp(prefix="quillory-bench-")
    try:
        shutil.copy(bench.exe("Quillory.exe"), folder)
        shutil.copy(bench.exe("bench_sleeper.exe"), folder)
        child_ms = int((2 * IDLE_SETTLE + IDLE_WINDOW + 1.5) * 1000)
        with open(os.path.join(folder, "system.ini"), "w", newline="\r\n") as ini:
            ini.write("[ExecuteBefore]\nWait=bench_sleeper.exe %d\n" % child_ms)
        process = wine([os.path.join(folder, "Quillory.exe")], cwd=folder,
                       stdout=subprocess.DEVNULL)
        time.sleep(IDLE_SETTLE)
        running(process, "Quillory.exe")
        shares = quiet_window(bench, process.pid)
        code, _, _ = wait_with_rusage(process, 60)
        if code != 0 or log_line_count(folder) != 0:
            sys.exit("bench: idle Quillory.exe did not end with an empty log")
        return shares
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def sleeps(pid):
    """How often the threads of a process have gone to sleep so far (their
    voluntary context switches): every wake-up of a wait, and every call
    into the Wine server, which waits for its answer, counts once. CPU time
    comes in 10 ms ticks and hides a few wakes a second; this count does
    not."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/status" % (pid, task)) as status:
                for line in status:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except OSError:
            continue
    return total


def measure_idle(bench):
    shares = {variant: [] for variant in IDLE_VARIANTS + ["program"]}
    for _ in range(bench.repeats):
        for variant in IDLE_VARIANTS:
            shares[variant].append(idle_once(bench, variant))
        shares["program"].append(program_idle_once(bench))
    return {
        variant: (median(p + s for p, s, _ in values), median(p for p, _, _ in values),
                  median(s for _, s, _ in values), median(w for _, _, w in values))
        for variant, values in shares.items()
    }


# --- whole runs of the program ------------------------------------------------

GROWTH_LINES = [0, 20_000, 200_000]
# What the program does after the run (the last output, the log, the window
# and its end) may grow with the output only this much.
END_TO_EXIT_LIMIT = 1.1
# The end of a run takes some 50 ms, and one run's end can be a third off
# another's on a busy machine: its ratio wants more rounds than the others.
GROWTH_ROUNDS = 15


def program_folder(bench, copy_lines):
    """A scratch program folder: Quillory.exe, the line printer as its copy
    tool, and a system.ini with one existing source folder."""
    folder = tempfile.mkdtemp(prefix="quillory-bench-")
    shutil.copy(bench.exe("Quillory.exe"), folder)
    if copy_lines is not None:
        shutil.copy(bench.exe("bench_lines.exe"), os.path.join(folder, "robocopy.exe"))
        os.mkdir(os.path.join(folder, "source"))
        with open(os.path.join(folder, "system.ini"), "w", newline="\r\n") as ini:
            ini.write("[Directories]\n%s=%s\n[Configuration]\nParameters=@sourcedir "
                      "@myDestinationdir %d\n" % (windows_path(folder, "source"),
                                                  windows_path(folder, "target"), copy_lines))
    return folder


def windows_path(*parts):
    return "Z:" + os.path.join(*parts).replace("/", "\\")


def log_line_count(folder):
    logs = os.path.join(folder, "Logs")
    names = os.listdir(logs) if os.path.isdir(logs) else []
    if len(names) != 1:
        return None
    with open(os.path.join(logs, names[0]), "rb") as log:
        return log.read().count(b"\r\n")


def copy_tool_end(folder):
    """The Unix time in ns at which the copy tool printed its last line, from
    the file it leaves in its destination; None when there is none."""
    try:
        with open(os.path.join(folder, "target", "bench_lines.end")) as end:
            return int(end.read())
    except (OSError, ValueError):
        return None


def program_run(bench, copy_lines, timeout=900):
    """One whole run in a fresh program folder: (seconds, peak bytes, lines
    in its log, the end as (copy tool's end to exit, the log's writing), in
    seconds), or None when it did not end by itself with one log."""
    folder = program_folder(bench, copy_lines)
    # Made beforehand, as any run after the first finds it, so that it can be
    # watched from the start.
    os.mkdir(os.path.join(folder, "Logs"))
    watch = LogWatch(os.path.join(folder, "Logs"))
    try:
        start = time.monotonic()
        process = wine([os.path.join(folder, "Quillory.exe")], cwd=folder,
                       stdout=subprocess.DEVNULL)
        code, peak, ended = wait_with_rusage(process, timeout, watch)
        seconds = time.monotonic() - start
        lines = log_line_count(folder)
        if code != 0 or lines != (copy_lines or 0):
            return None
        copy_end = copy_tool_end(folder)
        if not copy_lines:
            return seconds, peak, lines, None
        if copy_end is None or watch.opened is None or watch.closed is None:
            return None
        return seconds, peak, lines, ((ended - copy_end) / 1e9,
                                      (watch.closed - watch.opened) / 1e9)
    finally:
        watch.close()
        shutil.rmtree(folder, ignore_errors=True)


def measure_growth(bench):
    runs = {lines: [] for lines in GROWTH_LINES}
    for _ in range(max(bench.repeats, GROWTH_ROUNDS)):
        for lines in GROWTH_LINES:
            runs[lines].append(program_run(bench, lines))
    if any(run is None for values in runs.values() for run in values):
        return None
    seconds = {lines: median(run[0] for run in values) for lines, values in runs.items()}
    # The fixed cost of a run (start, window, log) is taken off, round by round.
    per_line = {
        lines: [(run[0] - empty[0]) / lines for run, empty in zip(runs[lines], runs[0])]
        for lines in GROWTH_LINES[1:]
    }
    growth = paired(per_line[GROWTH_LINES[2]], per_line[GROWTH_LINES[1]])
    peak = {lines: max(run[1] for run in values) for lines, values in runs.items()}
    # Writing the log grows with the output by its nature; the rest of the
    # program's end must not.
    whole = {lines: [run[3][0] for run in runs[lines]] for lines in GROWTH_LINES[1:]}
    log = {lines: [run[3][1] for run in runs[lines]] for lines in GROWTH_LINES[1:]}
    rest = {lines: [w - l for w, l in zip(whole[lines], log[lines])] for lines in GROWTH_LINES[1:]}
    end_to_exit = ({lines: (median(rest[lines]), median(whole[lines]), median(log[lines]))
                    for lines in GROWTH_LINES[1:]},
                   paired(rest[GROWTH_LINES[2]], rest[GROWTH_LINES[1]]))
    return (seconds, {lines: median(values) for lines, values in per_line.items()}, growth, peak,
            end_to_exit)


# --- the end of a complete run that deletes old logs ---------------------------

OLD_LOGS = 100_000
KEEP_LOGS = 100
KEEP_LOGS_COPY_LINES = 1_000
# (old logs in Logs, KeepLogs): the baseline first.
KEEP_LOGS_CASES = [(0, KEEP_LOGS), (KEEP_LOGS, KEEP_LOGS), (OLD_LOGS, KEEP_LOGS),
                   (OLD_LOGS, 1_000_000)]


def old_log_names(count):
    """`count` names of logs of earlier runs, an hour apart from 2010 on."""
    start = datetime.datetime(2010, 1, 1)
    return [(start + datetime.timedelta(hours=i)).strftime("%y%m%d%H%M%S") + ".log"
            for i in range(count)]


def keep_logs_once(bench, old, keep):
    """One complete run with KeepLogs=`keep` whose Logs folder holds `old`
    old logs: seconds from the copy tool's last line to the program's exit,
    or None when it did not end by itself with exit code 0 and the newest
    `keep` of the logs, its own among them, left."""
    folder = program_folder(bench, KEEP_LOGS_COPY_LINES)
    try:
        with open(os.path.join(folder, "system.ini"), "a", newline="\r\n") as ini:
            ini.write("KeepLogs=%d\n" % keep)
        logs = os.path.join(folder, "Logs")
        os.mkdir(logs)
        names = old_log_names(old)
        for name in names:
            open(os.path.join(logs, name), "wb").close()
        process = wine([os.path.join(folder, "Quillory.exe")], cwd=folder,
                       stdout=subprocess.DEVNULL)
        code, _, ended = wait_with_rusage(process, 900)
        copy_end = copy_tool_end(folder)
        # The old names sort by their time stamps; the run's own is the newest.
        left = sorted(os.listdir(logs))
        if code != 0 or copy_end is None or len(left) != min(old + 1, keep) or \
                left[:-1] != names[len(names) - len(left) + 1:]:
            return None
        return (ended - copy_end) / 1e9
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def measure_keep_logs(bench):
    """For each case of KEEP_LOGS_CASES (median seconds, the ratio against
    the first), or None when a run failed."""
    runs = {case: [] for case in KEEP_LOGS_CASES}
    for _ in range(bench.repeats):
        for case in KEEP_LOGS_CASES:
            runs[case].append(keep_logs_once(bench, *case))
    if any(None in values for values in runs.values()):
        return None
    baseline = runs[KEEP_LOGS_CASES[0]]
    return {case: (median(values), paired(values, baseline)) for case, values in runs.items()}


def keep_logs_rows(bench):
    measure = "End of a complete run with KeepLogs: copy tool's end to exit"
    result = measure_keep_logs(bench)
    if result is None:
        return [(measure, "Quillory.exe", "no complete run with the newest logs left", "", "",
                 "MISSED")]
    rows = []
    empty = result[KEEP_LOGS_CASES[0]][0]
    for (old, keep), (seconds, ratio) in result.items():
        deleted = max(0, old + 1 - keep)
        if old == 0:
            case = "Empty Logs folder, KeepLogs=%d (baseline)" % keep
        else:
            case = "%s old logs, KeepLogs=%s: %s deleted" % (
                format(old, ","), format(keep, ","), format(deleted, ",") if deleted else "none")
        figure = "%.1f ms" % (1000 * seconds) if seconds < 1 else "%.2f s" % seconds
        if deleted > 1:
            figure += ", %.1f us per file deleted" % (1e6 * (seconds - empty) / deleted)
        rows.append((measure, case, figure, "%.2f x baseline" % ratio, "", ""))
    return rows


# --- the view after an error end ----------------------------------------------

ERROR_LINES = 10_000
FILLED_AT_ONCE = 2.0


def error_end_once(bench):
    """A run that prints ERROR_LINES lines and then meets a program that does
    not exist: (seconds to put the text into an edit control at once, and line
    by line, and seconds from dismissing the program's error box until its
    view holds the whole text)."""
    folder = tempfile.mkdtemp(prefix="quillory-bench-")
    try:
        shutil.copy(bench.exe("Quillory.exe"), folder)
        # Found in the program folder, the first place a bare name is looked for.
        shutil.copy(bench.exe("bench_lines.exe"), folder)
        with open(os.path.join(folder, "system.ini"), "w", newline="\r\n") as ini:
            ini.write("[ExecuteBefore]\nPrint=bench_lines.exe %d\n[ExecuteAfter]\n"
                      "Fail=quillory_bench_missing.exe\n" % ERROR_LINES)
        process = wine([bench.exe("error_end_bench.exe"), windows_path(folder, "Quillory.exe"),
                        str(ERROR_LINES)])
        out, _ = process.communicate(timeout=1200)
        fields = dict(word.split("=", 1) for word in out.split() if "=" in word)
        if process.returncode != 0 or "fill" not in fields:
            return None
        return float(fields["atonce"]), float(fields["linebyline"]), float(fields["fill"])
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def measure_error_end(bench):
    runs = [error_end_once(bench) for _ in range(bench.repeats)]
    if None in runs:
        return None
    at_once, line_by_line, fill = ([run[i] for run in runs] for i in range(3))
    return (median(at_once), median(line_by_line), median(fill),
            paired(line_by_line, at_once), paired(fill, at_once))


# --- the flush at the end of a run --------------------------------------------------

FLUSH_MIB = 1024


def file_system(path):
    """The type of the file system that holds path, from /proc/mounts."""
    path = os.path.realpath(path)
    best, kind = "", "unknown"
    with open("/proc/mounts") as mounts:
        for line in mounts:
            _, point, fstype = line.split()[:3]
            if (path == point or path.startswith(point.rstrip("/") + "/")) and len(point) > len(best):
                best, kind = point, fstype
    return kind


def flush_once(bench, parent):
    """One save of a log of FLUSH_MIB in a fresh folder under parent: the
    fields of flush_bench.exe (plain, save, write, flush, in seconds)."""
    folder = tempfile.mkdtemp(prefix="quillory-flush-", dir=parent)
    try:
        process = wine([bench.exe("flush_bench.exe"), windows_path(folder) + "\\", str(FLUSH_MIB)])
        out, _ = process.communicate(timeout=1800)
        fields = dict(word.split("=", 1) for word in out.split() if "=" in word)
        if process.returncode != 0 or "flush" not in fields:
            return None
        return {key: float(value) for key, value in fields.items()}
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def flush_rows(bench):
    """The save of a log of 1 GiB by SaveRunLog, with its flush, against the
    same text written and closed without one, in one run on the disk of the
    build tree and on tmpfs (where a flush has nothing to write)."""
    rows = []
    places = [os.path.dirname(bench.bin)]
    if os.path.isdir("/dev/shm"):
        places.append("/dev/shm")
    measure = "The flush at the end of a complete run, log of %d MiB" % FLUSH_MIB
    for parent in places:
        kind = file_system(parent)
        runs = [flush_once(bench, parent) for _ in range(bench.repeats)]
        if None in runs:
            rows.append((measure, "SaveRunLog on %s" % kind, "no save", "", "", "MISSED"))
            continue
        plain = [run["plain"] for run in runs]
        save = [run["save"] for run in runs]
        write = [run["write"] for run in runs]
        flush = [run["flush"] for run in runs]
        rows.append((measure, "Written and closed without a flush, on %s (baseline)" % kind,
                     "%.2f s" % median(plain), "1.00 x baseline", "", ""))
        rows.append((measure, "SaveRunLog: partial file, write, FlushFileBuffers, rename, on %s"
                     % kind, "%.2f s; the flush alone %.2f s after a write of %.2f s" % (
                         median(save), median(flush), median(write)),
                     "%.2f x baseline" % paired(save, plain), "", ""))
    return rows


# --- large outputs -----------------------------------------------------------------

MB = 1000 * 1000
LARGE_LINE_BYTES = 100
# Doubled from 64 MiB up to 2 GiB while the log comes out whole.
LARGEST_SIZES = [64 * MIB << step for step in range(6)]
LARGEST_LINES_TARGET = 1024 * MIB
LARGEST_UNBROKEN_TARGET = 512 * MIB
# Peak memory of a complete run at these outputs, against 1.1 x output + 40 MB.
MEMORY_SIZES = [100 * MB, 1000 * MB]
# Time per MB at 1 GB against 100 MB.
TIME_PER_MB_TARGET = 1.2
# Where the program folders of large outputs go.
LARGE_FOLDER = "/dev/shm" if os.path.isdir("/dev/shm") else None


def bulk_text(size):
    """The log of a run whose command is bench_bulk.exe SIZE 100, in pieces:
    line i is i as 10 digits, then the letter 'a' + i % 26 up to 98 bytes,
    then CR LF. The output is cut where SIZE ends; the program ends the cut
    line with CR LF, or with the LF its CR lacks."""
    filler = [bytes([97 + letter]) * (LARGE_LINE_BYTES - 12) for letter in range(26)]
    index, done, last = 0, 0, b"\n"
    while done < size:
        piece = b"".join(b"%010d%s\r\n" % (i, filler[i % 26])
                         for i in range(index, index + 100_000))
        index += 100_000
        piece = piece[:size - done]
        done += len(piece)
        last = piece[-1:]
        yield piece
    if last == b"\r":
        yield b"\n"
    elif last != b"\n":
        yield b"\r\n"


def unbroken_text(size):
    """The output of bench_unbroken.exe SIZE: byte i is 'A' + i % 26; then
    the CR LF that ends the line in the log."""
    alphabet = bytes(range(65, 91))
    block = alphabet * (4 * MIB // 26)
    done = 0
    while done < size:
        piece = block[:size - done]
        done += len(piece)
        yield piece
    yield b"\r\n"


class LargeLogs:
    """The SHA-256 of each expected log, made once per shape and size."""

    def __init__(self):
        self.known = {}

    def digest(self, shape, size):
        if (shape, size) not in self.known:
            text = bulk_text(size) if shape == "lines" else unbroken_text(size)
            digest = hashlib.sha256()
            for piece in text:
                digest.update(piece)
            self.known[(shape, size)] = digest.hexdigest()
        return self.known[(shape, size)]


def file_digest(path):
    digest = hashlib.sha256()
    with open(path, "rb") as log:
        for piece in iter(lambda: log.read(4 * MIB), b""):
            digest.update(piece)
    return digest.hexdigest()


class PrivatePeak(threading.Thread):
    """The largest anonymous resident size (RssAnon, from /proc) of a process,
    sampled every 20 ms while it runs: the memory it holds for itself, without
    the files it maps. It may miss a peak between two samples; the peak
    resident size from wait4, which includes the mapped files, misses none."""

    def __init__(self, pid):
        super().__init__(daemon=True)
        self.pid = pid
        self.peak = 0
        self.stopped = threading.Event()

    def run(self):
        while not self.stopped.wait(0.02):
            try:
                with open("/proc/%d/status" % self.pid) as status:
                    for line in status:
                        if line.startswith("RssAnon:"):
                            self.peak = max(self.peak, int(line.split()[1]) * 1024)
            except (OSError, ValueError):
                return

    def result(self):
        self.stopped.set()
        self.join()
        return self.peak


def large_run(bench, logs, shape, size, timeout=1800):
    """One complete run whose one command prints `size` bytes of 100-byte
    lines, or one line of `size` bytes, in writes of 64 KiB: (seconds, peak
    resident bytes, peak private bytes, the log whole), or None when the run
    did not end by itself with one log. The program folder is in memory
    where the system has a tmpfs: a gigabyte written to a disk takes its
    time from the disk's write-back, which varies from run to run, not from
    the program."""
    folder = tempfile.mkdtemp(prefix="quillory-bench-", dir=LARGE_FOLDER)
    try:
        shutil.copy(bench.exe("Quillory.exe"), folder)
        if shape == "lines":
            command = "bench_bulk.exe %d %d" % (size, LARGE_LINE_BYTES)
            shutil.copy(bench.exe("bench_bulk.exe"), folder)
        else:
            command = "bench_unbroken.exe %d" % size
            shutil.copy(bench.exe("bench_unbroken.exe"), folder)
        if size:
            with open(os.path.join(folder, "system.ini"), "w", newline="\r\n") as ini:
                ini.write("[ExecuteBefore]\nPrint=%s\n" % command)
        start = time.monotonic()
        process = wine([os.path.join(folder, "Quillory.exe")], cwd=folder,
                       stdout=subprocess.DEVNULL)
        private = PrivatePeak(process.pid)
        private.start()
        code, peak, _ = wait_with_rusage(process, timeout)
        seconds = time.monotonic() - start
        private = private.result()
        logs_folder = os.path.join(folder, "Logs")
        names = os.listdir(logs_folder) if os.path.isdir(logs_folder) else []
        if code != 0 or len(names) != 1:
            return None
        log = os.path.join(logs_folder, names[0])
        whole = (os.path.getsize(log) == 0 if not size else
                 file_digest(log) == logs.digest(shape, size))
        return seconds, peak, private, whole
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def largest_saved(bench, logs, shape):
    """The largest size of the doubling that a complete run saved whole, and
    the size that failed after it (None when all were saved)."""
    largest = 0
    for size in LARGEST_SIZES:
        run = large_run(bench, logs, shape, size)
        if run is None or not run[3]:
            return largest, size
        largest = size
    return largest, None


def measure_large(bench):
    logs = LargeLogs()
    largest = {shape: largest_saved(bench, logs, shape) for shape in ("lines", "unbroken")}
    runs = {size: [] for size in [0] + MEMORY_SIZES}
    for _ in range(bench.repeats):
        for size in runs:
            runs[size].append(large_run(bench, logs, "lines", size))
    if any(run is None or not run[3] for values in runs.values() for run in values):
        return largest, None
    per_mb = {size: [(run[0] - empty[0]) / (size / MB) for run, empty in zip(runs[size], runs[0])]
              for size in MEMORY_SIZES}
    peaks = {size: (max(run[1] for run in runs[size]), max(run[2] for run in runs[size]))
             for size in MEMORY_SIZES}
    seconds = {size: median(run[0] for run in runs[size]) for size in runs}
    return largest, (seconds, {size: median(v) for size, v in per_mb.items()},
                     paired(per_mb[MEMORY_SIZES[1]], per_mb[MEMORY_SIZES[0]]), peaks)


def large_rows(bench):
    rows = []
    largest, timed = measure_large(bench)
    names = {"lines": ("Largest output saved whole, lines of 100 B", LARGEST_LINES_TARGET),
             "unbroken": ("Largest output saved whole, one line without a break",
                          LARGEST_UNBROKEN_TARGET)}
    for shape, (saved, failed) in largest.items():
        measure, target = names[shape]
        found = "%d MiB" % (saved // MIB) if saved else "none"
        rest = ("; %d MiB was not" % (failed // MIB)) if failed else (
            "; every size up to %d MiB" % (LARGEST_SIZES[-1] // MIB))
        rows.append((measure, "Quillory.exe, sizes doubled from %d MiB" % (LARGEST_SIZES[0] // MIB),
                     found + rest, "%.2f x target" % (saved / target), ">= %d MiB" % (target // MIB),
                     verdict(saved >= target)))
    if timed is None:
        rows.append(("Large outputs, whole runs", "Quillory.exe, lines of 100 B",
                     "no complete run with its log whole", "", "", "MISSED"))
        return rows
    seconds, per_mb, ratio, peaks = timed
    for size in MEMORY_SIZES:
        resident, private = peaks[size]
        limit = 1.1 * size + 40 * MB
        rows.append(("Peak memory of a complete run, lines of 100 B",
                     "Output %d MB" % (size // MB),
                     "%.1f MB resident at most, %.1f MB of it private" % (resident / MB, private / MB),
                     "%.2f x limit (1.1 x output + 40 MB)" % (resident / limit), "<= 1.0",
                     verdict(resident <= limit)))
    measure = "Time per MB of a complete run, lines of 100 B"
    rows.append((measure, "Empty run (fixed cost, subtracted below)", "%.2f s" % seconds[0],
                 "", "", ""))
    rows.append((measure, "Output 100 MB (baseline)",
                 "%.2f s, %.1f ms per MB" % (seconds[MEMORY_SIZES[0]], 1000 * per_mb[MEMORY_SIZES[0]]),
                 "1.00 x baseline", "", ""))
    rows.append((measure, "Output 1000 MB",
                 "%.2f s, %.1f ms per MB" % (seconds[MEMORY_SIZES[1]], 1000 * per_mb[MEMORY_SIZES[1]]),
                 "%.2f x time per MB at 100 MB" % ratio, "<= %g" % TIME_PER_MB_TARGET,
                 verdict(ratio <= TIME_PER_MB_TARGET)))
    return rows


# --- start-up and size ----------------------------------------------------------

STARTUP_RUNS = 31


def timed_start(bench, folder, exe):
    start = time.monotonic()
    process = wine([exe], cwd=folder, stdout=subprocess.DEVNULL)
    code, _, _ = wait_with_rusage(process, 120)
    return time.monotonic() - start if code == 0 else None


def measure_startup(bench):
    folder = program_folder(bench, None)
    try:
        program, minimal = [], []
        for _ in range(STARTUP_RUNS):
            program.append(timed_start(bench, folder, os.path.join(folder, "Quillory.exe")))
            minimal.append(timed_start(bench, folder, bench.exe("bench_window.exe")))
        # Runs within one second write the same log name, so one log may
        # stand for several runs; none at all means no run was complete.
        logs = os.path.join(folder, "Logs")
        if None in program or None in minimal or not os.path.isdir(logs) or not os.listdir(logs):
            return None
        return median(program), median(minimal), paired(program, minimal)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def stripped_size(bench, name):
    with tempfile.TemporaryDirectory() as folder:
        copy = os.path.join(folder, name)
        shutil.copy(bench.exe(name), copy)
        subprocess.run(["i686-w64-mingw32-strip", copy], check=True)
        return os.path.getsize(copy)


# --- the table ------------------------------------------------------------------


def verdict(ok):
    return "met" if ok else "MISSED"


def capture_rows(bench, variants):
    rows = []
    capture, capture_all, throughput = measure_capture(bench, variants)
    megabytes = CAPTURE_LINES * LINE_BYTES / 1e6
    names = {
        "blocking": "Blocking reader, own thread, 64 KiB pipe (baseline)",
        "runcaptured": "RunCaptured: one overlapped read always pending, no timeout",
        "poll1000": "Polling loop, pause growing to 1 s while nothing arrives (reference)",
        "firstform": "First form of the loop: default pipe, Sleep(1) every pass (reference)",
        "file": "Child writes to a file through cmd redirection (for scale)",
        "reference": "RunCaptured of the reference build",
    }
    for variant in variants:
        ratio = throughput[variant]
        spread = "%.2f-%.2f" % (min(capture_all[variant]), max(capture_all[variant]))
        target, ok = ("", None)
        if variant == "runcaptured":
            target, ok = ">= %.1f" % CAPTURE_TARGET, ratio >= CAPTURE_TARGET
        rows.append(("Capture throughput, 100,000 lines of 64 B", names[variant],
                     "%.2f s (runs %s s), %.2f MB/s" % (capture[variant], spread,
                                                          megabytes / capture[variant]),
                     "%.2f x baseline throughput" % ratio, target,
                     "" if ok is None else verdict(ok)))
    return rows, capture, capture_all


def build_table(bench):
    rows, capture, capture_all = capture_rows(bench, VARIANTS)

    idle = measure_idle(bench)
    labels = {
        "runcaptured": "RunCaptured",
        "program": "Quillory.exe, whose one command is the silent child",
        "poll1000": "Polling loop, pause growing to 1 s (reference)",
        "poll16": "Polling loop, pause growing to 16 ms, the loop before (reference)",
        "firstform": "First form of the loop (reference)",
        "blocking": "Blocking reader: no wake at all, the platform's floor (reference)",
    }
    for variant in IDLE_VARIANTS[:1] + ["program"] + IDLE_VARIANTS[1:]:
        label = labels[variant]
        total, program, server, wakes = idle[variant]
        target, ok = ("", None)
        if variant in ("runcaptured", "program"):
            target, ok = "<= %g %%" % (100 * IDLE_TARGET), total <= IDLE_TARGET
        rows.append(("Idle cost, %g s on a silent child" % IDLE_WINDOW, label,
                     "program %.2f %% + wineserver %.2f %%; the program sleeps %.1f times a "
                     "second" % (100 * program, 100 * server, wakes),
                     "%.2f %% of one core" % (100 * total), target,
                     "" if ok is None else verdict(ok)))

    growth = measure_growth(bench)
    if growth is None:
        rows.append(("Growth, whole runs", "Quillory.exe with a copy tool of 20,000 and "
                     "200,000 lines", "no complete run with its log", "", "", "MISSED"))
    else:
        seconds, per_line, ratio, peak, (to_exit, to_exit_ratio) = growth
        rows.append(("Growth, whole runs", "Empty copy run (fixed cost, subtracted below)",
                     "%.2f s" % seconds[0], "", "", ""))
        rows.append(("Growth, whole runs", "Copy tool prints 20,000 lines (baseline)",
                     "%.2f s, %.1f us per line" % (seconds[20_000], 1e6 * per_line[20_000]),
                     "1.00 x baseline", "", ""))
        rows.append(("Growth, whole runs", "Copy tool prints 200,000 lines",
                     "%.2f s, %.1f us per line" % (seconds[200_000], 1e6 * per_line[200_000]),
                     "%.2f x cost per line at 20,000" % ratio, "<= 1.3", verdict(ratio <= 1.3)))
        capture_per_line = capture["runcaptured"] / CAPTURE_LINES
        rows.append(("Growth, whole runs", "Whole run at 200,000 lines against RunCaptured alone",
                     "%.1f us against %.1f us per line" % (1e6 * per_line[200_000],
                                                           1e6 * capture_per_line),
                     "%.2f x" % (per_line[200_000] / capture_per_line), "", ""))
        for n in (20_000, 200_000):
            limit = 3 * n * LINE_BYTES + 30 * 1e6
            rows.append(("Growth, peak memory", "Copy tool prints %s lines" % format(n, ","),
                         "%.1f MB peak (output %.1f MB)" % (peak[n] / 1e6, n * LINE_BYTES / 1e6),
                         "%.2f x limit (3 x output + 30 MB)" % (peak[n] / limit), "<= 1.0",
                         verdict(peak[n] <= limit)))
        after = "After a complete run: copy tool's end to exit, less the log's writing"

        def ending(n):
            rest, whole, log = to_exit[n]
            return "%.1f ms (%.1f ms in all, the log written in %.1f ms)" % (
                1000 * rest, 1000 * whole, 1000 * log)

        rows.append((after, "Copy tool prints 20,000 lines (baseline)", ending(20_000),
                     "1.00 x baseline", "", ""))
        rows.append((after, "Copy tool prints 200,000 lines", ending(200_000),
                     "%.2f x baseline" % to_exit_ratio, "<= %g" % END_TO_EXIT_LIMIT,
                     verdict(to_exit_ratio <= END_TO_EXIT_LIMIT)))

    error_end = measure_error_end(bench)
    if error_end is None:
        rows.append(("View after an error end", "Quillory.exe", "no error box, or the view "
                     "never held the whole text", "", "", "MISSED"))
    else:
        at_once, line_by_line, fill, slow, filled = error_end
        view = "View after an error end, %s lines" % format(ERROR_LINES, ",")
        rows.append((view, "Own edit control, one SetWindowText (baseline)", "%.2f s" % at_once,
                     "1.00 x baseline", "", ""))
        rows.append((view, "Own edit control, one append per line (reference)",
                     "%.2f s" % line_by_line, "%.2f x baseline" % slow, "", ""))
        rows.append((view, "Quillory.exe: error box dismissed until the view holds all",
                     "%.2f s" % fill, "%.2f x baseline" % filled,
                     "<= %g (at once)" % FILLED_AT_ONCE, verdict(filled <= FILLED_AT_ONCE)))

    rows += large_rows(bench)
    rows += keep_logs_rows(bench)
    rows += flush_rows(bench)

    startup = measure_startup(bench)
    if startup is None:
        rows.append(("Start-up", "Quillory.exe, no system.ini", "did not end by itself with a log",
                     "", "", "MISSED"))
    else:
        program, minimal, ratio = startup
        rows.append(("Start-up, process start to exit", "Minimal Win32 window program (baseline)",
                     "%.0f ms" % (1000 * minimal), "1.00 x baseline", "", ""))
        rows.append(("Start-up, process start to exit", "Quillory.exe, no system.ini",
                     "%.0f ms" % (1000 * program), "%.2f x baseline" % ratio, "<= 1.3",
                     verdict(ratio <= 1.3)))

    size = stripped_size(bench, "Quillory.exe")
    rows.append(("Size, stripped", "Quillory.exe", "%d bytes" % size,
                 "%.2f x 1 MiB" % (size / MIB), "<= 1.0", verdict(size <= MIB)))
    rows.append(("Size, stripped", "Minimal Win32 window program (for scale)",
                 "%d bytes" % stripped_size(bench, "bench_window.exe"), "", "", ""))
    return rows, capture_all


def machine():
    model = "unknown"
    with open("/proc/cpuinfo") as cpuinfo:
        for line in cpuinfo:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as meminfo:
        memory = int(meminfo.readline().split()[1]) * 1024
    version = subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip()
    release = platform.freedesktop_os_release().get("PRETTY_NAME", "unknown")
    return [
        ("CPU", model),
        ("Cores", str(os.cpu_count())),
        ("Memory", "%.1f GiB" % (memory / 2**30)),
        ("System", "%s, %s %s" % (release, platform.system(), platform.release())),
        ("Wine", version),
    ]


def section_heading(version):
    """The page's heading for the figures of one Wine: one table per major
    version, such as "## Wine 10" for wine-10.0."""
    major = version.removeprefix("wine-").split(".")[0].split()[0]
    return "## Wine " + major


def markdown(rows, facts, repeats, started, load):
    header = ["Measure", "Case", "Figure", "Ratio", "Target", "Verdict"]
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    text = [
        "# Performance",
        "",
        "Written by `scripts/bench.sh`; rerun it to refresh this page. Every case runs %d "
        "times (whole runs: %d, start-up: %d), in rounds: each round runs every case once, "
        "side by side. A ratio is the median over the rounds of the ratio within a round, so "
        "that a busy spell of the machine, which slows both sides of a pair alike, cancels "
        "out. Times and CPU shares are medians; peak memory is the largest of the runs."
        % (repeats, max(repeats, GROWTH_ROUNDS), STARTUP_RUNS),
        "",
        "- Capture throughput: `capture_bench.exe` times one capture of `bench_lines.exe`, "
        "which prints 100,000 numbered lines of 64 bytes, one WriteFile per line; every "
        "capture is checked to hold each line once, in order. Ratio: the baseline's time "
        "over the case's time, in one round. `RunCaptured` reads a named pipe with one "
        "overlapped read always pending and waits, with no timeout, for that read, the "
        "child's end or a message; the polling loop is the other way to a quiet idle: an "
        "anonymous pipe, a look before every read, and a pause that grows while nothing "
        "arrives.",
        "- Idle cost: user and system CPU, from /proc, of the Wine process that runs "
        "`capture_bench.exe` and of this prefix's wineserver, over %g s while the capture "
        "waits on `bench_sleeper.exe` (from %g s after the child's start), as a share of one "
        "core. The blocking reader never wakes while the child is silent: what is left is "
        "the platform's own cost. `Quillory.exe` itself is measured the same way, with one "
        "command, `bench_sleeper.exe`, in its system.ini, from %g s after its start. How "
        "often the program goes to sleep (the voluntary context switches of its threads, "
        "from /proc) counts its wakes, which CPU time, in 10 ms ticks, hides when they are "
        "few." % (IDLE_WINDOW, IDLE_SETTLE, 2 * IDLE_SETTLE),
        "- Growth: whole runs of `Quillory.exe` in a fresh program folder whose robocopy.exe "
        "is `bench_lines.exe`; wall time from process start to exit; each run's log is "
        "checked to hold all lines. Cost per line: (run time - empty run time of the same "
        "round) / lines. Peak memory: the peak resident size of the Wine process (wait4), "
        "against 3 x output + 30 MB.",
        "- After a complete run: from the moment the copy tool printed its last line to the "
        "program's exit, which covers the rest of the output, the log, the window and the "
        "end, less the time the log file took to write (from its opening to its closing "
        "after the write, seen through inotify on the Logs folder), which grows with the "
        "output by its nature. `bench_lines.exe` writes its moment, from the system's "
        "precise clock (under Wine the Linux real-time clock), into `bench_lines.end` in its "
        "destination; the exit is seen through a pidfd of the Wine process. The same runs "
        "as the growth rows, with the Logs folder made beforehand so that it can be "
        "watched; ratio: 200,000 lines against 20,000 in one round.",
        "- View after an error end: a run prints %s lines, then meets a program that does "
        "not exist; `error_end_bench.exe` dismisses the error box and waits until the "
        "window is visible with the whole text in its view. \"At once\" is taken as at "
        "most %g times one SetWindowText of the same text; one append per line is shown "
        "for scale." % (format(ERROR_LINES, ","), FILLED_AT_ONCE),
        "- Large outputs: whole runs of `Quillory.exe` whose one command, `bench_bulk.exe` "
        "(the tests' `write_bulk.exe`), prints lines of 100 bytes in writes of 64 KiB, or "
        "`bench_unbroken.exe` one line without a break; each log is checked byte for byte "
        "(its SHA-256 against that of the output). The largest output saved whole is found "
        "by doubling from %d MiB to %d MiB, up to the first size that fails. Peak memory: "
        "the peak resident size of the Wine process that runs the program (wait4), which "
        "holds the files it maps beside its own memory, against 1.1 x output + 40 MB; its "
        "private part, the largest anonymous resident size (RssAnon in /proc, every 20 ms), "
        "is given beside it. Time per MB: (run time - empty run time of the same round) / "
        "MB of output, at 1000 MB against 100 MB in one round. These program folders are in "
        "/dev/shm, so that the logs' writing is the program's and not the disk's." % (
            LARGEST_SIZES[0] // MIB, LARGEST_SIZES[-1] // MIB),
        "- End of a complete run with KeepLogs: from the moment the copy tool printed its "
        "last line (of %s) to the program's exit, as above, with old logs in `Logs` "
        "against an empty `Logs`, KeepLogs=%d: %d old logs (one deleted, as every night "
        "once the folder is full), %s (the first run after the setting is made, on a "
        "folder of years of logs), and %s with KeepLogs=1000000, which lists and sorts "
        "them and deletes none. Each run is checked to leave exactly the newest logs, its "
        "own among them. Per file deleted: (run - baseline) / files deleted."
        % (format(KEEP_LOGS_COPY_LINES, ","), KEEP_LOGS, KEEP_LOGS, format(OLD_LOGS, ","),
           format(OLD_LOGS, ",")),
        "- The flush at the end of a complete run: `flush_bench.exe` holds %d MiB of lines "
        "of 100 bytes in the program's `LogLines` and saves them, in one run: once untimed, "
        "written and closed without a flush (baseline), then with the program's own `SaveRunLog` "
        "(partial file, write, `FlushFileBuffers`, rename), then written once more with the "
        "flush timed on its own; each file is deleted once timed. Ratio: SaveRunLog's time "
        "over the baseline's in one round. Under Wine the flush is Linux's fsync of the file: "
        "on the disk of the build tree it writes the file's pages out, on tmpfs it has "
        "nothing to write. What Windows' flush costs on NTFS or a share is not measured "
        "here." % FLUSH_MIB,
        "- Start-up: wall time from process start to exit, `Quillory.exe` in a folder "
        "without system.ini against `bench_window.exe`, which creates, shows and destroys "
        "one window.",
        "- The virtual display has no window manager; the bench prefix makes Wine's windows "
        "unmanaged, since Wine otherwise waits 2 s for every hidden window to be withdrawn.",
        "",
        "Each Wine has a table of its own, from a run of its own; the bench writes the table "
        "of the Wine it runs under and keeps the others, and every part of this page below "
        "them.",
        "",
        section_heading(dict(facts)["Wine"]),
        "",
    ] + lines + [
        "",
        "Machine:",
        "",
    ] + ["- %s: %s" % fact for fact in facts] + [
        "- Rounds: %d" % repeats,
        "- Date: %s" % started,
        "- Load average (1 min) during the run: %s" % load,
        "",
    ]
    return "\n".join(text)


def sections(page):
    """A page split at its second-level headings: the text before the first,
    then (heading, text) for each."""
    parts = re.split(r"^(## .*)$", page, flags=re.M)
    return parts[0], list(zip(parts[1::2], parts[2::2]))


def merged(page, old):
    """The new page's introduction and Wine table, the old page's tables of
    other Wines in the order of their versions, then the old page's other
    sections as they were."""
    intro, new = sections(page)
    _, kept = sections(old)
    tables = new + [part for part in kept if part[0].startswith("## Wine ") and part[0] != new[0][0]]
    tables.sort(key=lambda part: int(part[0].split()[2]))
    rest = [part for part in kept if not part[0].startswith("## Wine ")]
    text = intro + "".join(heading + body.rstrip("\n") + "\n\n" for heading, body in tables + rest)
    return text.rstrip("\n") + "\n"


def printed_page(log):
    """The page as a bench run printed it, from the output of a run elsewhere
    (a bare Debian through a fresh machine): from its first line to the end of
    its Machine list."""
    lines = log.splitlines()
    start = lines.index("# Performance")
    end = next(i for i in range(start, len(lines)) if lines[i].startswith("- Load average"))
    return "\n".join(lines[start:end + 1]) + "\n"


class LoadSampler(threading.Thread):
    """The machine's 1-minute load average every few seconds while the bench
    runs: the figures are only as good as the machine was quiet."""

    def __init__(self):
        super().__init__(daemon=True)
        self.samples = [os.getloadavg()[0]]
        self.stopped = threading.Event()

    def run(self):
        while not self.stopped.wait(5):
            self.samples.append(os.getloadavg()[0])

    def summary(self):
        self.stopped.set()
        self.join()
        self.samples.append(os.getloadavg()[0])
        return "min %.2f, median %.2f, max %.2f (%d samples)" % (
            min(self.samples), median(self.samples), max(self.samples), len(self.samples))


def write_page(path, page):
    old = ""
    if os.path.exists(path):
        with open(path) as existing:
            old = existing.read()
    with open(path, "w") as out:
        out.write(merged(page, old))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build")
    parser.add_argument("--out", required=True)
    parser.add_argument("--repeats", type=int, default=7)
    # For work on the capture: its rows alone, of the named variants (the
    # baseline always among them), to a file of its own; or the rows of large
    # outputs alone.
    parser.add_argument("--only", choices=["capture", "large", "keep-logs", "flush"])
    parser.add_argument("--variants", default=",".join(VARIANTS))
    # Another build tree, whose RunCaptured runs beside this one's as the
    # variant "reference": a change set against the code before it.
    parser.add_argument("--reference")
    # The page that a run elsewhere printed, in a file of its output: its
    # table goes into --out as that of a run here would, and nothing runs.
    parser.add_argument("--take")
    args = parser.parse_args()

    if args.take:
        with open(args.take) as log:
            write_page(args.out, printed_page(log.read()))
        return 0
    if not args.build:
        parser.error("--build names the bench's build tree")
    bench = Bench(args.build, args.repeats, args.reference)
    started = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    load = LoadSampler()
    load.start()
    if args.only == "capture":
        chosen = args.variants.split(",")
        known = VARIANTS + (["reference"] if args.reference else [])
        if any(variant not in known for variant in chosen):
            sys.exit("bench: variants are %s" % ",".join(known))
        rows, _, capture_all = capture_rows(
            bench, ["blocking"] + [v for v in chosen if v != "blocking"])
        for variant, values in capture_all.items():
            print("%s: ratios of the rounds %s" % (variant, " ".join(
                "%.2f" % (b / v) for b, v in zip(capture_all["blocking"], values))))
    elif args.only == "large":
        rows = large_rows(bench)
    elif args.only == "keep-logs":
        rows = keep_logs_rows(bench)
    elif args.only == "flush":
        rows = flush_rows(bench)
    else:
        rows, _ = build_table(bench)
    load = load.summary()
    page = markdown(rows, machine(), args.repeats, started, load)
    write_page(args.out, page)
    print(page)
    missed = [row for row in rows if row[5] == "MISSED"]
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
