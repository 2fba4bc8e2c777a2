// The one path for errors that reach the top: start-up and every event handler
// run inside `guarded`, which reports the error and ends the program, so no
// exception ever crosses the Qt event loop.
#pragma once

#include "data/DaoError.h"

#include <QString>

#include <exception>

namespace ui {

// Shows the error's number and description in a message box (on standard error
// too, and only there without a window system), then ends the run with status 1.
void reportFatalError(int number, const QString& description);

template <typename Handler> void guarded(Handler&& handler) noexcept
{
    try {
        handler();
    } catch (const dao::Error& error) {
        reportFatalError(error.number(), error.description());
    } catch (const std::bad_alloc&) {
        reportFatalError(dao::errors::OutOfMemory, QStringLiteral("Memoria esaurita"));
    } catch (const std::exception& error) {
        reportFatalError(dao::errors::InternalError, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        reportFatalError(dao::errors::InternalError, QStringLiteral("Errore interno"));
    }
}

} // namespace ui
