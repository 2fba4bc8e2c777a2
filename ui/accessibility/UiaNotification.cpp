#include "ui/accessibility/UiaNotification.h"

#include <QGuiApplication>
#include <QWidget>

#include <oleauto.h>

#include <memory>

namespace {

struct FreeLibraryDeleter {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};

struct ReleaseDeleter {
    void operator()(IUnknown* object) const { object->Release(); }
};

struct FreeStringDeleter {
    void operator()(OLECHAR* text) const { SysFreeString(text); }
};

using Bstr = std::unique_ptr<OLECHAR, FreeStringDeleter>;

template <typename Function> Function resolve(HMODULE module, const char* name)
{
    // Through void*: a FARPROC is a function of another type.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

} // namespace

namespace ui {

UiaFunctions UiaFunctions::lookUp()
{
    // From the system folder only, and kept loaded while the program runs:
    // the functions found in it are called until the end.
    static const std::unique_ptr<HINSTANCE__, FreeLibraryDeleter> core(
        LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    UiaFunctions functions;
    if (!core)
        return functions;
    functions.hostProviderFromHwnd = resolve<HostProviderFromHwnd>(core.get(), "UiaHostProviderFromHwnd");
    functions.raiseNotificationEvent = resolve<RaiseNotificationEvent>(core.get(), "UiaRaiseNotificationEvent");
    return functions;
}

bool raiseNotification(const UiaFunctions& functions, HWND window, const std::wstring& text)
{
    if (!functions.available() || !window || !IsWindow(window) || text.empty())
        return false;
    IRawElementProviderSimple* host = nullptr;
    if (FAILED(functions.hostProviderFromHwnd(window, &host)) || !host)
        return false;
    const std::unique_ptr<IRawElementProviderSimple, ReleaseDeleter> provider(host);
    const Bstr message(SysAllocStringLen(text.data(), UINT(text.size())));
    const Bstr activity(SysAllocString(kNotificationActivity));
    if (!message || !activity)
        return false;
    return SUCCEEDED(functions.raiseNotificationEvent(provider.get(), kNotificationKindActionCompleted,
                                                      kNotificationProcessingMostRecent, message.get(),
                                                      activity.get()));
}

UiaAnnouncer::UiaAnnouncer(QWidget& window, UiaFunctions functions)
    : m_window(window)
    , m_functions(functions)
{
}

void UiaAnnouncer::announce(const QStringList& lines)
{
    // Only the windows platform's window is an HWND, and only once made.
    if (!m_functions.available() || QGuiApplication::platformName() != QLatin1String("windows")
        || !m_window.testAttribute(Qt::WA_WState_Created))
        return;
    raiseNotification(m_functions, reinterpret_cast<HWND>(m_window.winId()), announcementText(lines).toStdWString());
}

} // namespace ui
