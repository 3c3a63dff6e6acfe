// The drawing program of set-up as every "Edit Picture" starts it: the
// setting read as a launcher's command, the picture last, no shell, and the
// program's first window asked to open maximised of an X window manager.
#include "test_env.h"

#include "platform/launcher.h"
#include "shell/drawing_program.h"
#include "store/state/reset_globals.h"
#include "store/state/start_state.h"
#include "wait_until.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <memory>

namespace {

QByteArray read_file(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A stand-in drawing program: writes its process id, its argument count and
// each argument on a line of its own to $DRAW_OUT, then ends.
void write_stand_in(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n"
            "{ echo \"$$\"; echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } "
            "> \"$DRAW_OUT.tmp\"\n"
            "mv \"$DRAW_OUT.tmp\" \"$DRAW_OUT\"\n");
    f.close();
    QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner));
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr),
        &free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

class tst_drawing_program : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString out_;
    QString picture_;

    // Starts the drawing program and returns what the stand-in recorded:
    // its process id, then its arguments.
    QStringList start_and_record(const QString &setting)
    {
        QFile::remove(out_);
        G_Draw_Prog = setting;
        QString error;
        if (!Start_Drawing_Program(picture_, &error)) {
            qWarning() << error;
            return {};
        }
        // The stand-in's last step moves its record into the folder watched.
        QFileSystemWatcher folder({dir_.path()});
        if (!Wait_Until([this] { return QFile::exists(out_); }, 60000))
            return {};
        QStringList lines = QString::fromUtf8(read_file(out_)).split(QLatin1Char('\n'));
        lines.removeLast(); // after the last line end
        if (lines.size() < 2 || lines[1].toInt() != lines.size() - 2)
            return {};
        lines.removeAt(1);
        return lines;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QDir().mkpath(dir_.filePath("bin"));
        QDir().mkpath(dir_.filePath("tool dir"));
        write_stand_in(dir_.filePath("bin/draw-stand-in"));
        write_stand_in(dir_.filePath("tool dir/draw stand-in"));
        qputenv("PATH", (dir_.filePath("bin") + ':').toLocal8Bit() + qgetenv("PATH"));
        out_ = dir_.filePath("args");
        qputenv("DRAW_OUT", out_.toLocal8Bit());
        picture_ = dir_.filePath("old; rose $(touch made) 'garden'.jpg");
        QFile(picture_).open(QIODevice::WriteOnly);
    }

    void init()
    {
        Reset_Globals();
        qunsetenv("DISPLAY");
    }

    void setting_read_as_a_command_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("arguments"); // before the picture
        QTest::newRow("options") << "draw-stand-in -n" << QStringList{"-n"};
        QTest::newRow("blanks around") << "  draw-stand-in  " << QStringList{};
        QTest::newRow("quoted blanks")
            << "draw-stand-in --name \"two words\" -x" << QStringList{"--name", "two words", "-x"};
        QTest::newRow("shell signs are plain words")
            << "draw-stand-in ; touch made" << QStringList{";", "touch", "made"};
        QTest::newRow("a path with blanks, whole")
            << dir_.filePath("tool dir/draw stand-in") << QStringList{};
        QTest::newRow("a quoted path with blanks and an option")
            << "\"" + dir_.filePath("tool dir/draw stand-in") + "\" -n" << QStringList{"-n"};
    }
    void setting_read_as_a_command()
    {
        QFETCH(QString, setting);
        QFETCH(QStringList, arguments);
        QDir::setCurrent(dir_.path());
        const QStringList recorded = start_and_record(setting);
        QVERIFY(!recorded.isEmpty());
        QCOMPARE(recorded.mid(1), arguments + QStringList{picture_});
        // Nothing ran through a shell.
        QVERIFY(!QFile::exists(dir_.filePath("made")));
    }

    void refusals()
    {
        QString error;
        G_Draw_Prog = "   ";
        QVERIFY(!Start_Drawing_Program(picture_, &error));
        QVERIFY(!error.isEmpty());
        G_Draw_Prog = "no-such-drawing-program -n";
        QVERIFY(!Start_Drawing_Program(picture_, &error));
        QVERIFY2(error.contains("no-such-drawing-program"), qPrintable(error));
    }

    // Under an X display the test's own window manager is told to maximise
    // the program's window, and only that one. The display is a private X
    // server's (Xvfb), an outside service like the others.
    void window_asked_maximised_of_the_window_manager()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        TAVRO_NEEDS_SERVICE(!program.isEmpty(),
                            "no X server: Xvfb (package xvfb) is not installed");
        // Ended with the test at once by its watch, which removes its lock and
        // socket once it is gone, however it ends.
        X_Server_Watch xvfb_watch;
        QProcess xvfb;
        xvfb.setChildProcessModifier(End_With_Test(SIGTERM));
        xvfb.start(program, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
        const bool started = xvfb.waitForStarted(30000);
        TAVRO_NEEDS_SERVICE(started, "Xvfb did not start: " + xvfb.errorString());
        xvfb_watch.watch(pid_t(xvfb.processId()));
        QByteArray number;
        while (!number.contains('\n') && xvfb.waitForReadyRead(30000))
            number += xvfb.readAllStandardOutput();
        number = number.trimmed();
        bool numbered = false;
        number.toInt(&numbered);
        TAVRO_NEEDS_SERVICE(numbered,
                            "Xvfb named no display: " +
                                QString::fromLocal8Bit(xvfb.readAllStandardError()).trimmed());
        xvfb_watch.serves(number);
        const QByteArray display = ':' + number;

        // The window manager: it maps what is asked to be mapped and
        // receives the state requests sent to the root window.
        std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> wm(
            xcb_connect(display.constData(), nullptr), &xcb_disconnect);
        std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> client(
            xcb_connect(display.constData(), nullptr), &xcb_disconnect);
        QVERIFY(!xcb_connection_has_error(wm.get()) && !xcb_connection_has_error(client.get()));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(wm.get())).data->root;
        const uint32_t mask =
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        QVERIFY(!xcb_request_check(wm.get(), xcb_change_window_attributes_checked(
                                                 wm.get(), root, XCB_CW_EVENT_MASK, &mask)));

        qputenv("DISPLAY", display);
        const QStringList recorded = start_and_record("draw-stand-in -n");
        QVERIFY(!recorded.isEmpty());
        const uint32_t pid = recorded[0].toUInt();

        // Another program's window, then the drawing program's, each with
        // its process id, both asked to be mapped.
        const auto window_of = [&](uint32_t owner) {
            const xcb_window_t w = xcb_generate_id(client.get());
            xcb_create_window(client.get(), XCB_COPY_FROM_PARENT, w, root, 0, 0, 200, 100, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
            xcb_change_property(client.get(), XCB_PROP_MODE_REPLACE, w,
                                atom(client.get(), "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                                &owner);
            xcb_map_window(client.get(), w);
            xcb_flush(client.get());
            return w;
        };
        const xcb_window_t other = window_of(1);
        const xcb_window_t drawing = window_of(pid);
        Q_UNUSED(other);

        QSocketNotifier wakes(xcb_get_file_descriptor(wm.get()), QSocketNotifier::Read);
        QList<xcb_client_message_event_t> asked;
        const auto take = [&](xcb_generic_event_t *e) {
            const int type = e->response_type & 0x7f;
            if (type == XCB_MAP_REQUEST)
                xcb_map_window(wm.get(), reinterpret_cast<xcb_map_request_event_t *>(e)->window);
            else if (type == XCB_CLIENT_MESSAGE)
                asked << *reinterpret_cast<xcb_client_message_event_t *>(e);
            free(e);
        };
        const bool got = Wait_Until(
            [&] {
                // A flush may read events off the socket, which then wake
                // nobody: they are taken before the loop sleeps.
                for (;;) {
                    while (xcb_generic_event_t *e = xcb_poll_for_event(wm.get()))
                        take(e);
                    xcb_flush(wm.get());
                    xcb_generic_event_t *queued = xcb_poll_for_queued_event(wm.get());
                    if (!queued)
                        break;
                    take(queued);
                }
                return !asked.isEmpty();
            },
            60000);
        QVERIFY(got);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].window, drawing);
        QCOMPARE(asked[0].type, atom(wm.get(), "_NET_WM_STATE"));
        QCOMPARE(asked[0].data.data32[0], 1u); // add
        QCOMPARE(asked[0].data.data32[1], atom(wm.get(), "_NET_WM_STATE_MAXIMIZED_VERT"));
        QCOMPARE(asked[0].data.data32[2], atom(wm.get(), "_NET_WM_STATE_MAXIMIZED_HORZ"));

        client.reset();
        wm.reset();
        xvfb.terminate();
        QVERIFY(xvfb.waitForFinished(30000));
    }
};

TAVRO_TEST_MAIN(tst_drawing_program)
#include "tst_drawing_program.moc"
