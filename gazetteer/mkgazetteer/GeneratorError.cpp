#include "gazetteer/mkgazetteer/GeneratorError.h"

namespace mkgazetteer {

GeneratorError::GeneratorError(QString file, int line, QString problem)
    : m_file(std::move(file))
    , m_line(line)
    , m_problem(std::move(problem))
{
    m_what = message().toUtf8();
}

QString GeneratorError::message() const
{
    if (m_line > 0)
        return QStringLiteral("%1:%2: %3").arg(m_file).arg(m_line).arg(m_problem);
    return QStringLiteral("%1: %2").arg(m_file, m_problem);
}

} // namespace mkgazetteer
