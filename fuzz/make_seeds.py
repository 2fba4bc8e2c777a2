#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

The inputs are laid out as libFuzzer's FuzzedDataProvider reads them: texts
from the front, each ended by a backslash and one other character (a backslash
inside a text is doubled), and numbers and flags from the back.
"""
import hashlib
import os
import pathlib
import sqlite3
import sys
import tempfile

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
        # Heads that bound a range of fold_case, next to their bounds.
        ('pom*', 'pon'), ('po~*', 'PO~\x7f'), ('città*', 'CITTÀ'), ('cittb*', 'cittá'), ('straß*', 'STRASSE'),
        ('20*', '2\x00'), ('a[b*', 'A[B'), ('[]ab*', 'abz'), ('òà*', 'ÒÀ'),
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


PLAIN_SCHEMA = (
    'CREATE TABLE tab_comuni (idComuni INTEGER, ComuneoStato TEXT, provinciaostato TEXT, taragoiso2 TEXT,'
    ' codicecap TEXT, prefisso TEXT, codiceASL TEXT, capoluogo INTEGER, codiceregione INTEGER, iso3 TEXT);'
    'CREATE TABLE tab_regioni (CodiceRegione INTEGER, nomeregione TEXT);')
ROWS = (
    "INSERT INTO tab_regioni VALUES (12, 'Lazio'), (8, 'Emilia-Romagna');"
    "INSERT INTO tab_comuni VALUES (1, 'Roma', 'Roma', 'RM', '00100', '06', '120201', 1, 12, NULL),"
    " (2, 'Aosta', 'Aosta', 'AO', '11100', '0165', '020101', 1, NULL, NULL),"
    " (7, 'Forlì', 'Forlì-Cesena', 'FC', '47121', '0543', '080102', 0, 8, NULL),"
    " (9033, 'Francia', 'Europa', 'FR', NULL, '0033', 'Z110', 2, NULL, 'FRA');")
INDEXES = (
    'CREATE TABLE tab_cap (idComuni INTEGER, codicecap TEXT);'
    "INSERT INTO tab_cap VALUES (1, '00118'), (1, '00100');"
    'CREATE INDEX tab_comuni_ComuneoStato ON tab_comuni (fold_case(ComuneoStato));'
    'CREATE INDEX tab_comuni_codicecap ON tab_comuni (fold_case(codicecap));'
    'CREATE INDEX tab_comuni_prefisso ON tab_comuni (fold_case(prefisso));'
    'CREATE INDEX tab_cap_codicecap ON tab_cap (fold_case(codicecap));')
FIELDS = ('idComuni, ComuneoStato, provinciaostato, taragoiso2, codicecap, prefisso, codiceASL, capoluogo,'
          ' codiceregione, iso3')
ENDLESS = ("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i AS idComuni, 'Roma' AS"
           " ComuneoStato, 'Roma', 'RM', '00100', '06', '1', 1, 12, NULL FROM n WHERE {}")


def database(sql, page_size=512):
    """The bytes of a new SQLite file made by `sql`, with the program's functions."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'g.db')
        db = sqlite3.connect(path)
        db.create_function('fold_case', 1, lambda s: None if s is None else str(s).lower(), deterministic=True)
        db.create_function('matches_pattern', 2, lambda p, s: None if s is None else 1, deterministic=True)
        db.execute(f'PRAGMA page_size = {page_size}')
        db.executescript(sql)
        db.commit()
        db.execute('VACUUM')
        db.close()
        return pathlib.Path(path).read_bytes()


def view(definition):
    return database(PLAIN_SCHEMA + ROWS + f'ALTER TABLE tab_comuni RENAME TO righe; CREATE VIEW tab_comuni AS {definition};')


def shipped_rows(shipped, count):
    """The first rows of the shipped gazetteer, in its own schema."""
    if not shipped or not os.path.exists(shipped):
        return []
    source = sqlite3.connect(f'file:{shipped}?mode=ro', uri=True)
    schema = ';'.join(sql for (sql,) in source.execute(
        "SELECT sql FROM sqlite_schema WHERE sql IS NOT NULL ORDER BY type = 'index'")) + ';'
    inserts = []
    for table in ('tab_comuni', 'tab_regioni', 'tab_cap'):
        rows = source.execute(f'SELECT * FROM {table} LIMIT {count}').fetchall()
        for row in rows:
            values = ', '.join('NULL' if v is None else repr(v) if not isinstance(v, str)
                               else "'" + v.replace("'", "''") + "'" for v in row)
            inserts.append(f'INSERT INTO {table} VALUES ({values});')
    source.close()
    return [database(schema + ''.join(inserts), 1024)]


def gazetteer_seeds(shipped):
    fixture = database(PLAIN_SCHEMA + ROWS + INDEXES)
    plain = database(PLAIN_SCHEMA + ROWS, 4096)
    seeds = [fixture, plain, database(PLAIN_SCHEMA + ROWS)]
    seeds += shipped_rows(shipped, 120)
    # Broken files, as in the fault matrix.
    seeds += [b'', b'Roma;RM;00100;06\n' * 20, plain[:60], plain[:4096], fixture[:len(fixture) // 2]]
    damaged = bytearray(fixture)
    damaged[3 * 512:4 * 512] = b'\xa5' * 512
    seeds.append(bytes(damaged))
    seeds += [
        database('CREATE TABLE tab_regioni (CodiceRegione INTEGER, nomeregione TEXT);'),
        database(PLAIN_SCHEMA + ROWS + 'ALTER TABLE tab_comuni DROP COLUMN codicecap;'),
        database(PLAIN_SCHEMA + ROWS + 'ALTER TABLE tab_comuni DROP COLUMN idComuni;'),
        database(PLAIN_SCHEMA + ROWS + "UPDATE tab_comuni SET idComuni = NULL WHERE ComuneoStato = 'Roma';"),
        database(PLAIN_SCHEMA + ROWS + 'DROP TABLE tab_regioni;'),
    ]
    # Hostile views and values, and views within the bounds.
    seeds += [
        view(ENDLESS.format('i < 0')),
        view(ENDLESS.format('1')),
        view(f'SELECT {FIELDS.replace("provinciaostato", "hex(zeroblob(400000000)) AS provinciaostato")} FROM righe'),
        view('SELECT * FROM righe WHERE fold_case(hex(zeroblob(400000000))) IS NOT NULL'),
        view("SELECT * FROM righe WHERE matches_pattern(replace(hex(zeroblob(4000)), '0', '*a'), ComuneoStato)"),
        view(f'SELECT {FIELDS.replace("capoluogo,", "0" + " + 1" * 300 + " AS capoluogo,")} FROM righe'),
        view(' UNION ALL '.join(['SELECT * FROM righe'] * 20)),
        view('SELECT * FROM righe WHERE fold_case(ComuneoStato) IS NOT NULL'),
        view('SELECT * FROM righe ORDER BY ComuneoStato'),
        database(PLAIN_SCHEMA.replace('iso3 TEXT)', 'iso3 TEXT' + ''.join(f', c{i}' for i in range(200)) + ')')),
    ]
    cell = bytearray(database(PLAIN_SCHEMA + ROWS))
    first_cell = int.from_bytes(cell[512 + 8:512 + 10], 'big')
    cell[512 + first_cell] = 0x7F
    seeds.append(bytes(cell))
    return seeds


if __name__ == '__main__':
    # The shipped gazetteer, built by the program's build, lends its first rows to one seed.
    write('fuzz_gazetteer', gazetteer_seeds(sys.argv[1] if len(sys.argv) > 1 else None))
    write('fuzz_pattern', pattern_seeds())
    write('fuzz_searchtext', searchtext_seeds())
    write('fuzz_listentry', listentry_seeds())
    write('fuzz_window', window_seeds())
