// How a seam writes down a call it was asked to make: the procedure's name and its arguments in
// brackets, numbers as CStr writes them and yes/no as "True"/"False" ("ShowPlayer(True, 1)").
#pragma once

#include "core/error.h"

#include <QString>
#include <QStringList>

namespace rvz {

template <class... Args>
QString SeamCall(const char* name, const Args&... args) {
    QString s = QString::fromUtf8(name);
    if constexpr (sizeof...(Args) > 0) {
        const QStringList parts{detail::ArgText(args)...};
        s += QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return s;
}

}  // namespace rvz
