/*
 * Provides main() for the test programs through two macros: QL_CORE_TEST_MAIN makes only a
 * QCoreApplication, while QL_GUI_TEST_MAIN first calls prepareHeadless and then makes a
 * QApplication. prepareHeadless has to run before the application object exists, because Qt reads
 * the platform plugin and runtime folder from the environment when it starts. Each variable is set
 * only when it is missing, so a value already in the environment wins.
 */
#pragma once
// main() for the test programs: runs without a display and without a sound card.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#if __has_include(<QApplication>)
#include <QApplication>
#endif
#include <QTest>
#include <cstdlib>
#include <unistd.h>

namespace ql::test {
inline void prepareHeadless()
{
    // The offscreen platform needs no display server.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        // One folder per user id under the temporary path, such as quillory-test-runtime-1000 for
        // uid 1000, so different users do not share it.
        const QByteArray dir = QDir::tempPath().toLocal8Bit() + "/quillory-test-runtime-" + QByteArray::number(getuid());
        QDir().mkpath(QString::fromLocal8Bit(dir));
        // Qt expects the runtime folder to be usable by its owner only; the permissions are set
        // even when the folder already existed.
        QFile::setPermissions(QString::fromLocal8Bit(dir), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir);
    }
}
} // namespace ql::test

// For tests of the core: no GUI objects.
#define QL_CORE_TEST_MAIN(TestClass)                                                                    \
    int main(int argc, char** argv)                                                                     \
    {                                                                                                   \
        QCoreApplication app(argc, argv);                                                               \
        TestClass tc;                                                                                   \
        return QTest::qExec(&tc, argc, argv);                                                           \
    }

// For tests of windows: offscreen QApplication.
#define QL_GUI_TEST_MAIN(TestClass)                                                                     \
    int main(int argc, char** argv)                                                                     \
    {                                                                                                   \
        ql::test::prepareHeadless();                                                                    \
        QApplication app(argc, argv);                                                                   \
        TestClass tc;                                                                                   \
        return QTest::qExec(&tc, argc, argv);                                                           \
    }
