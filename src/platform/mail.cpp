#include <curl/curl.h>

#include "platform/mail.h"

#include "platform/imap_answers.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QMap>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString k_section = QStringLiteral("Mail");

void init_libraries()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    Init_Mail_Mime();
}

// Runs work on a thread of its own while watch shows it; the program's event
// loop runs all along. Without a watch the loop takes no input meanwhile, so
// no second transfer can start.
void run_transfer(const QString &status, const std::function<void(Mail_Transfer &)> &work,
                  const Mail_Watch &watch)
{
    Mail_Transfer transfer;
    transfer.Set_Status(status);
    if (!QCoreApplication::instance() ||
        QThread::currentThread() != QCoreApplication::instance()->thread()) {
        work(transfer);
        return;
    }
    std::unique_ptr<QThread> thread(QThread::create([&] { work(transfer); }));
    QObject::connect(thread.get(), &QThread::finished, &transfer, &Mail_Transfer::Mark_Done);
    thread->start();
    if (watch)
        watch(transfer);
    // After a cancel the thread ends within moments: its wait is woken.
    if (!transfer.Done()) {
        QEventLoop loop;
        QObject::connect(&transfer, &Mail_Transfer::Finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    thread->wait();
}

QString stall_text(int seconds)
{
    return seconds == 1
               ? QStringLiteral("The mail server did not answer for 1 second")
               : QStringLiteral("The mail server did not answer for %1 seconds").arg(seconds);
}

// An address goes into an SMTP command: nothing but one plain address.
bool plain_address(const QString &address)
{
    static const QRegularExpression form(
        QStringLiteral("^[^\\s<>()\\[\\],;:\"@]+@[^\\s<>()\\[\\],;:\"@]+$"));
    return form.match(address).hasMatch();
}

QString one_line(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Ends a transfer whose server has gone quiet, from a thread of its own:
// libcurl waits inside some phases (the answer to the final dot, the goodbye
// when the connection closes) where the transfer's own loop never runs.
// Armed only while libcurl works, so the caller's own work between commands
// does not count as silence.
class Stall_Guard {
public:
    Stall_Guard(int seconds, std::function<void()> on_stall)
        : limit_(std::chrono::seconds(seconds)), on_stall_(std::move(on_stall)),
          thread_([this] { run(); })
    {
    }
    // The silence allowed from now on.
    void Set_Limit(int seconds)
    {
        {
            const std::lock_guard lock(mutex_);
            limit_ = std::chrono::seconds(seconds);
        }
        wake_.notify_all();
    }
    ~Stall_Guard()
    {
        {
            const std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void Arm()
    {
        Touch();
        {
            const std::lock_guard lock(mutex_);
            armed_ = true;
        }
        wake_.notify_all();
    }
    void Disarm()
    {
        const std::lock_guard lock(mutex_);
        armed_ = false;
    }
    // A sign of life: a byte went either way.
    void Touch()
    {
        last_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    }

private:
    using Clock = std::chrono::steady_clock;
    void run()
    {
        std::unique_lock lock(mutex_);
        while (!quit_) {
            if (!armed_) {
                wake_.wait(lock);
                continue;
            }
            const Clock::time_point deadline =
                Clock::time_point(Clock::duration(last_.load(std::memory_order_relaxed))) + limit_;
            if (Clock::now() < deadline) {
                wake_.wait_until(lock, deadline);
                continue;
            }
            armed_ = false;
            lock.unlock();
            on_stall_();
            lock.lock();
        }
    }

    Clock::duration limit_;
    const std::function<void()> on_stall_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<Clock::rep> last_{0};
    bool armed_ = false;
    bool quit_ = false;
    std::thread thread_;
};

// What went wrong, in the program's own words (libcurl's texts are written
// for programmers, and in English whatever the user reads).
QString failure_text(CURLcode rc)
{
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("The mail server's name was not found");
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("The proxy's name was not found");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("The mail server could not be reached");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("The mail server did not answer in time");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("The mail server refused the user name or password");
    case CURLE_AUTH_ERROR:
        return QStringLiteral("The mail server offers no way of logging in that the program "
                              "knows");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("The mail server offers no secure connection (STARTTLS)");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CLIENTCERT:
        return QStringLiteral("No secure connection to the mail server could be made");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return QStringLiteral("The mail server's certificate could not be verified");
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("The mail server closed the connection before the whole message "
                              "had come");
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return QStringLiteral("The mail server closed the connection");
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
        return QStringLiteral("The mail server's answer could not be understood");
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("The mail server's address is not valid");
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QStringLiteral("The mail library cannot talk to this kind of server");
    case CURLE_REMOTE_ACCESS_DENIED:
        return QStringLiteral("The mail server refused access to the inbox");
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return QStringLiteral("The mail server no longer has the inbox or message as it was "
                              "read");
    case CURLE_QUOTE_ERROR:
        return QStringLiteral("The mail server refused a command");
    case CURLE_READ_ERROR:
    case CURLE_UPLOAD_FAILED:
    case CURLE_SEND_FAIL_REWIND:
        return QStringLiteral("The message could not be handed to the mail server");
    case CURLE_OUT_OF_MEMORY:
        return QStringLiteral("There was not enough memory for the mail transfer");
    case CURLE_FAILED_INIT:
        return QStringLiteral("The mail library could not start");
    default:
        break;
    }
    return QStringLiteral("The mail transfer failed (error %1)").arg(int(rc));
}

// One libcurl handle with the settings every transfer shares, driven through
// a multi handle of its own; the connection stays in the multi handle's cache
// between performs. Every way a transfer is stopped (Cancel, the stall limit,
// an answer past the limits) shuts its connections down under libcurl, which
// ends any wait in any phase at once, libcurl's own blocking waits included.
class Curl_Session {
public:
    enum class Stop { None, Cancelled, Stalled, Too_Large, Long_Line };

    Curl_Session(const Mail_Account &account, int port, Mail_Transfer &transfer)
        : transfer_(transfer), stall_seconds_(qMax(1, account.stall_timeout)),
          silence_limit_(stall_seconds_), guard_(stall_seconds_, [this] { stop(Stop::Stalled); })
    {
        handle_ = curl_easy_init();
        multi_ = curl_multi_init();
        if (!handle_ || !multi_)
            return;
        waker_ = transfer_.Add_Waker([this] { stop(Stop::Cancelled); });
        // A cancel that came before the waker was set.
        if (transfer_.Cancelled())
            stop(Stop::Cancelled);
        errbuf_[0] = 0;
        curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, errbuf_);
        curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle_, CURLOPT_PORT, long(port));
        curl_easy_setopt(handle_, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(handle_, CURLOPT_SSL_VERIFYHOST, 2L);
        // Reply lines are measured as they come (on_debug); libcurl itself
        // keeps only the first bytes of a line longer than half its buffer
        // and says so, which ends the transfer too. Its buffer holds twice a
        // line at the limit, so that it never cuts a line within the limit.
        curl_easy_setopt(handle_, CURLOPT_BUFFERSIZE, long(4 * k_mail_line_limit));
        // The stall guard decides how long a server may be silent; libcurl's
        // own limit for an answer stays out of its way.
        curl_easy_setopt(handle_, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                         long(qMax(stall_seconds_, k_mail_final_answer_seconds) + 60));
        // A stopped name look-up is left to end on its own instead of being
        // waited for: the system's resolver cannot be interrupted.
        curl_easy_setopt(handle_, CURLOPT_QUICK_EXIT, 1L);
        // Every byte either way counts as a sign of life; the server's
        // replies (never our own commands, which carry the log-in) are kept
        // for the error text.
        curl_easy_setopt(handle_, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(handle_, CURLOPT_DEBUGFUNCTION, &Curl_Session::on_debug);
        curl_easy_setopt(handle_, CURLOPT_DEBUGDATA, this);
        curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &Curl_Session::on_write);
        curl_easy_setopt(handle_, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(handle_, CURLOPT_OPENSOCKETFUNCTION, &Curl_Session::on_open_socket);
        curl_easy_setopt(handle_, CURLOPT_OPENSOCKETDATA, this);
        curl_easy_setopt(handle_, CURLOPT_CLOSESOCKETFUNCTION, &Curl_Session::on_close_socket);
        curl_easy_setopt(handle_, CURLOPT_CLOSESOCKETDATA, this);
        if (!account.login.isEmpty()) {
            login_ = account.login.toUtf8();
            password_ = account.password.toUtf8();
            curl_easy_setopt(handle_, CURLOPT_USERNAME, login_.constData());
            curl_easy_setopt(handle_, CURLOPT_PASSWORD, password_.constData());
        }
    }
    ~Curl_Session() { Close(); }
    // Says the goodbye (SMTP QUIT, IMAP LOGOUT), which libcurl says when the
    // cached connection closes: it too ends by Cancel or the stall limit.
    // Once: the destructor does nothing more after it.
    void Close()
    {
        if (closed_)
            return;
        closed_ = true;
        guard_.Arm();
        if (handle_)
            curl_easy_cleanup(handle_);
        {
            const std::lock_guard lock(sockets_mutex_);
            waking_ = false;
        }
        if (multi_)
            curl_multi_cleanup(multi_);
        guard_.Disarm();
        transfer_.Remove_Waker(waker_);
        password_.fill('\0');
    }

    CURL *handle() const { return multi_ ? handle_ : nullptr; }
    // The message to send is bytes long as it goes out: once all of it has
    // been written to the connection, the final dot follows and the server
    // has the time the mail standard gives it to accept the message, and
    // the window says status (until the perform ends). Until then a server
    // that stops taking the message is silent like any other.
    void Await_Final_Answer(qint64 bytes, const QString &status)
    {
        upload_bytes_ = bytes;
        upload_status_ = status;
    }
    // Whether all of the message has been written to the connection.
    bool uploaded() const { return uploaded_; }
    bool login_refused() const { return login_refused_; }
    Mail_Transfer &transfer() { return transfer_; }
    // Whether the last perform ended by the user's cancel, the stall limit
    // or an answer past the limits (its error text says which).
    bool stopped() const { return stopped_; }
    QByteArray &received() { return received_; }
    // The server's reply lines to a command (custom commands only) as they
    // came, while Capture_Replies is set: libcurl hands a custom command's
    // lines on only where they start a response, so the lines inside a
    // literal (the bytes of a header) reach no other reader.
    void Capture_Replies(bool on) { capturing_ = on; }
    const QByteArray &replies() const { return replies_; }
    // Whether the last perform sent a command holding text (never the log-in).
    bool sent(const char *text) const { return sent_commands_.contains(text); }
    CURLcode last_code() const { return last_code_; }
    // Whether the last perform found its connection closed by libcurl for
    // having been unused too long (and opened another).
    bool dropped_as_idle() const { return dropped_as_idle_; }
    // Whether the last perform ended because libcurl took no more reply
    // lines to its command (as it counts them: see k_header_piece). Besides
    // its answer a server sends the news of every flag another connection
    // changed meanwhile (the program's own marks, another mail program's):
    // many such changes end the next command so, whatever it asked for.
    // libcurl closes the connection then.
    bool flooded() const { return flooded_; }

    // Runs the transfer set up on the handle; the received bytes are in
    // received(). The error text prefers the server's own reply.
    bool perform(QString *error)
    {
        received_.clear();
        replies_.clear();
        sent_commands_.clear();
        last_reply_.clear();
        logging_out_ = false;
        dropped_as_idle_ = false;
        flooded_ = false;
        errbuf_[0] = 0;
        answer_bytes_ = 0;
        stopped_ = false;
        CURLcode rc = CURLE_OK;
        bool done = false;
        if (curl_multi_add_handle(multi_, handle_) != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
            done = true;
        }
        guard_.Arm();
        while (!done && why_stopped() == Stop::None) {
            int running = 0;
            if (curl_multi_perform(multi_, &running) != CURLM_OK) {
                rc = CURLE_FAILED_INIT;
                break;
            }
            int left = 0;
            while (CURLMsg *msg = curl_multi_info_read(multi_, &left))
                if (msg->msg == CURLMSG_DONE) {
                    rc = msg->data.result;
                    done = true;
                }
            if (done || running == 0)
                break;
            if (transfer_.Cancelled()) {
                stop(Stop::Cancelled);
                break;
            }
            // Woken at once by a stop.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Taken out half-way, the connection is closed rather than kept; it
        // is shut down already, so libcurl's goodbye ends at once.
        curl_multi_remove_handle(multi_, handle_);
        guard_.Disarm();
        guard_.Set_Limit(stall_seconds_);
        // The message tells the limit that was in force.
        const int silence = silence_limit_.exchange(stall_seconds_);
        last_code_ = rc;
        const Stop why = why_stopped();
        if (why != Stop::None) {
            stopped_ = true;
            if (error)
                *error = stop_text(why, silence);
            return false;
        }
        if (rc == CURLE_OK)
            return true;
        login_refused_ = rc == CURLE_LOGIN_DENIED;
        flooded_ = std::strncmp(errbuf_, "Too large response headers", 26) == 0;
        if (error) {
            const QString curl_text = QString::fromUtf8(errbuf_);
            // libcurl's own bound on the reply lines to one command.
            const QString failure =
                curl_text.startsWith(QLatin1String("Too large response headers"))
                    ? QStringLiteral("The mail server sent more than %1 KB of replies to one "
                                     "command")
                          .arg(curl_text.section(QLatin1Char('>'), 1).trimmed().toLongLong() / 1024)
                    : failure_text(rc);
            *error = last_reply_.isEmpty() ? failure : last_reply_;
        }
        return false;
    }

private:
    Stop why_stopped() const { return Stop(stop_.load()); }

    // From any thread: the first reason stays.
    void stop(Stop why)
    {
        int none = int(Stop::None);
        stop_.compare_exchange_strong(none, int(why));
        const std::lock_guard lock(sockets_mutex_);
        for (curl_socket_t socket : std::as_const(sockets_))
            ::shutdown(socket, SHUT_RDWR);
        if (waking_ && multi_)
            curl_multi_wakeup(multi_);
    }

    QString stop_text(Stop why, int silence) const
    {
        switch (why) {
        case Stop::Cancelled:
            return QString::fromLatin1(k_mail_cancelled);
        case Stop::Too_Large:
            return QStringLiteral("The mail server sent more than %1 MB in one answer")
                .arg(k_mail_answer_limit / (1024 * 1024));
        case Stop::Long_Line:
            return QStringLiteral("The mail server sent a line longer than %1 KB")
                .arg(k_mail_line_limit / 1024);
        case Stop::Stalled:
        case Stop::None:
            break;
        }
        // No connection was ever opened: the name was still being looked up.
        if (!connected_)
            return stall_seconds_ == 1
                       ? QStringLiteral("The mail server's name was not found within 1 second")
                       : QStringLiteral("The mail server's name was not found within %1 seconds")
                             .arg(stall_seconds_);
        return stall_text(silence);
    }

    static int on_debug(CURL *, curl_infotype type, char *data, size_t size, void *self)
    {
        auto *session = static_cast<Curl_Session *>(self);
        if (type != CURLINFO_TEXT)
            session->guard_.Touch();
        if (type == CURLINFO_DATA_OUT && !session->uploaded_) {
            session->sent_bytes_ += qint64(size);
            if (session->upload_bytes_ >= 0 && session->sent_bytes_ >= session->upload_bytes_) {
                session->uploaded_ = true;
                session->silence_limit_ =
                    qMax(session->stall_seconds_, k_mail_final_answer_seconds);
                session->guard_.Set_Limit(session->silence_limit_);
                session->transfer_.Set_Status(session->upload_status_);
            }
        }
        if (type == CURLINFO_HEADER_IN || type == CURLINFO_DATA_IN) {
            session->answer_bytes_ += qint64(size);
            if (session->answer_bytes_ > k_mail_answer_limit)
                session->stop(Stop::Too_Large);
        }
        if (type == CURLINFO_TEXT) {
            const QByteArray text = QByteArray::fromRawData(data, qsizetype(size));
            if (text.contains("Excessive server response"))
                session->stop(Stop::Long_Line);
            if (text.startsWith("Too old connection"))
                session->dropped_as_idle_ = true;
        }
        // libcurl hands over each reply line whole, with its line end.
        if (type == CURLINFO_HEADER_IN) {
            qsizetype line = qsizetype(size);
            if (line > 0 && data[line - 1] == '\n')
                --line;
            if (line > 0 && data[line - 1] == '\r')
                --line;
            if (line > k_mail_line_limit)
                session->stop(Stop::Long_Line);
        }
        // A refusal: an SMTP reply 4xx or 5xx, an IMAP NO or BAD, or the
        // BYE of an IMAP server that closes the connection unasked (not the
        // answer to the goodbye libcurl says after a failure). A number
        // after an IMAP line's "*" counts messages or names one ("* 450
        // EXISTS"): no refusal.
        static const QRegularExpression refusal(QStringLiteral(
            "^(?:(?:\\*\\s+|[A-Za-z0-9]+\\s+)?((NO|BAD|BYE)\\b.*)|([45]\\d\\d\\b.*))$"));
        if (type == CURLINFO_HEADER_OUT) {
            const QByteArray command = QByteArray::fromRawData(data, qsizetype(size));
            if (command.contains(" LOGOUT"))
                session->logging_out_ = true;
            // The commands after the log-in, their names only.
            for (const char *name : {" UID STORE ", " UID FETCH ", " SELECT "})
                if (command.contains(name))
                    session->sent_commands_ += name;
        }
        if (type == CURLINFO_HEADER_IN && session->capturing_)
            session->replies_.append(data, qsizetype(size));
        if (type == CURLINFO_HEADER_IN && may_refuse(data, qsizetype(size))) {
            const QString line = QString::fromUtf8(data, qsizetype(size)).trimmed();
            // Without the IMAP command's tag, which tells the user nothing.
            const QRegularExpressionMatch m = refusal.match(line);
            if (m.hasMatch() && !(session->logging_out_ && m.captured(2) == QLatin1String("BYE")))
                session->last_reply_ = m.hasCaptured(1) ? m.captured(1) : m.captured(3);
        }
        return 0;
    }
    // Whether a reply line can be a refusal at all: its first or second word
    // is NO, BAD or BYE, or its first a reply code of 400 or more. Most
    // lines (a listing's, a header's) are passed over without a closer
    // look.
    static bool may_refuse(const char *data, qsizetype size)
    {
        const char *p = data;
        const char *const end = data + size;
        for (int word = 0; word < 2; ++word) {
            while (p < end && (*p == ' ' || *p == '\t'))
                ++p;
            const char *const from = p;
            while (p < end && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
                ++p;
            const QByteArrayView w(from, p - from);
            if (w.startsWith("NO") || w.startsWith("BAD") || w.startsWith("BYE") ||
                (word == 0 && w.size() >= 3 && (w[0] == '4' || w[0] == '5') &&
                 std::isdigit(uchar(w[1])) && std::isdigit(uchar(w[2]))))
                return true;
        }
        return false;
    }
    static size_t on_write(char *data, size_t size, size_t count, void *self)
    {
        auto *session = static_cast<Curl_Session *>(self);
        const qsizetype n = qsizetype(size * count);
        if (session->received_.size() + n > k_mail_answer_limit) {
            session->stop(Stop::Too_Large);
            return 0;
        }
        // A message's size comes before its bytes. Kept in one buffer of that
        // size (no larger than the limit) from the start, the answer is never
        // copied as it grows, so the memory it takes stays within the limit.
        curl_off_t announced = -1;
        if (session->received_.isEmpty() &&
            curl_easy_getinfo(session->handle_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) ==
                CURLE_OK &&
            announced > n)
            session->received_.reserve(qsizetype(qMin(announced, curl_off_t(k_mail_answer_limit))));
        session->received_.append(data, n);
        return size * count;
    }
    static curl_socket_t on_open_socket(void *self, curlsocktype, curl_sockaddr *address)
    {
        auto *session = static_cast<Curl_Session *>(self);
        const curl_socket_t socket =
            ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (socket != CURL_SOCKET_BAD) {
            const std::lock_guard lock(session->sockets_mutex_);
            session->sockets_ << socket;
            session->connected_ = true;
            // Stopped while the name was looked up.
            if (session->why_stopped() != Stop::None)
                ::shutdown(socket, SHUT_RDWR);
        }
        return socket;
    }
    static int on_close_socket(void *self, curl_socket_t socket)
    {
        auto *session = static_cast<Curl_Session *>(self);
        // Not while a stop shuts the sockets down from another thread.
        const std::lock_guard lock(session->sockets_mutex_);
        session->sockets_.removeAll(socket);
        return ::close(socket);
    }

    Mail_Transfer &transfer_;
    int stall_seconds_;
    int waker_ = -1;
    std::atomic<int> silence_limit_; // the silence allowed in the present perform
    CURL *handle_ = nullptr;
    CURLM *multi_ = nullptr;
    char errbuf_[CURL_ERROR_SIZE];
    QByteArray login_;
    QByteArray password_;
    QByteArray received_;
    qint64 answer_bytes_ = 0;
    qint64 upload_bytes_ = -1; // the message to send as it goes out
    qint64 sent_bytes_ = 0;
    bool uploaded_ = false;
    QString upload_status_;
    QString last_reply_;
    bool logging_out_ = false; // the goodbye was said in this perform
    bool dropped_as_idle_ = false;
    bool flooded_ = false;
    std::mutex sockets_mutex_;
    QList<curl_socket_t> sockets_; // open, of this session's connections
    bool waking_ = true;           // the multi handle may be woken
    bool connected_ = false;       // a connection was opened
    std::atomic<int> stop_{int(Stop::None)};
    bool login_refused_ = false;
    bool stopped_ = false;
    bool closed_ = false;
    bool capturing_ = false;
    QByteArray replies_;
    QByteArray sent_commands_;
    CURLcode last_code_ = CURLE_OK;
    // Last, so that it ends first: its thread uses the members above.
    Stall_Guard guard_;
};

QByteArray server_url(const char *plain, const char *secure, const QString &host,
                      Mail_Security security)
{
    return (security == Mail_Security::Tls ? secure : plain) + QUrl::toAce(host.trimmed());
}

void apply_security(CURL *handle, Mail_Security security)
{
    if (security == Mail_Security::Start_Tls)
        curl_easy_setopt(handle, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
}

enum class Mail_Server { Smtp, Imap };

// One transfer with the account's server: a session opened on a worker
// while the transfer window shows status, the server's address and security
// set, then work on it; its failure and a refused log-on are told back.
bool run_session(const QString &status, const Mail_Account &account, Mail_Server server,
                 const std::function<bool(Curl_Session &, const QByteArray &server_address,
                                          QString *failure)> &work,
                 QString *error, bool *login_refused, const Mail_Watch &watch)
{
    init_libraries();
    const bool smtp = server == Mail_Server::Smtp;
    bool ok = false;
    bool refused = false;
    QString failure;
    run_transfer(
        status,
        [&](Mail_Transfer &transfer) {
            Curl_Session session(account, smtp ? account.smtp_port : account.imap_port, transfer);
            if (!session.handle()) {
                failure = QStringLiteral("The mail library could not start");
                return;
            }
            const Mail_Security security = smtp ? account.smtp_security : account.imap_security;
            const QByteArray address =
                smtp ? server_url("smtp://", "smtps://", account.smtp_host, security)
                     : server_url("imap://", "imaps://", account.imap_host, security);
            apply_security(session.handle(), security);
            ok = work(session, address, &failure);
            refused = session.login_refused();
        },
        watch);
    if (!ok && error)
        *error = failure;
    if (login_refused)
        *login_refused = refused;
    return ok;
}

} // namespace

Mail_Account Load_Mail_Account(bool *has_name)
{
    Mail_Account a;
    if (has_name)
        *has_name = settings::contains(k_section, QStringLiteral("Name"));
    a.user_name = settings::value(k_section, QStringLiteral("Name"), Login_Full_Name());
    a.address = settings::value(k_section, QStringLiteral("Address"));
    a.smtp_host = settings::value(k_section, QStringLiteral("SMTP_Host"));
    a.smtp_port = settings::intValue(k_section, QStringLiteral("SMTP_Port"), a.smtp_port);
    a.smtp_security = Security_From_Text(
        settings::value(k_section, QStringLiteral("SMTP_Security")), a.smtp_security);
    a.imap_host = settings::value(k_section, QStringLiteral("IMAP_Host"));
    a.imap_port = settings::intValue(k_section, QStringLiteral("IMAP_Port"), a.imap_port);
    a.imap_security = Security_From_Text(
        settings::value(k_section, QStringLiteral("IMAP_Security")), a.imap_security);
    a.login = settings::value(k_section, QStringLiteral("User"));
    a.stall_timeout =
        qMax(1, settings::intValue(k_section, QStringLiteral("Stall_Seconds"), a.stall_timeout));
    return a;
}

bool Store_Mail_Account(const Mail_Account &a)
{
    settings::Batch batch;
    settings::setValue(k_section, QStringLiteral("Name"), one_line(a.user_name));
    settings::setValue(k_section, QStringLiteral("Address"), a.address.trimmed());
    settings::setValue(k_section, QStringLiteral("SMTP_Host"), a.smtp_host.trimmed());
    settings::setValue(k_section, QStringLiteral("SMTP_Port"), QString::number(a.smtp_port));
    settings::setValue(k_section, QStringLiteral("SMTP_Security"), Security_Text(a.smtp_security));
    settings::setValue(k_section, QStringLiteral("IMAP_Host"), a.imap_host.trimmed());
    settings::setValue(k_section, QStringLiteral("IMAP_Port"), QString::number(a.imap_port));
    settings::setValue(k_section, QStringLiteral("IMAP_Security"), Security_Text(a.imap_security));
    settings::setValue(k_section, QStringLiteral("User"), a.login.trimmed());
    return batch.commit();
}

void Mail_Transfer::Cancel()
{
    cancelled_ = true;
    const std::lock_guard lock(mutex_);
    for (const auto &waker : std::as_const(wakers_))
        waker.second();
}

QString Mail_Transfer::Status() const
{
    const std::lock_guard lock(mutex_);
    return status_;
}

void Mail_Transfer::Set_Status(const QString &text)
{
    {
        const std::lock_guard lock(mutex_);
        status_ = text;
    }
    emit Status_Changed(text);
}

int Mail_Transfer::Add_Waker(std::function<void()> wake)
{
    const std::lock_guard lock(mutex_);
    wakers_.append({next_waker_, std::move(wake)});
    return next_waker_++;
}

void Mail_Transfer::Remove_Waker(int key)
{
    const std::lock_guard lock(mutex_);
    wakers_.removeIf([key](const auto &waker) { return waker.first == key; });
}

void Mail_Transfer::Mark_Done()
{
    done_ = true;
    emit Finished();
}

QString Login_Full_Name()
{
    const passwd *pw = getpwuid(getuid());
    if (!pw)
        return {};
    // The GECOS field: the full name, then office and phones after commas.
    const QString gecos = QString::fromLocal8Bit(pw->pw_gecos ? pw->pw_gecos : "");
    const QString name = gecos.section(QLatin1Char(','), 0, 0).trimmed();
    return name.isEmpty() ? QString::fromLocal8Bit(pw->pw_name) : name;
}

QString Security_Text(Mail_Security security)
{
    switch (security) {
    case Mail_Security::None:
        return QStringLiteral("None");
    case Mail_Security::Start_Tls:
        return QStringLiteral("STARTTLS");
    case Mail_Security::Tls:
        break;
    }
    return QStringLiteral("TLS");
}

Mail_Security Security_From_Text(const QString &text, Mail_Security fallback)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0)
        return Mail_Security::None;
    if (t.compare(QLatin1String("STARTTLS"), Qt::CaseInsensitive) == 0)
        return Mail_Security::Start_Tls;
    if (t.compare(QLatin1String("TLS"), Qt::CaseInsensitive) == 0)
        return Mail_Security::Tls;
    return fallback;
}

bool Send_Mail(const Mail_Account &account, const QString &to, const QByteArray &mime,
               QString *error, bool *login_refused, const Mail_Watch &watch)
{
    if (!plain_address(to.trimmed())) {
        if (error)
            *error = QStringLiteral("\"%1\" is not an e-mail address").arg(to);
        return false;
    }
    if (!plain_address(account.address.trimmed())) {
        if (error)
            *error = QStringLiteral("\"%1\" is not an e-mail address").arg(account.address);
        return false;
    }
    return run_session(
        QStringLiteral("Sending the message to %1\nthrough %2")
            .arg(to.trimmed(), account.smtp_host.trimmed()),
        account, Mail_Server::Smtp,
        [&](Curl_Session &session, const QByteArray &url, QString *failure) {
            CURL *h = session.handle();
            const QByteArray from = account.address.trimmed().toUtf8();
            curl_slist *recipients = curl_slist_append(nullptr, to.trimmed().toUtf8().constData());
            struct Reader {
                const QByteArray *bytes;
                qsizetype pos = 0;
                static size_t read(char *buffer, size_t size, size_t count, void *self)
                {
                    auto *r = static_cast<Reader *>(self);
                    const size_t n = qMin(size * count, size_t(r->bytes->size() - r->pos));
                    memcpy(buffer, r->bytes->constData() + r->pos, n);
                    r->pos += qsizetype(n);
                    return n;
                }
            } reader{&mime};
            // On its way every line that starts with a dot gets a second one.
            session.Await_Final_Answer(mime.size() + mime.count("\r\n."),
                                       QStringLiteral("Waiting for %1\nto accept the message")
                                           .arg(account.smtp_host.trimmed()));
            curl_easy_setopt(h, CURLOPT_URL, url.constData());
            curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
            curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients);
            curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(h, CURLOPT_READFUNCTION, &Reader::read);
            curl_easy_setopt(h, CURLOPT_READDATA, &reader);
            curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(mime.size()));
            const bool sent = session.perform(failure);
            // Stopped before the whole message went out, the server drops it;
            // after that, its answer was not waited for.
            if (session.stopped())
                *failure += !session.uploaded()
                                ? QStringLiteral("\r\nThe message was not sent")
                                : QStringLiteral("\r\nThe whole message had gone to the server: "
                                                 "it may have been sent");
            curl_slist_free_all(recipients);
            return sent;
        },
        error, login_refused, watch);
}

namespace {

// Runs fn on the program's thread and waits for it: what an import does with
// a message (its records and files) is the program's, not the transfer's.
void on_program_thread(const std::function<void()> &fn)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        fn();
    else
        QMetaObject::invokeMethod(app, fn, Qt::BlockingQueuedConnection);
}

// The inbox selected for writing, refused by libcurl when its UIDVALIDITY
// differs from the one the UIDs were read under (they would name other
// messages).
QByteArray writable_inbox(const QByteArray &server, const QByteArray &uid_validity)
{
    QByteArray url = server + "/INBOX";
    if (!uid_validity.isEmpty())
        url += ";UIDVALIDITY=" + uid_validity;
    return url;
}

// How a mark of messages ended.
enum class Mark { Done, Refused, Not_Done, Not_Known };

// Marks the messages of an IMAP set read, on a session whose URL is the
// writable inbox.
Mark store_seen(Curl_Session &session, const QByteArray &uids, QString *failure)
{
    const QByteArray command = "UID STORE " + uids + " +FLAGS.SILENT (\\Seen)";
    curl_easy_setopt(session.handle(), CURLOPT_CUSTOMREQUEST, command.constData());
    if (session.perform(failure))
        return Mark::Done;
    // Sent, the server may have marked them whatever became of its answer,
    // unless it answered with a refusal.
    if (!session.sent(" UID STORE "))
        return Mark::Not_Done;
    return session.last_code() == CURLE_QUOTE_ERROR && !session.stopped() ? Mark::Refused
                                                                          : Mark::Not_Known;
}

// UIDs as an IMAP set, runs of them as ranges ("3,7:9,12").
QByteArray uid_set(const QList<qulonglong> &uids)
{
    QByteArray set;
    for (qsizetype i = 0; i < uids.size();) {
        qsizetype j = i;
        while (j + 1 < uids.size() && uids[j + 1] == uids[j] + 1)
            ++j;
        if (!set.isEmpty())
            set += ',';
        set += QByteArray::number(uids[i]);
        if (j > i)
            set += ':' + QByteArray::number(uids[j]);
        i = j + 1;
    }
    return set;
}

// The marks of many messages go in commands of at most so many bytes of
// UIDs, far below the line any server takes.
constexpr qsizetype k_marks_at_once = 4000;

// A message no larger than this is fetched in moments: the window does not
// say that it reads it.
constexpr qint64 k_quick_message = 256 * 1024;

// How often one command is tried again on a connection opened afresh after
// the news of flags changed meanwhile ended it (Curl_Session::flooded): a
// connection opened afresh has no news waiting, so only another burst of
// changes within the command's own time ends it again.
constexpr int k_reopenings = 8;

// Runs one command of an import's connection: step(false, why) on the
// connection as it is. Where the news of flags changed meanwhile ended it,
// step(true, why) opens the connection afresh (checking that the inbox
// still has its UIDVALIDITY) and runs the command again there, up to
// k_reopenings times, the opening's own end by such news counted alike.
// Past that the words say what the server sent, and what makes a server
// send it.
bool past_flag_news(Curl_Session &session,
                    const std::function<bool(bool afresh, QString *why)> &step, QString *why)
{
    for (int reopened = 0;; ++reopened) {
        if (step(reopened > 0, why))
            return true;
        if (!session.flooded() || session.transfer().Cancelled())
            return false;
        if (reopened == k_reopenings) {
            *why = QStringLiteral("%1, %2 times in a row on a connection opened afresh each "
                                  "time. Another mail program that changes many messages at "
                                  "the same time (marking them read, say) makes a server do so: "
                                  "the import can be made again once that is done.")
                       .arg(*why)
                       .arg(k_reopenings + 1);
            return false;
        }
    }
}

// How much of a header is read with many others at once, and how many
// messages at once. libcurl takes at most 300 KB of reply lines to one
// command, as it counts them: the bytes that follow each response in its
// buffer again for every response (so n responses of b bytes count about
// n * n * b / 2), a literal's own lines not. Twenty-eight answers of half a
// kilobyte (a subject, sender and date seldom take more) and their lines
// stay within that; a header that fills its half kilobyte is read again on
// its own, to 64 KB.
constexpr qsizetype k_header_piece = 512;
constexpr qsizetype k_headers_at_once = 28;
// The fields read of a header, and how much of them at most.
constexpr const char *k_header_fields = "SUBJECT FROM DATE MESSAGE-ID";
constexpr qsizetype k_header_limit = 64 * 1024;
static_assert(k_headers_at_once * (k_headers_at_once - 1) / 2 * (k_header_piece + 120) <
              300 * 1024);
static_assert(k_header_piece < k_mail_line_limit);

} // namespace

bool Read_Inbox(const Mail_Account &account, const Inbox_Import &inbox_import, QString *error,
                bool *login_refused, const Mail_Watch &watch, Inbox_Marks *marks)
{
    Inbox_Marks counted;
    if (marks)
        counted.unmarked = std::move(marks->unmarked);
    Unmarked_Mail &list = counted.unmarked;
    const QString host = account.imap_host.trimmed();
    const bool ok = run_session(
        QStringLiteral("Reading the inbox at %1").arg(host), account, Mail_Server::Imap,
        [&](Curl_Session &session, const QByteArray &server, QString *failure) {
            CURL *h = session.handle();
            const QByteArray inbox = server + "/INBOX";

            // The marks go on a connection of their own. On every way out
            // both connections say goodbye at once, so that a server silent
            // there holds the import for one stall limit, not two.
            std::optional<Curl_Session> marker;
            struct Goodbyes {
                Curl_Session &session;
                std::optional<Curl_Session> &marker;
                ~Goodbyes()
                {
                    if (!marker)
                        return;
                    std::thread other([this] { marker->Close(); });
                    session.Close();
                    other.join();
                }
            } goodbyes{session, marker};

            // The inbox is opened read-only, so no read marks a message read:
            // only the marks asked for do, on a connection of their own.
            // The later reads must stay on this connection: opened afresh, the
            // inbox would be writable again. Opened again (afresh) after the
            // news of flags changed meanwhile ended a command, the inbox must
            // have the UIDVALIDITY it was first read under: else the UIDs
            // read would name other messages.
            QByteArray validity;
            bool examined = false;
            const auto examine = [&](bool afresh, QString *why) {
                curl_easy_setopt(h, CURLOPT_URL, inbox.constData());
                curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "EXAMINE INBOX");
                curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, long(afresh));
                const bool opened = session.perform(why);
                curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 0L);
                if (!opened)
                    return false;
                const QByteArray now = Imap_Uid_Validity(session.received());
                if (!examined) {
                    validity = now;
                    examined = true;
                } else if (now != validity) {
                    *why = failure_text(CURLE_REMOTE_FILE_NOT_FOUND);
                    return false;
                }
                return true;
            };
            if (!past_flag_news(session, examine, failure))
                return false;
            const qsizetype exists = Imap_Message_Count(session.received());

            const auto same_connection = [&](QString *why) {
                long connects = 0;
                curl_easy_getinfo(h, CURLINFO_NUM_CONNECTS, &connects);
                if (connects == 0)
                    return true;
                *why = session.dropped_as_idle()
                           ? QStringLiteral("The program closed its connection to the mail "
                                            "server, unused for too long")
                           : QStringLiteral("The mail server closed the connection");
                return false;
            };
            // One reading command. Where the news of flags changed meanwhile
            // ended it, the inbox is examined again on a connection of its
            // own and the command run again there: those news tell the
            // import nothing.
            const auto read = [&](const QByteArray &url, const char *command, QString *why) {
                return past_flag_news(
                    session,
                    [&](bool afresh, QString *w) {
                        if (afresh && !examine(true, w))
                            return false;
                        curl_easy_setopt(h, CURLOPT_URL, url.constData());
                        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, command);
                        return session.perform(w) && same_connection(w);
                    },
                    why);
            };

            // Every message's UID, flags and size, a short line each, in pieces
            // of fifty messages: libcurl takes only so many reply lines to one
            // command (300 KB as it counts them: about n * n / 2 times the
            // length of n lines that come at once, so fifty lines of up to
            // 250 bytes, a message's keywords and all), and cuts a single long
            // line (as a search's answer would be for a large inbox).
            QList<qulonglong> uids;
            QMap<qulonglong, Imap_Listed> listed;
            if (exists > 0) {
                constexpr qsizetype k_piece = 50;
                session.transfer().Set_Status(
                    QStringLiteral("Listing the %1 messages of the inbox at %2")
                        .arg(exists)
                        .arg(host));
                // The UIDs at every fiftieth message bound the pieces: a
                // range of UIDs stays the same when other messages come or go.
                QList<qulonglong> bounds{1};
                qsizetype expunged = 0;
                for (qsizetype first = 1; first <= exists; first += k_piece * k_piece) {
                    QByteArray bound_marks;
                    for (qsizetype n = first; n <= exists && n < first + k_piece * k_piece;
                         n += k_piece)
                        bound_marks += (bound_marks.isEmpty() ? "" : ",") + QByteArray::number(n);
                    const QByteArray marking = "FETCH " + bound_marks + " (UID)";
                    if (!read(inbox, marking.constData(), failure))
                        return false;
                    const Imap_Listing at_bounds = Imap_Inbox_List(session.received(), false);
                    for (const Imap_Listed &m : at_bounds.messages)
                        bounds << m.uid;
                    expunged += at_bounds.expunged;
                }
                std::sort(bounds.begin(), bounds.end());
                bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
                for (qsizetype i = 0; i < bounds.size(); ++i) {
                    const bool last = i + 1 == bounds.size();
                    const qulonglong from = bounds[i];
                    const qulonglong to = last ? 0 : bounds[i + 1] - 1;
                    const QByteArray listing = "UID FETCH " + QByteArray::number(from) + ':' +
                                               (last ? QByteArray("*") : QByteArray::number(to)) +
                                               " (UID FLAGS RFC822.SIZE)";
                    if (!read(inbox, listing.constData(), failure))
                        return false;
                    const Imap_Listing list = Imap_Inbox_List(session.received(), true);
                    expunged += list.expunged;
                    // "n:*" names the last message even below n.
                    for (const Imap_Listed &m : list.messages)
                        if (m.uid >= from && (last || m.uid <= to))
                            listed.insert(m.uid, m);
                }
                // The inbox may change meanwhile; a list that misses a
                // message the inbox had is no list to import from.
                if (listed.size() < exists - expunged) {
                    *failure = QStringLiteral("The mail server listed %1 of the %2 messages of the "
                                              "inbox: nothing was imported")
                                   .arg(listed.size())
                                   .arg(exists);
                    return false;
                }
            }

            // The marking connection, logged in and with the inbox selected
            // under the UIDVALIDITY read before any message is handed over
            // or marked: a server that refuses it ends the import before a
            // record is saved, never with a record saved that the next
            // import would bring again.
            bool marker_open = false;
            // The inbox selected on the marking connection (afresh: on a
            // connection opened anew), refused by libcurl under another
            // UIDVALIDITY.
            const auto select_marker = [&](bool afresh, QString *why) {
                curl_easy_setopt(marker->handle(), CURLOPT_CUSTOMREQUEST, "NOOP");
                curl_easy_setopt(marker->handle(), CURLOPT_FRESH_CONNECT, long(afresh));
                const bool selected = marker->perform(why);
                curl_easy_setopt(marker->handle(), CURLOPT_FRESH_CONNECT, 0L);
                return selected;
            };
            const auto open_marker = [&](QString *why) {
                if (marker) {
                    if (!marker_open)
                        *why = QStringLiteral("The mail server could not be reached");
                    return marker_open;
                }
                marker.emplace(account, account.imap_port, session.transfer());
                if (!marker->handle()) {
                    *why = QStringLiteral("The mail library could not start");
                    return false;
                }
                apply_security(marker->handle(), account.imap_security);
                const QByteArray url = writable_inbox(server, validity);
                curl_easy_setopt(marker->handle(), CURLOPT_URL, url.constData());
                marker_open = past_flag_news(*marker, select_marker, why);
                return marker_open;
            };

            // Marks messages read, many to a command. Those saved now
            // (`fresh`) are counted; a refusal leaves them in the list and
            // the import goes on; any other failure ends it.
            const auto mark = [&](QList<qulonglong> to_mark, bool fresh, QString *failed) {
                std::sort(to_mark.begin(), to_mark.end());
                for (qsizetype first = 0; first < to_mark.size();) {
                    qsizetype end = first;
                    qsizetype bytes = 0;
                    while (end < to_mark.size() && bytes < k_marks_at_once)
                        bytes += QByteArray::number(to_mark[end++]).size() + 1;
                    const QList<qulonglong> piece = to_mark.mid(first, end - first);
                    QString why;
                    Mark done = Mark::Not_Done;
                    // Where the news of flags changed meanwhile (another mail
                    // program's marks) ended the mark's answer, the mark is
                    // made again on a connection opened afresh, where it
                    // does what it did, so that what became of it is known;
                    // where the opening fails, what became of it stays as
                    // it was.
                    if (open_marker(&why))
                        past_flag_news(
                            *marker,
                            [&](bool afresh, QString *w) {
                                if (afresh && !select_marker(true, w))
                                    return false;
                                done = store_seen(*marker, uid_set(piece), w);
                                return done == Mark::Done;
                            },
                            &why);
                    switch (done) {
                    case Mark::Done:
                        list.Marked(piece);
                        if (fresh)
                            counted.marked += int(piece.size());
                        break;
                    case Mark::Refused:
                        counted.refused += int(piece.size());
                        counted.refusal = why;
                        break;
                    case Mark::Not_Done:
                    case Mark::Not_Known: {
                        if (fresh) {
                            // This piece's answer is what is not known; the
                            // rest were never sent.
                            const int rest = int(to_mark.size() - end);
                            (done == Mark::Not_Done ? counted.not_marked : counted.not_known) +=
                                int(piece.size());
                            counted.not_marked += rest;
                        }
                        *failed = why;
                        return false;
                    }
                    }
                    first = end;
                }
                return true;
            };

            // Messages saved before and not seen marked are marked now where
            // still unread, and never handed over again; the others of this
            // UIDVALIDITY are done with, and those of another one are looked
            // for by what they carry.
            const QList<qulonglong> to_mark = list.Settle(validity, [&](qulonglong uid) {
                const auto m = listed.constFind(uid);
                return m != listed.cend() && !m->seen;
            });
            for (const Imap_Listed &m : std::as_const(listed))
                if ((!inbox_import.unread_only || !m.seen) && !list.Holds(m.uid))
                    uids << m.uid; // in order, each once: a map's keys
            if (!mark(to_mark, false, failure))
                return false;

            // The records held and what each message carries; the messages
            // of the list found anew, to be marked with them.
            QList<std::pair<qulonglong, QByteArray>> held;
            QList<qulonglong> found;
            // Saves what is held (never after Cancel), then marks. Each
            // record's message is in the list, noted as being saved, on
            // disk before the record itself (`ahead`, from the save).
            const auto save_held = [&](QString *why) {
                QList<qulonglong> saved;
                if (!held.isEmpty()) {
                    QHash<qulonglong, QByteArray> carried;
                    for (const auto &[uid, word] : std::as_const(held))
                        carried.insert(uid, word);
                    const Saving_Note ahead =
                        [&](const QList<std::pair<qulonglong, QByteArray>> &saving,
                            QString *not_noted) {
                            for (const auto &[uid, word] : saving)
                                list.Add(uid, carried.value(uid), word);
                            return !inbox_import.note || inbox_import.note(list, not_noted);
                        };
                    bool cancelled = false;
                    on_program_thread([&] {
                        cancelled = session.transfer().Cancelled();
                        if (!cancelled)
                            saved = inbox_import.save(ahead);
                    });
                    if (cancelled) {
                        held.clear();
                        *why = QString::fromLatin1(k_mail_cancelled);
                        return false;
                    }
                    const QSet<qulonglong> on_disk(saved.cbegin(), saved.cend());
                    QList<qulonglong> not_saved;
                    for (const auto &[uid, word] : std::as_const(held))
                        if (!on_disk.contains(uid))
                            not_saved << uid;
                    held.clear();
                    list.Saving_Ended(saved, not_saved);
                    for (const qulonglong uid : std::as_const(saved))
                        list.Add(uid, carried.value(uid));
                }
                return mark(saved, true, why) && mark(std::exchange(found, {}), false, why);
            };

            // Where the reading stands, shown at most ten times a second
            // (each showing wakes the program's thread and lays its window
            // out again), and always before a message that takes a while.
            QElapsedTimer shown;
            const auto progress = [&](qsizetype at, bool takes_a_while, qsizetype of = -1) {
                if (!takes_a_while && shown.isValid() && shown.elapsed() < 100)
                    return;
                shown.start();
                session.transfer().Set_Status(QStringLiteral("Reading message %1 of %2 at %3")
                                                  .arg(at)
                                                  .arg(of < 0 ? uids.size() : of)
                                                  .arg(host));
            };

            // The subject, sender, date and Message-ID of each message of
            // a piece (of at most k_headers_at_once): the first half
            // kilobyte of each, many at a time, a longer one again on its
            // own (to 64 KB: the rest tells the user nothing and could be
            // more than an answer may be); where even that is cut off, each
            // field that it may not hold on its own.
            const auto read_fields = [&](const QList<qulonglong> &piece, qsizetype first,
                                         QHash<qulonglong, Mail_Header_Fields> *fields_of) {
                const QByteArray headers = "UID FETCH " + uid_set(piece) +
                                           " (UID BODY.PEEK[HEADER.FIELDS (" + k_header_fields +
                                           ")]<0." + QByteArray::number(k_header_piece) + ">)";
                session.Capture_Replies(true);
                const bool read_all = read(inbox, headers.constData(), failure);
                session.Capture_Replies(false);
                if (!read_all)
                    return false;
                QMap<qulonglong, QByteArray> header_of;
                for (Imap_Header &got : Imap_Header_List(session.replies()))
                    header_of.insert(got.uid, std::move(got.header));
                for (qsizetype n = 0; n < piece.size(); ++n) {
                    const qulonglong uid = piece[n];
                    const QByteArray message = inbox + ";UID=" + QByteArray::number(uid);
                    // A section of the message's header to 64 KB.
                    const auto header_section = [&](const QByteArray &fields, QByteArray *got) {
                        QByteArray url = message + ";SECTION=HEADER.FIELDS%20(" + fields +
                                         ");PARTIAL=0." + QByteArray::number(k_header_limit);
                        url.replace(' ', "%20");
                        if (!read(url, nullptr, failure))
                            return false;
                        *got = std::move(session.received());
                        return true;
                    };
                    QByteArray header = header_of.value(uid);
                    if (header.size() >= k_header_piece) {
                        progress(first + n + 1, false);
                        if (!header_section(k_header_fields, &header))
                            return false;
                    }
                    Mail_Header_Fields fields = Header_Fields_Of(header);
                    if (header.size() >= k_header_limit) {
                        // A long field before the others pushed them out.
                        QByteArray alone;
                        if (!header_section("SUBJECT", &alone))
                            return false;
                        fields.subject = Header_Fields_Of(alone).subject;
                        if (!header_section("DATE", &alone))
                            return false;
                        fields.date = Header_Fields_Of(alone).date;
                        if (!header_section("MESSAGE-ID", &alone))
                            return false;
                        fields.message_id = Header_Fields_Of(alone).message_id;
                    }
                    fields_of->insert(uid, std::move(fields));
                }
                return true;
            };

            const auto read_messages = [&] {
                // Where a line of the list waits to be found by a date and
                // sender, every message's fields are read first, so that
                // how many messages carry each is known (Find).
                QHash<qulonglong, Mail_Header_Fields> fields_of;
                QHash<QByteArray, int> carriers;
                if (list.Waits_For_Date_And_Sender()) {
                    const QList<qulonglong> all = listed.keys();
                    for (qsizetype first = 0; first < all.size(); first += k_headers_at_once) {
                        progress(first + 1, false, all.size());
                        if (!read_fields(all.mid(first, k_headers_at_once), first, &fields_of))
                            return false;
                    }
                    for (const Mail_Header_Fields &f : std::as_const(fields_of))
                        ++carriers[Carried_Word(f.message_id, f.date, f.from)];
                }
                // For a wanted one (within the limit) the whole message,
                // handed over before the next is read.
                for (qsizetype first = 0; first < uids.size(); first += k_headers_at_once) {
                    const QList<qulonglong> piece = uids.mid(first, k_headers_at_once);
                    progress(first + 1, false);
                    if (!fields_of.contains(piece.first()) &&
                        !read_fields(piece, first, &fields_of))
                        return false;

                    for (qsizetype n = 0; n < piece.size(); ++n) {
                        const qulonglong uid = piece[n];
                        const QByteArray message = inbox + ";UID=" + QByteArray::number(uid);
                        const Mail_Header_Fields fields = fields_of.take(uid);
                        const QByteArray carried =
                            Carried_Word(fields.message_id, fields.date, fields.from);
                        // A message whose record an earlier import was
                        // saving, not known yet to be in its file, waits.
                        if (list.Waits_On(carried))
                            continue;
                        if (list.Find(carried, uid, carriers.value(carried, 1))) {
                            found << uid;
                            continue;
                        }
                        if (!inbox_import.wanted(fields.subject))
                            continue;
                        if (!open_marker(failure))
                            return false;

                        Received_Mail mail;
                        mail.size = listed.value(uid).size;
                        mail.too_large = mail.size > k_mail_message_limit;
                        if (!mail.too_large) {
                            progress(first + n + 1, mail.size < 0 || mail.size > k_quick_message);
                            // A size the server did not state is found out by
                            // fetching at most a byte more than a message may
                            // have.
                            QByteArray url = message;
                            if (mail.size < 0)
                                url += ";PARTIAL=0." + QByteArray::number(k_mail_message_limit + 1);
                            if (!read(url, nullptr, failure))
                                return false;
                            mail.too_large = session.received().size() > k_mail_message_limit;
                            if (mail.too_large)
                                session.received() = QByteArray();
                            else // handed over, so that only the parsed message is held
                                Parse_Mail(std::move(session.received()), &mail,
                                           Mail_Reading::Parts);
                        }
                        mail.subject = fields.subject;
                        mail.from = fields.from;
                        mail.date = fields.date;
                        mail.uid = uid;
                        mail.uid_validity = validity;
                        // Cancel comes on the program's thread: checked there,
                        // nothing is taken once it came.
                        Mail_Take taken = Mail_Take::Left;
                        bool cancelled = false;
                        on_program_thread([&] {
                            cancelled = session.transfer().Cancelled();
                            if (!cancelled)
                                taken = inbox_import.take(mail);
                        });
                        mail = Received_Mail();
                        if (cancelled) {
                            *failure = QString::fromLatin1(k_mail_cancelled);
                            return false;
                        }
                        if (taken == Mail_Take::Left)
                            continue;
                        held.append({uid, carried});
                        if (taken == Mail_Take::Save_Now && !save_held(failure))
                            return false;
                    }
                }
                list.All_Looked_At();
                return true;
            };

            if (read_messages())
                return save_held(failure);
            // What was fetched whole is saved and marked as far as the
            // server lets it be; after Cancel nothing more is done.
            if (!held.isEmpty() && !session.transfer().Cancelled()) {
                QString ignored;
                save_held(&ignored);
            }
            return false;
        },
        error, login_refused, watch);
    if (marks)
        *marks = std::move(counted);
    return ok;
}
