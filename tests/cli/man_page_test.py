#!/usr/bin/env python3
"""The man page lze.1 holds every command and option that the program's help shows, and groff
reads it without a warning.

usage: man_page_test.py LZE LZE.1
"""
import re
import shutil
import subprocess
import sys


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def main():
    lze, man = sys.argv[1], sys.argv[2]
    with open(man, encoding="utf-8") as f:
        page = f.read()
    # The page's words as a reader sees them: minus signs back to hyphens, fonts dropped.
    text = re.sub(r"\\f[BIR]", "", page).replace("\\-", "-").replace("\\e", "\\")
    missing = []
    main_help = run(lze, "--help")
    commands = re.search(r"\nCommands:\n((?:  .*\n)+)", main_help).group(1).split("\n")
    for command in [line.split()[0] for line in commands if line.strip()]:
        if ".SS " + command not in page:
            missing.append(command)
        for option in re.findall(r"^  (-\S+)", run(lze, command, "--help"), re.M):
            if option not in text:
                missing.append(command + " " + option)
    if missing:
        sys.exit("missing from lze.1: " + ", ".join(missing))
    if shutil.which("groff"):
        checked = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", man],
                                 capture_output=True, text=True)
        if checked.returncode != 0 or checked.stderr:
            sys.exit("groff: " + checked.stderr)


if __name__ == "__main__":
    main()
