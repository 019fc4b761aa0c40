#!/usr/bin/python3
"""Runs a command with its output dropped and prints "wall_seconds peak_kb cpu_seconds" to the
file named first: wall time around the child, its peak RSS and user + system time from wait4,
to the microsecond (GNU time rounds to 10 ms, too coarse for a 1 MB page).

    measure.py OUT_FILE COMMAND [ARG...]
"""
import os
import sys
import time


def main():
    out, argv = sys.argv[1], sys.argv[2:]
    devnull = os.open(os.devnull, os.O_WRONLY)
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        os.dup2(devnull, 1)
        try:
            os.execvp(argv[0], argv)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    with open(out, "w") as f:
        f.write(f"{wall:.6f} {usage.ru_maxrss} {usage.ru_utime + usage.ru_stime:.6f}\n")
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
