/*
 * Loads libcurl at run time and hands out a table of its functions. The first call to the accessor
 * at the bottom runs the loader, which opens the library, fills the table one symbol at a time and
 * then starts libcurl. The outcome, good or bad, is kept in one static record, so later callers
 * get the same table or the same error text without another attempt.
 */
#include "services/http/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace Services {

namespace {

struct Loaded {
    CurlLibrary functions;
    bool ok = false;
    std::string error;
};

template <class Fn>
bool Bind(void* handle, const char* name, Fn& slot, std::string& error) {
    // The slot's own type supplies the signature for the cast, so the name passed in must match
    // the slot. The error text is written only while still empty, so it names the first missing
    // function even when several are absent.
    slot = reinterpret_cast<Fn>(dlsym(handle, name));
    if (!slot && error.empty()) error = std::string("the network library has no ") + name + " (too old)";
    return slot != nullptr;
}

Loaded Load() {
    Loaded out;
    // The run-time name of the library the build was made against: its interface, not a file path.
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror hands over the pending message and clears it, so it is read once into a
        // variable; it may be null, hence the fallback text.
        const char* why = dlerror();
        out.error = std::string("the network library (libcurl.so.4) could not be loaded: ") +
                    (why ? why : "not found");
        return out;
    }
    CurlLibrary& f = out.functions;
    // &= on a bool does not short-circuit, so a missing function does not stop the remaining
    // lookups.
    bool all = true;
    all &= Bind(handle, "curl_global_init", f.global_init, out.error);
    all &= Bind(handle, "curl_easy_strerror", f.easy_strerror, out.error);
    all &= Bind(handle, "curl_easy_init", f.easy_init, out.error);
    all &= Bind(handle, "curl_easy_reset", f.easy_reset, out.error);
    all &= Bind(handle, "curl_easy_setopt", f.easy_setopt, out.error);
    all &= Bind(handle, "curl_easy_getinfo", f.easy_getinfo, out.error);
    all &= Bind(handle, "curl_easy_cleanup", f.easy_cleanup, out.error);
    all &= Bind(handle, "curl_slist_append", f.slist_append, out.error);
    all &= Bind(handle, "curl_slist_free_all", f.slist_free_all, out.error);
    all &= Bind(handle, "curl_multi_init", f.multi_init, out.error);
    all &= Bind(handle, "curl_multi_add_handle", f.multi_add_handle, out.error);
    all &= Bind(handle, "curl_multi_remove_handle", f.multi_remove_handle, out.error);
    all &= Bind(handle, "curl_multi_perform", f.multi_perform, out.error);
    all &= Bind(handle, "curl_multi_info_read", f.multi_info_read, out.error);
    all &= Bind(handle, "curl_multi_timeout", f.multi_timeout, out.error);
    all &= Bind(handle, "curl_multi_poll", f.multi_poll, out.error);
    all &= Bind(handle, "curl_multi_wakeup", f.multi_wakeup, out.error);
    all &= Bind(handle, "curl_multi_cleanup", f.multi_cleanup, out.error);
    all &= Bind(handle, "curl_url", f.url, out.error);
    all &= Bind(handle, "curl_url_cleanup", f.url_cleanup, out.error);
    all &= Bind(handle, "curl_url_set", f.url_set, out.error);
    all &= Bind(handle, "curl_url_get", f.url_get, out.error);
    all &= Bind(handle, "curl_free", f.release, out.error);
    if (!all) return out;  // kept mapped: a half-bound table is never handed out
    // libcurl needs its global setup before its other functions are used. Doing it inside the
    // one-time load also keeps two threads from running it at once.
    if (f.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        out.error = "the network library could not start";
        return out;
    }
    out.ok = true;
    return out;
}

}  // namespace

const CurlLibrary* Curl(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    // A second thread arriving during the load waits here until it has finished, so the reads of
    // the record below need no lock.
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.ok) {
        if (error) *error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace Services
