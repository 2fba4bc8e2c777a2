#include "tests/faults/ProcessProbe.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>
#include <iterator>

#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

namespace faults {

namespace {

// The part of ntdll's OBJECT_BASIC_INFORMATION that says what a handle may do.
struct HandleBasics {
    ULONG attributes;
    ACCESS_MASK grantedAccess;
    ULONG counts[12];
};

using QueryObject = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
constexpr int kObjectBasicInformation = 0;

// The file a handle of this process has open, as Windows writes its path.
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

} // namespace

// Windows lists no process's files as Linux does: the handles this process
// may hold are walked one by one, and the access that each one on the
// gazetteer was granted is asked of ntdll.
QString gazetteerAccess(const QString& gazetteer)
{
    const auto queryObject = reinterpret_cast<QueryObject>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
    const QString wanted = QDir::toNativeSeparators(QFileInfo(gazetteer).absoluteFilePath());
    QString access = QStringLiteral("not open");
    for (std::uintptr_t value = 4; queryObject && value < 0x10000; value += 4) {
        const auto handle = reinterpret_cast<HANDLE>(value);
        if (openFilePath(handle).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        HandleBasics basics{};
        if (queryObject(handle, kObjectBasicInformation, &basics, sizeof basics, nullptr) < 0)
            continue;
        if (basics.grantedAccess & (FILE_WRITE_DATA | FILE_APPEND_DATA))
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
    return QStringLiteral("0");
}

// The read-only attribute holds for every user; there is no one else to be.
bool runAsUserWithoutRights(QString&, QStringList&, QString*)
{
    return false;
}

} // namespace faults
