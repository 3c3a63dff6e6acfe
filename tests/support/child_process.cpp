#include "child_process.h"

#include <QByteArray>
#include <QThreadPool>

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

Child_Answer Run_In_Child(const std::function<QString()> &work)
{
    Child_Answer answer;
    int out[2];
    if (::pipe(out) != 0) {
        answer.text = QStringLiteral("no pipe to the child");
        return answer;
    }
    // The child has only this thread: a pool that still counted idle threads
    // (Qt scales large pictures on them) would hand work to threads that are
    // gone and wait for it forever.
    QThreadPool::globalInstance()->waitForDone();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(out[0]);
        ::close(out[1]);
        answer.text = QStringLiteral("no child process");
        return answer;
    }
    if (child == 0) {
        ::close(out[0]);
        const QByteArray result = work().toUtf8();
        for (qsizetype at = 0; at < result.size();) {
            const ssize_t n = ::write(out[1], result.constData() + at, size_t(result.size() - at));
            if (n <= 0 && errno != EINTR)
                break;
            at += qMax<ssize_t>(n, 0);
        }
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray result;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        result.append(buffer, n);
    }
    ::close(out[0]);
    while (::waitpid(child, &answer.status, 0) < 0 && errno == EINTR) {
    }
    answer.ran = true;
    answer.text = QString::fromUtf8(result);
    return answer;
}
