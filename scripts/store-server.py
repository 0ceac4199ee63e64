#!/usr/bin/env python3
"""A local store for trying the store pages by hand:

    scripts/store-server.py 8080 &
    echo http://127.0.0.1:8080/ > "$XDG_DATA_HOME/Quorle Audio Engineering/Corvane Zavori/VadareLocalConfig.txt"
    ZAVORI_EMULATED_UNITS=pelka scripts/with-display.sh build/zavori

Any login and password sign in (User > Log In). The store holds 40 cabinets in four categories
(six of them bought already, and the account owns the units' factory cabinets too), three quantity
discounts, each cabinet's information file with its pictures (drawn here at start) and a preview
that plays on the unit; votes are kept while the server runs. Only 127.0.0.1 is served. Port 0
takes a free port; the line "store ready on http://127.0.0.1:PORT/" says which, once it answers."""
import re
import struct
import sys
import threading
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path
from urllib.parse import parse_qs, unquote, urlparse
from xml.sax.saxutils import quoteattr, escape

INFO_DATE = "2024-05-01"

# The speaker configurations and the units' factory cabinets, read from the program's own table:
# the account's copy of a factory cabinet must give the size and type the units give it, or a
# cabinet replaced in from the computer, or put back by a factory reset, changes in the unit.
PROGRAM_TABLES = Path(__file__).resolve().parent.parent / "src" / "data" / "DeviceTables.h"


def read_program_tables(path):
    """(speaker configuration texts by code, [(name, code, instrument)] of every factory cabinet)."""
    text = path.read_text(encoding="utf-8")
    configs = re.search(r"speakerConfigNames\s*\{(.*?)\};", text, re.S)
    cabinets = re.search(r"factoryCabinets\s*\{\s*\{(.*?)\}\s*\};", text, re.S)
    if configs is None or cabinets is None:
        sys.exit("store-server: %s holds no speakerConfigNames or factoryCabinets" % path)
    names = re.findall(r'"([^"]*)"', configs.group(1))
    rows = re.findall(r'\{\s*"([^"]*)",\s*"([^"]*)",\s*cabinetType(Guitar|Bass),\s*\w+\s*\}', cabinets.group(1))
    if not rows or any(size not in names for _, size, _ in rows):
        sys.exit("store-server: the factory cabinets of %s do not read as name, size, type, units" % path)
    return names, [(name, names.index(size), int(kind == "Bass")) for name, size, kind in rows]


SPEAKER_CONFIGS, FACTORY_CABINETS = read_program_tables(PROGRAM_TABLES)
NO_SPEAKER_CONFIG = len(SPEAKER_CONFIGS) - 1  # " -- ", last of the texts

# name, speaker configuration (the program's code: 4 = 1x12, 5 = 2x12, 6 = 4x12, 7 = 1x15,
# 0 = 2x10, 1 = 4x10, 3 = 8x10), open back, instrument (0 guitar, 1 bass), price, rating, studio
CATEGORIES = [
    ("British", "Closed and open backs from the isles", [
        ("Foo Bar", 6, 0, 0, 12.5, 4.5), ("Blue 212", 5, 1, 0, 33.4, 4.0), ("Green Slant", 6, 0, 0, 19.9, 3.5),
        ("Brit Open 112", 4, 1, 0, 9.9, 3.0), ("Crown 412", 6, 0, 0, 24.0, 4.8), ("Tweed Lane", 5, 1, 0, 14.5, 2.5),
        ("Marble Arch", 6, 0, 0, 17.0, 3.9), ("Harbour 212", 5, 0, 0, 21.0, 4.2), ("Foggy 112", 4, 1, 0, 8.5, 3.1),
        ("Union 412", 6, 0, 0, 29.9, 4.6)]),
    ("American", "Big open backs and metal stacks", [
        ("Route 66", 5, 1, 0, 15.0, 4.1), ("Desert 412", 6, 0, 0, 26.0, 3.7), ("Surf 112", 4, 1, 0, 7.9, 3.3),
        ("Canyon 212", 5, 0, 0, 18.4, 4.4), ("Liberty 410", 1, 1, 0, 22.0, 3.6), ("Motor City", 6, 0, 0, 27.5, 4.9),
        ("Prairie 115", 7, 1, 0, 11.0, 2.9), ("Neon 212", 5, 1, 0, 16.5, 3.8), ("Steel 412", 6, 0, 0, 31.0, 4.3),
        ("Delta 112", 4, 1, 0, 9.5, 3.2)]),
    ("Bass", "Low end for four and five strings", [
        ("Deep 810", 3, 0, 1, 19.9, 4.7), ("Low Tide 410", 1, 0, 1, 23.0, 4.0), ("Big Fifteen", 7, 0, 1, 14.0, 3.4),
        ("Sub 210", 0, 0, 1, 12.0, 3.0), ("Thunder 810", 3, 0, 1, 34.9, 4.5), ("Groove 115", 7, 0, 1, 13.5, 3.9),
        ("Walker 410", 1, 0, 1, 21.5, 4.1), ("Pocket 210", 0, 0, 1, 10.5, 2.8), ("Basement 115", 7, 1, 1, 8.9, 3.5),
        ("Fathom 810", 3, 0, 1, 28.0, 4.6)]),
    ("Boutique", "Rare cabinets from small shops", [
        ("Cedar 112", 4, 1, 0, 29.0, 4.9), ("Walnut 212", 5, 1, 0, 39.0, 4.4), ("Copper 412", 6, 0, 0, 44.0, 4.0),
        ("Velvet 110", 0, 1, 0, 25.0, 3.6), ("Amber 112", 4, 0, 0, 27.0, 4.2), ("Linen 212", 5, 1, 0, 32.0, 3.9),
        ("Onyx 412", 6, 0, 0, 49.0, 4.8), ("Ivory 112", 4, 1, 0, 26.0, 3.3), ("Saffron 212", 5, 0, 0, 35.0, 4.1),
        ("Pearl 410", 1, 1, 0, 30.0, 3.7)]),
]
STUDIOS = ["Quorle Studio", "Harbour Lane", "Red Barn", "Attic Nine"]
BOUGHT = {3, 9, 15, 22, 31, 38}
MICROPHONES = [("SM57", 1, 1), ("MD421", 1, 1), ("U87", 0, 0), ("R121", 2, 2), ("E906", 1, 1), ("C414", 0, 0),
               ("M160", 2, 2), ("Blend", 3, 3)]
# The cart shows a discount by its name alone: the name says what it gives.
DISCOUNTS = ('<d><discount discountID="1" discountName="10 % off" discountPriority="1" discountQuantity="3" discountPercent="10"/>'
             '<discount discountID="2" discountName="15 % off" discountPriority="2" discountQuantity="5" discountPercent="15"/>'
             '<discount discountID="3" discountName="25 % off" discountPriority="3" discountQuantity="10" discountPercent="25"/></d>')

CABINETS = []  # dicts, id order
for category_index, (category, description, members) in enumerate(CATEGORIES):
    for name, size, open_back, instrument, price, rating in members:
        cab_id = len(CABINETS) + 1
        CABINETS.append({"id": cab_id, "name": name, "size": size, "open": open_back, "instrument": instrument,
                         "price": price, "votes": [rating], "rated": False, "bought": cab_id in BOUGHT, "onSale": True,
                         "cabSize": SPEAKER_CONFIGS[size],
                         "category": category, "studio": STUDIOS[category_index],
                         "colour": [(70, 52, 40), (110, 30, 30), (35, 45, 60), (90, 70, 35)][category_index]})
BY_NAME = {c["name"]: c for c in CABINETS}
LOCK = threading.Lock()


# ---- Pictures, drawn as plain RGB PNGs -------------------------------------------------------
def png(width, height, pixels, channels=3):
    """channels: 3 (RGB) or 4 (RGBA)."""
    row = width * channels
    raw = b"".join(b"\x00" + bytes(pixels[y * row:(y + 1) * row]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    colour_type = 6 if channels == 4 else 2
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def speaker_layout(size):
    """Rows and columns of speakers for a configuration "NxS" (one speaker for any other)."""
    count = re.match(r"(\d+)x\d+$", SPEAKER_CONFIGS[size])
    return {2: (1, 2), 4: (2, 2), 6: (2, 3), 8: (2, 4), 9: (3, 3)}.get(int(count.group(1)) if count else 1, (1, 1))


def draw_cabinet(cabinet, width, height, view):
    """view: "front", "back", "top" or "card"."""
    return png(width, height, cabinet_pixels(cabinet, width, height, view))


def draw_card(cabinet):
    """The store's picture of the cabinet: the page draws it from the line of the studio's name
    down to its Download button, so the cabinet stands in the lower part of a clear picture."""
    width, height, left, top = 300, 260, 30, 64
    inner_w, inner_h = width - 2 * left, height - top
    cabinet_rgb = cabinet_pixels(cabinet, inner_w, inner_h, "card")
    cabinet_rgba = bytearray(inner_w * inner_h * 4)
    for channel in range(3):
        cabinet_rgba[channel::4] = cabinet_rgb[channel::3]
    cabinet_rgba[3::4] = b"\xff" * (inner_w * inner_h)
    clear, margin, row = bytes(width * top * 4), bytes(left * 4), inner_w * 4
    pixels = clear + b"".join(margin + cabinet_rgba[y * row:(y + 1) * row] + margin for y in range(inner_h))
    return png(width, height, pixels, 4)


def cabinet_pixels(cabinet, width, height, view):
    """Row by row: only a speaker's pixels are worked out one by one, which keeps the start of
    the server short."""
    wood = bytes(cabinet["colour"])
    grille = bytes((28, 28, 30) if not cabinet["open"] else (48, 44, 40))
    border = max(4, width // 16)
    if view == "top":
        light = bytes(min(255, v + 30) for v in cabinet["colour"])
        return bytearray(b"".join(light if (x // 12) % 2 else wood for x in range(width)) * height)
    rows, columns = speaker_layout(cabinet["size"])
    cells = []
    for r in range(rows):
        for c in range(columns):
            cw, ch = (width - 2 * border) / columns, (height - 2 * border) / rows
            cells.append((border + cw * (c + 0.5), border + ch * (r + 0.5), min(cw, ch) * 0.42))
    edge, inner = wood * border, width - 2 * border
    plain, hole = edge + grille * inner + edge, edge + b"\x0a\x0a\x0c" * inner + edge
    pixels = bytearray()
    for y in range(height):
        if not border <= y < height - border:
            pixels += wood * width
        elif view == "back":
            pixels += hole if cabinet["open"] and y > height // 2 else plain
        else:
            row = bytearray(plain)
            for cx, cy, radius in cells:
                r2, dy2 = radius * radius, (y - cy) ** 2
                if dy2 >= r2:
                    continue
                reach = int((r2 - dy2) ** 0.5) + 1
                for x in range(max(border, int(cx) - reach), min(width - border, int(cx) + reach + 1)):
                    d2 = (x - cx) ** 2 + dy2
                    if d2 < r2:
                        shade = 60 + int(50 * (1 - d2 / r2))
                        row[x * 3:x * 3 + 3] = (shade, shade, shade + 6) if d2 > (radius * 0.3) ** 2 else (150, 150, 155)
            pixels += row
    return pixels


# ---- Cabinet files -----------------------------------------------------------------------------
# A cabinet's height in centimetres by its speaker configuration (the pictures are all 200 pixels high).
HEIGHT_CM = {0: 45, 1: 60, 3: 120, 4: 45, 5: 50, 6: 76, 7: 55}


def geometry(cabinet):
    """The description's picture geometry: the whole picture is the cabinet, standing on its
    bottom row, the microphone before the first speaker (the middle of the back)."""
    rows, columns = speaker_layout(cabinet["size"])
    border = 200 // 16
    mic_x = int(border + (200 - 2 * border) / columns * 0.5)
    mic_y = int(border + (200 - 2 * border) / rows * 0.5)
    return ('Hauteur="200" HauteurCm="%d" OffsetY="200" CrdMicX="%d" CrdMicY="%d" CrdMicX_b="100" CrdMicY_b="100"'
            % (HEIGHT_CM.get(cabinet["size"], 60), mic_x, mic_y))


def packed_description(cabinet, payloads):
    """The description zlib-compressed. payloads: (element, its data in hexadecimal as bytes
    pieces), fed to the compressor piece by piece: the impulse data's megabyte is never copied."""
    mics = "".join("<mic name=%s/>" % quoteattr(m[0]) for m in MICROPHONES)
    head = ('<?xml version="1.0" encoding="UTF-8"?>\n<Cab Version="2" Size="%d" Open="%d" Instrument="%d" Date="%s" '
            'InfDate="%s" Studio=%s OnSale="%d" %s>'
            '<CabDsc>%s</CabDsc><mics>%s</mics><catgs><catg name=%s/></catgs>%s'
            % (cabinet["size"], cabinet["open"], cabinet["instrument"], INFO_DATE, INFO_DATE, quoteattr(cabinet["studio"]),
               cabinet["onSale"], geometry(cabinet),
               escape("%s, recorded at %s. A %s cabinet for the demo store."
                      % (cabinet["name"], cabinet["studio"], cabinet["category"].lower())),
               mics, quoteattr(cabinet["category"]), ""))
    compressor = zlib.compressobj()
    out = [compressor.compress(head.encode("utf-8"))]
    for element, pieces in payloads:
        out.append(compressor.compress(('<%s Data="' % element).encode("ascii")))
        out += [compressor.compress(piece) for piece in pieces]
        out.append(compressor.compress(b'"/>'))
    out += [compressor.compress(b"</Cab>"), compressor.flush()]
    return b"".join(out)


PICTURES = {}


def pictures(cabinet):
    """Cabinets that look alike share their pictures, kept in hexadecimal as the files hold them:
    drawing them is most of the start's time."""
    look = (speaker_layout(cabinet["size"]), cabinet["open"], cabinet["colour"])
    with LOCK:
        if look not in PICTURES:
            PICTURES[look] = [("Image", [draw_cabinet(cabinet, 200, 200, "front").hex().encode("ascii")]),
                              ("Image_t", [draw_cabinet(cabinet, 200, 100, "top").hex().encode("ascii")]),
                              ("Image_b", [draw_cabinet(cabinet, 200, 200, "back").hex().encode("ascii")]),
                              ("Image_c", [draw_card(cabinet).hex().encode("ascii")])]
        return PICTURES[look]


def info_file(cabinet):
    """The cabinet's information file: its description with the pictures, zlib-compressed."""
    return packed_description(cabinet, pictures(cabinet))


# The impulse data the unit receives: eight microphones x two sides x four blocks x three
# responses of 1992 24-bit samples, each response followed by a 4-byte block checksum.
RESPONSE_SAMPLES, RESPONSES = 1992, 8 * 2 * 4 * 3


def impulse_payload():
    response = bytearray()
    for n in range(RESPONSE_SAMPLES):
        value = int(0x3fffff * (0.82 ** n) * (1 if n % 2 == 0 else -0.6)) & 0xffffff
        response += value.to_bytes(3, "little")
    response += zlib.crc32(response).to_bytes(4, "little")
    return bytes(response) * RESPONSES


PAYLOAD_HEX = impulse_payload().hex().encode("ascii")  # the same for every cabinet


def data_file_hex(cabinet):
    header = bytearray(216)
    header[0] = 8  # a cabinet the program converts for the unit
    name = cabinet["name"].encode("utf-8")[:58]
    header[2:2 + len(name)] = name
    header[60], header[61], header[62] = cabinet["size"], cabinet["open"], cabinet["instrument"]
    for j, (mic, code, picture) in enumerate(MICROPHONES):
        header[65 + j], header[75 + j] = code, picture
        text = mic.encode("ascii")[:12]
        header[83 + 12 * j:83 + 12 * j + len(text)] = text
    return [(struct.pack("<I", len(header)) + bytes(header)).hex().encode("ascii"), PAYLOAD_HEX]


PREVIEWS = {}


def preview(cabinet):
    """The preview container: the description with the cabinet's data file and pictures."""
    with LOCK:
        cached = PREVIEWS.get(cabinet["name"])
    if cached is None:
        payloads = [("Qvx", data_file_hex(cabinet))] + pictures(cabinet)
        cached = packed_description(cabinet, payloads)
        with LOCK:
            PREVIEWS[cabinet["name"]] = cached
    return cached


# ---- The store service -------------------------------------------------------------------------
def rating(cabinet):
    return sum(cabinet["votes"]) / len(cabinet["votes"])


def catalogue():
    with LOCK:
        products = "".join(
            '<p name=%s id="%d" onSale="%d" cabBought="%d" cabSize=%s cabRate="%.2f" rated="%d" cabPrice="%.2f" infDate="%s"/>'
            % (quoteattr(c["name"]), c["id"], c["onSale"], c["bought"], quoteattr(c["cabSize"]), rating(c), c["rated"],
               c["price"], INFO_DATE) for c in CABINETS + FACTORY)
    return '<s><taxRate value="20"/><products>%s</products></s>' % products


def categories():
    out = []
    for index, (category, description, members) in enumerate(CATEGORIES):
        ids = [BY_NAME[m[0]]["id"] for m in members]
        bought = " ".join('c%d="%d"' % (i, cab_id) for i, cab_id in enumerate(ids) if cab_id in BOUGHT)
        not_bought = " ".join('c%d="%d"' % (i, cab_id) for i, cab_id in enumerate(ids) if cab_id not in BOUGHT)
        out.append('<category catID="%d" catName=%s catDescription=%s><cabsNotBought %s/><cabsBought %s/></category>'
                   % (index + 1, quoteattr(category), quoteattr(description), not_bought, bought))
    return "<c>%s</c>" % "".join(out)


def vote(query):
    try:
        cab_id, value = int(query.get("id", ["0"])[0]), int(query.get("val", ["0"])[0])
    except ValueError:
        return "-1"
    cabinet = next((c for c in CABINETS if c["id"] == cab_id), None)
    if cabinet is None or not 1 <= value <= 5:
        return "-1"
    with LOCK:
        cabinet["votes"].append(value)
        cabinet["rated"] = True
        return "<vote><rated>1</rated><rate>%.2f</rate></vote>" % rating(cabinet)


ANSWERS = {"iul": lambda q: "true", "gbv": lambda q: "4.0.3", "gcv": lambda q: "1.0", "gmv": lambda q: "1",
           "lic": lambda q: catalogue(), "glct": lambda q: categories(), "gpi": lambda q: DISCOUNTS, "vote": vote}


def checksums(data):
    first = second = 0
    for byte in data:
        first = (first + byte) & 0xff
        second = (second + first) & 0xff
    return "%x;%x" % (first, second)


# The units' factory cabinets. The account owns them, as a maker's account does: the catalogue
# lists them as bought products that are not on sale (no category, no price), so the program
# counts them among the account's cabinets, offers to download them with the bought ones, and a
# factory cabinet replaced in the unit or a factory reset finds them on the computer. A
# two-channel unit's 50 hold the single-channel units' 32.
FACTORY_FIRST_ID = 101  # after the store's cabinets
# A cabinet of no speaker configuration has an empty size text in the store.
FACTORY = [{"id": FACTORY_FIRST_ID + i, "name": name, "size": size, "open": int("Open" in name),
            "instrument": instrument, "price": 0.0, "votes": [0], "rated": False, "bought": True, "onSale": False,
            "cabSize": SPEAKER_CONFIGS[size] if size != NO_SPEAKER_CONFIG else "",
            "category": "Factory", "studio": STUDIOS[0], "colour": (60, 60, 64)}
           for i, (name, size, instrument) in enumerate(FACTORY_CABINETS)]
BY_NAME.update({c["name"]: c for c in FACTORY})


def update_list():
    """The update service's list: no newer program or firmware, and the account's cabinets (those
    bought and the factory ones), which the program offers to download when they are missing from
    the computer."""
    entries = []
    for cabinet in CABINETS + FACTORY:
        if cabinet["bought"]:
            data = preview(cabinet)
            entries.append("<impulse><name>%s</name><fileurl>cabinets/%s.qlcab</fileurl><filesize>%d</filesize>"
                           "<filechecksum>%s</filechecksum><description>%s</description></impulse>"
                           % (escape(cabinet["name"]), cabinet["name"].replace(" ", "%20"), len(data),
                              checksums(data), escape(cabinet["category"])))
    return '<?xml version="1.0" encoding="UTF-8"?>\n<quorle>%s</quorle>' % "".join(entries)


def cabinet_file(path, folder, extension):
    if not path.startswith(folder) or not path.endswith(extension):
        return None
    return BY_NAME.get(unquote(path[len(folder):-len(extension)]))


class Store(BaseHTTPRequestHandler):
    # Connections are kept for the next request, as a web server keeps them; an idle one is
    # closed after 30 s. The headers and the body go out in two writes: without TCP_NODELAY the
    # body of a reply on a kept connection would wait for the client's delayed acknowledgement.
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True
    timeout = 30

    def do_GET(self):
        url = urlparse(self.path)
        body = None
        if url.path.endswith("/update.php"):
            body = update_list().encode("utf-8")
        elif url.path.endswith("/api.php"):
            query = parse_qs(url.query)
            answer = ANSWERS.get(query.get("opt", [""])[0])
            body = answer(query).encode("utf-8") if answer else None
        else:
            cabinet = cabinet_file(url.path, "/quorle_data/cabinets_info/", ".infocab")
            if cabinet is not None:
                body = info_file(cabinet)
            cabinet = cabinet_file(url.path, "/quorle_data/qvx/qvx_preview_cabinets/", ".qlcab")
            if cabinet is not None:
                body = preview(cabinet)
            cabinet = cabinet_file(url.path, "/quorle_data/qvx/cabinets/", ".qlcab")
            if cabinet is not None and cabinet["bought"]:
                body = preview(cabinet)
        if body is None:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, format, *args):
        sys.stderr.write("store: " + (format % args) + "\n")


if __name__ == "__main__":
    port = int(sys.argv[1]) if len(sys.argv) > 1 else 8080
    # The program fetches eight information files at once: the standard queue of 5 connections
    # would drop some, each dropped one trying again only a second later.
    ThreadingHTTPServer.request_queue_size = 64
    # The port listens before the pictures are drawn, so that a program started at the same time
    # waits for its first answers instead of finding no server.
    server = ThreadingHTTPServer(("127.0.0.1", port), Store)
    for c in CABINETS + FACTORY:  # the pictures are drawn once, before the first request is answered
        pictures(c)
    update_list()
    print("store ready on http://127.0.0.1:%d/ (%d cabinets)" % (server.server_address[1], len(CABINETS)), flush=True)
    server.serve_forever()
