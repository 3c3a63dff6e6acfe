// The SANE layer against SANE's own "test" backend, a real device that the
// tests configure themselves.

#include "platform/scanner.h"
#include "sane_test_config.h"
#include "test_env.h"
#include "wait_until.h"

#include <QSignalSpy>

#include <dlfcn.h>
#include <pthread.h>
#include <thread>

namespace {

// Drives the Scanner class through whole scans on SANE's test backend and checks the pages, errors
// and signals that come out. Each case sets up the device with a Sane_Test_Config before it makes
// or queries a Scanner, then opens, starts and polls with Wait_Until until a spy has caught a
// signal. The configuration and the scanner are locals of the case, so no case inherits an open
// device, and the scanner is destroyed before the configuration it was opened under.
constexpr QRectF letter_page(0, 0, 8.5, 11);

// Scans one page and waits for its end; the spies tell how it ended.
struct Scan_Run {
    // Must stay the first member: the spies below take its address as they are initialised, and
    // are destroyed before it.
    Scanner scanner;
    QSignalSpy ready{&scanner, &Scanner::imageReady};
    QSignalSpy failed{&scanner, &Scanner::failed};
    QSignalSpy cancelled{&scanner, &Scanner::cancelled};
    QSignalSpy progress{&scanner, &Scanner::progress};

    // The counts add up over the life of the run, so after one scan this stays true until the
    // spies are cleared. A case that scans again clears a spy or waits for an exact count.
    bool ended() const { return ready.count() + failed.count() + cancelled.count() > 0; }
    // Gives the first page caught since the spy was last cleared, or a null image if none came.
    QImage image() const
    {
        return ready.isEmpty() ? QImage() : ready.first().first().value<QImage>();
    }
};

} // namespace

// Qt Test runs each private slot as a case, and a slot whose name ends in _data supplies the rows
// for its namesake.
class Tst_Scanner : public QObject {
    Q_OBJECT

private slots:
    void lists_the_configured_devices()
    {
        {
            Sane_Test_Config conf(2);
            QString error;
            const auto found = Scanner::devices(&error);
            QCOMPARE(found.size(), 2);
            QCOMPARE(found[0].name, QStringLiteral("test:0"));
            QCOMPARE(found[1].name, QStringLiteral("test:1"));
            QVERIFY(!found[0].vendor.isEmpty());
        }
        {
            // The block above has ended, so its two devices are no longer configured. With none,
            // open() must fail with a reason and start() must refuse.
            Sane_Test_Config none(0);
            QVERIFY(Scanner::devices().isEmpty());
            Scanner scanner;
            QVERIFY(!scanner.open());
            QVERIFY(!scanner.errorString().isEmpty());
            QVERIFY(!scanner.isOpen());
            QVERIFY(!scanner.start());
        }
    }

    void scans_a_letter_page_clipped_to_the_glass()
    {
        Sane_Test_Config conf(1, {"resolution 50"});
        Scan_Run run;
        QVERIFY2(run.scanner.open(), qPrintable(run.scanner.errorString()));
        QCOMPARE(run.scanner.deviceName(), QStringLiteral("test:0"));
        run.scanner.setFrameInches(letter_page);
        // The test device's glass is 200 mm each way: the letter page is clipped to it.
        const QRectF frame = run.scanner.frameInches();
        QCOMPARE(frame.topLeft(), QPointF(0, 0));
        // 200 / 25.4 is 7.87 inches, less than both 8.5 and 11, so both sides shrink.
        QVERIFY(qAbs(frame.width() - 200 / 25.4) < 0.01);
        QVERIFY(qAbs(frame.height() - 200 / 25.4) < 0.01);
        QCOMPARE(run.scanner.resolution(), 50.0);

        QVERIFY(run.scanner.start());
        QVERIFY(run.scanner.isScanning());
        QVERIFY(Wait_Until([&] { return run.ended(); }));
        QCOMPARE(run.ready.count(), 1);
        const QImage img = run.image();
        // 200 mm at 50 dots to the inch.
        QVERIFY(qAbs(img.width() - 394) <= 1);
        // 7.874 inches at 50 dots make 393.7 pixels; the one pixel of slack allows for rounding
        // either way.
        QVERIFY(qAbs(img.height() - 394) <= 1);
        // QImage keeps its resolution in whole dots per metre: 50 / 0.0254 is 1968.5, stored as
        // 1969.
        QCOMPARE(img.dotsPerMeterX(), qRound(50 / 0.0254));
        QVERIFY(!run.scanner.isScanning());

        // Progress climbs and ends at 100.
        int last = -1;
        // Equal steps are allowed, falling ones are not. Without any progress signal, last stays
        // -1 and the check for 100 fails.
        for (const auto &args : run.progress) {
            QVERIFY(args.first().toInt() >= last);
            last = args.first().toInt();
        }
        QCOMPARE(last, 100);

        // The device can scan again after a page.
        run.ready.clear();
        // Started without opening again; the spy was emptied, so a count of 1 can only be the
        // second page.
        QVERIFY(run.scanner.start());
        QVERIFY(Wait_Until([&] { return run.ready.count() == 1; }));
    }

    void converts_every_frame_format_data()
    {
        QTest::addColumn<QStringList>("conf");
        QTest::addColumn<QRgb>("corner"); // the top-left pixel
        QTest::addColumn<bool>("grey");
        QTest::newRow("grey 8 black")
            << QStringList{"mode Gray", "depth 8"} << qRgb(0, 0, 0) << true;
        QTest::newRow("grey 8 white")
            << QStringList{"mode Gray", "depth 8", "test-picture \"Solid white\""}
            << qRgb(255, 255, 255) << true;
        // In SANE's one-bit grey frames a set bit is black, the reverse of the deeper greys, so
        // depth 1 is checked at both extremes.
        QTest::newRow("lineart black")
            << QStringList{"mode Gray", "depth 1"} << qRgb(0, 0, 0) << true;
        QTest::newRow("lineart white")
            << QStringList{"mode Gray", "depth 1", "test-picture \"Solid white\""}
            << qRgb(255, 255, 255) << true;
        QTest::newRow("grey 16 white")
            << QStringList{"mode Gray", "depth 16", "test-picture \"Solid white\""}
            << qRgb(255, 255, 255) << true;
        QTest::newRow("colour 8 white")
            << QStringList{"mode Color", "depth 8", "test-picture \"Solid white\""}
            << qRgb(255, 255, 255) << false;
        QTest::newRow("colour 16 white")
            << QStringList{"mode Color", "depth 16", "test-picture \"Solid white\""}
            << qRgb(255, 255, 255) << false;
        // The colour planes arrive as separate frames, yet must end in one image and a single
        // imageReady.
        QTest::newRow("three passes white")
            << QStringList{"mode Color", "depth 8", "three-pass true",
                           "test-picture \"Solid white\""}
            << qRgb(255, 255, 255) << false;
    }
    void converts_every_frame_format()
    {
        QFETCH(QStringList, conf);
        QFETCH(QRgb, corner);
        QFETCH(bool, grey);
        Sane_Test_Config config(1, conf << "resolution 25");
        Scan_Run run;
        QVERIFY(run.scanner.open());
        QVERIFY(run.scanner.start());
        QVERIFY(Wait_Until([&] { return run.ended(); }));
        QCOMPARE(run.ready.count(), 1);
        const QImage img = run.image();
        // Compares two truths: grey rows must give Grayscale8, and colour rows must give some
        // other format.
        QCOMPARE(img.format() == QImage::Format_Grayscale8, grey);
        QCOMPARE(img.pixel(0, 0), corner);
        // The last pixel of a solid picture covers the end of the last row, where a wrong row
        // length can show.
        QCOMPARE(img.pixel(img.width() - 1, img.height() - 1), corner);
    }

    void a_colour_pattern_keeps_its_colours()
    {
        Sane_Test_Config conf(1, {"mode Color", "test-picture \"Color pattern\"", "resolution 50"});
        Scan_Run run;
        QVERIFY(run.scanner.open());
        QVERIFY(run.scanner.start());
        QVERIFY(Wait_Until([&] { return run.ended(); }));
        const QImage img = run.image();
        QVERIFY(!img.isNull());
        QSet<QRgb> colours;
        for (int y = 0; y < img.height(); y += 7)
            for (int x = 0; x < img.width(); x += 7)
                colours.insert(img.pixel(x, y));
        // Channels that were only 0 or 255 could make at most 2 * 2 * 2 = 8 colours, so more than
        // 8 needs values in between.
        QVERIFY2(colours.size() > 8, "a colour pattern shows many colours");
        img.save(Test_Env::renderings_dir() + "/scanner_colour_pattern.png");
    }

    void a_device_error_fails_the_scan()
    {
        Sane_Test_Config conf(1, {"read-status-code \"SANE_STATUS_JAMMED\""});
        Scan_Run run;
        QVERIFY(run.scanner.open());
        QVERIFY(run.scanner.start());
        QVERIFY(Wait_Until([&] { return run.ended(); }));
        QCOMPARE(run.failed.count(), 1);
        QCOMPARE(run.ready.count(), 0);
        QVERIFY(!run.failed.first().first().toString().isEmpty());
        QCOMPARE(run.scanner.errorString(), run.failed.first().first().toString());
    }

    void reader_threads_end_only_where_it_is_safe()
    {
        // The backends bind to the layer's pthread_setcanceltype, which keeps
        // their reader threads' cancellation deferred.
        using Set_Type = int (*)(int, int *);
        // Looked up by name in the global search order, to test the definition that libraries
        // loaded later would find.
        const auto set_type =
            reinterpret_cast<Set_Type>(dlsym(RTLD_DEFAULT, "pthread_setcanceltype"));
        QVERIFY(set_type);
        int kept = -1;
        // The cancel type belongs to the calling thread, so a thread of its own leaves the test's
        // unchanged. The second call stores the type in force before it: DEFERRED shows that the
        // first request did not take hold.
        std::thread([&] {
            set_type(PTHREAD_CANCEL_ASYNCHRONOUS, nullptr);
            set_type(PTHREAD_CANCEL_DEFERRED, &kept);
        }).join();
        QCOMPARE(kept, int(PTHREAD_CANCEL_DEFERRED));

        // A device that fails at once has its reader ended while that is still
        // setting up (allocating its buffer): scan after scan must still end.
        Sane_Test_Config conf(1, {"read-status-code \"SANE_STATUS_JAMMED\""});
        Scan_Run run;
        QVERIFY(run.scanner.open());
        // The spy is not cleared, so the pass with i = 2 waits for a third failure. The device is
        // opened once, and each failure must leave it ready to start again.
        for (int i = 0; i < 40; ++i) {
            QVERIFY(run.scanner.start());
            QVERIFY(Wait_Until([&] { return run.failed.count() == i + 1; }));
        }
    }

    void cancel_stops_a_slow_scan()
    {
        // A large page delivered in slow pieces takes many seconds.
        Sane_Test_Config conf(1,
                              {"resolution 600", "read-delay true", "read-delay-duration 200000"});
        Scan_Run run;
        QVERIFY(run.scanner.open());
        QVERIFY(run.scanner.start());
        // Waiting for progress makes the cancel land while the page is being delivered.
        QVERIFY(Wait_Until([&] { return !run.progress.isEmpty(); }));
        run.scanner.cancel();
        QVERIFY(Wait_Until([&] { return run.ended(); }));
        // ended() is true for any outcome, so this tells a cancelled scan from one that finished
        // or failed first.
        QVERIFY2(run.cancelled.count() == 1,
                 qPrintable(QStringLiteral("ready %1 failed %2 progress %3")
                                .arg(run.ready.count())
                                .arg(run.failed.count())
                                .arg(run.progress.count())));
        QCOMPARE(run.ready.count(), 0);
        QVERIFY(!run.scanner.isScanning());

        // Closing in the middle of a scan abandons it without a late signal.
        run.cancelled.clear();
        QVERIFY(run.scanner.start());
        QVERIFY(Wait_Until([&] { return run.progress.count() > 1; }));
        run.scanner.close();
        QVERIFY(!run.scanner.isOpen());
        // Lets signals already queued reach the spies before they are counted.
        QCoreApplication::processEvents();
        // Unlike cancel(), close() must not even send cancelled().
        QCOMPARE(run.ready.count() + run.failed.count() + run.cancelled.count(), 0);
    }
};

TAVRO_TEST_MAIN(Tst_Scanner)
#include "tst_scanner.moc"
