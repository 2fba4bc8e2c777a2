#include "tests/faults/ProcessProbe.h"

#include <QDir>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include <windows.h>
// After windows.h, which they need.
#include <psapi.h>
#include <sddl.h>

namespace faults {

namespace {

// The file a handle of this process has open, as Windows writes its path;
// empty for a handle of anything but a disk file, or for no handle.
QString openFilePath(HANDLE handle)
{
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return {};
    wchar_t path[4 * MAX_PATH];
    const DWORD length = GetFinalPathNameByHandleW(handle, path, DWORD(std::size(path)), FILE_NAME_NORMALIZED);
    if (length == 0 || length >= std::size(path))
        return {};
    const QString name = QString::fromWCharArray(path, int(length));
    return name.startsWith(QLatin1String("\\\\?\\")) ? name.mid(4) : name;
}

// FlushFileBuffers is refused, with ERROR_ACCESS_DENIED, to a handle that may
// not write; to one that may, on a file the process has not written, it
// writes nothing.
bool mayWrite(HANDLE handle)
{
    return FlushFileBuffers(handle) || GetLastError() != ERROR_ACCESS_DENIED;
}

} // namespace

// Windows lists no process's files as Linux does, and has no call that lists
// a process's handles: the small handle values (multiples of 4) are tried one
// by one, those open on the gazetteer found by their path, and each asked
// whether it may write. Sharing modes cannot answer for this process alone:
// an open that will not share writing fails while any process writes the
// file, as the lock holder of the fault cases does.
QString gazetteerAccess(const QString& gazetteer)
{
    const QString wanted = QDir::toNativeSeparators(QFileInfo(gazetteer).absoluteFilePath());
    QString access = QStringLiteral("not open");
    for (std::uintptr_t value = 4; value < 0x10000; value += 4) {
        const auto handle = reinterpret_cast<HANDLE>(value);
        if (openFilePath(handle).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        if (mayWrite(handle))
            return QStringLiteral("read-write");
        access = QStringLiteral("read-only");
    }
    return access;
}

qint64 peakResidentKiB()
{
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return qint64(counters.PeakWorkingSetSize / 1024);
}

QString userId()
{
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw))
        return {};
    const std::unique_ptr<void, decltype(&CloseHandle)> token(raw, &CloseHandle);
    DWORD size = 0;
    GetTokenInformation(raw, TokenUser, nullptr, 0, &size);
    std::vector<std::byte> user(size);
    if (size == 0 || !GetTokenInformation(raw, TokenUser, user.data(), size, &size))
        return {};
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid, &text))
        return {};
    const std::unique_ptr<wchar_t, decltype(&LocalFree)> owned(text, &LocalFree);
    return QString::fromWCharArray(text);
}

// The read-only attribute holds for every user; there is no one else to be.
bool runAsUserWithoutRights(QString&, QStringList&, QString*)
{
    return false;
}

} // namespace faults
