// The accounts form's amounts: read exactly as the locale writes them and
// shown "00.00" with the locale's decimal separator.

#include "test_env.h"

#include "store/money_text.h"

#include <limits>

// Amounts are whole counts of ten-thousandths held in a 64-bit integer, so 12 is 120000 and the
// fifth decimal is the first that has to be rounded. Each test whose name has a partner ending in
// _data runs once for every row that partner adds.
class Tst_Money_Text : public QObject {
    Q_OBJECT

private slots:
    // Rows with ok false carry 0 as a filler, since the amount is compared only after a successful
    // read.
    void reads_amounts_by_the_locale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("amount");
        QTest::newRow("whole") << "en_US"
                               << "12" << true << Q_INT64_C(120000);
        QTest::newRow("grouped") << "en_US"
                                 << "1,234.5" << true << Q_INT64_C(12345000);
        QTest::newRow("currency and sign") << "en_US"
                                           << "-$1,000.25" << true << Q_INT64_C(-10002500);
        // The minus may also follow the digits: 7.5- reads as -75000.
        QTest::newRow("sign after") << "en_US"
                                    << "7.5-" << true << Q_INT64_C(-75000);
        // Half of one unit lies between 0 and 1 and goes to the even 0.
        QTest::newRow("fifth decimal half to even") << "en_US"
                                                    << "0.00005" << true << Q_INT64_C(0);
        // 0.00015 is 1.5 units, between 1 and 2, and goes to the even 2.
        QTest::newRow("fifth decimal half up to even") << "en_US"
                                                       << "0.00015" << true << Q_INT64_C(2);
        // 0.51 of a unit is past the half, so it rounds up to 1. The sixth decimal must therefore
        // still count when the fifth is a 5.
        QTest::newRow("past the half") << "en_US"
                                       << "0.000051" << true << Q_INT64_C(1);
        QTest::newRow("no float error") << "en_US"
                                        << "0.1" << true << Q_INT64_C(1000);
        QTest::newRow("letters") << "en_US"
                                 << "abc" << false << Q_INT64_C(0);
        QTest::newRow("trailing letters") << "en_US"
                                          << "12abc" << false << Q_INT64_C(0);
        QTest::newRow("two points") << "en_US"
                                    << "1.2.3" << false << Q_INT64_C(0);
        // Blank text is a failed read, not an amount of zero.
        QTest::newRow("blank") << "en_US"
                               << "   " << false << Q_INT64_C(0);
        // The 64-bit maximum 9223372036854775807 with four decimals split off. One unit more must
        // fail, as the row "beyond range" checks.
        QTest::newRow("largest") << "en_US"
                                 << "922337203685477.5807" << true
                                 << std::numeric_limits<qint64>::max();
        // The digits here are one unit above the largest positive amount, so they fit only
        // together with their minus sign.
        QTest::newRow("smallest") << "en_US"
                                  << "-922337203685477.5808" << true
                                  << std::numeric_limits<qint64>::min();
        QTest::newRow("beyond range") << "en_US"
                                      << "922337203685477.5808" << false << Q_INT64_C(0);
        QTest::newRow("far beyond") << "en_US"
                                    << "99999999999999999999999" << false << Q_INT64_C(0);
        // Point and comma swap roles in this locale: the comma starts the decimals and the point
        // groups thousands.
        QTest::newRow("comma decimal") << "de_DE"
                                       << "12,50" << true << Q_INT64_C(125000);
        QTest::newRow("dot grouping") << "de_DE"
                                      << "1.234,5 €" << true << Q_INT64_C(12345000);
    }

    void reads_amounts_by_the_locale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, amount);
        // No row that reads successfully expects -1, so a read that returned true without storing
        // an amount would show up.
        Money got = -1;
        QCOMPARE(Read_Money_Text(text, QLocale(locale), &got), ok);
        if (ok)
            QCOMPARE(got, amount);
    }

    // Two of the four stored decimals are rounded away, half to even, and the whole part is filled
    // up to two digits.
    void shows_amounts_with_two_decimals_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << "en_US" << Q_INT64_C(0) << "00.00";
        QTest::newRow("grouped input") << "en_US" << Q_INT64_C(12345000) << "1234.50";
        // 1250 is 0.1250, or 12.5 hundredths, which goes to the even 12; the 13.5 hundredths of
        // the next row go to 14.
        QTest::newRow("half to even down") << "en_US" << Q_INT64_C(1250) << "00.12";
        QTest::newRow("half to even up") << "en_US" << Q_INT64_C(1350) << "00.14";
        // The minus stands before the filling zero and is not counted among the two digits.
        QTest::newRow("negative") << "en_US" << Q_INT64_C(-55000) << "-05.50";
        QTest::newRow("comma") << "de_DE" << Q_INT64_C(125000) << "12,50";
    }

    void shows_amounts_with_two_decimals()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, amount);
        QFETCH(QString, text);
        QCOMPARE(Amount_Text(amount, QLocale(locale)), text);
    }

    // The summary's grouped picture: groups of three divided by a blank,
    // every digit kept past the picture's length, nothing before the first.
    void grouped_picture_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << Q_INT64_C(0) << "0.00";
        QTest::newRow("below a thousand") << Q_INT64_C(9999900) << "999.99";
        QTest::newRow("thousands") << Q_INT64_C(12345000) << "1 234.50";
        QTest::newRow("millions") << Q_INT64_C(12345678900000) << "1 234 567 890.00";
        QTest::newRow("past the picture") << Q_INT64_C(1234567890120000) << "123 456 789 012.00";
        QTest::newRow("negative") << Q_INT64_C(-12345000) << "-1 234.50";
        // 10050 is 1.0050, or 100.5 hundredths, which goes to the even 100.
        QTest::newRow("half to even") << Q_INT64_C(10050) << "1.00";
    }
    void grouped_picture()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, text);
        QCOMPARE(Format_Money(amount, "## ### ##0.00"), text);
    }

    // Unlike the strict reading, which refuses 12abc, this takes the number at the start and
    // ignores what follows. Text without a number and a number beyond the range both give 0, so
    // the result alone does not tell them from a real zero.
    void leading_number_of_a_text()
    {
        const QLocale de("de_DE");
        const QLocale us("en_US");
        QCOMPARE(Leading_Money("12,50", de), Money(125000));
        QCOMPARE(Leading_Money("12.5 Euro", us), Money(125000));
        QCOMPARE(Leading_Money("5abc", us), Money(50000));
        QCOMPARE(Leading_Money("abc", us), Money(0));
        QCOMPARE(Leading_Money("99999999999999999999", us), Money(0));
    }
};

TAVRO_TEST_MAIN(Tst_Money_Text)
#include "tst_money_text.moc"
