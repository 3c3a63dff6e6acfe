#include "child_process.h"

#include "platform/picture_cache.h"
#include "store/item_rec.h"
#include "store/state/shell_state.h"

#include <QByteArray>
#include <QThreadPool>

#include <cerrno>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// Drops the two file-permission powers from every capability set of this
// process (a process without them is unchanged).
bool Drop_File_Override()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        auto &set = data[CAP_TO_INDEX(cap)];
        set.effective &= ~CAP_TO_MASK(cap);
        set.permitted &= ~CAP_TO_MASK(cap);
        set.inheritable &= ~CAP_TO_MASK(cap);
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

Child_Answer Run_In_Child(const std::function<QString()> &work)
{
    Child_Answer answer;
    int out[2];
    if (::pipe(out) != 0) {
        answer.text = QStringLiteral("no pipe to the child");
        return answer;
    }
    // The child has only this thread: a pool that still counted idle threads
    // (Qt scales large pictures on them, the records are decoded and the
    // pictures read ahead on the program's own) would hand work to threads
    // that are gone and wait for it forever.
    QThreadPool::globalInstance()->waitForDone();
    Finish_Record_Threads();
    if (G_Picture_Cache)
        G_Picture_Cache->wait_for_prefetches();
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

Child_Answer Run_In_Child_Without_Override(const std::function<QString()> &work)
{
    return Run_In_Child([&work] {
        return Drop_File_Override()
                   ? work()
                   : QStringLiteral("the child could not give up root's file powers");
    });
}

QString Child_Text(const std::function<QString()> &work, const QString &silent)
{
    const Child_Answer answer = Run_In_Child(work);
    if (!answer.ran)
        return answer.text;
    if (!WIFEXITED(answer.status))
        return QStringLiteral("the child ended abnormally (status %1)").arg(answer.status);
    return answer.text.isEmpty() ? silent : answer.text;
}
