#!/usr/bin/python3
"""contrib/dask/warc_keywords.py on a LocalCluster of two workers over small WARC files made
here: its pages per keyword must be the counts of `lze harvest --warc` run directly.

  dask_totals_test.py LZE WARC_KEYWORDS_PY
"""

import collections
import csv
import gzip
import json
import os
import subprocess
import sys
import tempfile


def record(warc_type, fields, block):
    return (b"WARC/1.0\r\nWARC-Type: " + warc_type + b"\r\n" + fields + b"Content-Length: " +
            str(len(block)).encode() + b"\r\n\r\n" + block + b"\r\n\r\n")


def response(uri, body, status=b"200 OK", content_type=b"text/html"):
    http = b"HTTP/1.1 " + status + b"\r\nContent-Type: " + content_type + b"\r\n\r\n" + body
    return record(b"response", b"WARC-Target-URI: " + uri +
                  b"\r\nContent-Type: application/http; msgtype=response\r\n", http)


def page(title, heading, text=""):
    return (f"<html><head><title>{title}</title></head><body><h1>{heading}</h1>{text}"
            f"</body></html>").encode()


def make_archives(folder):
    """Three archives: plain, one gzip member per record, whole-file gzip."""
    a = [record(b"warcinfo", b"", b"software: test\r\n"),
         response(b"http://a.example/", page("Garden tools", "Strong spades", "garden rakes")),
         response(b"http://a.example/b", page("Garden chairs", "Garden tools"))]
    b = [response(b"http://b.example/", page("Blue widgets", "Garden tools")),
         response(b"http://b.example/gone", b"gone", b"404 Not Found"),
         response(b"http://b.example/x.png", b"\x89PNG", content_type=b"image/png")]
    c = [record(b"request", b"", b"GET / HTTP/1.1\r\n\r\n"),
         response(b"http://c.example/", page("\u0421\u0430\u0434 garden", "Blue widgets")),
         response(b"http://c.example/2", page("Spades", "Strong spades"))]
    paths = [os.path.join(folder, name) for name in ("a.warc", "b.warc.gz", "c.warc.gz")]
    with open(paths[0], "wb") as out:
        out.write(b"".join(a))
    with open(paths[1], "wb") as out:
        out.write(b"".join(gzip.compress(r) for r in b))
    with open(paths[2], "wb") as out:
        out.write(gzip.compress(b"".join(c)))
    return paths


def direct_counts(lze, paths, lze_args):
    counts = collections.Counter()
    pages = 0
    for path in paths:
        out = subprocess.run([lze, "harvest", "--warc", path] + lze_args, check=True,
                             capture_output=True, encoding="utf-8", timeout=60).stdout
        for line in out.splitlines():
            pages += 1
            counts.update(set(json.loads(line)["keywords"]))
    return counts, pages


def main():
    lze, program = sys.argv[1], sys.argv[2]
    try:
        import distributed  # noqa: F401
    except ImportError:
        sys.exit("python3-distributed is missing (scripts/setup-deps.sh installs it)")
    with tempfile.TemporaryDirectory(prefix="lze-dask-") as folder:
        data = os.path.join(folder, "data")
        os.mkdir(data)
        with open(os.path.join(data, "stopwords.txt"), "w") as out:
            out.write("the\r\n")
        open(os.path.join(data, "filters.txt"), "w").close()
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(folder, "config"),
                   XDG_DATA_HOME=os.path.join(folder, "share"))
        os.environ.update(env)
        paths = make_archives(folder)
        lze_args = ["--data-dir", data, "--set", "bShouldExtractKeywordsFromHTML=1"]
        expected, pages = direct_counts(lze, paths, lze_args)
        assert pages == 5, pages
        assert expected["garden tools"] == 3, expected

        csv_path = os.path.join(folder, "keywords.csv")
        result = subprocess.run(
            [sys.executable, program, "--workers", "2", "--threads", "--lze", lze,
             "--data-dir", data, "--set", "bShouldExtractKeywordsFromHTML=1",
             "--out", csv_path] + paths,
            capture_output=True, encoding="utf-8", timeout=120, env=env)
        assert result.returncode == 0, result.stderr
        assert "3 archives, 5 pages" in result.stderr, result.stderr
        with open(csv_path, encoding="utf-8", newline="") as listing:
            rows = list(csv.reader(listing))
        assert rows[0] == ["keyword", "pages"], rows[0]
        got = {keyword: int(count) for keyword, count in rows[1:]}
        assert got == dict(expected), (got, dict(expected))
        # Most frequent first, then by keyword.
        order = [(-int(count), keyword) for keyword, count in rows[1:]]
        assert order == sorted(order), order

        # An archive that cannot be read is reported, and the others still count.
        result = subprocess.run(
            [sys.executable, program, "--workers", "2", "--threads", "--lze", lze,
             "--data-dir", data, paths[0], os.path.join(folder, "missing.warc")],
            capture_output=True, encoding="utf-8", timeout=120, env=env)
        assert result.returncode == 1, result.stderr
        assert "missing.warc: lze exit 1" in result.stderr, result.stderr
        assert "2 archives, 2 pages" in result.stderr, result.stderr
    print("dask totals: ok")


if __name__ == "__main__":
    main()
