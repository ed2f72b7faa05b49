// Every uninstaller test runs in its own ROVAVUZI_ROOT: the game's folders are made below it (its
// data, documents and config folders), and files outside the game's folders sit in "outside"
// beside them.
#pragma once

#include "uninstaller/folders.h"

#include <QByteArray>
#include <QList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

#include <fcntl.h>
#include <ftw.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vandrel::testing {

inline const QString kWork = QStringLiteral("data/Farrowdale Games");
inline const QString kMakerDocs = QStringLiteral("documents/Farrowdale Games");
inline const QString kScores = QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz");
inline const QString kSettings = QStringLiteral("config/Farrowdale Games");
// The game's lock file under the root: held while a copy of the game runs.
inline const QString kLockFile = QStringLiteral("run/FDGROVAVUZI.lock");

// The game's lock as a running copy of the game holds it: an exclusive flock on the lock file,
// made when missing, through a descriptor of its own (a lock another descriptor cannot take, in
// this process or any other), until it goes.
class HeldLock {
public:
    explicit HeldLock(const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool Held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// True when somebody holds the lock on the file (a running game exclusively, the uninstaller
// during its work shared). Opened without blocking, should a pipe stand there.
inline bool LockTaken(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return taken;
}

// Sets or clears the file system's immutable flag of a file or folder; false when that is not
// permitted.
inline bool SetImmutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// Takes the user's right to write to the file or folder away: its mode, and where the user writes
// whatever the mode says (the superuser) the immutable flag as well. True when the user can no
// longer write to it; Writable() gives it back.
inline bool Unwritable(const QString& path, mode_t mode) {
    const QByteArray name = QFile::encodeName(path);
    if (::chmod(name.constData(), mode) != 0) return false;
    if (::access(name.constData(), W_OK) == 0) SetImmutable(path, true);
    return ::access(name.constData(), W_OK) != 0;
}
inline void Writable(const QString& path, mode_t mode) {
    SetImmutable(path, false);
    ::chmod(QFile::encodeName(path).constData(), mode);
}

class UninstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        previousRoot_ = qgetenv(kRootVariable);
        qputenv(kRootVariable, dir_.path().toLocal8Bit());
        ResetUninstall();
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("data")));
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("documents")));
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("config")));
    }
    void TearDown() override {
        qputenv(kRootVariable, previousRoot_);
        ResetUninstall();
        // What Qt cannot name (see MakeNamed) it does not remove either.
        RemoveTree(QString());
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

    // What the box of what stayed says of links not followed: each link's path with where it
    // leads, both given below the root.
    QString LinksTold(const QList<std::pair<QString, QString>>& linksAndTargets) const {
        QString text = QStringLiteral("These folders of the game are links, which were not followed: what the game kept "
                                      "where they lead is still there. Please remove it yourself, then the link:");
        for (const auto& [link, target] : linksAndTargets)
            text += QStringLiteral("\n\n") + Path(link) + QStringLiteral("\n    leads to ") + QFileInfo(Path(target)).canonicalFilePath();
        return text;
    }

    // True when anything (a link included) is at the path.
    bool Exists(const QString& relative) const {
        const QFileInfo info(Path(relative));
        return info.exists() || info.isSymLink();
    }

    // The paths below the root as the system names them, as LeftInPlace holds them.
    QList<QByteArray> Named(const QStringList& relatives) const {
        QList<QByteArray> paths;
        for (const QString& relative : relatives) paths << QFile::encodeName(Path(relative));
        return paths;
    }

    // The entry `name`, given as the bytes the system names it by (they need not be UTF-8, which
    // Qt cannot name), in the folder below the root.
    QByteArray NamedPath(const QString& folder, const QByteArray& name) const {
        return QFile::encodeName(Path(folder)) + '/' + name;
    }
    enum class Kind { File, Folder, Link };
    static const char* KindName(Kind kind) {
        return kind == Kind::File ? "file" : kind == Kind::Folder ? "folder holding a file" : "link to a file";
    }
    // Makes such an entry, its folder with it: a file, a folder holding a file, or a link to the
    // file "outside/target" (made where missing).
    void MakeNamed(const QString& folder, const QByteArray& name, Kind kind) const {
        ASSERT_TRUE(QDir().mkpath(Path(folder)));
        const QByteArray path = NamedPath(folder, name);
        switch (kind) {
            case Kind::File: {
                const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                ASSERT_GE(fd, 0) << path.toStdString();
                ::close(fd);
                break;
            }
            case Kind::Folder: {
                ASSERT_EQ(::mkdir(path.constData(), 0755), 0) << path.toStdString();
                const int fd = ::open((path + "/inside").constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                ASSERT_GE(fd, 0) << path.toStdString();
                ::close(fd);
                break;
            }
            case Kind::Link:
                if (!Exists(QStringLiteral("outside/target"))) Make(QStringLiteral("outside/target"));
                ASSERT_EQ(::symlink(QFile::encodeName(Path(QStringLiteral("outside/target"))).constData(), path.constData()), 0)
                    << path.toStdString();
                break;
        }
    }
    // Removes the file, folder or link below the root with all it holds, names that are no UTF-8
    // included, following no link; "" removes the root with it.
    void RemoveTree(const QString& relative) const {
        ::nftw(QFile::encodeName(relative.isEmpty() ? dir_.path() : Path(relative)).constData(),
               [](const char* path, const struct stat*, int, FTW*) {
                   ::remove(path);
                   return 0;
               },
               16,
               FTW_DEPTH | FTW_PHYS);
    }
    // True when anything (a link included) is at that entry.
    bool ExistsNamed(const QString& folder, const QByteArray& name) const {
        struct stat st {};
        return ::lstat(NamedPath(folder, name).constData(), &st) == 0;
    }

private:
    QTemporaryDir dir_;
    QByteArray previousRoot_;
};

}  // namespace vandrel::testing
