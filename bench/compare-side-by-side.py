#!/usr/bin/python3
"""The CPU time of two builds of `lze harvest` run at the same time, one on each of the first two
processors (they swap processors every round), on the benchmark corpus. On a shared or virtual
machine the load moves whole-process times by a tenth or more from one minute to the next, and
runs taken one after the other see different loads; two runs at the same time see the same,
so the ratio of their times within a round is steady where the times are not. Prints per input
the median CPU time of each build and the median and mean of the per-round ratio (after /
before). Two runs of one build give ratios within about 2 % of 1.

    bench/compare-side-by-side.py [-n ROUNDS] [-c CORPUS_DIR] [-f FORMAT] BEFORE_BINARY AFTER_BINARY

Inputs, as bench/compare-instructions.sh: the typical set and big-16M, each in the default mode
and uncut, body extraction on, with the data folder of bench/harvest-throughput.sh; -f json
times `--format json` output instead of the text. Needs two processors.
"""
import argparse
import glob
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
UNCUT = ["--set", "iMaxNumberOfHarvestedKeywordsPerPage=1000000"]


def start(binary, args, processor, devnull):
    pid = os.fork()
    if pid == 0:
        try:
            os.sched_setaffinity(0, {processor})
            os.dup2(devnull, 1)
            os.dup2(devnull, 2)
            os.execv(binary, [binary] + args)
        finally:
            os._exit(127)
    return pid


def compare(before, after, args, rounds):
    """Per-round CPU seconds of each build and their ratios."""
    devnull = os.open(os.devnull, os.O_WRONLY)
    times = ([], [])
    ratios = []
    for r in range(rounds):
        # Which build a child runs, by its pid: the two may be the same binary.
        builds = {start(before, args, r % 2, devnull): 0,
                  start(after, args, 1 - r % 2, devnull): 1}
        cpu = [0.0, 0.0]
        for _ in range(2):
            pid, status, usage = os.wait4(-1, 0)
            if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
                sys.exit(f"{(before, after)[builds[pid]]} failed")
            cpu[builds[pid]] = usage.ru_utime + usage.ru_stime
        times[0].append(cpu[0])
        times[1].append(cpu[1])
        ratios.append(cpu[1] / cpu[0])
    os.close(devnull)
    return times[0], times[1], ratios


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-n", type=int, default=30, help="rounds per input (default 30)")
    parser.add_argument("-c", default=os.path.join(os.environ.get("KWBENCH", "/tmp/kwbench"),
                                                   "corpus"), help="corpus folder")
    parser.add_argument("-f", default="text", choices=("text", "json"),
                        help="output format (default text)")
    parser.add_argument("before")
    parser.add_argument("after")
    options = parser.parse_args()
    if len(os.sched_getaffinity(0)) < 2:
        sys.exit("two processors are needed")
    typical = sorted(glob.glob(os.path.join(options.c, "typical", "*.html")))
    big = os.path.join(options.c, "large", "big-16M.html")
    if not typical or not os.path.exists(big):
        sys.exit(f"no corpus at {options.c} (run bench/make-corpus.sh)")
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        subprocess.run(["bash", "-c", f'source "{HERE}/bench-data.sh"; make_bench_data_dir "$1"',
                        "-", data], check=True)
        print(f"{'input':<18} {'before ms':>10} {'after ms':>10} {'after/before':>13} {'mean':>7}")
        for name, files in (("typical", typical), ("big-16M", [big])):
            for mode, extra in (("default", []), ("uncut", UNCUT)):
                args = ["harvest", "--jobs", "1", "--format", options.f, "--set",
                        "bShouldExtractKeywordsFromHTML=1", *extra, "--data-dir", data, *files]
                a, b, ratios = compare(options.before, options.after, args, options.n)
                print(f"{name + ' ' + mode:<18} {1000 * statistics.median(a):>10.1f} "
                      f"{1000 * statistics.median(b):>10.1f} {statistics.median(ratios):>13.3f} "
                      f"{statistics.mean(ratios):>7.3f}")


if __name__ == "__main__":
    main()
