#!/usr/bin/env python3
"""Makes the page to publish from a web build: exactly the files a host serves, each compressed beside it.

    tools/web/stage-page.py BUILD_DIR SOURCE_DIR OUT_DIR [--late FILE@PATH]...

From BUILD_DIR's duovex.js, duovex.wasm and duovex.data (if there is one) it writes into OUT_DIR (emptied first):
duovex.<hash>.js/.wasm/.data (named by their contents, so a host may cache them for good), index.html
(web/index.html with web/loader.js inlined, the files' names and sizes, and the loading text of every
language from assets/texts.tsv), sw.js (the offline copy, its cache named after the hash of the whole
build), the web app manifest and its icons, and beside every file that compresses a .br (brotli, quality
11) and a .gz (gzip -9). Each --late FILE is a file the page fetches itself after its first frame (or with it,
for a font face of the language the page starts in) and puts at PATH in the game's file system: it goes to
late/<name>.<hash><suffix>. Needs the brotli and gzip commands. Prints the page's files with their sizes.
"""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

# The browser's language codes (lower case, language or language-region) of each language the game offers.
LANGUAGE_CODES = {
    "Albanian": ["sq"], "Arabic": ["ar"], "Bengali": ["bn"], "Bosnian": ["bs"], "Catalan": ["ca"],
    "Chinese": ["zh", "zh-cn", "zh-sg", "zh-hans"], "ChineseTW": ["zh-tw", "zh-hk", "zh-mo", "zh-hant"],
    "Croatian": ["hr"], "Czech": ["cs"], "Danish": ["da"], "Dutch": ["nl"], "English": ["en"], "Finnish": ["fi"],
    "French": ["fr"], "German": ["de"], "Hindi": ["hi"], "Hungarian": ["hu"], "Indonesian": ["id", "in"],
    "Italian": ["it"], "Japanese": ["ja"], "Korean": ["ko"], "Polish": ["pl"], "Portuguese": ["pt"],
    "Russian": ["ru"], "Serbian": ["sr"], "Slovak": ["sk"], "Spanish": ["es"], "Swahili": ["sw"],
    "Swedish": ["sv"], "Tamil": ["ta"], "Thai": ["th"], "Turkish": ["tr"], "Vietnamese": ["vi"], "Welsh": ["cy"],
}
# The font face each language's texts need beyond the Latin and Cyrillic one packed with the module (see
# src/platform/sdl/text/script_families.cpp): the page fetches it with the module when it starts in that
# language, so that its first frame already shows the language's script.
LANGUAGE_FACES = {
    "Arabic": ["NotoSansArabic-Regular.ttf"], "Bengali": ["NotoSansBengali-Regular.ttf"],
    "Hindi": ["NotoSansDevanagari-Regular.ttf"], "Tamil": ["NotoSansTamil-Regular.ttf"],
    "Thai": ["NotoSansThai-Regular.ttf"], "Chinese": ["NotoSansCJKsc-Game.otf"],
    "ChineseTW": ["NotoSansCJKtc-Game.otf"], "Japanese": ["NotoSansCJKjp-Game.otf"],
    "Korean": ["NotoSansCJKkr-Game.otf"],
}
COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest", ".ttf", ".otf")
ICONS = ("icon-48.png", "icon-192.png", "icon-512.png", "icon-maskable-512.png")


def fail(message):
    sys.exit(f"stage-page: {message}")


def fill(text, marker, value):
    """Replaces /*MARKER*/ ... /*END*/ in text by value; the marker must be there."""
    pattern = re.compile(r"/\*" + marker + r"\*/.*?/\*END\*/", re.S)
    if not pattern.search(text):
        fail(f"no /*{marker}*/ marker to fill")
    return pattern.sub(lambda _: value, text, count=1)


def loading_texts(texts_file):
    texts = {}
    with open(texts_file, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 3 and parts[1] == "TxtLoading":
                for code in LANGUAGE_CODES.get(parts[0], []):
                    texts[code] = parts[2]
    if "en" not in texts:
        fail(f"{texts_file} has no English TxtLoading")
    return texts


def late_files(arguments, out, build_hash):
    """Copies each --late FILE@PATH into OUT/late under a name with its content's hash, and returns the
    page's list of them: url, size, the path the game reads it at, and the languages that need it first."""
    late = []
    for argument in arguments:
        source_file, sep, path = argument.partition("@")
        if not sep or not path.startswith("/"):
            fail(f"--late {argument}: not FILE@/PATH")
        with open(source_file, "rb") as f:
            content = f.read()
        digest = hashlib.sha256(content).hexdigest()
        build_hash.update(digest.encode() + path.encode())
        stem, suffix = os.path.splitext(os.path.basename(path))
        url = f"late/{stem}.{digest[:12]}{suffix}"
        with open(os.path.join(out, url), "wb") as f:
            f.write(content)
        first = sorted(lang for lang, faces in LANGUAGE_FACES.items() if os.path.basename(path) in faces)
        late.append({"url": url, "size": len(content), "path": path, "first": first})
    return late


def main():
    arguments = sys.argv[1:]
    lates = []
    while "--late" in arguments:
        at = arguments.index("--late")
        if at + 1 >= len(arguments):
            sys.exit(__doc__)
        lates.append(arguments[at + 1])
        del arguments[at:at + 2]
    if len(arguments) != 3:
        sys.exit(__doc__)
    build, source, out = arguments
    web = os.path.join(source, "web")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.join(out, "icons"))
    os.makedirs(os.path.join(out, "late"))

    files = {}
    build_hash = hashlib.sha256()
    for kind in ("js", "wasm", "data"):
        if kind == "data" and not os.path.isfile(os.path.join(build, "duovex.data")):
            continue  # a page without packed data (the bare baseline page)
        with open(os.path.join(build, "duovex." + kind), "rb") as f:
            content = f.read()
        digest = hashlib.sha256(content).hexdigest()
        build_hash.update(digest.encode())
        name = f"duovex.{digest[:12]}.{kind}"
        with open(os.path.join(out, name), "wb") as f:
            f.write(content)
        files[kind] = {"url": name, "size": len(content)}
    files["late"] = late_files(lates, out, build_hash)

    with open(os.path.join(web, "index.html"), encoding="utf-8") as f:
        page = f.read()
    with open(os.path.join(web, "loader.js"), encoding="utf-8") as f:
        loader = f.read()
    page = fill(page, "FILES", json.dumps(files, separators=(",", ":")))
    texts = loading_texts(os.path.join(source, "assets", "texts.tsv"))
    page = fill(page, "LOADING", json.dumps(texts, ensure_ascii=False, separators=(",", ":")))
    languages = {code: name for name, codes in LANGUAGE_CODES.items() for code in codes}
    page = fill(page, "LANGUAGES", json.dumps(languages, separators=(",", ":")))
    script = '<script src="loader.js"></script>'
    if script not in page:
        fail(f"web/index.html has no {script}")
    page = page.replace(script, "<script>\n" + loader + "</script>")
    build_hash.update(page.encode())

    shutil.copy(os.path.join(web, "manifest.webmanifest"), out)
    for icon in ICONS:
        shutil.copy(os.path.join(web, "icons", icon), os.path.join(out, "icons"))
        with open(os.path.join(web, "icons", icon), "rb") as f:
            build_hash.update(f.read())
    with open(os.path.join(web, "manifest.webmanifest"), "rb") as f:
        build_hash.update(f.read())
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)

    cached = ["./", "index.html", "manifest.webmanifest"] + [files[k]["url"] for k in ("js", "wasm", "data")
                                                            if k in files] + \
             [f["url"] for f in files["late"]] + ["icons/" + icon for icon in ICONS]
    with open(os.path.join(web, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = fill(worker, "BUILD", json.dumps(build_hash.hexdigest()[:16]))
    worker = fill(worker, "FILES", json.dumps(cached))
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)

    for name in sorted(os.listdir(out)) + ["late/" + n for n in sorted(os.listdir(os.path.join(out, "late")))]:
        path = os.path.join(out, name)
        if name.endswith(COMPRESSED) or name == "sw.js":
            subprocess.run(["brotli", "-q", "11", "-f", "-o", path + ".br", path], check=True)
            with open(path + ".gz", "wb") as gz:
                subprocess.run(["gzip", "-9", "-n", "-c", path], stdout=gz, check=True)
    total = plain = 0
    for root, _, names in os.walk(out):
        for name in sorted(names):
            size = os.path.getsize(os.path.join(root, name))
            if not name.endswith((".br", ".gz")):
                plain += size
            print(f"  {os.path.relpath(os.path.join(root, name), out)} {size}")
    print(f"stage-page: {out}: {plain} bytes before compression")


if __name__ == "__main__":
    main()
