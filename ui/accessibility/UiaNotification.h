// Announcements through UI Automation's notification event, raised on the
// window, which Narrator and NVDA speak (Windows 10 1709 and later). Qt
// 6.4's UI Automation bridge raises nothing for the notification that
// carries the window's messages; Qt 6.8 raises this event itself for a
// QAccessibleAnnouncementEvent, and with it this file goes.
#pragma once

#include "ui/accessibility/MessageAnnouncer.h"

#include <qt_windows.h>
#include <uiautomationcore.h>

#include <string>

namespace ui {

// uiautomationcore.dll's functions, looked up when the program runs: the
// notification event is missing before Windows 10 1709 and in Wine 8.0,
// and then nothing is raised.
struct UiaFunctions {
    using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
    // The kind and the processing are enums of the Windows SDK that
    // MinGW-w64's headers lack; they are passed as ints.
    using RaiseNotificationEvent = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, BSTR, BSTR);

    HostProviderFromHwnd hostProviderFromHwnd = nullptr;
    RaiseNotificationEvent raiseNotificationEvent = nullptr;

    static UiaFunctions lookUp();
    bool available() const { return hostProviderFromHwnd && raiseNotificationEvent; }
};

// NotificationKind_ActionCompleted: every message ends something the user
// did (a search, DETTAGLI, About, Aiuto) or says that the program cleared
// what the user had typed or heard.
inline constexpr int kNotificationKindActionCompleted = 2;
// NotificationProcessing_MostRecent: a new message replaces one still being
// spoken or waiting, so a held Enter or a reset right after a not-found
// message leaves the newest to be heard, not a queue of stale ones. Not the
// "Important" kind: the messages should not cut into what the user types.
inline constexpr int kNotificationProcessingMostRecent = 3;
// The one activity that every announcement belongs to: MostRecent replaces
// within an activity.
inline constexpr wchar_t kNotificationActivity[] = L"tarvosil2.messages";

// Raises the event with the text on the window's provider, the host provider
// of its HWND, which UI Automation merges with Qt's provider of the same
// window. Returns whether it was raised.
bool raiseNotification(const UiaFunctions& functions, HWND window, const std::wstring& text);

// The announcements of the window through the event.
class UiaAnnouncer final : public AnnouncementChannel {
public:
    explicit UiaAnnouncer(QWidget& window, UiaFunctions functions = UiaFunctions::lookUp());
    void announce(const QStringList& lines) override;

private:
    QWidget& m_window;
    UiaFunctions m_functions;
};

} // namespace ui
