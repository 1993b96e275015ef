#!/usr/bin/env python3
"""Writes the builder's STRINGTABLE resources (English, language 9, and French, language
12) from its C++ string table, so that the window's resources and the table the
engines use can never differ.

usage: string_table.py builder_texts.cpp strings.rci"""
import re
import sys

LITERAL = re.compile(rb'"((?:[^"\\\n]|\\.)*)"')
ESCAPES = {b'n': b'\n', b't': b'\t', b'r': b'\r', b'\\': b'\\', b'"': b'"', b"'": b"'", b'0': b'\0'}


def decode(body):
    """The bytes of one C string literal's body."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i:i + 1]
        if c != b'\\':
            out += c
            i += 1
            continue
        kind = body[i + 1:i + 2]
        if kind == b'x':
            digits = re.match(rb'[0-9a-fA-F]+', body[i + 2:]).group(0)
            out.append(int(digits, 16) & 0xFF)
            i += 2 + len(digits)
        else:
            out += ESCAPES[kind]
            i += 2
    return bytes(out)


def entries(source):
    """(id, english, french) for every entry of the table, adjacent literals joined."""
    table = source[source.index(b'kEntries[]'):source.index(b'};', source.index(b'kEntries[]'))]
    for match in re.finditer(rb'\{\s*(\d+)\s*,(.*?)\}\s*,', table, re.S):
        parts = []  # literals, grouped by the commas between them
        current = b''
        rest = match.group(2)
        pos = 0
        while pos < len(rest):
            lit = LITERAL.match(rest, pos)
            if lit:
                current += decode(lit.group(1))
                pos = lit.end()
            elif rest[pos:pos + 1] == b',':
                parts.append(current)
                current = b''
                pos += 1
            else:
                pos += 1
        parts.append(current)
        if len(parts) != 2:
            sys.exit('string_table.py: entry %s has %d texts' % (match.group(1).decode(), len(parts)))
        yield int(match.group(1)), parts[0], parts[1]


def rc_literal(text):
    """A resource-compiler string: quotes doubled, line ends and other controls escaped."""
    out = bytearray(b'"')
    for byte in text:
        if byte == 0x22:
            out += b'""'
        elif byte == 0x5C:
            out += b'\\\\'
        elif byte < 0x20 or byte >= 0x80:
            out += b'\\%03o' % byte
        else:
            out.append(byte)
    return bytes(out + b'"')


def main():
    source = open(sys.argv[1], 'rb').read()
    rows = list(entries(source))
    if not rows:
        sys.exit('string_table.py: no entries in ' + sys.argv[1])
    out = [b'// Generated from the builder\'s string table; do not edit.']
    for language, column in ((9, 1), (12, 2)):
        out.append(b'LANGUAGE %d, 1' % language)
        out.append(b'STRINGTABLE')
        out.append(b'BEGIN')
        for row in rows:
            out.append(b'  %d, %s' % (row[0], rc_literal(row[column])))
        out.append(b'END')
    with open(sys.argv[2], 'wb') as f:
        f.write(b'\n'.join(out) + b'\n')


main()
