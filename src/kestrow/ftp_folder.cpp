#include "kestrow/ftp_folder.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

namespace rvz::kestrow {

namespace {

struct Transfer {
    QByteArray received;
    QByteArray toSend;
    qsizetype sent = 0;
    const std::function<bool()>* abortCheck = nullptr;
};

size_t Receive(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Returning less than was given ends the transfer in error.
    if (transfer->received.size() + qsizetype(bytes) > FtpFolder::kMaxListingBytes) return 0;
    transfer->received.append(data, qsizetype(bytes));
    return bytes;
}

size_t Send(char* buffer, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const qsizetype chunk = std::min<qsizetype>(transfer->toSend.size() - transfer->sent, qsizetype(size * count));
    std::memcpy(buffer, transfer->toSend.constData() + transfer->sent, size_t(chunk));
    transfer->sent += chunk;
    return size_t(chunk);
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<Transfer*>(user);
    const std::function<bool()>* check = transfer->abortCheck;
    return (check && *check && (*check)()) ? 1 : 0;
}

// libcurl's global set-up, once for the process.
void GlobalInit() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

QByteArray Escaped(CURL* curl, const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    char* escaped = curl_easy_escape(curl, utf8.constData(), int(utf8.size()));
    QByteArray result(escaped ? escaped : "");
    curl_free(escaped);
    return result;
}

struct CommandList {
    curl_slist* list = nullptr;
    ~CommandList() { curl_slist_free_all(list); }
};

}  // namespace

struct FtpFolder::Handle {
    CURL* curl = nullptr;
    ~Handle() {
        if (curl) curl_easy_cleanup(curl);
    }
};

// One operation: what to transfer, in which folder, and the commands sent after it (in the
// folder, once it has been entered).
struct FtpFolder::Request {
    bool atStart = false;
    QString fileName;
    // Where the folder's listing goes; none: no listing.
    QByteArray* listing = nullptr;
    const QByteArray* upload = nullptr;
    QStringList commandsAfter;
};

FtpFolder::FtpFolder(FtpLocation location) : location_(std::move(location)), handle_(std::make_unique<Handle>()) {
    GlobalInit();
    handle_->curl = curl_easy_init();
}

FtpFolder::~FtpFolder() = default;

FtpResult FtpFolder::Connect() {
    Request request;
    request.atStart = true;
    return Perform(request);
}

FtpResult FtpFolder::EnterFolder() { return Perform(Request{}); }

FtpResult FtpFolder::List(QStringList& names) {
    names.clear();
    QByteArray listing;
    Request request;
    request.listing = &listing;
    const FtpResult result = Perform(request);
    if (result != FtpResult::Done) return result;
    for (const QByteArray& line : listing.split('\n')) {
        QByteArray name = line.endsWith('\r') ? line.chopped(1) : line;
        // Some servers list "folder/name".
        const qsizetype slash = name.lastIndexOf('/');
        if (slash >= 0) name = name.mid(slash + 1);
        if (!name.isEmpty()) names.append(QString::fromUtf8(name));
    }
    return result;
}

FtpResult FtpFolder::Store(const QString& name, const QByteArray& content) {
    Request request;
    request.fileName = name;
    request.upload = &content;
    return Perform(request);
}

FtpResult FtpFolder::Remove(const QString& name) {
    Request request;
    request.commandsAfter = {QStringLiteral("DELE ") + name};
    return Perform(request);
}

FtpResult FtpFolder::Rename(const QString& from, const QString& to) {
    Request request;
    request.commandsAfter = {QStringLiteral("RNFR ") + from, QStringLiteral("RNTO ") + to};
    return Perform(request);
}

FtpResult FtpFolder::Perform(const Request& request) {
    // The connection kept from the last command may be gone by now: the server closes a session
    // idle past its limit (saying "421" first, or not), and libcurl fails a kept connection at
    // once when the last command it sent on it lies further back than its limit for an answer
    // (it counts from that command, whatever came after). Either way nothing of this request was
    // carried out, so it is made once more on a new connection.
    const Attempt first = PerformOnce(request, false);
    if (!first.keptConnectionLost) return first.result;
    return PerformOnce(request, true).result;
}

FtpFolder::Attempt FtpFolder::PerformOnce(const Request& request, bool freshConnection) {
    CURL* curl = handle_->curl;
    if (!curl) return {};
    // A reset keeps the open connection; every option is set anew below.
    curl_easy_reset(curl);

    QByteArray url = "ftp://" + location_.host.toUtf8();
    if (location_.port > 0) url += ':' + QByteArray::number(location_.port);
    url += '/';
    if (!request.atStart) {
        for (const QString& part : location_.folder) url += Escaped(curl, part) + '/';
    }
    if (!request.fileName.isEmpty()) url += Escaped(curl, request.fileName);
    const QByteArray user = location_.user.toUtf8();
    const QByteArray password = location_.password.toUtf8();

    Transfer transfer;
    transfer.abortCheck = &abortCheck_;
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    // TLS on the command and the data connections, the server's certificate checked, except on
    // this computer's loopback where nothing crosses a network.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(location_.plainAllowed ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    const qint64 leftMs = deadline_.isForever() ? kOperationTimeout * 1000 : deadline_.remainingTime();
    if (leftMs <= 0) return {};
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(std::min<qint64>(kConnectTimeout * 1000, leftMs)));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kConnectTimeout);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(std::min<qint64>(kOperationTimeout * 1000, leftMs)));
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, long(freshConnection));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);

    if (request.listing) {
        curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 1L);
    } else if (request.upload) {
        transfer.toSend = *request.upload;
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, Send);
        curl_easy_setopt(curl, CURLOPT_READDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(transfer.toSend.size()));
    } else {
        // Only the log-in and the change of folder, then the commands.
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    }
    CommandList after;
    QList<QByteArray> commandBytes;
    for (const QString& command : request.commandsAfter) {
        commandBytes.append(command.toUtf8());
        after.list = curl_slist_append(after.list, commandBytes.last().constData());
    }
    if (after.list) curl_easy_setopt(curl, CURLOPT_POSTQUOTE, after.list);

    const CURLcode code = curl_easy_perform(curl);
    Attempt attempt;
    if (code == CURLE_OK) {
        if (request.listing) *request.listing = transfer.received;
        attempt.result = FtpResult::Done;
        return attempt;
    }
    // The server's last answer in this request (0: none came) and the connections it opened (0:
    // the kept one served).
    long answer = 0;
    long connects = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer);
    curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &connects);
    // 421: the server closes the session and carried nothing out.
    attempt.keptConnectionLost = !freshConnection && connects == 0 && code != CURLE_ABORTED_BY_CALLBACK &&
                                 code != CURLE_LOGIN_DENIED && (answer == 0 || answer == 421);
    if (answer == 421) return attempt;
    if (code == CURLE_QUOTE_ERROR || code == CURLE_UPLOAD_FAILED) attempt.result = FtpResult::Refused;
    else if (code == CURLE_LOGIN_DENIED) attempt.result = FtpResult::LoginRefused;
    return attempt;
}

}  // namespace rvz::kestrow
