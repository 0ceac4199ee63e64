#!/usr/bin/env python3
"""A local store service for trying the store pages by hand, the answers the tests' server gives:

    scripts/store-server.py 8080 &
    echo http://127.0.0.1:8080/ > "$XDG_DATA_HOME/Quorle Audio Engineering/Corvane Zavori/VadareLocalConfig.txt"
    ZAVORI_EMULATED_UNITS=pelka scripts/with-display.sh build/zavori

Any login and password sign in (User > Log In); the store has two categories, a discount and
nothing for sale. Only 127.0.0.1 is served."""
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse

CATEGORIES = ('<c><category catID="4" catName="British" catDescription="Closed backs"><cabsNotBought a="11" b="12"/></category>'
              '<category catID="5" catName="Bass" catDescription="Low end"><cabsNotBought a="13"/></category></c>')
DISCOUNTS = ('<d><discount discountID="1" discountName="Three" discountPriority="1" discountQuantity="3" discountPercent="10"/>'
             '<discount discountID="2" discountName="Five" discountPriority="2" discountQuantity="5" discountPercent="20"/></d>')
ANSWERS = {"iul": "true", "gbv": "4.0.3", "gcv": "1.0", "gmv": "1", "lic": "<s><products></products></s>",
           "glct": CATEGORIES, "gpi": DISCOUNTS}


class Store(BaseHTTPRequestHandler):
    def do_GET(self):
        url = urlparse(self.path)
        if url.path.endswith("/update.php"):
            body = '<?xml version="1.0" encoding="UTF-8"?>\n<quorle></quorle>'
        else:
            body = ANSWERS.get(parse_qs(url.query).get("opt", [""])[0])
        if body is None:
            self.send_error(404)
            return
        data = body.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


if __name__ == "__main__":
    port = int(sys.argv[1]) if len(sys.argv) > 1 else 8080
    ThreadingHTTPServer(("127.0.0.1", port), Store).serve_forever()
