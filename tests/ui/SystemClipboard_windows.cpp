#include "tests/ui/SystemClipboard.h"

#include <QTest>

#include <windows.h>

namespace testsupport {

namespace {

// Closes the clipboard that the constructor could open.
class OpenClipboardGuard final {
public:
    OpenClipboardGuard()
        : m_open(OpenClipboard(nullptr) != 0)
    {
    }
    ~OpenClipboardGuard()
    {
        if (m_open)
            CloseClipboard();
    }
    OpenClipboardGuard(const OpenClipboardGuard&) = delete;
    OpenClipboardGuard& operator=(const OpenClipboardGuard&) = delete;

    bool isOpen() const { return m_open; }

private:
    bool m_open;
};

// Unlocks the memory that the constructor could lock.
class LockedMemory final {
public:
    explicit LockedMemory(HANDLE memory)
        : m_memory(memory)
        , m_data(memory ? GlobalLock(memory) : nullptr)
    {
    }
    ~LockedMemory()
    {
        if (m_data)
            GlobalUnlock(m_memory);
    }
    LockedMemory(const LockedMemory&) = delete;
    LockedMemory& operator=(const LockedMemory&) = delete;

    const wchar_t* text() const { return static_cast<const wchar_t*>(m_data); }

private:
    HANDLE m_memory;
    void* m_data;
};

} // namespace

QString systemClipboardText()
{
    // Another process may hold the clipboard open for a moment.
    QString text;
    const bool read = QTest::qWaitFor(
        [&] {
            const OpenClipboardGuard clipboard;
            if (!clipboard.isOpen())
                return false;
            const LockedMemory memory(GetClipboardData(CF_UNICODETEXT));
            if (memory.text())
                text = QString::fromWCharArray(memory.text());
            return true;
        },
        10000);
    if (!read)
        qWarning("the clipboard could not be opened");
    return text;
}

} // namespace testsupport
