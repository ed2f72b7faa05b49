/*
 * Decides which files in the scoreboard folder count as players and under what names they appear.
 * ScoreboardListing gathers candidates by extension, DisplayNameOf returns an empty string for
 * those that are no player's, and ListedPlayers keeps the rest. The folder is read anew on each
 * call.
 */
#include "scoring/player_list.h"

#include "core/state.h"
#include "core/system.h"
#include "platform/folders.h"

#include <QFileInfo>

namespace rvz {

namespace {

// A link in the scoreboard folder is nobody's scoreboard, wherever it leads.
bool IsLinkInScoreboardFolder(const QString& file) {
    return QFileInfo(folders::Join(Core().ScoreboardFolder, file)).isSymLink();
}

}  // namespace

QStringList ScoreboardListing() {
    QStringList listing;
    for (const QString& file : folders::ListFiles(Core().ScoreboardFolder, QStringLiteral("*"))) {
        // The prefix test also admits extensions such as "psb2"; DisplayNameOf later insists on
        // exactly ".psb".
        if (QFileInfo(file).suffix().startsWith(QLatin1String("psb"), Qt::CaseInsensitive) && !IsLinkInScoreboardFolder(file))
            listing << file;
    }
    return listing;
}

QString NewPlayerName(const QString& typed) { return WithCapitalInitial(typed.toLower()); }

// Goes to the file name and back: "McAnn" becomes "mcann", which would be listed as "Mcann", so
// the answer is false.
bool ListedAsItself(const QString& player) {
    const QString file = player.toLower();
    return IsPlayerNameText(file) && WithCapitalInitial(file) == player;
}

bool IsLeftoverName(const QString& file) {
    const QString end = file.right(3).toLower();
    return end == QLatin1String("off") || end == QLatin1String("tmp");
}

QString DisplayNameOf(const QString& file) {
    if (IsLeftoverName(file) || !file.endsWith(QLatin1String(".psb"), Qt::CaseInsensitive)) return {};
    const QString name = file.left(file.size() - 4);
    // The link is tested here too, since a caller may pass a name that did not come through
    // ScoreboardListing.
    if (!IsPlayerNameText(name) || IsLinkInScoreboardFolder(file)) return {};
    return WithCapitalInitial(name);
}

QStringList ListedPlayers() {
    QStringList players;
    for (const QString& file : ScoreboardListing()) {
        if (const QString name = DisplayNameOf(file); !name.isEmpty()) players << name;
    }
    return players;
}

// Needs at least one name, because first() and last() require a list that is not empty. Three
// names read "Anna, Ben and Cleo".
QString LeftOutNotice(const QStringList& players, const QString& report) {
    if (players.size() == 1)
        return QStringLiteral("The scoreboard of ") + players.first() + QStringLiteral(" could not be read, so it is left out of ") +
               report + QStringLiteral(".");
    return QStringLiteral("The scoreboards of ") + players.mid(0, players.size() - 1).join(QStringLiteral(", ")) +
           QStringLiteral(" and ") + players.last() + QStringLiteral(" could not be read, so they are left out of ") + report +
           QStringLiteral(".");
}

}  // namespace rvz
