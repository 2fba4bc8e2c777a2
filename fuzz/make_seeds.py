#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

The inputs are laid out as libFuzzer's FuzzedDataProvider reads them: texts
from the front, each ended by a backslash and one other character (a backslash
inside a text is doubled), and numbers and flags from the back.
"""
import hashlib
import pathlib

HERE = pathlib.Path(__file__).resolve().parent


def text(s, utf16=False):
    data = s.encode('utf-16-le', 'surrogatepass') if utf16 else s.encode('utf-8', 'surrogatepass')
    return data.replace(b'\\', b'\\\\') + b'\\|'


def write(target, seeds):
    folder = HERE / 'corpus' / target
    folder.mkdir(parents=True, exist_ok=True)
    for seed in seeds:
        (folder / hashlib.sha1(seed).hexdigest()).write_bytes(seed)


def pattern_seeds():
    pairs = [
        ('pom*', 'Pomarance'), ('*pom*', 'Campomarino'), ('[a-c]*', 'Bari'), ('[!a-c]?', 'zz'),
        ('#0#', '101'), ('[]x', 'x'), ('[!]', 'é'), ('[-a]', '-'), ('[a-]', '-'), ('[z-a]', 'm'),
        ('[a-c-e]', '-'), ('[[]', '['), ('[abc', '[abc'), ('ß*', 'SS'), ('ǅ?', 'ǆx'),
        ('*a*a*a*a*b', 'a' * 40 + 'c'), ('\u212a', 'k'), ('\U0001D53D*', '\U0001D53Dorlì'),
        ("Sant*Angelo", "sant'angelo"), ('', ''), ('*', ''), ('?', ''), (']', ']'), ('[!!]', '!'),
        ('FORLÌ', 'forlì'), ('İ*', 'i̇stanbul'), ('Σ?', 'σς'), ('[0-9][0-9]#', '0\x001'),
        ('*\\*', 'a\\'), ('\ufffd', '\xff'),
    ]
    seeds = [text(p) + text(t) + b'\x00' for p, t in pairs]
    seeds += [text(p, True) + text(t, True) + b'\x01' for p, t in pairs[:8]]
    # Lone surrogates and invalid UTF-8.
    seeds.append(text('\ud800*', True) + text('\ud800x', True) + b'\x01')
    seeds.append(b'\xc3*\\|\xc3\xa9\xff\\|\x00')
    return seeds


def searchtext_seeds():
    fields = ['roma', 'pom*', "Sant'Angelo", "ab*'cd", "*'ab", "a*'bc", 'a' * 32 + "*'x", 'a' * 31 + "*'x",
              'a' * 40, 'a' * 33 + '*', "l'a'b''", '   ', '', '\U0001F600' * 40, 'a' * 32 + '\U0001F600*',
              "\U0001F600*'x", '*' * 255, "'" * 50]
    seeds = [b'\x00' + f.encode('utf-8') for f in fields]
    seeds += [b'\x01' + f.encode('utf-16-le', 'surrogatepass') for f in fields[:6]]
    seeds.append(b'\x01' + ('a' * 32 + '\ud83d').encode('utf-16-le', 'surrogatepass') + b"'\x00")
    seeds.append(b'\x01' + '\udc00*\'\ud800'.encode('utf-16-le', 'surrogatepass'))
    return seeds


def listentry_seeds():
    typed = ['12', '1234 - Roma', '5    - Forlì', ' 12 ', '12345', '1 2', '+12', 'x', '    ', '',
             '\uff11\uff12', '\U0001F600123', '٣']
    seeds = [text(t) + b'\x00' + b'\x00' for t in typed]
    names = ['Roma', '', "Sant'Angelo", '\U0001F600']
    seeds += [text(n) + b'\x00' + b'\x00' + bytes([i * 37 % 256, i]) + b'\x01' for i, n in enumerate(names)]
    ids = ['12', '12345', '\U0001F600\U0001F600\U0001F600', 'a\U0001D53Dbc', ' 7', '']
    seeds += [text(i) + text('Roma') + b'\x00\x00\x00\x00\x02' for i in ids]
    return seeds


def window_seeds():
    def commands(*items):
        front = b''
        back = b''
        for selector, s in items:
            front += text(s)
            back = bytes([0, selector]) + back
        return front + back
    seeds = [
        commands((0, 'roma')), commands((0, 'pom*')), commands((0, "sant'angelo")), commands((0, '*')),
        commands((0, 'xyz')), commands((0, '')), commands((1, '00100')), commands((1, '70000')),
        commands((1, '00118')), commands((1, '[0-9]')), commands((1, '7*')), commands((2, '06')),
        commands((2, '0*')), commands((2, '')), commands((0, 'Borgo*'), (3, '1000 - Borgo 001')),
        commands((0, 'Borgo 00*'), (3, '')), commands((3, '21')), commands((3, '23')), commands((3, '9033')),
        commands((3, 'abc')), commands((0, 'Stella*Ricerca?')), commands((0, '\U0001D53Dorlì*')),
        commands((0, 'σίσυφος')), commands((1, '100')), commands((2, '30')),
        commands((0, "x'; DROP TABLE tab_comuni; --")), commands((0, '[[[[*')), commands((1, '*' * 255)),
        commands((0, '\u200fRoma\u200e')), commands((0, 'a\tb\x01\x1b')),
    ]
    return seeds


if __name__ == '__main__':
    write('fuzz_pattern', pattern_seeds())
    write('fuzz_searchtext', searchtext_seeds())
    write('fuzz_listentry', listentry_seeds())
    write('fuzz_window', window_seeds())
