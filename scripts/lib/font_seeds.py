"""Writes small real fonts for the font_face fuzz target into a folder (scripts/fuzz
gives it build/fuzz/work/font_face/), made at run time from the Debian font packages the
build already needs, so no binary font is committed and libFuzzer starts from files that
FreeType opens, reaching the glyph, hinting and kerning code at once:

  dejavu_sans_subset.ttf      DejaVu Sans cut to the target's characters (TrueType
                              outlines, hinting programs, the legacy 'kern' table)
  droid_fallback_subset.ttf   Droid Sans Fallback cut to the CJK character (it has no Latin)
  dejavu_sans_outlines.otf    the same DejaVu glyphs redrawn as CFF outlines, for
                              FreeType's other outline format

Run with Debian's Python (python3-fonttools):  font_seeds.py DEJAVU.ttf DROID.ttf FOLDER
"""
import os
import sys

from fontTools import subset
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables._k_e_r_n import KernTable_format_0

# What the target asks of every font: "Ag \u00e9\u4e2d\t" and the pair A-V.
LATIN = "AVg \u00e9"
CJK = "\u4e2d"


def subset_of(source, text):
    options = subset.Options()
    options.legacy_kern = True  # FreeType's kerning reads the 'kern' table
    options.layout_features = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]  # FontForge's timestamps: nothing FreeType reads
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    return font, options


def cff_from(truetype, text, path):
    cmap = truetype.getBestCmap()
    names = [".notdef"] + sorted({cmap[ord(c)] for c in text if ord(c) in cmap})
    glyphs = truetype.getGlyphSet()
    glyf = truetype["glyf"]
    charstrings, metrics = {}, {}
    for name in names:
        pen = T2CharStringPen(glyphs[name].width, glyphs)
        glyphs[name].draw(pen)
        charstrings[name] = pen.getCharString()
        metrics[name] = (glyphs[name].width, getattr(glyf[name], "xMin", 0))
    hhea = truetype["hhea"]
    os2 = truetype["OS/2"]
    builder = FontBuilder(truetype["head"].unitsPerEm, isTTF=False)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap({ord(c): cmap[ord(c)] for c in text if ord(c) in cmap})
    builder.setupCFF("ShelterSeedSans", {"FullName": "Shelter Seed Sans"}, charstrings, {})
    builder.setupHorizontalMetrics(metrics)
    builder.setupHorizontalHeader(ascent=hhea.ascent, descent=hhea.descent)
    builder.setupNameTable({"familyName": "Shelter Seed Sans", "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=os2.sTypoAscender, sTypoDescender=os2.sTypoDescender,
                     usWinAscent=os2.usWinAscent, usWinDescent=os2.usWinDescent)
    builder.setupPost()
    if "kern" in truetype:
        kept = set(names)
        pairs = {pair: value for pair, value in truetype["kern"].kernTables[0].kernTable.items()
                 if pair[0] in kept and pair[1] in kept}
        table = KernTable_format_0()
        table.version, table.format, table.coverage, table.tupleIndex = 0, 0, 1, 0
        table.kernTable = pairs
        builder.font["kern"] = newTable("kern")
        builder.font["kern"].version = 0
        builder.font["kern"].kernTables = [table]
    builder.save(path)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    dejavu, droid, folder = sys.argv[1:]
    os.makedirs(folder, exist_ok=True)
    latin, options = subset_of(dejavu, LATIN)
    subset.save_font(latin, os.path.join(folder, "dejavu_sans_subset.ttf"), options)
    cff_from(latin, LATIN, os.path.join(folder, "dejavu_sans_outlines.otf"))
    cjk, options = subset_of(droid, CJK)
    subset.save_font(cjk, os.path.join(folder, "droid_fallback_subset.ttf"), options)


if __name__ == "__main__":
    main()
