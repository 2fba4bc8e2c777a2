// UI Automation's notification event, which the window's announcements raise
// on Windows: what is passed to it, and that the program runs and searches as
// before where uiautomationcore.dll lacks it (before Windows 10 1709, and in
// Wine 8.0, under which this test runs in the cross build).
#include "tests/support/WindowFixture.h"

#include "ui/accessibility/MessageAnnouncer.h"
#include "ui/accessibility/UiaNotification.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

namespace {

// A provider that only counts its references.
class CountingProvider final : public IRawElementProviderSimple {
public:
    ULONG references = 1;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple**) override { return E_NOTIMPL; }
};

// What the stand-ins for uiautomationcore.dll's functions were given.
struct Raised {
    HWND window = nullptr;
    IRawElementProviderSimple* provider = nullptr;
    int kind = -1;
    int processing = -1;
    std::wstring text;
    std::wstring activity;
    int calls = 0;
};

CountingProvider g_provider;
Raised g_raised;

HRESULT WINAPI fakeHostProvider(HWND window, IRawElementProviderSimple** provider)
{
    g_raised.window = window;
    g_provider.AddRef();
    *provider = &g_provider;
    return S_OK;
}

HRESULT WINAPI fakeRaise(IRawElementProviderSimple* provider, int kind, int processing, BSTR text, BSTR activity)
{
    g_raised.provider = provider;
    g_raised.kind = kind;
    g_raised.processing = processing;
    g_raised.text = text;
    g_raised.activity = activity;
    ++g_raised.calls;
    return S_OK;
}

// The version of Wine the test runs under, empty on Windows itself.
QString wineVersion()
{
    using WineGetVersion = const char*(CDECL*)();
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto version = reinterpret_cast<WineGetVersion>(
        reinterpret_cast<void*>(ntdll ? GetProcAddress(ntdll, "wine_get_version") : nullptr));
    return version ? QString::fromLatin1(version()) : QString();
}

// A real window handle that shows nothing: a message-only window.
struct MessageWindow {
    HWND handle = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ~MessageWindow()
    {
        if (handle)
            DestroyWindow(handle);
    }
};

} // namespace

class UiaNotificationTest final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void raisedOnTheWindowsProvider();
    void nothingRaised_data();
    void nothingRaised();
    void lookUpUnderWine();
    void programSearchesWithoutTheEvent();
};

void UiaNotificationTest::init()
{
    g_raised = Raised();
    g_provider.references = 1;
}

void UiaNotificationTest::raisedOnTheWindowsProvider()
{
    const MessageWindow window;
    QVERIFY(window.handle);
    const ui::UiaFunctions functions{&fakeHostProvider, &fakeRaise};
    QVERIFY(ui::raiseNotification(functions, window.handle, L"Comune di Roma"));
    QCOMPARE(g_raised.calls, 1);
    QCOMPARE(g_raised.window, window.handle);
    QCOMPARE(g_raised.provider, static_cast<IRawElementProviderSimple*>(&g_provider));
    QCOMPARE(g_raised.kind, 2); // NotificationKind_ActionCompleted
    QCOMPARE(g_raised.processing, 3); // NotificationProcessing_MostRecent
    QVERIFY(g_raised.text == L"Comune di Roma");
    QVERIFY(g_raised.activity == ui::kNotificationActivity);
    // The provider that UI Automation handed out is released.
    QCOMPARE(g_provider.references, ULONG(1));
}

void UiaNotificationTest::nothingRaised_data()
{
    QTest::addColumn<bool>("hostProvider");
    QTest::addColumn<bool>("raise");
    QTest::addColumn<bool>("realWindow");
    QTest::addColumn<QString>("text");

    QTest::newRow("the event missing (before Windows 10 1709, Wine 8.0)") << true << false << true << "Roma";
    QTest::newRow("uiautomationcore.dll missing") << false << false << true << "Roma";
    QTest::newRow("no window") << true << true << false << "Roma";
    QTest::newRow("nothing to say") << true << true << true << "";
}

void UiaNotificationTest::nothingRaised()
{
    QFETCH(bool, hostProvider);
    QFETCH(bool, raise);
    QFETCH(bool, realWindow);
    QFETCH(QString, text);

    const MessageWindow window;
    const ui::UiaFunctions functions{hostProvider ? &fakeHostProvider : nullptr, raise ? &fakeRaise : nullptr};
    QVERIFY(!ui::raiseNotification(functions, realWindow ? window.handle : nullptr, text.toStdWString()));
    QCOMPARE(g_raised.calls, 0);
    QCOMPARE(g_provider.references, ULONG(1));
}

// Wine 8.0's uiautomationcore.dll has the host provider and no notification
// event; the look-up says so instead of failing.
void UiaNotificationTest::lookUpUnderWine()
{
    const QString wine = wineVersion();
    if (wine.isEmpty())
        QSKIP("not under Wine");
    const ui::UiaFunctions functions = ui::UiaFunctions::lookUp();
    if (wine.startsWith(QLatin1String("8."))) {
        QVERIFY(!functions.raiseNotificationEvent);
        QVERIFY(!functions.available());
    }
}

// The window as the program makes it, with the announcer it gives itself:
// a search shows its outcome and announces it as it does without the event.
void UiaNotificationTest::programSearchesWithoutTheEvent()
{
    QTemporaryDir dir;
    QString error;
    const auto window = testsupport::showWindowOnFixture(dir, &error);
    QVERIFY2(window, qPrintable(error));
    auto* announcer = window->findChild<ui::MessageAnnouncer*>();
    QVERIFY(announcer);
    // As the program's own channel looks it up; where the event exists, its
    // stand-in takes the place of the real one.
    announcer->addChannel(std::make_unique<ui::UiaAnnouncer>(*window, ui::UiaFunctions{}));
    QList<QStringList> heard;
    connect(announcer, &ui::MessageAnnouncer::announced, window.get(),
            [&heard](const QStringList& lines) { heard.append(lines); });

    testsupport::clickInto(window->txtfields[1]);
    testsupport::typeText(window->txtfields[1], QStringLiteral("roma"));
    testsupport::pressEnter(window->txtfields[1]);
    QTRY_VERIFY(!heard.isEmpty());
    QVERIFY(window->Label3->isVisible());
    QVERIFY(window->Label3->text().startsWith(QStringLiteral("Comune di Roma")));
    QCOMPARE(heard.front().front(), window->Label3->text());
    QCOMPARE(g_raised.calls, 0);
    window->close();
    testsupport::resetShared();
}

QTEST_MAIN(UiaNotificationTest)
#include "tst_uianotification.moc"
