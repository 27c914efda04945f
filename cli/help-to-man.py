#!/usr/bin/env python3
"""Writes quillmora-cli's manual page from its --help, so the page says what the help says.

    help-to-man.py CLI SUMMARY OUTPUT

The help is read as the tool prints it: a "Usage:" block (the synopsis), paragraphs, and
blocks of options ("  -x, --name ARG   what it does", continued by deeper-indented lines).
A paragraph that opens with a short heading ("Exit status: ...", "Examples:") starts a
section of that name. Line breaks inside an option's text are kept, since the help lines
up lists of values there; indented blocks that are not options (examples) are kept as
they stand.
"""

import datetime
import gzip
import os
import re
import subprocess
import sys

OPTION = re.compile(r"^( {1,8})(-\S.*?)(?: {2,}(\S.*))?$")
HEADING = re.compile(r"^([A-Z][a-z]+(?: [a-z]+){0,2}):(?: +(.*))?$")


def escaped(text):
    """The text as roff prints it: backslashes and dashes literal, no request at a line start."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def indented(line, base):
    """A line of an option's text, its indent beyond the text's column kept."""
    extra = len(line) - len(line.lstrip(" ")) - base
    return "\\ " * max(extra, 0) + escaped(line.strip())


def blocks(lines):
    block = []
    for line in lines:
        if line.strip():
            block.append(line.rstrip())
        elif block:
            yield block
            block = []
    if block:
        yield block


def option_block(block):
    out = []
    column = None
    for line in block:
        match = OPTION.match(line)
        if match and (column is None or len(match.group(1)) < column):
            out += [".TP", ".B " + escaped(match.group(2))]
            if match.group(3):
                column = line.index(match.group(3))
                out.append(escaped(match.group(3)))
            continue
        if column is None:
            column = len(line) - len(line.lstrip(" "))
        if out[-1].startswith(".B "):
            out.append(indented(line, column))
        else:
            out += [".br", indented(line, column)]
    return out


def man_page(help_text, name, version, summary, date):
    lines = help_text.splitlines()
    all_blocks = list(blocks(lines))
    out = [
        f'.TH {name.upper()} 1 "{date}" "{escaped(version)}" "User Commands"',
        ".nh",  # option names and file names are not to be hyphenated
        ".SH NAME",
        f"{escaped(name)} \\- {escaped(summary)}",
    ]
    if all_blocks and all_blocks[0][0].startswith("Usage:"):
        usage = all_blocks.pop(0)
        cut = len("Usage: ")
        out += [".SH SYNOPSIS", ".nf", escaped(usage[0][cut:])]
        out += [escaped(line[cut:] if line[:cut].isspace() else line) for line in usage[1:]]
        out.append(".fi")
    section = None
    for block in all_blocks:
        if OPTION.match(block[0]):
            if section != "OPTIONS":
                section = "OPTIONS"
                out.append(".SH OPTIONS")
            out += option_block(block)
            continue
        heading = HEADING.match(block[0])
        if heading:
            section = heading.group(1).upper()
            out.append(".SH " + section)
            block = ([heading.group(2)] if heading.group(2) else []) + block[1:]
            if not block:
                continue
        elif section is None:
            section = "DESCRIPTION"
            out.append(".SH DESCRIPTION")
        if block[0].startswith(" "):
            out += [".PP", ".nf", ".RS 4"] + [escaped(line) for line in block] + [".RE", ".fi"]
        else:
            out += [".PP"] + [escaped(line.strip()) for line in block]
    return "\n".join(out) + "\n"


def main():
    cli, summary, output = sys.argv[1:4]
    name = os.path.basename(cli)
    if name.endswith(".exe"):
        name = name[:-4]
    help_text = subprocess.run([cli, "--help"], check=True, capture_output=True, text=True).stdout
    version = subprocess.run([cli, "--version"], check=True, capture_output=True,
                             text=True).stdout.strip()
    # Reproducible builds set SOURCE_DATE_EPOCH; otherwise the page carries the build's date.
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", datetime.datetime.now().timestamp()))
    date = datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc).strftime("%B %Y")
    page = man_page(help_text, name, version, summary, date).encode()
    # gzip -9n, as Debian ships manual pages: no name or time stamp in the header.
    with open(output, "wb") as file:
        with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=file, mtime=0) as z:
            z.write(page)


if __name__ == "__main__":
    main()
