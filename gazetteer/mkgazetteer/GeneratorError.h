// A fault that stops the generator, located by file and, in the source data, by
// line, so that whoever edits the CSVs can find it at once.
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace mkgazetteer {

class GeneratorError final : public std::exception {
public:
    // `line` 0 means the file as a whole (missing, unreadable).
    GeneratorError(QString file, int line, QString problem);

    const QString& file() const noexcept { return m_file; }
    int line() const noexcept { return m_line; }
    const QString& problem() const noexcept { return m_problem; }

    // "file:line: problem", as compilers write it, so editors can jump there.
    QString message() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_file;
    int m_line;
    QString m_problem;
    QByteArray m_what;
};

} // namespace mkgazetteer
