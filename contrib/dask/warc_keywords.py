#!/usr/bin/python3
"""Pages per keyword across a set of web archives, harvested on a Dask cluster.

Each WARC file is one task: a worker runs `lze harvest --warc FILE` as a subprocess and
counts, from the JSON Lines it prints, on how many pages each keyword occurs. The counts are
summed in a tree on the workers and written as CSV (keyword,pages), most frequent first.

  warc_keywords.py [options] WARC... [--list FILE] --out keywords.csv

Without --scheduler the program starts a LocalCluster on this machine; with
--scheduler tcp://HOST:8786 it uses the cluster of `dask scheduler` / `dask worker`. Every
worker runs `lze` from its PATH (or --lze) and must be able to read the WARC paths it is given
(a shared file system, or the same paths on every machine).
"""

import argparse
import collections
import csv
import json
import os
import socket
import subprocess
import sys
import tempfile

# Counts summed per reduce task: few enough that one task stays small, many enough that the
# tree is shallow.
MERGE_FAN_IN = 8


def harvest_archive(path, lze, lze_args):
    """Runs lze on one archive; returns its pages, its keyword counts and what went wrong."""
    # One harvesting thread: the cluster already runs a task per core.
    command = [lze, "harvest", "--warc", path, "--format", "json", "--jobs", "1"] + list(lze_args)
    counts = collections.Counter()
    pages = 0
    try:
        # stderr to a file, not a pipe: lze writes a line per bad record there, and a full pipe
        # nobody reads would stall it.
        with tempfile.TemporaryFile(mode="w+", encoding="utf-8", errors="replace") as errors, \
                subprocess.Popen(command, stdout=subprocess.PIPE, stderr=errors,
                                 encoding="utf-8", errors="replace") as process:
            # Line by line: an archive of millions of pages never sits whole in memory.
            for line in process.stdout:
                page = json.loads(line)
                pages += 1
                counts.update(set(page["keywords"]))
            code = process.wait()
            errors.seek(0)
            stderr = errors.read()
    except OSError as error:  # no lze on this worker
        return {"pages": 0, "counts": collections.Counter(), "files": 1,
                "failures": [f"{path}: cannot run {lze} on {socket.gethostname()}: {error}"]}
    failures = [] if code == 0 else [f"{path}: lze exit {code}: {stderr.strip()[-2000:]}"]
    return {"pages": pages, "counts": counts, "failures": failures, "files": 1}


def merge(*parts):
    """Sums the results of several archives (or of several merges)."""
    total = {"pages": 0, "counts": collections.Counter(), "failures": [], "files": 0}
    for part in parts:
        total["pages"] += part["pages"]
        total["counts"].update(part["counts"])
        total["failures"].extend(part["failures"])
        total["files"] += part["files"]
    return total


def run(client, paths, lze, lze_args):
    """Spreads the archives over the client's workers and reduces their counts to one."""
    # pure=False: the same path given twice is harvested twice, as lze would.
    futures = client.map(harvest_archive, paths, lze=lze, lze_args=lze_args, pure=False)
    if not futures:
        return merge()
    while len(futures) > 1:
        futures = [client.submit(merge, *futures[i:i + MERGE_FAN_IN], pure=False)
                   for i in range(0, len(futures), MERGE_FAN_IN)]
    return futures[0].result()


def write_csv(counts, out):
    rows = sorted(counts.items(), key=lambda item: (-item[1], item[0]))
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(["keyword", "pages"])
    writer.writerows(rows)


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("warcs", nargs="*", help="WARC files (.warc or .warc.gz)")
    parser.add_argument("--list", help="a file with one WARC path a line")
    parser.add_argument("--out", default="-", help="CSV file to write (default: stdout)")
    parser.add_argument("--scheduler", help="address of a running scheduler, tcp://HOST:8786")
    parser.add_argument("--workers", type=int, default=os.cpu_count() or 1,
                        help="LocalCluster: number of workers (default: one per core)")
    parser.add_argument("--threads", action="store_true",
                        help="LocalCluster: workers as threads of this process (cheap to start)")
    parser.add_argument("--lze", default="lze", help="the lze program on the workers")
    parser.add_argument("--set", action="append", default=[], metavar="KEY=VALUE",
                        help="a harvest setting, passed to lze")
    parser.add_argument("--data-dir", help="word lists folder, passed to lze")
    parser.add_argument("--profile", help="settings file, passed to lze")
    args = parser.parse_args(argv)
    paths = list(args.warcs)
    if args.list:
        with open(args.list, encoding="utf-8") as listing:
            paths += [line.strip() for line in listing if line.strip()]
    if not paths:
        parser.error("no WARC files given")
    # Workers run elsewhere, in another folder: a path that exists here is passed whole.
    paths = [os.path.abspath(path) if os.path.exists(path) else path for path in paths]
    lze_args = []
    for setting in args.set:
        lze_args += ["--set", setting]
    if args.data_dir:
        lze_args += ["--data-dir", args.data_dir]
    if args.profile:
        lze_args += ["--profile", args.profile]
    return args, paths, lze_args


def main(argv=None):
    args, paths, lze_args = parse_args(sys.argv[1:] if argv is None else argv)
    from distributed import Client, LocalCluster

    if args.scheduler:
        client = Client(args.scheduler)
        cluster = None
    else:
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1,
                               processes=not args.threads, dashboard_address=None)
        client = Client(cluster)
    try:
        total = run(client, paths, args.lze, lze_args)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    if args.out == "-":
        write_csv(total["counts"], sys.stdout)
    else:
        with open(args.out, "w", encoding="utf-8", newline="") as out:
            write_csv(total["counts"], out)
    print(f"warc_keywords: {total['files']} archives, {total['pages']} pages, "
          f"{len(total['counts'])} keywords", file=sys.stderr)
    for failure in total["failures"]:
        print(f"warc_keywords: {failure}", file=sys.stderr)
    return 1 if total["failures"] else 0


if __name__ == "__main__":
    sys.exit(main())
