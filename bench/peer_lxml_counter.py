#!/usr/bin/python3
"""The peer of bench/harvest-throughput.sh: the fastest common keyword pipeline in Python.

    peer_lxml_counter.py STOPWORDS_FILE PAGE...

Per page: lxml parses the HTML, script and style elements go, the text is lower-cased and cut
into words (runs of word characters), stop words go, and one Counter counts the 1-, 2- and
3-word phrases; the page's 20 most frequent phrases are printed. It reads what `lze harvest`
reads and does comparable work, but prints far less, which flatters it in the uncut mode.
"""
import collections
import re
import sys

from lxml import html

WORD = re.compile(r"\w+")


def main():
    with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
        stop = {line.strip().lower() for line in f if line.strip()}
    out = sys.stdout
    for path in sys.argv[2:]:
        with open(path, "rb") as f:
            data = f.read()
        if not data.strip():
            continue
        root = html.fromstring(data)
        for element in root.xpath("//script|//style"):
            element.drop_tree()
        words = [w for w in WORD.findall(root.text_content().lower()) if w not in stop]
        counts = collections.Counter(words)
        counts.update(zip(words, words[1:]))
        counts.update(zip(words, words[1:], words[2:]))
        for phrase, _ in counts.most_common(20):
            out.write((phrase if isinstance(phrase, str) else " ".join(phrase)) + "\n")


if __name__ == "__main__":
    main()
