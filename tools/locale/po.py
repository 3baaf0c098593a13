#!/usr/bin/python3
"""The translators' PO files, made from the game's phrase files and read back into them.

The game reads assets/locale/<Language>.json: flat records keyed by the English phrase, a list of
plural forms where a phrase shows a count. Translators work in PO files (Poedit, Weblate): this
converts both ways with Debian's translate-toolkit, and gives every phrase a comment saying where
it shows and how much room it has (tools/locale/notes.json and the layout of the scenes).

    python3 tools/locale/po.py export [--out po] [LANGUAGE...]   phrase files -> po/<Language>.po, po/twang.pot
    python3 tools/locale/po.py import FILE.po...                  PO files -> assets/locale/<Language>.json
    python3 tools/locale/po.py check                              every phrase file survives the round trip

A new language: `export Spanish` writes po/Spanish.po with every phrase untranslated and Spanish's
plural rule in its header (docs/translating.md).

In a PO file the msgid is the English text; msgctxt holds the phrase key where the key is not the
English text itself. A plural phrase has msgid/msgid_plural and one msgstr[i] per form of the
language's Plural-Forms, which is the rule the game counts with. An empty or fuzzy translation is
left out of the phrase file: the game shows English there.
"""
import argparse
import glob
import io
import json
import math
import os
import subprocess
import sys
import tempfile

# The interpreter Debian's translate-toolkit is installed for (a python3 of its own on PATH
# would not see it).
try:
    from translate.lang import data as langdata
    from translate.misc.multistring import multistring
    from translate.storage import pypo
except ImportError:
    sys.exit("po.py: translate-toolkit is missing (apt-get install translate-toolkit; run it with /usr/bin/python3)")

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(REPO, "assets")
LOCALE = os.path.join(ASSETS, "locale")
NOTES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "notes.json")
SOURCE = "English"
CANVAS = (1080.0, 1920.0)  # the interface's reference canvas
# Average advance of the interface's font (DejaVu Sans Bold) in ems, capitals and small letters
# mixed: enough to say roughly how many letters a line holds.
EM_PER_CHARACTER = 0.62
LINE_HEIGHT = 1.17

# The game's language names (src/engine/text/Localization.cpp) and the codes PO tools know them by.
CODES = {
    "Afrikaans": "af", "Arabic": "ar", "Basque": "eu", "Belarusian": "be", "Bulgarian": "bg", "Catalan": "ca",
    "Czech": "cs", "Danish": "da", "Dutch": "nl", "English": "en", "Estonian": "et", "Faroese": "fo",
    "Finnish": "fi", "French": "fr", "German": "de", "Greek": "el", "Hebrew": "he", "Hungarian": "hu",
    "Icelandic": "is", "Indonesian": "id", "Italian": "it", "Japanese": "ja", "Korean": "ko", "Latvian": "lv",
    "Lithuanian": "lt", "Norwegian": "nb", "Polish": "pl", "Portuguese": "pt", "Romanian": "ro", "Russian": "ru",
    "SerboCroatian": "sr", "Slovak": "sk", "Slovenian": "sl", "Spanish": "es", "Swedish": "sv", "Thai": "th",
    "Turkish": "tr", "Ukrainian": "uk", "Vietnamese": "vi", "Hindi": "hi",
    "ChineseSimplified": "zh_CN", "ChineseTraditional": "zh_TW",
}


class Failure(Exception):
    pass


def read_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def json_text(phrases):
    """A phrase file as the game's files are written."""
    return json.dumps(phrases, indent=2, ensure_ascii=False) + "\n"


def plural_rule(language):
    """(number of forms, gettext expression) of a language, from translate-toolkit's table."""
    code = CODES.get(language)
    if code is None:
        raise Failure(f"{language}: not a language the game knows (see CODES in {os.path.relpath(__file__, REPO)})")
    entry = langdata.languages.get(code) or langdata.languages.get(code.split("_")[0])
    if entry is None:
        raise Failure(f"{language}: translate-toolkit has no plural rule for {code}")
    return entry[1], entry[2]


# ---- Where each phrase shows ---------------------------------------------------------------------


def rect_of(node):
    for c in node.get("components", []):
        if c.get("type") == "RectTransform":
            return c
    return None


def text_of(node):
    for c in node.get("components", []):
        if c.get("type") == "Text":
            return c
    return None


class Layout:
    """The interface's labels as the scenes lay them out on the reference canvas, found by path."""

    def __init__(self):
        self.boxes = {}  # "Canvas/.../Label" -> (width, height, Text component)
        self.labels = []  # (file, path, Text component) of every localized label
        for scene in sorted(glob.glob(os.path.join(ASSETS, "scenes", "*.json"))):
            name = os.path.splitext(os.path.basename(scene))[0]
            for node in read_json(scene).get("objects", []):
                self.walk(node, "", None, name)
        # Labels in templates spawned into a level (the chest's tutorial) have no place in a
        # scene; they are listed with their template.
        for path in sorted(glob.glob(os.path.join(ASSETS, "**", "*.json"), recursive=True)):
            rel = os.path.relpath(path, ASSETS)
            if rel.startswith(("scenes", "locale", "UI" + os.sep)):
                continue
            doc = read_json(path)
            if isinstance(doc, dict) and "name" in doc:
                self.walk(doc, "", None, os.path.splitext(rel)[0])

    def walk(self, node, parent_path, parent_size, file):
        if "template" in node:
            template = read_json(os.path.join(ASSETS, node["template"] + ".json"))
            merged = dict(template)
            for key in ("name", "active", "position"):
                if key in node:
                    merged[key] = node[key]
            node = merged
        name = node.get("name", "")
        path = f"{parent_path}/{name}" if parent_path else name
        size = parent_size
        is_canvas = any(c.get("type") == "Canvas" for c in node.get("components", []))
        rect = rect_of(node)
        if is_canvas and parent_size is None:
            size = CANVAS
        elif rect is not None and parent_size is not None:
            amin, amax = rect.get("anchorMin", [0.5, 0.5]), rect.get("anchorMax", [0.5, 0.5])
            delta = rect.get("sizeDelta", [100, 100])
            size = tuple(parent_size[i] * (amax[i] - amin[i]) + delta[i] for i in range(2))
        text = text_of(node)
        if text is not None:
            if rect is not None and size is not None:
                self.boxes[path] = (size[0], size[1], text)
            if text.get("localized"):
                self.labels.append((file, path, text))
        for child in node.get("children", []):
            self.walk(child, path, size, file)

    def room(self, widget):
        """How much a label has room for, in words a translator can use; None where unknown."""
        box = self.boxes.get(widget)
        if box is None:
            return None
        width, height, text = box
        size = text.get("fontSize", 40)
        fit = text.get("resizeTextForBestFit", False)
        if fit:
            size = text.get("resizeTextMaxSize", 60)
        per_line = max(1, math.floor(width / (size * EM_PER_CHARACTER)))
        lines = max(1, math.floor(height / (size * LINE_HEIGHT)))
        room = f"about {per_line} characters a line, {lines} {'line' if lines == 1 else 'lines'} (box {round(width)} x {round(height)}, text size {round(size)}"
        if fit:
            room += f", shrinking to {round(text.get('resizeTextMinSize', 10))} where it must"
        return room + ")"


class Notes:
    """The comment of every phrase: where it shows and how long it may be."""

    def __init__(self, english):
        notes = read_json(NOTES)
        layout = Layout()
        self.where = {key: [] for key in english}

        def add(key, where, widget=None, room=None, source=None):
            if key not in self.where:
                return
            if not room and widget:
                widgets = widget if isinstance(widget, list) else [widget]
                rooms = [r for r in (layout.room(w) for w in widgets) if r]
                room = "; ".join(f"{w.split('/')[1]}: {r}" if len(rooms) > 1 else r for r, w in zip(rooms, widgets))
            self.where[key].append((where, room, source))

        for file, path, text in layout.labels:
            # A scene's label by its path; a template's by its folder ("Piniata levels"), as the
            # same label repeats in every template of a kind.
            scene = os.sep not in file
            where = f"{file}: {path}" if scene else f"{os.path.dirname(file)} levels: {path.split('/', 1)[-1]}"
            add(text.get("text", ""), where, path if path in layout.boxes else None)
        # Phrase keys held by content fields (knife names, mini-game lines, mission tasks ...).
        fields = notes["fields"]
        for path in sorted(glob.glob(os.path.join(ASSETS, "**", "*.json"), recursive=True)):
            if os.sep + "locale" + os.sep in path:
                continue
            for field, value in self.fields_in(read_json(path), fields):
                note = fields[field]
                add(value, note["where"], note.get("widget"), note.get("room"), os.path.relpath(path, ASSETS))
        for key, note in notes["phrases"].items():
            if key not in english:
                raise Failure(f"{os.path.relpath(NOTES, REPO)}: \"{key}\" is no phrase of {SOURCE}.json")
            add(key, note["where"], note.get("widget"), note.get("room"))
        untold = [key for key, places in self.where.items() if not places]
        if untold:
            raise Failure("no note says where these phrases show (add them to "
                          f"{os.path.relpath(NOTES, REPO)}): " + ", ".join(json.dumps(k, ensure_ascii=False) for k in untold))
        self.layout = layout

    @staticmethod
    def fields_in(node, fields):
        if isinstance(node, dict):
            for key, value in node.items():
                if key in fields:
                    for v in value if isinstance(value, list) else [value]:
                        if isinstance(v, str):
                            yield key, v
                yield from Notes.fields_in(value, fields)
        elif isinstance(node, list):
            for value in node:
                yield from Notes.fields_in(value, fields)

    def comment(self, key, english_text):
        # One line per place, with the content files that put the phrase there.
        places = {}
        for where, room, source in self.where[key]:
            sources = places.setdefault((where, room), [])
            if source and source not in sources:
                sources.append(source)
        lines = []
        for (where, room), sources in places.items():
            lines.append(f"Where: {where}" + (f" ({', '.join(sources)})" if sources else ""))
            if room:
                lines.append(f"Room: {room}")
        longest = max(len(t) for t in (english_text if isinstance(english_text, list) else [english_text]))
        if not any(room for (_, room) in places):
            lines.append(f"Room: about as long as the English ({longest} characters)")
        if "{0}" in json.dumps(english_text):
            lines.append("{0} is the number the game writes in; keep it")
        if "\\n" in json.dumps(english_text):
            lines.append("\\n breaks the line there")
        return lines


# ---- Export ---------------------------------------------------------------------------------------


def natural_key(english_text):
    """The key a phrase has when nothing else is said: its English text (the plural form for lists)."""
    return english_text[-1] if isinstance(english_text, list) else english_text


def header(language):
    lines = [
        "Project-Id-Version: Twang",
        "MIME-Version: 1.0",
        "Content-Type: text/plain; charset=UTF-8",
        "Content-Transfer-Encoding: 8bit",
    ]
    if language is None:
        lines += ["Language: ", "Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;"]
    else:
        forms, expression = plural_rule(language)
        lines += [f"Language: {CODES[language]}", f"Plural-Forms: nplurals={forms}; plural={expression};",
                  f"X-Twang-Language: {language}"]
    return "".join(line + "\n" for line in lines)


def make_po(english, translated, language, notes):
    store = pypo.pofile()
    head = store.init_headers()
    head.target = header(language)
    head.markfuzzy(False)
    forms = plural_rule(language)[0] if language else 2
    seen_ids = set()
    for key, source in english.items():
        if isinstance(source, list):
            if len(source) != 2:
                raise Failure(f"{SOURCE}.json: \"{key}\" has {len(source)} forms where English has 2")
            unit = pypo.pounit(multistring(source))
            ident = tuple(source)
        else:
            unit = pypo.pounit(source)
            ident = (source,)
        # The key goes into msgctxt where the English text does not say it, or says another's.
        if key != natural_key(source) or ident in seen_ids:
            unit.setcontext(key)
        seen_ids.add(ident)
        for line in notes.comment(key, source):
            unit.addnote(line, origin="developer")
        if "{0}" in json.dumps(source):
            unit.settypecomment("python-brace-format")
        target = translated.get(key) if translated is not None else None
        if target is None:
            if isinstance(source, list):
                unit.target = multistring([""] * forms)
        elif isinstance(source, list) != isinstance(target, list):
            raise Failure(f"{language}.json: \"{key}\" is {'a list of plural forms' if isinstance(target, list) else 'one phrase'}"
                          f" where {SOURCE}.json has {'plural forms' if isinstance(source, list) else 'one phrase'}")
        elif isinstance(target, list):
            if len(target) != forms:
                raise Failure(f"{language}.json: \"{key}\" has {len(target)} plural forms where {language} has {forms}")
            unit.target = multistring(target)
        else:
            unit.target = target
        store.addunit(unit)
    if translated is not None:
        extra = [k for k in translated if k not in english]
        if extra:
            raise Failure(f"{language}.json has phrases {SOURCE}.json lacks: " + ", ".join(extra))
    return bytes(store)


def export(languages, out, notes=None):
    english = read_json(os.path.join(LOCALE, SOURCE + ".json"))
    notes = notes or Notes(english)
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "twang.pot"), "wb") as f:
        f.write(make_po(english, None, None, notes))
    written = []
    for language in languages:
        # A language without a phrase file yet starts from an empty PO file with its plural rule.
        source = os.path.join(LOCALE, language + ".json")
        translated = read_json(source) if os.path.exists(source) else {}
        path = os.path.join(out, language + ".po")
        with open(path, "wb") as f:
            f.write(make_po(english, translated, language, notes))
        written.append(path)
    return written


# ---- Import ---------------------------------------------------------------------------------------


def language_of(store, path):
    head = store.parseheader()
    language = head.get("X-Twang-Language")
    if not language:
        code = head.get("Language", "")
        names = [name for name, c in CODES.items() if c == code or c == code.replace("-", "_")]
        language = names[0] if names else os.path.splitext(os.path.basename(path))[0]
    if language not in CODES:
        raise Failure(f"{path}: the Language header names no language the game knows (\"{head.get('Language', '')}\")")
    return language


def read_po(path, english):
    with open(path, "rb") as f:
        store = pypo.pofile(f)
    language = language_of(store, path)
    forms = plural_rule(language)[0]
    phrases = {}
    for unit in store.units:
        if unit.isheader() or unit.isobsolete():
            continue
        source = [str(s) for s in unit.source.strings] if unit.hasplural() else str(unit.source)
        key = unit.getcontext() or natural_key(source)
        if language != SOURCE and key not in english:
            raise Failure(f"{path}: \"{key}\" is no phrase of {SOURCE}.json (a phrase is added there first)")
        # Left out, the game shows English: a doubtful translation is not shown to players.
        if unit.isfuzzy() or not unit.istranslated():
            continue
        if unit.hasplural():
            target = [str(s) for s in unit.target.strings]
            if len(target) != forms or not all(target):
                raise Failure(f"{path}: \"{key}\" needs all {forms} plural forms of {language}")
        else:
            target = str(unit.target)
        phrases[key] = target
    if language != SOURCE:
        # The English order, whatever order a tool saved the file in.
        phrases = {key: phrases[key] for key in english if key in phrases}
    return language, phrases


def import_po(paths, locale):
    english = read_json(os.path.join(LOCALE, SOURCE + ".json"))
    written = []
    for path in paths:
        language, phrases = read_po(path, english)
        out = os.path.join(locale, language + ".json")
        with open(out, "w", encoding="utf-8") as f:
            f.write(json_text(phrases))
        written.append(out)
    return written


# ---- The round trip -------------------------------------------------------------------------------


def all_languages():
    return sorted(os.path.splitext(os.path.basename(p))[0] for p in glob.glob(os.path.join(LOCALE, "*.json")))


def check():
    """Every phrase file, exported and imported again, comes back byte for byte, also when the PO
    file was saved again by another tool; every PO file passes msgfmt's checks (placeholders
    kept, plural forms complete)."""
    languages = all_languages()
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        po_dir, json_dir = os.path.join(tmp, "po"), os.path.join(tmp, "locale")
        os.makedirs(json_dir)
        files = export(languages, po_dir)
        import_po(files, json_dir)
        for language in languages:
            with open(os.path.join(LOCALE, language + ".json"), "rb") as f:
                original = f.read()
            with open(os.path.join(json_dir, language + ".json"), "rb") as f:
                back = f.read()
            if original != back:
                problems.append(f"{language}.json does not come back from {language}.po byte for byte")
        for path in files:
            run = subprocess.run(["msgfmt", "--check", "-o", os.devnull, path], capture_output=True, text=True)
            if run.returncode != 0:
                problems.append(f"msgfmt --check {os.path.basename(path)}:\n{run.stderr.strip()}")
        # As an editor may save it: lines wrapped otherwise, entries sorted. The same phrases come back.
        resaved_dir, resaved_json = os.path.join(tmp, "resaved"), os.path.join(tmp, "resaved-locale")
        os.makedirs(resaved_dir)
        os.makedirs(resaved_json)
        resaved = []
        for path in files:
            out = os.path.join(resaved_dir, os.path.basename(path))
            # English sets the order of the phrases; the others are read back in it.
            sort = [] if os.path.basename(path) == SOURCE + ".po" else ["--sort-output"]
            subprocess.run(["msgcat", "--no-wrap", *sort, "-o", out, path], check=True)
            resaved.append(out)
        import_po(resaved, resaved_json)
        for language in languages:
            with open(os.path.join(json_dir, language + ".json"), "rb") as a, open(os.path.join(resaved_json, language + ".json"), "rb") as b:
                if a.read() != b.read():
                    problems.append(f"{language}.po read back otherwise once rewrapped and sorted")
    for p in problems:
        print("po.py:", p, file=sys.stderr)
    if not problems:
        print(f"po.py: {len(languages)} phrase files come back from their PO files byte for byte")
    return 1 if problems else 0


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    e = sub.add_parser("export", help="phrase files -> PO files and the template twang.pot")
    e.add_argument("--out", default=os.path.join(REPO, "po"))
    e.add_argument("languages", nargs="*", help="default: every language but English")
    i = sub.add_parser("import", help="PO files -> phrase files")
    i.add_argument("--locale", default=LOCALE)
    i.add_argument("files", nargs="+")
    sub.add_parser("check", help="the round trip of every phrase file")
    args = parser.parse_args(argv)
    try:
        if args.command == "export":
            languages = args.languages or [l for l in all_languages() if l != SOURCE]
            for path in export(languages, args.out):
                print(os.path.relpath(path))
            print(os.path.relpath(os.path.join(args.out, "twang.pot")))
        elif args.command == "import":
            for path in import_po(args.files, args.locale):
                print(os.path.relpath(path))
        else:
            return check()
    except Failure as f:
        print(f"po.py: {f}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
