/*
 * Points the root variable at a temporary folder and restores the earlier value at the end, so
 * roots may nest if destroyed in reverse order.
 */
#include "support/temp_root.h"

#include "platform/folders.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace rvz::testing {

namespace {
void ForgetFolders() {
    folders::Reset();
    registry::Reset();
}
}  // namespace

TempRoot::TempRoot() {
    EXPECT_TRUE(dir_.isValid());
    // qgetenv gives an empty array for both an unset and an empty variable; this flag keeps them
    // apart for the destructor.
    hadPrevious_ = qEnvironmentVariableIsSet(folders::kRootVariable);
    previous_ = qgetenv(folders::kRootVariable);
    qputenv(folders::kRootVariable, QFile::encodeName(dir_.path()));
    ForgetFolders();
}

TempRoot::~TempRoot() {
    if (hadPrevious_)
        qputenv(folders::kRootVariable, previous_);
    else
        qunsetenv(folders::kRootVariable);
    ForgetFolders();
}

QString TempRoot::File(const QString& relative) const { return dir_.filePath(relative); }

void TempRoot::Write(const QString& relative, const QByteArray& contents) const {
    const QString path = File(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed assertion returns from Write only; the calling test carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    f.write(contents);
}

QByteArray TempRoot::Read(const QString& relative) const {
    QFile f(File(relative));
    // A file that can't be opened reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Now() adds the 1000 starting ticks to this base, so it first gives 12:00:01.
FakeClock::FakeClock() : now_(QDateTime(QDate(2026, 1, 15), QTime(12, 0))) { SetClockSource(this); }
FakeClock::~FakeClock() { SetClockSource(nullptr); }

}  // namespace rvz::testing
