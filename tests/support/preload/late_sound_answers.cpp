// Preloaded into a child process, this makes its sound server slow to answer:
// every drain asked with a call back into the caller (a sound output that has
// played all it was given) is answered 300 ms late, as on a machine too busy
// to run the sound library's thread at once. The answer is given as the
// library gives it, with the lock of the caller's main loop held.
// Only the library's functions are declared here: it needs no headers.
#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <thread>

extern "C" {
struct pa_context;
struct pa_stream;
struct pa_operation;
struct pa_mainloop_api;
struct pa_threaded_mainloop;
struct pa_proplist;
using pa_stream_success_cb_t = void (*)(pa_stream *, int, void *);
pa_context *pa_stream_get_context(const pa_stream *);
void pa_threaded_mainloop_lock(pa_threaded_mainloop *);
void pa_threaded_mainloop_unlock(pa_threaded_mainloop *);
}

namespace {

std::mutex g_lock;
// Which main loop runs each context, found as they are made.
std::map<pa_mainloop_api *, pa_threaded_mainloop *> g_loops;
std::map<pa_context *, pa_mainloop_api *> g_apis;

struct Late {
    pa_stream_success_cb_t callback;
    void *userdata;
    pa_stream *stream;
    pa_threaded_mainloop *loop;
};

void answered(pa_stream *, int success, void *data)
{
    auto *late = static_cast<Late *>(data);
    std::thread([late, success] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pa_threaded_mainloop_lock(late->loop);
        late->callback(late->stream, success, late->userdata);
        pa_threaded_mainloop_unlock(late->loop);
        delete late;
    }).detach();
}

template <typename F> F next(const char *name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

__attribute__((constructor)) void say_so()
{
    std::fprintf(stderr, "The sound server answers drains late in this process.\n");
}

} // namespace

extern "C" pa_mainloop_api *pa_threaded_mainloop_get_api(pa_threaded_mainloop *loop)
{
    static const auto real =
        next<pa_mainloop_api *(*)(pa_threaded_mainloop *)>("pa_threaded_mainloop_get_api");
    pa_mainloop_api *api = real(loop);
    const std::lock_guard<std::mutex> hold(g_lock);
    g_loops[api] = loop;
    return api;
}

extern "C" pa_context *pa_context_new_with_proplist(pa_mainloop_api *api, const char *name,
                                                    const pa_proplist *properties)
{
    static const auto real =
        next<pa_context *(*)(pa_mainloop_api *, const char *, const pa_proplist *)>(
            "pa_context_new_with_proplist");
    pa_context *context = real(api, name, properties);
    const std::lock_guard<std::mutex> hold(g_lock);
    g_apis[context] = api;
    return context;
}

extern "C" pa_operation *pa_stream_drain(pa_stream *stream, pa_stream_success_cb_t callback,
                                         void *userdata)
{
    static const auto real =
        next<pa_operation *(*)(pa_stream *, pa_stream_success_cb_t, void *)>("pa_stream_drain");
    pa_threaded_mainloop *loop = nullptr;
    if (callback && userdata) {
        const std::lock_guard<std::mutex> hold(g_lock);
        const auto api = g_apis.find(pa_stream_get_context(stream));
        if (api != g_apis.end() && g_loops.count(api->second))
            loop = g_loops[api->second];
    }
    if (!loop)
        return real(stream, callback, userdata);
    return real(stream, answered, new Late{callback, userdata, stream, loop});
}
