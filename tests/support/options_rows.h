// Every preference the reading of the preferences reads (the rows of the full read and save), in
// its stored form: two states hold the same options when they give the same rows. A comparison
// names the rows that differ.
#pragma once

#include "prefs/catalogue.h"
#include "prefs/state.h"

#include <QString>
#include <QStringList>

namespace rvz::testing {

// "Name=value", in the catalogue's order.
inline QStringList OptionsRows(const PrefsState& p = Prefs()) {
    QStringList rows;
    for (const PrefEntry& e : Catalogue()) {
        if (e.owner != PrefOwner::Options || e.field.index() == 0) continue;
        rows << QString::fromLatin1(e.name) + QLatin1Char('=') + (IsTextKind(e.kind) ? PrefText(e, p) : QString::number(PrefNumber(e, p)));
    }
    return rows;
}

// The rows whose values differ, "Name=before -> after", leaving out the names in `besides`.
inline QStringList DifferentRows(const QStringList& before, const QStringList& after, const QStringList& besides = {}) {
    QStringList differ;
    for (qsizetype i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i] == after[i] || besides.contains(before[i].section(QLatin1Char('='), 0, 0))) continue;
        differ << before[i] + QStringLiteral(" -> ") + after[i].section(QLatin1Char('='), 1);
    }
    return differ;
}

}  // namespace rvz::testing
