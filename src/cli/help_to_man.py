#!/usr/bin/env python3
"""Writes the man page lze.1 from the program's own help: `lze --help`, `lze --version` and
`lze COMMAND --help` for every command the main help lists. Run at build time, so the page
says what the built program says.

Help texts have this shape (src/cli/cli_help.cpp writes them): a usage block ("usage: ..."
and lines under it), paragraphs, and sections headed "Name:" whose lines are entries
("  TERM  DESCRIPTION", two spaces or more between) or indented text.

usage: help_to_man.py LZE OUTPUT
"""
import re
import subprocess
import sys


def run(lze, *args):
    return subprocess.run([lze, *args], check=True, capture_output=True, text=True).stdout


def escape(text):
    """Text for roff: backslashes escaped, a leading dot or quote made inert, and the hyphens of
    options (a word that starts with "-") written as minus signs, so they can be copied."""
    text = text.replace("\\", "\\e")
    text = re.sub(r"(?<![\w-])-(-?)(?=\w)", lambda m: "\\-" + ("\\-" if m.group(1) else ""), text)
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def term(text):
    """An entry's term: the option or command in bold, its value in italics."""
    name, _, value = text.partition(" ")
    if name.endswith(","):  # "-h, --help": two names of one option
        name, value = text, ""
    out = "\\fB" + escape(name) + "\\fR"
    return out + (" \\fI" + escape(value) + "\\fR" if value else "")


def parse(help_text):
    """(usage lines, paragraphs, [(section, [lines])]) of a help text."""
    lines = help_text.rstrip("\n").split("\n")
    usage = []
    while lines and lines[0].strip():
        usage.append(re.sub(r"^(usage:)?\s*", "", lines.pop(0)))
    paragraphs, sections, current = [], [], []
    for line in lines:
        if re.match(r"^\S.*:$", line):
            sections.append((line[:-1], []))
        elif sections:
            sections[-1][1].append(line)
        elif line.strip():
            current.append(line.strip())
        elif current:
            paragraphs.append(" ".join(current))
            current = []
    if current:
        paragraphs.append(" ".join(current))
    return usage, paragraphs, sections


def section_body(name, lines):
    """A section's lines as roff: entries as tagged paragraphs, an example verbatim, indented
    text as one paragraph."""
    lines = [line for line in lines if line.strip()]
    if name.lower().startswith("example"):
        return [".PP", ".nf", ".RS"] + [escape(line.strip()) for line in lines] + [".RE", ".fi"]
    entries = [re.match(r"^  (\S(?:.*?\S)?)\s{2,}(\S.*)$", line) for line in lines]
    if all(entries):
        out = []
        for entry in entries:
            out += [".TP", term(entry.group(1)), escape(entry.group(2))]
        return out
    return [".PP"] + [escape(line.strip()) for line in lines]


def main():
    lze, output = sys.argv[1], sys.argv[2]
    version = run(lze, "--version").split()[-1]
    usage, paragraphs, sections = parse(run(lze, "--help"))
    commands = []
    for name, lines in sections:
        if name == "Commands":
            commands = [line.split()[0] for line in lines if line.strip()]
    helps = {command: parse(run(lze, command, "--help")) for command in commands}

    page = [
        '.TH LZE 1 "" "lze %s" "User Commands"' % version,
        ".SH NAME",
        "lze \\- harvest the keywords of web pages",
        ".SH SYNOPSIS",
        ".nf",
    ]
    page += [escape(line) for line in usage[:1]]
    for command in commands:
        page += [escape(line) for line in helps[command][0]]
    page += [escape(line) for line in usage[1:]]
    page += [".fi", ".SH DESCRIPTION"]
    for paragraph in paragraphs:
        page += [".PP", escape(paragraph)]
    page.append(".SH COMMANDS")
    for command in commands:
        command_usage, command_paragraphs, command_sections = helps[command]
        page += [".SS " + escape(command), ".nf"] + [escape(line) for line in command_usage]
        page.append(".fi")
        for paragraph in command_paragraphs:
            page += [".PP", escape(paragraph)]
        for name, lines in command_sections:
            page += [".PP", "\\fI" + escape(name) + "\\fR"] + section_body(name, lines)
    for name, lines in sections:
        if name != "Commands":
            page += [".SH " + escape(name.upper())] + section_body(name, lines)
    page += [".SH SEE ALSO", "The README of Lumora Zadozid Ezerivuve."]
    with open(output, "w", encoding="utf-8") as out:
        out.write("\n".join(page) + "\n")


if __name__ == "__main__":
    main()
