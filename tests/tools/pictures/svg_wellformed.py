#!/usr/bin/env python3
"""tessary -svg on hostile caption text: the document must parse as XML, hold
only the elements tessary writes, and show each caption's text as text.

    svg_wellformed.py TESSARY
"""
import subprocess
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
ELEMENTS = {"svg", "defs", "pattern", "rect", "path", "g", "text", "tspan", "title"}

# Each line's pattern, then fields that would be markup if copied as they are.
LINES = [
    b"*! <script>alert(1)</script>",
    b"**! not_shown 4 (1,0,0) a=\"x\"onload=\"y\" b='z' &amp; &#x41; ]]>",
    b"*! <!--x--> <![CDATA[y]]> <?pi z?> <!DOCTYPE d [<!ENTITY e \"boom\">]> &e;",
    b"*! \xff\xfe \xc0\xaf \x01\x1b[31m \xef\xbf\xbf </text></g><image href=\"x\"/>",
    b"*! not_shown 1 other " + b"<b>&'\"" * 120,  # long: cut, whole in <title>
]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main():
    tessary = sys.argv[1]
    run = subprocess.run([tessary, "-svg"], input=b"\n".join(LINES) + b"\n",
                         capture_output=True, check=False)
    if run.returncode != 0 or run.stderr:
        fail(f"status {run.returncode}, stderr {run.stderr!r}")
    try:
        root = ET.fromstring(run.stdout)
    except ET.ParseError as error:
        fail(f"not well-formed XML: {error}")
    if root.tag != SVG + "svg":
        fail(f"root element {root.tag}")

    for element in root.iter():
        name = element.tag.removeprefix(SVG)
        if element.tag != SVG + name or name not in ELEMENTS:
            fail(f"unexpected element {element.tag}")
        for attribute in element.attrib:
            if attribute.lower().startswith("on") or "href" in attribute:
                fail(f"unexpected attribute {attribute} on {name}")

    texts = root.findall(f".//{SVG}text")
    if len(texts) != len(LINES):
        fail(f"{len(texts)} captions for {len(LINES)} lines")
    # What each caption shows; a line break stands where a space was, so
    # spaces are not compared.
    shown = ["".join(text.itertext()).replace(" ", "") for text in texts]
    titles = [text.find(f"{SVG}title") for text in texts]
    expectations = [
        (0, "<script>alert(1)</script>"),
        (1, "a=\"x\"onload=\"y\""), (1, "&amp;"), (1, "&#x41;"), (1, "]]>"),
        (2, "<!--x-->"), (2, "<![CDATA[y]]>"), (2, "<!ENTITY e \"boom\">]>"), (2, "&e;"),
        (3, "</text></g><image"),
    ]
    for index, part in expectations:
        if part.replace(" ", "") not in shown[index]:
            fail(f"caption {index + 1} does not show {part!r}: {shown[index]!r}")
    # Bad bytes and control characters became U+FFFD.
    if shown[3].count("\ufffd") < 7:
        fail(f"caption 4 keeps bad bytes: {shown[3]!r}")
    if titles[4] is None or titles[4].text != "#5 pop 1 other " + "<b>&'\"" * 120:
        fail("the long caption's <title> does not hold it whole")
    print("ok: well-formed, only tessary's elements, captions shown as text")


if __name__ == "__main__":
    main()
