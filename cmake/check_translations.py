#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Checks the translations against the code: every Japanese text of src/ has its
entry in translations/minateru_en.ts; every entry of both .ts files is translated,
keeps its placeholders in order and its access key; and lupdate, run over the code
as the build runs it (CMakeLists.txt), finds nothing to add to or drop from them.

usage: check_translations.py SOURCE_DIR LUPDATE"""
import html
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Written in English: the only sources of minateru_ja.ts (CMakeLists.txt).
ENGLISH_TEXTS = [os.path.join("src", "app", "command_line_texts.cpp"), os.path.join("src", "backends", "reasons.cpp")]
# Japanese texts that are no words to translate: a font's name, a file's name.
NOT_TRANSLATED = {"ＭＳ Ｐゴシック", "ミナテル.bmp"}
LUPDATE_OPTIONS = ["-locations", "none", "-no-obsolete"]

# A reason given as a literal, not as one of backends/reasons.cpp's texts, which the
# command line could not show in Japanese.
LITERAL_REASON = re.compile(r'\b(?:Refuse\(|Reason\s*\+?=)\s*"')
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"', "'": "'", "0": "\0"}


def strip_comments(code):
    """The code with its comments and character literals blanked, its strings kept."""
    out, i = [], 0
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'', re.S)
    for m in pattern.finditer(code):
        out.append(code[i:m.start()])
        token = m.group(0)
        out.append(token if token.startswith('"') else " ")
        i = m.end()
    out.append(code[i:])
    return "".join(out)


def literals(code):
    """The string literals of code, adjacent ones joined as the compiler joins them."""
    code = strip_comments(code)
    texts, joined, end = [], None, None
    for m in LITERAL.finditer(code):
        text = re.sub(r"\\(.)", lambda e: ESCAPES.get(e.group(1), e.group(1)), m.group(1))
        if joined is not None and code[end:m.start()].strip() == "":
            joined += text
        else:
            if joined is not None:
                texts.append(joined)
            joined = text
        end = m.end()
    if joined is not None:
        texts.append(joined)
    return texts


def japanese(text):
    return any("\u3000" <= c <= "\u9fff" or "\uff00" <= c <= "\uffef" for c in text)


def messages(ts_text):
    """(context, source, translation, translation type) of each entry of a .ts text."""
    def unescape(s):
        return html.unescape(s.replace('<byte value="xd"/>', "\r"))
    found = []
    for context in re.finditer(r"<context>(.*?)</context>", ts_text, re.S):
        name = re.search(r"<name>(.*?)</name>", context.group(1)).group(1)
        for m in re.finditer(r"<message>(.*?)</message>", context.group(1), re.S):
            source = unescape(re.search(r"<source>(.*?)</source>", m.group(1), re.S).group(1))
            t = re.search(r'<translation(?: type="(\w+)")?>(.*?)</translation>|<translation(?: type="(\w+)")?/>',
                          m.group(1), re.S)
            kind = (t.group(1) or t.group(3) or "") if t else "missing"
            found.append((name, source, unescape(t.group(2) or "") if t else "", kind))
    return found


def placeholders(text):
    return re.findall(r"%[sd%]", text)


def access_key(text):
    m = re.search(r"&([^&])", text)
    return m.group(1).lower() if m else None


def is_filter(text):
    """A filter's text: descriptions and masks by turns, split by "|" (a usage's "|" are
    alternatives)."""
    masks = text.split("|")[1::2]
    return bool(masks) and all(mask.startswith("*") for mask in masks)


def sources(root):
    found = []
    for folder, _, names in os.walk(os.path.join(root, "src")):
        found += [os.path.join(folder, n) for n in names if n.endswith((".cpp", ".h"))]
    return sorted(found)


def main():
    root, lupdate = sys.argv[1], sys.argv[2]
    faults = []
    english = [os.path.join(root, path) for path in ENGLISH_TEXTS]
    ts = {lang: os.path.join(root, "translations", "minateru_%s.ts" % lang) for lang in ("en", "ja")}
    entries = {lang: messages(open(path, encoding="utf-8").read()) for lang, path in ts.items()}

    known = {source for _, source, _, _ in entries["en"]} | NOT_TRANSLATED
    for path in sources(root):
        if path in english:
            continue
        for text in literals(open(path, encoding="utf-8").read()):
            if japanese(text) and text not in known:
                faults.append("%s: %r has no entry in minateru_en.ts" % (os.path.relpath(path, root), text))

    for path in sources(root):
        folder = os.path.relpath(path, root).split(os.sep)[1]
        if path in english or folder not in ("backends", "desktop"):
            continue
        for m in LITERAL_REASON.finditer(strip_comments(open(path, encoding="utf-8").read())):
            faults.append("%s: a reason written in place, not in src/backends/reasons.cpp: %s" %
                          (os.path.relpath(path, root), m.group(0)))

    for lang, found in entries.items():
        for context, source, translation, kind in found:
            where = "minateru_%s.ts, %s %r" % (lang, context, source[:60])
            if kind or not translation:
                faults.append("%s: not translated (%s)" % (where, kind or "empty"))
                continue
            if placeholders(source) != placeholders(translation):
                faults.append("%s: placeholders %s become %s" % (where, placeholders(source),
                                                                  placeholders(translation)))
            if access_key(source) != access_key(translation):
                faults.append("%s: access key %s becomes %s" % (where, access_key(source), access_key(translation)))
            if is_filter(source) and source.split("|")[1::2] != translation.split("|")[1::2]:
                faults.append("%s: the masks change" % where)

    with tempfile.TemporaryDirectory() as temp:
        others = [p for p in sources(root) if p not in english]
        for lang, files, language in (("en", others, "ja"), ("ja", english, "en")):
            copy = os.path.join(temp, os.path.basename(ts[lang]))
            shutil.copyfile(ts[lang], copy)
            run = subprocess.run([lupdate, *LUPDATE_OPTIONS, "-source-language", language, *files, "-ts", copy],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                faults.append("lupdate failed: %s" % run.stderr)
            elif open(copy, encoding="utf-8").read() != open(ts[lang], encoding="utf-8").read():
                faults.append("minateru_%s.ts is not what lupdate makes of the code: build the target "
                              "update_translations and translate what it adds\n%s" % (lang, run.stdout))
            for line in (run.stdout + run.stderr).splitlines():
                if "warning" in line.lower() or "excess" in line.lower():
                    faults.append("lupdate: " + line)

    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
