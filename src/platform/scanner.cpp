#include "platform/scanner.h"

#include <QMetaObject>
#include <QtEndian>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cerrno>
#include <cmath>
#include <dlfcn.h>
#include <mutex>
#include <pthread.h>

// SANE's thread helper, which many backends (the test backend among them)
// use for their reader thread, switches that thread to asynchronous
// cancellation and ends it with pthread_cancel when a scan is cancelled or a
// page has been read. An asynchronous cancel that lands while the reader is
// inside malloc or free leaves the allocator's lock held by a thread that
// then, on its way out, waits for that very lock: the reader never ends, and
// sane_cancel (and with it the scan) waits for it for ever. The program makes
// no use of asynchronous cancellation, so it is turned into the deferred kind
// here: the reader then ends at its next write to the pipe or its next sleep,
// where ending is safe. The executable exports this definition (deps.cmake)
// so that the backends, loaded at run time, bind to it.
extern "C" int pthread_setcanceltype(int type, int *oldtype)
{
    using Set_Type = int (*)(int, int *);
    static const auto real = reinterpret_cast<Set_Type>(dlsym(RTLD_NEXT, "pthread_setcanceltype"));
    if (!real)
        return ENOSYS;
    return real(type == PTHREAD_CANCEL_ASYNCHRONOUS ? PTHREAD_CANCEL_DEFERRED : type, oldtype);
}

namespace {

// SANE is one library-wide session: started by the first user, ended by the
// last, so that a new configuration is read once nobody holds it.
std::mutex g_sane_mutex;
int g_sane_users = 0;

bool acquire_sane(QString *error)
{
    std::lock_guard lock(g_sane_mutex);
    if (g_sane_users == 0) {
        SANE_Int version = 0;
        const SANE_Status st = sane_init(&version, nullptr);
        if (st != SANE_STATUS_GOOD) {
            if (error)
                *error = QString::fromUtf8(sane_strstatus(st));
            return false;
        }
    }
    ++g_sane_users;
    return true;
}

void release_sane()
{
    std::lock_guard lock(g_sane_mutex);
    if (g_sane_users > 0 && --g_sane_users == 0)
        sane_exit();
}

QString status_text(SANE_Status st)
{
    return QString::fromUtf8(sane_strstatus(st));
}

struct Option {
    SANE_Int index = -1;
    const SANE_Option_Descriptor *desc = nullptr;
    bool usable() const
    {
        return desc && SANE_OPTION_IS_ACTIVE(desc->cap) &&
               desc->size >= SANE_Int(sizeof(SANE_Word));
    }
};

Option find_option(SANE_Handle h, const char *name)
{
    SANE_Int count = 0;
    const SANE_Option_Descriptor *first = sane_get_option_descriptor(h, 0);
    if (!first ||
        sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return {};
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor *d = sane_get_option_descriptor(h, i);
        if (d && d->name && qstrcmp(d->name, name) == 0)
            return {i, d};
    }
    return {};
}

// A numeric option as a double in its own unit.
bool read_number(SANE_Handle h, const Option &opt, double &value)
{
    if (!opt.usable() || (opt.desc->type != SANE_TYPE_FIXED && opt.desc->type != SANE_TYPE_INT))
        return false;
    // Options may be arrays; only the first element is wanted.
    std::vector<SANE_Word> words(size_t(opt.desc->size) / sizeof(SANE_Word) + 1);
    if (sane_control_option(h, opt.index, SANE_ACTION_GET_VALUE, words.data(), nullptr) !=
        SANE_STATUS_GOOD)
        return false;
    value = opt.desc->type == SANE_TYPE_FIXED ? SANE_UNFIX(words[0]) : double(words[0]);
    return true;
}

bool write_number(SANE_Handle h, const Option &opt, double value)
{
    if (!opt.usable() || !SANE_OPTION_IS_SETTABLE(opt.desc->cap) ||
        (opt.desc->type != SANE_TYPE_FIXED && opt.desc->type != SANE_TYPE_INT))
        return false;
    if (opt.desc->constraint_type == SANE_CONSTRAINT_RANGE && opt.desc->constraint.range) {
        const SANE_Range *r = opt.desc->constraint.range;
        const bool fixed = opt.desc->type == SANE_TYPE_FIXED;
        const double lo = fixed ? SANE_UNFIX(r->min) : double(r->min);
        const double hi = fixed ? SANE_UNFIX(r->max) : double(r->max);
        value = std::clamp(value, lo, hi);
    }
    SANE_Word word =
        opt.desc->type == SANE_TYPE_FIXED ? SANE_FIX(value) : SANE_Word(std::nearbyint(value));
    SANE_Int info = 0;
    return sane_control_option(h, opt.index, SANE_ACTION_SET_VALUE, &word, &info) ==
           SANE_STATUS_GOOD;
}

// One sample of a row, scaled to 0..255.
int sample(const uchar *row, int index, int depth, bool ink)
{
    switch (depth) {
    case 1: {
        const bool bit = row[index / 8] & (0x80 >> (index % 8));
        // On a grey frame a set bit is ink (black); on colour frames it is light.
        return bit != ink ? 255 : 0;
    }
    case 16:
        return qFromUnaligned<quint16>(row + 2 * index) >> 8;
    default:
        return row[index];
    }
}

} // namespace

struct Scanner::Page {
    struct Frame {
        SANE_Parameters params{};
        QByteArray data;
    };
    QList<Frame> frames;
    QImage image;
    QString message;
    quint64 serial = 0;
    double dpi = 0;
};

namespace {

int frame_lines(const SANE_Parameters &p, const QByteArray &data)
{
    if (p.bytes_per_line <= 0)
        return 0;
    const int have = int(data.size() / p.bytes_per_line);
    return p.lines < 0 ? have : std::min(p.lines, have);
}

template <typename Page> QImage page_image(const Page &page)
{
    if (page.frames.isEmpty())
        return {};
    const auto &first = page.frames.first().params;
    const int width = first.pixels_per_line;
    int height = 0;
    for (const auto &f : page.frames)
        height = height == 0 ? frame_lines(f.params, f.data)
                             : std::min(height, frame_lines(f.params, f.data));
    if (width <= 0 || height <= 0)
        return {};

    if (first.format == SANE_FRAME_GRAY) {
        QImage img(width, height, QImage::Format_Grayscale8);
        for (int y = 0; y < height; ++y) {
            const auto *row = reinterpret_cast<const uchar *>(page.frames[0].data.constData()) +
                              qsizetype(y) * first.bytes_per_line;
            uchar *out = img.scanLine(y);
            for (int x = 0; x < width; ++x)
                out[x] = uchar(sample(row, x, first.depth, true));
        }
        return img;
    }

    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::black);
    for (const auto &f : page.frames) {
        const auto &p = f.params;
        for (int y = 0; y < height; ++y) {
            const auto *row = reinterpret_cast<const uchar *>(f.data.constData()) +
                              qsizetype(y) * p.bytes_per_line;
            auto *out = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < width; ++x) {
                int r = qRed(out[x]), g = qGreen(out[x]), b = qBlue(out[x]);
                switch (p.format) {
                case SANE_FRAME_RGB:
                    r = sample(row, 3 * x, p.depth, false);
                    g = sample(row, 3 * x + 1, p.depth, false);
                    b = sample(row, 3 * x + 2, p.depth, false);
                    break;
                case SANE_FRAME_RED:
                    r = sample(row, x, p.depth, false);
                    break;
                case SANE_FRAME_GREEN:
                    g = sample(row, x, p.depth, false);
                    break;
                case SANE_FRAME_BLUE:
                    b = sample(row, x, p.depth, false);
                    break;
                default:
                    break;
                }
                out[x] = qRgb(r, g, b);
            }
        }
    }
    return img;
}

enum Outcome { Done, Failed, Cancelled };

} // namespace

Scanner::Scanner(QObject *parent) : QObject(parent)
{
}

Scanner::~Scanner()
{
    close();
}

QList<ScannerDevice> Scanner::devices(QString *error)
{
    QList<ScannerDevice> out;
    if (!acquire_sane(error))
        return out;
    const SANE_Device **list = nullptr;
    const SANE_Status st = sane_get_devices(&list, SANE_FALSE);
    if (st != SANE_STATUS_GOOD) {
        if (error)
            *error = status_text(st);
    } else {
        for (int i = 0; list && list[i]; ++i)
            out.append({QString::fromUtf8(list[i]->name), QString::fromUtf8(list[i]->vendor),
                        QString::fromUtf8(list[i]->model), QString::fromUtf8(list[i]->type)});
    }
    release_sane();
    return out;
}

bool Scanner::open(const QString &name)
{
    close();
    error_.clear();
    if (!acquire_sane(&error_))
        return false;
    holds_sane_ = true;

    QString target = name;
    if (target.isEmpty()) {
        const auto found = devices(&error_);
        if (found.isEmpty()) {
            if (error_.isEmpty())
                error_ = tr("No scanner was found.");
            close();
            return false;
        }
        target = found.first().name;
    }
    SANE_Handle h = nullptr;
    const SANE_Status st = sane_open(target.toUtf8().constData(), &h);
    if (st != SANE_STATUS_GOOD || !h) {
        error_ = status_text(st);
        close();
        return false;
    }
    handle_ = h;
    device_name_ = target;
    return true;
}

bool Scanner::setFrameInches(const QRectF &frame)
{
    if (!handle_ || isScanning())
        return false;
    const double dpi = resolution();
    const struct {
        const char *name;
        double inches;
    } edges[] = {
        {SANE_NAME_SCAN_TL_X, frame.left()},
        {SANE_NAME_SCAN_TL_Y, frame.top()},
        {SANE_NAME_SCAN_BR_X, frame.right()},
        {SANE_NAME_SCAN_BR_Y, frame.bottom()},
    };
    bool all = true;
    for (const auto &e : edges) {
        const Option opt = find_option(handle_, e.name);
        if (!opt.desc) {
            all = false;
            continue;
        }
        double value = e.inches;
        if (opt.desc->unit == SANE_UNIT_MM)
            value *= 25.4;
        else if (opt.desc->unit == SANE_UNIT_PIXEL)
            value *= dpi > 0 ? dpi : 1.0;
        all = write_number(handle_, opt, value) && all;
    }
    return all;
}

QRectF Scanner::frameInches() const
{
    if (!handle_)
        return {};
    if (worker_)
        return frame_; // the device belongs to the worker until the page ends
    const double dpi = resolution();
    const char *names[] = {SANE_NAME_SCAN_TL_X, SANE_NAME_SCAN_TL_Y, SANE_NAME_SCAN_BR_X,
                           SANE_NAME_SCAN_BR_Y};
    double v[4] = {};
    for (int i = 0; i < 4; ++i) {
        const Option opt = find_option(handle_, names[i]);
        if (!read_number(handle_, opt, v[i]))
            return {};
        if (opt.desc->unit == SANE_UNIT_MM)
            v[i] /= 25.4;
        else if (opt.desc->unit == SANE_UNIT_PIXEL && dpi > 0)
            v[i] /= dpi;
    }
    return QRectF(QPointF(v[0], v[1]), QPointF(v[2], v[3]));
}

double Scanner::resolution() const
{
    if (!handle_)
        return 0;
    if (worker_)
        return dpi_; // the device belongs to the worker until the page ends
    double dpi = 0;
    if (read_number(handle_, find_option(handle_, SANE_NAME_SCAN_RESOLUTION), dpi))
        return dpi;
    if (read_number(handle_, find_option(handle_, SANE_NAME_SCAN_X_RESOLUTION), dpi))
        return dpi;
    return 0;
}

bool Scanner::start()
{
    error_.clear();
    if (!handle_) {
        error_ = tr("The scanner is not open.");
        return false;
    }
    if (worker_) {
        error_ = tr("The scanner is busy.");
        return false;
    }
    cancel_requested_ = false;
    dpi_ = resolution();
    frame_ = frameInches();
    ++serial_;
    worker_ = std::make_unique<std::thread>(
        [this, serial = serial_, dpi = dpi_] { run_page(serial, dpi); });
    return true;
}

void Scanner::run_page(quint64 serial, double dpi)
{
    auto page = std::make_shared<Page>();
    page->serial = serial;
    page->dpi = dpi;
    SANE_Handle h = handle_;
    int outcome = Done;
    int last_percent = -1;
    qint64 read_total = 0;

    auto report = [this](int percent) {
        QMetaObject::invokeMethod(
            this, [this, percent] { emit progress(percent); }, Qt::QueuedConnection);
    };

    std::vector<SANE_Byte> buffer(64 * 1024);
    for (bool last = false; !last && outcome == Done;) {
        if (cancel_requested_) {
            outcome = Cancelled;
            break;
        }
        SANE_Status st = sane_start(h);
        if (cancel_requested_ || st == SANE_STATUS_CANCELLED) {
            outcome = Cancelled;
            break;
        }
        Page::Frame frame;
        if (st == SANE_STATUS_GOOD)
            st = sane_get_parameters(h, &frame.params);
        if (st != SANE_STATUS_GOOD) {
            page->message = status_text(st);
            outcome = Failed;
            break;
        }
        last = frame.params.last_frame;
        // Separate red, green and blue frames make three passes over the page.
        const int passes = frame.params.format == SANE_FRAME_RED ||
                                   frame.params.format == SANE_FRAME_GREEN ||
                                   frame.params.format == SANE_FRAME_BLUE
                               ? 3
                               : 1;
        const qint64 expected = frame.params.lines > 0 ? qint64(frame.params.bytes_per_line) *
                                                             frame.params.lines * passes
                                                       : 0;
        for (;;) {
            SANE_Int len = 0;
            st = sane_read(h, buffer.data(), SANE_Int(buffer.size()), &len);
            if (cancel_requested_ || st == SANE_STATUS_CANCELLED) {
                outcome = Cancelled;
                break;
            }
            if (st == SANE_STATUS_EOF)
                break;
            if (st != SANE_STATUS_GOOD) {
                page->message = status_text(st);
                outcome = Failed;
                break;
            }
            frame.data.append(reinterpret_cast<const char *>(buffer.data()), len);
            read_total += len;
            if (expected > 0) {
                const int percent = int(std::min<qint64>(99, read_total * 100 / expected));
                if (percent != last_percent) {
                    last_percent = percent;
                    report(percent);
                }
            }
        }
        page->frames.append(std::move(frame));
    }
    // Ends the operation after the last frame, on the way out of a failure,
    // or because the owner asked: always here, on the thread that read.
    sane_cancel(h);

    if (outcome == Done) {
        page->image = page_image(*page);
        if (page->image.isNull()) {
            page->message = tr("The scanner delivered no picture.");
            outcome = Failed;
        }
    }
    QMetaObject::invokeMethod(
        this, [this, page, outcome] { finish(page, outcome); }, Qt::QueuedConnection);
}

void Scanner::finish(std::shared_ptr<Page> page, int why)
{
    // A page of a scan that close() abandoned arrives after its worker is gone.
    if (!worker_ || page->serial != serial_)
        return;
    worker_->join();
    worker_.reset();
    if (why == Cancelled) {
        emit cancelled();
        return;
    }
    if (why == Failed) {
        error_ = page->message;
        emit failed(page->message);
        return;
    }
    if (page->dpi > 0) {
        const int dpm = int(std::nearbyint(page->dpi / 0.0254));
        page->image.setDotsPerMeterX(dpm);
        page->image.setDotsPerMeterY(dpm);
    }
    emit progress(100);
    emit imageReady(page->image);
}

void Scanner::cancel()
{
    // Only the worker touches the device while it reads: backends are not
    // safe against a second thread ending the operation under a sane_read
    // (the test backend then ends and joins its reader thread twice and
    // hangs). The worker sees the request when the read in hand returns.
    if (worker_)
        cancel_requested_ = true;
}

void Scanner::close()
{
    if (worker_) {
        cancel_requested_ = true;
        // At most one read of the device away: the worker cancels the
        // operation itself before it ends.
        worker_->join();
        worker_.reset();
    }
    if (handle_) {
        sane_close(handle_);
        handle_ = nullptr;
    }
    device_name_.clear();
    if (holds_sane_) {
        holds_sane_ = false;
        release_sane();
    }
}
