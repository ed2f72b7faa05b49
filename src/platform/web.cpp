#include "platform/web.h"

#include "platform/events.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace rvz::web {

namespace {

std::function<bool()>& OfflineProbe() {
    static std::function<bool()> probe;
    return probe;
}

QNetworkAccessManager& Manager() {
    static QNetworkAccessManager* manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

}  // namespace

bool DesktopOffline() {
    if (OfflineProbe()) return OfflineProbe()();
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    if (!loaded || !QNetworkInformation::instance()) return false;
    return QNetworkInformation::instance()->reachability() == QNetworkInformation::Reachability::Disconnected;
}

void SetOfflineProbe(std::function<bool()> probe) { OfflineProbe() = std::move(probe); }

bool SafeAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    // Plain http only where nothing crosses a network: an address of this computer's loopback,
    // written as such (a name could be made to resolve elsewhere).
    QHostAddress address;
    return address.setAddress(url.host()) && address.isLoopback();
}

std::optional<QByteArray> Fetch(const QUrl& url, int maxBytes, int timeoutMs) {
    if (!SafeAddress(url) || maxBytes < 0) return std::nullopt;

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QCoreApplication::applicationName());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    QPointer<QNetworkReply> reply = Manager().get(request);
    QByteArray body;
    bool finished = false;
    bool refused = false;
    const qint64 keep = static_cast<qint64>(maxBytes) + 1;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&, r = reply.data()](const QUrl& target) {
        if (SafeAddress(target)) {
            Q_EMIT r->redirectAllowed();
        } else {
            refused = true;
            r->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&, r = reply.data()] {
        body += r->read(keep - body.size());
        // Enough to tell that the file is longer than wanted: the rest is not fetched.
        if (body.size() >= keep) r->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [&, r = reply.data()] {
        if (body.size() < keep) body += r->read(keep - body.size());
        finished = true;
    });

    WaitFor([&] { return finished || reply.isNull(); }, timeoutMs);

    std::optional<QByteArray> result;
    if (finished && reply && !refused) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool whole = reply->error() == QNetworkReply::NoError;
        const bool cutShort = reply->error() == QNetworkReply::OperationCanceledError && body.size() >= keep;
        if (status == 200 && (whole || cutShort)) result = body.left(keep);
    }
    if (reply) {
        // Our handlers refer to this frame's variables: none may run once it is gone, and nothing
        // of the request is left to report later.
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        if (!finished) reply->abort();
        delete reply.data();
    }
    return result;
}

}  // namespace rvz::web
