#!/usr/bin/env python3
"""Checks a card file in tagged text (content/cards/*.txt) before it ships.

    scripts/check-cards.py [options] --side1 LANG --side2 LANG FILE.txt

Checks, each reported with the card's line number:
  * the 32 list names: at most 15 characters; lists 25-32 are the personal
    lists and must be named "Unused - 25" ... "Unused - 32";
  * every card is in at least one list, only in lists 1-24, and never in a
    list whose name begins with "Unused";
  * both sides hold 1-35 characters (code page 1252), without blanks at
    either end; a clue holds at most 3 characters;
  * no two cards have the same side 1 and side 2;
  * cards whose side 1 (or side 2) reads the same (ignoring case) are told
    apart by their clue or by their gender, number or familiar/formal tags --
    otherwise a learner who sees that side cannot know which answer is wanted;
  * with --conjugate PATH: both sides of every verb card ([i]) are
    conjugated by the program's engines (English, French, Spanish); a refused
    verb is an error, a Spanish verb without a verb model of its own is a
    warning;
  * with --min-cards N / --min-verbs N: the file holds at least that many;
  * with --spell: every word of each side is looked up with hunspell in the
    dictionary of that side's language (reported as warnings, since names and
    deliberate forms may stay).

Prints the number of cards per list. Exit status: 0 when no error was found
(warnings allowed), 1 when an error was found, 2 for wrong usage.
"""
import argparse
import collections
import re
import subprocess
import sys

LANGS = {"english": "en", "french": "fr", "german": "de", "italian": "it", "spanish": "es"}
HUNSPELL_DICT = {"en": "en_US", "fr": "fr_FR", "de": "de_DE", "it": "it_IT", "es": "es_ES"}
CONJUGATED = {"en", "fr", "es"}
TAG_LINE = re.compile(r"^((?:\[[fmtuspni]\])*)(?:\[c:([^\]]*)\])?\[g:(\d\d(?:,\d\d)*)\]$")


class Card:
    def __init__(self, line, attrs, clue, lists, side1, side2):
        self.line, self.attrs, self.clue, self.lists = line, attrs, clue, lists
        self.sides = (side1, side2)


class Report:
    def __init__(self, name):
        self.name, self.errors, self.warnings = name, 0, 0

    def error(self, line, text):
        self.errors += 1
        print(f"{self.name}:{line}: error: {text}")

    def warning(self, line, text):
        self.warnings += 1
        print(f"{self.name}:{line}: warning: {text}")


def read_cards(path, report):
    with open(path, encoding="utf-8-sig") as f:
        lines = f.read().replace("\r\n", "\n").split("\n")
    while lines and lines[-1] == "":
        lines.pop()
    names = []
    for i in range(32):
        if i >= len(lines) or not lines[i].startswith(">"):
            report.error(i + 1, f"expected the name of list {i + 1} as >name")
            return [], []
        names.append(lines[i][1:])
    cards = []
    i = 32
    while i < len(lines):
        if lines[i] != "" or i + 3 >= len(lines):
            report.error(i + 1, "expected an empty line and a card of three lines")
            break
        m = TAG_LINE.match(lines[i + 1])
        if not m:
            report.error(i + 2, f"bad tag line {lines[i + 1]!r}")
        else:
            attrs = set(re.findall(r"\[(\w)\]", m.group(1)))
            lists = [int(n) for n in m.group(3).split(",")]
            cards.append(Card(i + 2, attrs, m.group(2) or "", lists, lines[i + 2], lines[i + 3]))
        i += 4
    return names, cards


def check_names(names, report):
    for k, name in enumerate(names, 1):
        if len(name) > 15:
            report.error(k, f"list name {name!r} is longer than 15 characters")
        if k > 24 and name != f"Unused - {k}":
            report.error(k, f"list {k} is a personal list and must be named 'Unused - {k}'")


def check_cards(names, cards, report):
    for c in cards:
        if c.lists == [0]:
            report.error(c.line, "the card is in no list")
        for n in c.lists:
            if n == 0:
                continue
            if not 1 <= n <= 24:
                report.error(c.line, f"list {n} is not one of the shared lists 1-24")
            elif names[n - 1].startswith("Unused"):
                report.error(c.line, f"list {n} has no name ({names[n - 1]})")
        for s, text in enumerate(c.sides, 1):
            try:
                size = len(text.encode("cp1252"))
            except UnicodeEncodeError:
                report.error(c.line + s, f"side {s} {text!r} holds a character outside code page 1252")
                size = len(text)
            if not 1 <= size <= 35:
                report.error(c.line + s, f"side {s} {text!r} has {size} characters (1-35 allowed)")
            if text != text.strip():
                report.error(c.line + s, f"side {s} {text!r} begins or ends with a blank")
        if len(c.clue) > 3:
            report.error(c.line, f"clue {c.clue!r} is longer than 3 characters")

    seen = {}
    for c in cards:
        if c.sides in seen:
            report.error(c.line, f"the same card as on line {seen[c.sides]}: {c.sides[0]} = {c.sides[1]}")
        else:
            seen[c.sides] = c.line

    # Cards that show the same text must be told apart by clue or tags.
    for side in (0, 1):
        groups = collections.defaultdict(list)
        for c in cards:
            groups[c.sides[side].lower()].append(c)
        for group in groups.values():
            marks = collections.defaultdict(list)
            for c in group:
                marks[(c.clue, frozenset(c.attrs & set("fmtusp")))].append(c)
            for same in marks.values():
                if len(same) > 1 and len({c.sides[1 - side] for c in same}) > 1:
                    others = ", ".join(f"{c.sides[1 - side]} (line {c.line})" for c in same[1:])
                    report.error(same[0].line,
                                 f"side {side + 1} {same[0].sides[side]!r} stands for {same[0].sides[1 - side]!r} "
                                 f"and for {others}: give them different clues or tags")


def check_verbs(cards, langs, tool, report):
    verbs = [c for c in cards if "i" in c.attrs]
    for side in (0, 1):
        lang = langs[side]
        if lang not in CONJUGATED:
            continue
        texts = sorted({c.sides[side] for c in verbs})
        if not texts:
            continue
        run = subprocess.run([tool, "--lang", lang, "--tense", "0"], input="\n".join(texts) + "\n",
                             capture_output=True, text=True, encoding="utf-8")
        if run.returncode not in (0, 1):
            report.error(0, f"{tool} failed: {run.stderr.strip()}")
            continue
        refused, model = {}, {}
        for row in run.stdout.splitlines():
            fields = row.split("\t")
            if len(fields) >= 3 and fields[1] == "error":
                refused[fields[0]] = fields[2]
            elif len(fields) == 7:
                model[fields[0]] = fields[6]
        for c in verbs:
            text = c.sides[side]
            if text in refused:
                report.error(c.line + side + 1, f"verb {text!r} is not conjugated: {refused[text]}")
            elif text not in model:
                report.error(c.line + side + 1, f"verb {text!r} gave no conjugation")
            elif lang == "es" and model[text] == "0":
                report.warning(c.line + side + 1, f"verb {text!r} has no verb model; it is conjugated as regular")


def check_spelling(cards, langs, report):
    for side in (0, 1):
        words = collections.defaultdict(list)
        for c in cards:
            for w in re.findall(r"[^\W\d_]+(?:['’-][^\W\d_]+)*", c.sides[side]):
                words[w].append(c.line + side + 1)
        dictionary = HUNSPELL_DICT[langs[side]]
        try:
            run = subprocess.run(["hunspell", "-d", dictionary, "-l"], input="\n".join(words) + "\n",
                                 capture_output=True, text=True, encoding="utf-8")
        except FileNotFoundError:
            report.error(0, "hunspell is not installed")
            return
        if run.returncode != 0:
            report.error(0, f"hunspell -d {dictionary} failed: {run.stderr.strip()}")
            continue
        for w in sorted(set(run.stdout.split())):
            lines = ", ".join(map(str, words.get(w, [])[:5]))
            report.warning(words.get(w, [0])[0], f"{dictionary} does not know {w!r} (lines {lines})")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("file")
    ap.add_argument("--side1", default="Spanish")
    ap.add_argument("--side2", default="English")
    ap.add_argument("--conjugate", metavar="PATH", help="the quillory-conjugate tool")
    ap.add_argument("--min-cards", type=int, default=0)
    ap.add_argument("--min-verbs", type=int, default=0)
    ap.add_argument("--spell", action="store_true", help="look the words up with hunspell")
    ap.add_argument("--quiet", action="store_true", help="do not print the counts")
    args = ap.parse_args()
    try:
        langs = (LANGS[args.side1.lower()], LANGS[args.side2.lower()])
    except KeyError:
        ap.error("a side language is one of English, French, German, Italian, Spanish")

    report = Report(args.file)
    names, cards = read_cards(args.file, report)
    if names:
        check_names(names, report)
        check_cards(names, cards, report)
    if args.conjugate:
        check_verbs(cards, langs, args.conjugate, report)
    if args.spell:
        check_spelling(cards, langs, report)

    verbs = sum("i" in c.attrs for c in cards)
    if len(cards) < args.min_cards:
        report.error(0, f"{len(cards)} cards, fewer than {args.min_cards}")
    if verbs < args.min_verbs:
        report.error(0, f"{verbs} verb cards, fewer than {args.min_verbs}")
    if not args.quiet:
        per_list = collections.Counter(n for c in cards for n in c.lists)
        print(f"{args.file}: {len(cards)} cards, {verbs} verbs")
        for k, name in enumerate(names, 1):
            if per_list[k] or not name.startswith("Unused"):
                print(f"  {k:2d} {name:<15} {per_list[k]:5d}")
    print(f"{args.file}: {report.errors} errors, {report.warnings} warnings")
    return 1 if report.errors else 0


if __name__ == "__main__":
    sys.exit(main())
