"""Writes PNG pictures as C++ arrays of premultiplied 0xAARRGGBB pixels, so a
window can show them without reading any image file format at run time.

usage: png-to-source.py OUTPUT.cpp NAME PNG... (each PNG square, 8-bit RGBA,
not interlaced, as rsvg-convert writes them). OUTPUT.cpp defines, in
namespace accrua, NAMECount, NAMESizes[] and NAMEPixels[] (each picture's
rows top to bottom), in the order given.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("%s: not a PNG file" % path)
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace != 0:
        sys.exit("%s: only 8-bit RGBA without interlacing is read" % path)
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = prev[x]
            c = prev[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def premultiplied(rows):
    for line in rows:
        for x in range(0, len(line), 4):
            r, g, b, a = line[x:x + 4]
            yield (a << 24) | ((r * a + 127) // 255 << 16) | ((g * a + 127) // 255 << 8) | ((b * a + 127) // 255)


def main():
    output, name, pngs = sys.argv[1], sys.argv[2], sys.argv[3:]
    out = ["// Made by scripts/png-to-source.py from " + " ".join(p.rsplit("/", 1)[-1] for p in pngs) + ".",
           "#include <cstdint>", "", "namespace accrua {", ""]
    sizes = []
    for i, path in enumerate(pngs):
        width, height, rows = read_png(path)
        if width != height:
            sys.exit("%s: not square" % path)
        sizes.append(width)
        pixels = ["0x%08x" % v for v in premultiplied(rows)]
        out.append("static const std::uint32_t picture%d[] = {" % i)
        for k in range(0, len(pixels), 8):
            out.append("    " + ", ".join(pixels[k:k + 8]) + ",")
        out.append("};")
        out.append("")
    out.append("extern const int %sCount = %d;" % (name, len(pngs)))
    out.append("extern const int %sSizes[] = {%s};" % (name, ", ".join(str(v) for v in sizes)))
    out.append("extern const std::uint32_t* const %sPixels[] = {%s};"
               % (name, ", ".join("picture%d" % i for i in range(len(pngs)))))
    out.append("")
    out.append("}  // namespace accrua")
    with open(output, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
