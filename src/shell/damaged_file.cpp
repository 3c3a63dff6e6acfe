/*
 * Turns the report of a load that went wrong into the one text the user reads, and into the answer
 * whether the file may be written over. Keep_Damaged_File_Quietly takes the decision, looks for or
 * makes the safety copy and builds the text from readable_text and stretches_text.
 * Keep_Damaged_File runs it and shows the text at once. The rule kept throughout is that writing
 * is allowed only when the file was not damaged or a copy of it has a known path. Show_File_Notice
 * stands apart and shows a ready text over the window in front.
 */
#include "shell/damaged_file.h"

#include "dressing/messages.h"
#include "store/state/shell_state.h"
#include "store/damaged_files.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QStringList>

namespace {

constexpr int k_icon_stop = 0;
constexpr int k_layout_ok = 1;

// What could be read, in the terms of the file's content.
QString readable_text(const Load_Report &report)
{
    // One count serves all kinds of content, and the kind only picks the noun. For a document only
    // zero or more than zero matters, so its text gives no number.
    const int n = report.records;
    switch (report.content) {
    case Load_Report::Content::Document:
        return n > 0 ? QStringLiteral("What could be read of it is shown.")
                     : QStringLiteral("Nothing of it could be read.");
    case Load_Report::Content::Pages:
        if (n == 0)
            return QStringLiteral("No page could be read.");
        return n == 1 ? QStringLiteral("1 page could be read.")
                      : QStringLiteral("%1 pages could be read.").arg(n);
    case Load_Report::Content::Entries:
        if (n == 0)
            return QStringLiteral("No entry could be read.");
        return n == 1 ? QStringLiteral("1 entry could be read.")
                      : QStringLiteral("%1 entries could be read.").arg(n);
    // Records leave the switch and use the wording below it, which also gives the function an
    // answer for a content value without a case of its own.
    case Load_Report::Content::Records:
        break;
    }
    if (n == 0)
        return QStringLiteral("No record could be read.");
    return n == 1 ? QStringLiteral("1 record could be read.")
                  : QStringLiteral("%1 records could be read.").arg(n);
}

// Where the file could not be read, in bytes counted from 1: "Bytes 1025 to
// 5120 (4096 bytes) of it could not be read." A long list names the first
// few and counts the rest.
QString stretches_text(const QList<Damage_Stretch> &stretches)
{
    // With 7 stretches the first five are spelled out and the text ends "2 more stretches of it
    // could not be read."
    constexpr int k_named = 5;
    QStringList parts;
    // d.at counts from 0 and the text from 1, so at 1024 with length 4096 gives bytes 1025 to
    // 5120: the first number gains one, while at + length is already the last byte counted from 1.
    // mid() gives the whole list when it holds fewer than k_named.
    for (const Damage_Stretch &d : stretches.mid(0, k_named))
        parts << QStringLiteral("bytes %1 to %2 (%3 bytes)")
                     .arg(d.at + 1)
                     .arg(d.at + d.length)
                     .arg(d.length);
    if (stretches.size() > k_named)
        parts << QStringLiteral("%1 more stretches").arg(stretches.size() - k_named);
    QString text = parts.join(QStringLiteral(", ")) + QStringLiteral(" of it could not be read.");
    // The parts begin in lower case because they may stand in mid-sentence, and only the very
    // first letter is raised. The caller asks for this text only when there is at least one
    // stretch, so it begins with "bytes".
    text[0] = text[0].toUpper();
    return text;
}

} // namespace

// kept must point to a bool, as it is written before anything else. It starts as true only for a
// report without damage, and then the text is empty. For a damaged one it stays false unless the
// last branch ends with a copy, so a branch that only sets a message forbids writing.
QString Keep_Damaged_File_Quietly(const QString &path, const Load_Report &report, bool *kept)
{
    *kept = !report.Is_Damaged();
    if (*kept)
        return {};
    const QString shown = QDir::toNativeSeparators(path);
    QString message;
    // Tested before the state, so a file too large for the memory gets this reason whatever state
    // the report carries. No copy is tried here, nor in the next two branches.
    if (report.short_of_memory) {
        message = QStringLiteral("The file\r\n%1\r\ncannot be read: there is not enough memory "
                                 "to hold it. It is left as it is and nothing is written over it.")
                      .arg(shown);
    } else if (report.state == Load_Report::State::Unreadable) {
        message = QStringLiteral("The file\r\n%1\r\ncannot be read. It is left as it is and "
                                 "nothing is written over it.")
                      .arg(shown);
    } else if (report.state == Load_Report::State::Changed) {
        message = QStringLiteral("The file\r\n%1\r\nchanged while it was read: another program "
                                 "wrote to it. It is left as it is and nothing is written over "
                                 "it. Open it again to read it as it is now.")
                      .arg(shown);
    } else {
        // A copy found for the file as it stands is used again, so loading the same damaged file
        // twice does not make a second one. Only without it is a new copy made in G_Back_Dir,
        // under the current time, and changed then tells why none came back.
        QString copy = Safety_Copy_Of(path);
        bool changed = false;
        // An empty path means no copy, both from the search and from the copying, and it is the
        // sole test for *kept below.
        if (copy.isEmpty())
            copy = Make_Safety_Copy(path, G_Back_Dir, QDateTime::currentDateTime(), &changed);
        *kept = !copy.isEmpty();
        // Both texts go in with one arg() call, which fills the places in a single pass. With two
        // chained calls, a path that itself contains "%2" would swallow the second text.
        message = QStringLiteral("The file\r\n%1\r\nis damaged. %2\r\n")
                      .arg(shown, readable_text(report));
        if (!report.stretches.isEmpty())
            message += stretches_text(report.stretches) + QStringLiteral("\r\n");
        // Three endings: the copy's path, a file that changed between the load and the copy, or a
        // backup that failed. The last two leave *kept false, but only the changed file is worth
        // opening again, so they are told apart.
        if (*kept)
            message += QStringLiteral("The file as it was is kept in\r\n%1")
                           .arg(QDir::toNativeSeparators(copy));
        else if (changed)
            message += QStringLiteral("It changed after it was read: another program wrote to "
                                      "it, so no copy of it is kept. It is left as it is and "
                                      "nothing is written over it. Open it again to read it as "
                                      "it is now.");
        else
            message += QStringLiteral("No copy of it could be made in the backup folder, so it "
                                      "is left as it is and nothing is written over it.");
    }
    return message;
}

// Returns the same answer the quiet form gives through kept. The text is empty exactly when the
// report shows no damage, so a sound file brings up no message box.
bool Keep_Damaged_File(QWidget *owner, const QString &path, const Load_Report &report)
{
    bool kept = false;
    const QString message = Keep_Damaged_File_Quietly(path, report, &kept);
    if (!message.isEmpty())
        Show_Msg(owner, message, k_icon_stop, k_layout_ok);
    return kept;
}

void Show_File_Notice(const QString &text)
{
    // A modal dialog blocks the windows behind it, so it is asked for first and owns the message
    // when there is one. Both calls can answer null when no window of the program is active, and
    // the message then has no owner.
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    // Icon 1 instead of k_icon_stop, since this tells of something already done and not of a file
    // that failed.
    Show_Msg(owner, text, 1, k_layout_ok);
}
