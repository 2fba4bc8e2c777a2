// The Qt application a fuzz target that drives the window runs in.
#pragma once

#include <QApplication>
#include <QByteArray>

namespace fuzzcheck {

// Starts Qt on the offscreen platform, with an argument list of its own: the
// fuzzer's options are not for it. The application lives until the process
// ends, since Qt cannot be torn down from exit handlers.
inline void startOffscreenQt(const char* targetName)
{
    static QByteArray name(targetName);
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

// The target's one harness, made on the first call (from LLVMFuzzerInitialize,
// which names the target) once Qt runs; like the application, it lives until
// the process ends.
template <typename Harness> Harness& harness(const char* targetName = nullptr)
{
    static Harness* const instance = [targetName] {
        startOffscreenQt(targetName);
        return new Harness;
    }();
    return *instance;
}

} // namespace fuzzcheck
