// ISTAT has published its list of comuni both in Windows-1252 and in UTF-8
// (with or without a byte order mark). The import reads either and turns it
// into UTF-8, line for line, so that CsvTable reads it and its line numbers
// stay those of the file.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace mkgazetteer {

enum class TextEncoding { Utf8, Utf8WithBom, Windows1252 };

struct DecodedText {
    QByteArray utf8; // without a byte order mark
    TextEncoding encoding = TextEncoding::Utf8;
};

// Valid UTF-8 is taken as UTF-8; anything else must be Windows-1252 through and
// through. A byte order mark before invalid UTF-8, a NUL byte (UTF-16), a byte
// Windows-1252 leaves undefined, or UTF-8 lines mixed with Windows-1252 ones
// are refused at their line. Throws GeneratorError.
DecodedText decodeIstatText(QByteArrayView bytes, const QString& fileName);

QString encodingName(TextEncoding encoding);

class CsvTable;

// The column of an ISTAT file whose header names `name`: ISTAT breaks its
// long names over lines and pads them, so blanks are reduced to one space,
// and letter case is ignored. A missing column is an error at line 1.
qsizetype istatColumn(const CsvTable& table, const QString& name);

} // namespace mkgazetteer
