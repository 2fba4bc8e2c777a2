// Gazetteer files of any bytes. Each input is written as comuni1.MDB and
// opened as the program opens it; the three searches, in their exact and
// pattern forms, and the details of what they list then run through the
// window's own procedures, which run the five queries. No file may crash or
// hang the program, make it leak or exhaust memory: every failure must end in
// the program's own error (dao::Error), the one the error report shows, and
// the file's bytes must stay as they were.
//
// The window is never shown. A search that finds nothing waits two seconds in
// `tempo`; a zero-delay timer started before each procedure can fire only
// inside that wait, and ends it (QCoreApplication::exit ends every running
// loop); the window being hidden, the wait then returns at once.
//
// Like the program, which ends at its first error, an input stops at its
// first error.
#include "data/DaoError.h"
#include "fuzz/OffscreenQt.h"
#include "state/Module1.h"
#include "tests/support/FileState.h"
#include "ui/frmCAP_PREF.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

namespace {

[[noreturn]] void fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "fuzz_gazetteer: %s %s\n", what, qPrintable(detail));
    std::abort();
}

struct Search {
    int field; // 1 comune, 2 CAP, 3 prefix
    const char* text;
};

// Each search in its exact form and in pattern forms, the last matching every row.
constexpr std::array kSearches{
    Search{1, "Roma"}, Search{1, "*a*"},  Search{2, "00100"}, Search{2, "0*"},
    Search{3, "06"},   Search{3, "0?#*"}, Search{1, "*"},
};

// Details of at most this many entries of the last list.
constexpr int kDetails = 3;

class Harness {
public:
    Harness()
    {
        if (!m_dir.isValid())
            fail("no temporary directory");
        // The name the program looks for; the fuzz target does not start through Main.
        m_path = m_dir.filePath(QStringLiteral("comuni1.MDB"));
        Module1::percorso_db = m_path;
        m_window = std::make_unique<frmCAP_PREF>();
        Module1::frm_principale = m_window.get();
        m_endWait.setSingleShot(true);
        QObject::connect(&m_endWait, &QTimer::timeout, m_window.get(), [] { QCoreApplication::exit(0); });
    }

    void run(const std::uint8_t* data, std::size_t size)
    {
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail("cannot write the gazetteer");
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
        file.close();
        const QByteArray hash = testsupport::fileHash(m_path);

        try {
            Module1::db_comuni = dao::DBEngine().OpenDatabase(m_path);
            for (const Search& search : kSearches) {
                search_(search);
                detailsOfListed();
            }
        } catch (const dao::Error&) {
            // The program's error: the report, then the end.
        } catch (const std::exception& error) {
            fail("an error of another kind:", QString::fromLocal8Bit(error.what()));
        } catch (...) {
            fail("an error of unknown kind");
        }
        // As Module1::releaseAll does at the end of a run, but the window stays.
        Module1::rs_regione.reset();
        Module1::rs_dettaglio.reset();
        Module1::rs_ricerca.reset();
        Module1::db_comuni.reset();
        if (testsupport::fileHash(m_path) != hash)
            fail("the gazetteer's bytes changed");
        if (const QString journal = testsupport::journalBeside(m_path); !journal.isEmpty())
            fail("a journal appeared beside the gazetteer:", journal);
    }

private:
    void search_(const Search& search)
    {
        frmCAP_PREF& window = *m_window;
        window.txtfields[static_cast<std::size_t>(search.field)]->setText(QString::fromUtf8(search.text));
        m_endWait.start(0);
        if (search.field == 1)
            window.ceRca1();
        else if (search.field == 2)
            window.cerCa2();
        else
            window.cercA3();
        m_endWait.stop();
    }

    void detailsOfListed()
    {
        frmCAP_PREF& window = *m_window;
        const int entries = window.Combo1->count();
        for (int entry = 0; entry < entries && entry < kDetails; ++entry) {
            window.Combo1->setCurrentIndex(entry);
            m_endWait.start(0);
            window.Command6_Click();
            m_endWait.stop();
        }
        window.Combo1->clear();
    }

    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<frmCAP_PREF> m_window;
    QTimer m_endWait;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzcheck::harness<Harness>("fuzz_gazetteer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzcheck::harness<Harness>().run(data, size);
    return 0;
}
