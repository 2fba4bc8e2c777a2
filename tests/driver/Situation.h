// What the window may show. It is always in one of a few situations (empty,
// prompt, not found, refusal of too many results, summary, detail line, help,
// About), and each situation fixes some of the lamps, the list and DETTAGLI.
// A search for a code or a former comune puts a note above its summary or
// detail line, and shows what it knows of a former comune with no successor
// in place of the not-found message.
// Parts that a situation does not set keep what an earlier one left (help over
// a result list leaves the list and DETTAGLI as they were), so the rules here
// are what must hold whatever came before, not a model of the whole window.
#pragma once

#include "tests/support/WindowState.h"

#include <QString>
#include <QStringList>

namespace driver {

enum class Situation { Empty, Prompt, NotFound, Refusal, Summary, Detail, Help, About };

QString situationName(Situation situation);

struct Observation {
    testsupport::WindowState shown;
    QStringList fields;
    // A timed message is pending: a two-second wait is running.
    bool waitRunning = false;
};

struct Verdict {
    Situation situation = Situation::Empty;
    QStringList faults; // empty when everything holds
};

Verdict judge(const Observation& observation);

// The empty situation with nothing typed since: what "Azzera" and the end of
// a timed reset leave.
QStringList faultsOfClearedWindow(const Observation& observation);

QString describe(const Observation& observation);

} // namespace driver
