// The case-blind search over code-page bytes against Qt's case-blind search
// of the same text as characters: needles of one to four letters at every
// place of texts up to forty bytes long (the search steps sixteen places at
// a time and reads the last places of a text as one more block), in every
// form their letters take, and texts that hold no hit or only the needle's
// first letters.

#include "hang_watch.h"
#include "test_env.h"

#include "platform/cp1252.h"
#include "platform/folded_search.h"

namespace {

// Longer than any text here takes by far; a search that loops is ended with
// its row named well before the test runner's limit.
constexpr int k_search_limit_ms = 10000;

QByteArray bytes_of(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    if (!cp1252::to_single_bytes(text, bytes.data()))
        return {};
    return bytes;
}

// The needle in the forms a text may hold it: as typed, all upper, all lower,
// and each letter in the other form from its neighbour.
QStringList forms_of(const QString &needle)
{
    QString alternating = needle;
    for (qsizetype i = 0; i < alternating.size(); ++i)
        alternating[i] = i % 2 ? alternating[i].toUpper() : alternating[i].toLower();
    QStringList forms{needle, needle.toUpper(), needle.toLower(), alternating};
    forms.removeDuplicates();
    return forms;
}

} // namespace

class Tst_Folded_Search : public QObject {
    Q_OBJECT

private slots:
    void found_as_a_plain_case_blind_search_data()
    {
        QTest::addColumn<QString>("needle");
        // Letters with one form, letters whose two forms lie far apart in the
        // code page, and the code page's own pairs outside ASCII.
        QTest::newRow("one letter") << QStringLiteral("q");
        QTest::newRow("one digit") << QStringLiteral("7");
        QTest::newRow("é") << QStringLiteral("é");
        QTest::newRow("Ÿ") << QStringLiteral("Ÿ");
        QTest::newRow("two letters") << QStringLiteral("Qz");
        QTest::newRow("é and š") << QStringLiteral("éš");
        QTest::newRow("a doubled letter") << QStringLiteral("ll");
        QTest::newRow("three letters") << QStringLiteral("œuf");
        QTest::newRow("four letters") << QStringLiteral("ÿÉšŒ");
        QTest::newRow("four with a blank") << QStringLiteral("a b.");
        // A sign the code page lacks that folds as a letter it holds.
        QTest::newRow("the Kelvin sign") << QStringLiteral("\u212Aa");
        // µ folds to the Greek mu, which the code page lacks.
        QTest::newRow("micro sign") << QStringLiteral("µm");
    }
    void found_as_a_plain_case_blind_search()
    {
        QFETCH(QString, needle);
        const Loop_Watch watch(QStringLiteral("a search for \"%1\"").arg(needle),
                               k_search_limit_ms);
        const Folded_Search search(needle);
        int searched = 0;
        // Compares one text's answer with Qt's; returns false on the first
        // difference, which it reports.
        const auto same = [&](const QString &text, const char *what) {
            const QByteArray bytes = bytes_of(text);
            if (bytes.size() != text.size()) {
                qWarning("a text outside the code page: %s", qPrintable(text));
                return false;
            }
            ++searched;
            const qsizetype found = search.indexIn(bytes);
            const qsizetype expected = text.indexOf(needle, 0, Qt::CaseInsensitive);
            if (found == expected)
                return true;
            QTest::qFail(qPrintable(QStringLiteral("%1 \"%2\" (%3 bytes): found at %4, Qt finds "
                                                   "it at %5")
                                        .arg(QLatin1String(what), text)
                                        .arg(text.size())
                                        .arg(found)
                                        .arg(expected)),
                         __FILE__, __LINE__);
            return false;
        };

        // Fillers that hold no letter of the needle: punctuation, and letters
        // of the alphabet's far end.
        const QString fillers[] = {QStringLiteral(".-,;"), QStringLiteral("gjhvwxyk")};
        const auto filler = [&](int variant, qsizetype length) {
            QString text;
            const QString &from = fillers[variant];
            for (qsizetype i = 0; i < length; ++i)
                text += from[i % from.size()];
            return text;
        };
        const qsizetype m = needle.size();
        for (const QString &form : forms_of(needle)) {
            if (bytes_of(form).size() != form.size())
                continue; // a form the code page lacks (the Kelvin sign itself)
            for (int variant = 0; variant < 2; ++variant) {
                for (qsizetype length = 0; length <= 40; ++length) {
                    const QString ground = filler(variant, length);
                    // A text with no hit at all.
                    if (!same(ground, "a text with no hit"))
                        return;
                    for (qsizetype at = 0; at + m <= length; ++at) {
                        QString text = ground;
                        text.replace(at, m, form);
                        if (!same(text, "the needle placed"))
                            return;
                        // The needle twice: the first place counts.
                        if (at + 2 * m <= length) {
                            text.replace(at + m, m, form);
                            if (!same(text, "the needle twice"))
                                return;
                        }
                    }
                    // The needle's first letters without its last, at every
                    // place, and at the text's end where the rest would lie
                    // past it.
                    if (m > 1)
                        for (qsizetype at = 0; at + m - 1 <= length; ++at) {
                            QString text = ground;
                            text.replace(at, m - 1, form.left(m - 1));
                            if (!same(text, "the needle's first letters"))
                                return;
                        }
                }
            }
        }
        QVERIFY(searched > 1000);
    }

    // The needles that no code-page text holds, and the empty needle.
    void needles_no_text_holds_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<qsizetype>("expected");
        QTest::newRow("empty") << QString() << qsizetype(0);
        QTest::newRow("a Greek letter") << QStringLiteral("aλ") << qsizetype(-1);
        QTest::newRow("a surrogate pair") << QStringLiteral("a\U0001F600") << qsizetype(-1);
        QTest::newRow("longer than the text") << QString(41, QLatin1Char('a')) << qsizetype(-1);
    }
    void needles_no_text_holds()
    {
        QFETCH(QString, needle);
        QFETCH(qsizetype, expected);
        const Loop_Watch watch(QStringLiteral("a search for \"%1\"").arg(needle),
                               k_search_limit_ms);
        const Folded_Search search(needle);
        for (qsizetype length = 0; length <= 40; ++length)
            QCOMPARE(search.indexIn(QByteArray(length, 'a')), expected);
    }
};

TAVRO_TEST_MAIN(Tst_Folded_Search)
#include "tst_folded_search.moc"
