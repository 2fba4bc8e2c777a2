#include "gazetteer/mkgazetteer/IstatEncoding.h"

#include "gazetteer/mkgazetteer/CsvTable.h"
#include "gazetteer/mkgazetteer/GeneratorError.h"
#include "gazetteer/mkgazetteer/Utf8Check.h"

#include <array>

namespace mkgazetteer {

namespace {

constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF");

// Where Windows-1252 departs from Latin-1: 0x80 to 0x9F. Zero marks the five
// bytes it leaves undefined.
constexpr std::array<char16_t, 32> kWindows1252High
    = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
       0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
       0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Calls `visit(line, bytes)` for each line, without its line feed.
template <typename Visit> void forEachLine(QByteArrayView bytes, Visit visit)
{
    int line = 1;
    for (qsizetype start = 0; start < bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        visit(line, bytes.sliced(start, end - start));
        start = end + 1;
    }
}

void refuseNul(QByteArrayView bytes, const QString& fileName)
{
    if (!bytes.contains('\0'))
        return;
    forEachLine(bytes, [&](int line, QByteArrayView text) {
        if (text.contains('\0'))
            throw GeneratorError(fileName, line,
                                 QStringLiteral("NUL byte: the file looks like UTF-16; "
                                                "save it as UTF-8 or Windows-1252"));
    });
}

// Byte for byte, counting lines only to name the one at fault.
QString decodeWindows1252(QByteArrayView bytes, const QString& fileName)
{
    QString decoded;
    decoded.reserve(bytes.size());
    int line = 1;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        char16_t unit = byte;
        if (byte == '\n') {
            ++line;
        } else if (byte >= 0x80 && byte < 0xA0) {
            unit = kWindows1252High[byte - 0x80];
            if (unit == 0)
                throw GeneratorError(fileName, line,
                                     QStringLiteral("byte 0x%1 is a character neither in Windows-1252 nor in UTF-8")
                                         .arg(QString::number(byte, 16).toUpper()));
        }
        decoded.append(QChar(unit));
    }
    return decoded;
}

} // namespace

DecodedText decodeIstatText(QByteArrayView bytes, const QString& fileName)
{
    refuseNul(bytes, fileName);
    if (bytes.startsWith(kUtf8Bom)) {
        const QByteArrayView body = bytes.sliced(kUtf8Bom.size());
        if (const int line = firstLineNotUtf8(body); line > 0)
            throw GeneratorError(fileName, line,
                                 QStringLiteral("text is not valid UTF-8 after a UTF-8 byte order mark"));
        return {body.toByteArray(), TextEncoding::Utf8WithBom};
    }
    if (bytes.isValidUtf8())
        return {bytes.toByteArray(), TextEncoding::Utf8};

    // A Windows-1252 line with a letter beyond ASCII is practically never
    // valid UTF-8: one that is means two files were pasted together.
    int firstUtf8Line = 0;
    int firstWindows1252Line = 0;
    forEachLine(bytes, [&](int line, QByteArrayView text) {
        if (isAscii(text))
            return;
        int& first = text.isValidUtf8() ? firstUtf8Line : firstWindows1252Line;
        if (first == 0)
            first = line;
    });
    if (firstUtf8Line > 0)
        throw GeneratorError(
            fileName, firstUtf8Line,
            QStringLiteral("line is UTF-8 but line %1 is not: the file mixes encodings").arg(firstWindows1252Line));

    return {decodeWindows1252(bytes, fileName).toUtf8(), TextEncoding::Windows1252};
}

QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TextEncoding::Utf8WithBom:
        return QStringLiteral("UTF-8 with a byte order mark");
    case TextEncoding::Windows1252:
        return QStringLiteral("Windows-1252");
    }
    return {};
}

qsizetype istatColumn(const CsvTable& table, const QString& name)
{
    const QStringList& header = table.header();
    for (qsizetype i = 0; i < header.size(); ++i) {
        if (header[i].simplified().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw GeneratorError(table.fileName(), 1, QStringLiteral("missing header column \"%1\"").arg(name));
}

} // namespace mkgazetteer
