#include "uninstaller/folders.h"

#include "platform/instance_name.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vandrel {

namespace {

const QString kMakerFolder = QStringLiteral("Farrowdale Games");

// The two files without which the game does not run: they tell the game's program folder from
// any other.
const char* const kInstallFiles[] = {"cards/images/standard2.bmp", "cards/allbutts.png"};

QString Root() { return QString::fromLocal8Bit(qgetenv(kRootVariable)); }

QString WithoutTrailingSeparator(QString path) {
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

QString Home(QStandardPaths::StandardLocation location, const char* underRoot) {
    const QString root = WithoutTrailingSeparator(Root());
    if (!root.isEmpty()) return root + QLatin1Char('/') + QLatin1String(underRoot);
    return WithoutTrailingSeparator(QStandardPaths::writableLocation(location));
}

QString Parent(const QString& folder) {
    const int cut = folder.lastIndexOf(QLatin1Char('/'));
    if (cut < 0) return {};
    return cut == 0 ? QStringLiteral("/") : folder.left(cut);
}

bool HoldsInstallFiles(const QString& folder) {
    for (const char* file : kInstallFiles) {
        QString path = folder;
        for (const QString& part : QString::fromLatin1(file).split(QLatin1Char('/')))
            path += QLatin1Char('/') + NameIgnoringCase(path, part);
        if (!QFileInfo(path).isFile()) return false;
    }
    return true;
}

}  // namespace

UninstallState& Uninstall() {
    static UninstallState state;
    return state;
}

void ResetUninstall() { Uninstall() = UninstallState{}; }

QString GameTitleText() { return QStringLiteral("Zodazoda & Ruvuduz"); }

QString DataHome() { return Home(QStandardPaths::GenericDataLocation, "data"); }

QString DocumentsHome() { return Home(QStandardPaths::DocumentsLocation, "documents"); }

QString ConfigHome() { return Home(QStandardPaths::GenericConfigLocation, "config"); }

void ChooseFolders() {
    UninstallState& s = Uninstall();
    // The game uses its per-user folders on every Linux desktop; the branch that keeps
    // everything in the program folder belongs to systems that have no such folders.
    s.UseSpecialFolders = true;
    const QString data = DataHome();
    const QString documents = DocumentsHome();
    const QString config = ConfigHome();
    s.Homes = QStringList{data, documents, config};
    s.DataFolder = SubFolder(data, kMakerFolder);
    s.MakerDocsFolder = SubFolder(documents, kMakerFolder);
    s.ScoresFolder = SubFolder(s.MakerDocsFolder, s.GameTitle.isEmpty() ? GameTitleText() : s.GameTitle);
    // The game names its settings file's folder exactly, never ignoring case.
    s.SettingsFolder = config.isEmpty() ? QString() : config + QLatin1Char('/') + kMakerFolder;
}

QString GameLockFile() {
    const QString root = WithoutTrailingSeparator(Root());
    QString folder;
    if (!root.isEmpty()) {
        folder = root + QStringLiteral("/run");
    } else {
        const QString runtime = WithoutTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
        if (runtime.isEmpty()) return {};
        folder = runtime + QStringLiteral("/rovavuzi");
    }
    return folder + QLatin1Char('/') + rvz::instance::LockFileName();
}

QString GameProgramFolder() {
    QString folder;
    const QString root = WithoutTrailingSeparator(Root());
    if (!root.isEmpty()) {
        folder = root + QStringLiteral("/program");
    } else if (QCoreApplication::instance()) {
        // An installed copy keeps its files in <prefix>/share/rovavuzi beside <prefix>/bin.
        folder = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/rovavuzi"));
    }
    if (folder.isEmpty()) return {};
    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir() || !HoldsInstallFiles(folder)) return {};
    return folder;
}

bool ChooseProgramFolder() {
    const QString program = GameProgramFolder();
    if (program.isEmpty()) return false;
    UninstallState& s = Uninstall();
    s.UseSpecialFolders = false;
    s.DataFolder = program;
    s.ScoresFolder = program;
    s.SettingsFolder.clear();
    s.Homes = QStringList{Parent(program)};
    return true;
}

namespace {

// Walks from the home `folder` lies below down to it: true when each folder on the way is a real
// folder (a link could lead anywhere). `link` is the first on the way that is a link to a folder,
// where the walk stopped there ("" otherwise).
bool WalkFromHome(const QString& folder, QString& link) {
    link.clear();
    if (folder.isEmpty()) return false;
    const QString path = QDir::cleanPath(folder);
    for (const QString& home : Uninstall().Homes) {
        if (home.isEmpty()) continue;
        const QString base = QDir::cleanPath(home);
        const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
        if (!path.startsWith(prefix) || path.size() == prefix.size()) continue;
        QString walk = base;
        for (const QString& part : path.mid(prefix.size()).split(QLatin1Char('/'))) {
            walk = walk.endsWith(QLatin1Char('/')) ? walk + part : walk + QLatin1Char('/') + part;
            const QFileInfo info(walk);
            if (info.isSymLink() && info.isDir()) link = walk;
            if (info.isSymLink() || !info.isDir()) return false;
        }
        return true;
    }
    return false;
}

}  // namespace

bool IsGameFolder(const QString& folder) {
    QString link;
    return WalkFromHome(folder, link);
}

QString LinkedFolderOnTheWay(const QString& folder) {
    QString link;
    WalkFromHome(folder, link);
    return link;
}

QString NameIgnoringCase(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return name;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    if (entries.contains(name)) return name;
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return name;
}

QString SubFolder(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return {};
    return (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) + NameIgnoringCase(folder, name);
}

}  // namespace vandrel
