# Oracle for the QR tests: reads cases from stdin, one per line
#   MODE VERSION LEVEL MASK COUNT HEXDATA   (HEXDATA "-" for no data)
# and writes one line per case: the matrices of its symbols, separated by
# spaces, each as rows of 0/1 joined by ",".
import sys

import segno
import segno.encoder


def _standard_padding_bits(buff, version, length):
    # segno 1.4.1 adds a whole zero codeword when the stream already ends on
    # a codeword boundary; the standard pads only up to the boundary.
    if length % 8:
        buff.append_bits(0, 8 - length % 8)


segno.encoder.write_padding_bits = _standard_padding_bits


def matrix_text(qr):
    return ",".join("".join(str(b) for b in row) for row in qr.matrix)


for line in sys.stdin:
    fields = line.split()
    if not fields:
        continue
    mode, version, level, mask, count, hexdata = fields
    data = b"" if hexdata == "-" else bytes.fromhex(hexdata)
    options = dict(mode=mode, version=int(version), error=level.lower(), mask=int(mask), boost_error=False)
    if int(count) == 1:
        symbols = [segno.make(data, micro=False, **options)]
    else:
        # segno 1.4.1 takes the structured append parity of bytes content
        # over their repr text; given the same bytes as Latin-1 text it
        # takes the standard's parity (and writes the same bytes).
        text = data.decode("latin-1")
        symbols = list(segno.make_sequence(text, symbol_count=int(count), encoding="latin-1", **options))
    print(" ".join(matrix_text(q) for q in symbols), flush=True)
