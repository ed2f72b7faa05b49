// Every uninstaller test runs in its own ROVAVUZI_ROOT: the game's folders are made below it,
// and files outside the game's folders sit in "outside" beside them.
#pragma once

#include "uninstaller/folders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vandrel::testing {

inline const QString kWork = QStringLiteral("data/Farrowdale Games");
inline const QString kMakerDocs = QStringLiteral("documents/Farrowdale Games");
inline const QString kScores = QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz");

class UninstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        previousRoot_ = qgetenv(kRootVariable);
        qputenv(kRootVariable, dir_.path().toLocal8Bit());
        ResetUninstall();
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("data")));
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("documents")));
    }
    void TearDown() override {
        qputenv(kRootVariable, previousRoot_);
        ResetUninstall();
    }

    QString Path(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }

    // Makes a file (and its folders) below the root.
    void Make(const QString& relative) const {
        const QString path = Path(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    void Make(const QStringList& relatives) const {
        for (const QString& relative : relatives) Make(relative);
    }
    void MakeFolder(const QString& relative) const { ASSERT_TRUE(QDir().mkpath(Path(relative))); }
    // A symbolic link at `relative` pointing to the path below the root named by `target`.
    void MakeLink(const QString& relative, const QString& target) const {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Path(relative)).path()));
        ASSERT_TRUE(QFile::link(Path(target), Path(relative)));
    }

    // True when anything (a link included) is at the path.
    bool Exists(const QString& relative) const {
        const QFileInfo info(Path(relative));
        return info.exists() || info.isSymLink();
    }

private:
    QTemporaryDir dir_;
    QByteArray previousRoot_;
};

}  // namespace vandrel::testing
