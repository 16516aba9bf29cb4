/*
 * Downloads texts and pictures on a libcurl worker thread and hands the results back to the main
 * thread. Starting a request keeps a WebRequest in m_pending and sends a Job with its id through
 * m_incoming to run(), where it is transferred, checked and, for a picture, decoded. The finished
 * Job waits in m_finished until beginFrame() matches it by id and finishes the WebRequest, so the
 * worker never touches a WebRequest. One mutex guards both queues and the stop flag, and the
 * worker must be joined before pending requests are cancelled.
 */
#include "engine/platform/WebRequest.h"

#include "engine/core/Log.h"
#include "engine/platform/Picture.h"
#include "engine/platform/UrlPolicy.h"

#include <SDL.h>
#include <SDL_image.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// ---- the worker ----

struct WebRequest::System::Worker {
    /// One transfer as the worker sees it; handed back to the main thread when finished.
    struct Job {
        // Key into System::m_pending, the only link between this job and its WebRequest.
        uint64_t id = 0;
        std::string url;
        Kind kind = Kind::Text;
        Limits limits;
        // Grows in write() to at most limits.maxBytes; after complete() it holds something only
        // for a successful text.
        std::string body;
        // Tells complete() that write() stopped the transfer over its size, since libcurl reports
        // just a general write error.
        bool tooLarge = false;
        std::string error;
        long responseCode = 0;
        int width = 0;
        int height = 0;
        // Rows from top to bottom without padding, width * 4 bytes each; filled only when a
        // picture decodes.
        std::vector<uint8_t> rgba;
        char curlError[CURL_ERROR_SIZE] = {};
    };

    Worker();
    ~Worker();
    void submit(std::unique_ptr<Job> job);
    std::vector<std::unique_ptr<Job>> takeFinished();

private:
    void run();
    CURL* makeEasy(Job& job);
    void complete(Job& job, CURLcode code);
    static size_t write(char* data, size_t size, size_t count, void* user);

    // Driven by the worker thread; the other thread only calls curl_multi_wakeup on it while the
    // worker runs, which libcurl permits.
    CURLM* m_multi = nullptr;
    // Guards m_incoming, m_finished and m_stop. A job's own fields need no lock, because a job is
    // owned by one queue or one thread at a time.
    std::mutex m_mutex;
    std::deque<std::unique_ptr<Job>> m_incoming;
    std::vector<std::unique_ptr<Job>> m_finished;
    bool m_stop = false;
    std::thread m_thread;
};

namespace {

// Each Worker calls this first; call_once makes a second caller wait until the first has finished
// the setup.
void initLibrariesOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Both must run before any worker thread touches the libraries.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    });
}

// Shared by every System, so ids stay unique across worlds; atomic so that worlds on different
// threads could draw from it.
std::atomic<uint64_t> g_nextId{1};

// Reads `bytes` bytes, at most 4, with the highest first: 0x01 0x2C gives 0x012C, which is 300.
// The caller must have checked that at + bytes lies within `b`.
uint32_t bigEndian(const std::string& b, size_t at, size_t bytes) {
    uint32_t v = 0;
    for (size_t i = 0; i < bytes; ++i) {
        // The cast to uint8_t keeps a byte of 0x80 or more from being sign-extended and setting
        // all the higher bits.
        v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    }
    return v;
}

/// What a picture's header says, read before any pixel is decoded.
struct PictureHeader {
    bool png = false; ///< PNG, else JPEG
    uint32_t width = 0;
    uint32_t height = 0;
};

/// Reads the format and size from the first bytes of a PNG (the IHDR chunk) or a JPEG (its first
/// start-of-frame segment). Only these two are accepted: their size is known before decoding, so a
/// small file declaring an enormous picture is refused without the memory and time it would cost.
bool readPictureHeader(const std::string& b, PictureHeader& out, std::string& error) {
    static constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
    if (b.size() >= 8 && b.compare(0, 8, kPngSignature, 8) == 0) {
        // The 8 signature bytes are followed by a 4-byte chunk length, the chunk name at 12, the
        // width at 16 and the height at 20, so 24 bytes are needed.
        if (b.size() < 24 || b.compare(12, 4, "IHDR") != 0) {
            error = "not a picture: the PNG header is cut short";
            return false;
        }
        out = {true, bigEndian(b, 16, 4), bigEndian(b, 20, 4)};
        return true;
    }
    if (b.size() >= 2 && static_cast<uint8_t>(b[0]) == 0xFF && static_cast<uint8_t>(b[1]) == 0xD8) {
        size_t at = 2;
        // Walks the segments; at the top of each turn `at` should stand on the 0xFF of a marker.
        // Anything else ends the walk with the error below.
        while (at < b.size()) {
            if (static_cast<uint8_t>(b[at]) != 0xFF) {
                break;
            }
            while (at < b.size() && static_cast<uint8_t>(b[at]) == 0xFF) {
                ++at; // fill bytes may pad a marker
            }
            if (at >= b.size()) {
                break;
            }
            const uint8_t marker = static_cast<uint8_t>(b[at++]);
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
                continue; // markers without a length
            }
            // Also stops when the two length bytes are missing, so the read below stays inside the
            // body.
            if (marker == 0xD9 || marker == 0xDA || at + 2 > b.size()) {
                break; // the image data starts (or ends) before any frame size
            }
            const size_t length = bigEndian(b, at, 2);
            // Start of frame: every 0xC0..0xCF but the table and arithmetic-coding markers.
            const bool frame =
                marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                // From `at` a frame holds the length (2 bytes), the sample precision (1), the
                // height (2) and the width (2): 7 bytes, with the height at +3 and the width at
                // +5.
                if (length < 7 || at + 7 > b.size()) {
                    break;
                }
                out = {false, bigEndian(b, at + 5, 2), bigEndian(b, at + 3, 2)};
                return true;
            }
            // The length counts its own two bytes, so less than 2 is malformed, and 0 would leave
            // `at` where it is.
            if (length < 2) {
                break;
            }
            // Lands on the next marker: after FF E0 00 10, `at` is on the 00, and adding 16 skips
            // the length and its 14 data bytes.
            at += length;
        }
        error = "not a picture: no frame size in the JPEG header";
        return false;
    }
    error = "not a picture: only PNG and JPEG pictures are accepted";
    return false;
}

} // namespace

WebRequest::System::Worker::Worker() {
    initLibrariesOnce();
    m_multi = curl_multi_init();
    // Started last, because run() uses m_multi at once.
    m_thread = std::thread([this] { run(); });
}

WebRequest::System::Worker::~Worker() {
    {
        std::lock_guard lock(m_mutex);
        // The flag is set before the wakeup, so the woken worker sees it. The join must come
        // before the cleanup, since run() still removes its handles from m_multi on the way out.
        m_stop = true;
    }
    curl_multi_wakeup(m_multi);
    m_thread.join();
    curl_multi_cleanup(m_multi);
}

void WebRequest::System::Worker::submit(std::unique_ptr<Job> job) {
    {
        std::lock_guard lock(m_mutex);
        m_incoming.push_back(std::move(job));
    }
    // A wakeup sent while the worker is not polling makes its next poll return at once, so a job
    // queued just before the worker goes to sleep is not delayed.
    curl_multi_wakeup(m_multi);
}

std::vector<std::unique_ptr<WebRequest::System::Worker::Job>> WebRequest::System::Worker::takeFinished() {
    std::lock_guard lock(m_mutex);
    std::vector<std::unique_ptr<Job>> out;
    // Swapping empties the shared list and holds the lock only briefly; the caller then owns the
    // jobs.
    out.swap(m_finished);
    return out;
}

size_t WebRequest::System::Worker::write(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never passes the limit: with 65000 bytes held and a
    // limit of 65536, a chunk of 1000 is refused whole.
    if (job->body.size() + n > job->limits.maxBytes) {
        job->tooLarge = true;
        return 0; // makes libcurl stop with CURLE_WRITE_ERROR
    }
    job->body.append(data, n);
    return n;
}

// libcurl keeps pointers to `job`, its error buffer and its body, so the job must stay at one
// address until the handle is cleaned up. Moving the unique_ptr that owns it is fine. Returns null
// when no handle can be made.
CURL* WebRequest::System::Worker::makeEasy(Job& job) {
    CURL* e = curl_easy_init();
    if (e == nullptr) {
        return nullptr;
    }
    curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &job);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.curlError);
    // Keeps libcurl from using signals for timeouts, which would be unsuitable off the main
    // thread.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(job.limits.timeoutMs));
    // Refuses early when the server declares a size over the limit; write() covers bodies whose
    // size is not known beforehand.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.limits.maxBytes));
    // Without this a 404 page would arrive as a successful body.
    curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Tarmac/0.1");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
    return e;
}

void WebRequest::System::Worker::complete(Job& job, CURLcode code) {
    // Tested first, because a stop made by write() also arrives as an error code and would get a
    // less useful message.
    if (job.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        job.error = "larger than " + std::to_string(job.limits.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        // The buffer holds the more specific message but may be empty; then the general text for
        // the code is used.
        job.error = job.curlError[0] ? job.curlError : curl_easy_strerror(code);
    }
    if (!job.error.empty()) {
        job.body.clear();
        return;
    }
    if (job.kind == Kind::Text) {
        return;
    }
    PictureHeader header;
    if (!readPictureHeader(job.body, header, job.error)) {
        job.body.clear();
        return;
    }
    // A negative limit becomes 0 here; cast directly it would turn into a huge unsigned number and
    // let every picture through.
    const auto side = static_cast<uint32_t>(std::max(job.limits.maxPictureSide, 0));
    if (header.width == 0 || header.height == 0) {
        job.error = "not a picture: the header declares " + std::to_string(header.width) + " x " +
                    std::to_string(header.height);
        job.body.clear();
        return;
    }
    if (header.width > side || header.height > side) {
        job.error = "picture of " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                    " is larger than " + std::to_string(job.limits.maxPictureSide) + " a side";
        job.body.clear();
        return;
    }
    // The decoder of the format the header named, so the size checked above is the size decoded.
    SDL_RWops* rw = SDL_RWFromConstMem(job.body.data(), static_cast<int>(job.body.size()));
    SDL_Surface* decoded = nullptr;
    if (rw != nullptr) {
        decoded = header.png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
        // The loaders leave the stream open, so it is closed here whether or not decoding
        // succeeded.
        SDL_RWclose(rw);
    }
    if (decoded == nullptr) {
        job.error = std::string("not a picture: ") + SDL_GetError();
        job.body.clear();
        return;
    }
    if (decoded->w > job.limits.maxPictureSide || decoded->h > job.limits.maxPictureSide) {
        // The header said otherwise; kept as a second guard.
        job.error = "picture of " + std::to_string(decoded->w) + " x " + std::to_string(decoded->h) +
                    " is larger than " + std::to_string(job.limits.maxPictureSide) + " a side";
        SDL_FreeSurface(decoded);
        job.body.clear();
        return;
    }
    // RGBA32 means the bytes R, G, B, A in memory order on every platform, whatever layout the
    // decoder chose.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (rgba == nullptr) {
        job.error = std::string("picture could not be converted: ") + SDL_GetError();
        job.body.clear();
        return;
    }
    job.width = rgba->w;
    job.height = rgba->h;
    // Copied row by row because the surface's pitch may include padding: at width 3 a row is 12
    // bytes, while the pitch may be larger.
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    job.rgba.resize(row * static_cast<size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(job.rgba.data() + row * static_cast<size_t>(y),
                    static_cast<const uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y),
                    row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    job.body.clear();
}

// The worker's loop: take new jobs, move the transfers on, hand over what is done, sleep. libcurl
// calls write() from here, and complete() decodes here, outside the lock, so the main thread need
// not wait for a decode.
void WebRequest::System::Worker::run() {
    // Owns the jobs in transfer, keyed by their handle; this keeps the addresses given to libcurl
    // valid.
    std::map<CURL*, std::unique_ptr<Job>> active;
    for (;;) {
        std::deque<std::unique_ptr<Job>> fresh;
        {
            std::lock_guard lock(m_mutex);
            if (m_stop) {
                break;
            }
            fresh.swap(m_incoming);
        }
        for (auto& job : fresh) {
            CURL* e = makeEasy(*job);
            if (e == nullptr || curl_multi_add_handle(m_multi, e) != CURLM_OK) {
                // The job still goes to m_finished, so its request ends with an error instead of
                // waiting forever.
                job->error = "could not start the transfer";
                if (e) {
                    curl_easy_cleanup(e);
                }
                std::lock_guard lock(m_mutex);
                m_finished.push_back(std::move(job));
                continue;
            }
            active.emplace(e, std::move(job));
        }
        int running = 0;
        curl_multi_perform(m_multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
            if (msg->msg != CURLMSG_DONE) {
                continue;
            }
            // Handle and result are copied out first, as the message is no longer valid once the
            // handle is removed.
            CURL* e = msg->easy_handle;
            const CURLcode code = msg->data.result;
            auto it = active.find(e);
            if (it == active.end()) {
                continue;
            }
            std::unique_ptr<Job> job = std::move(it->second);
            active.erase(it);
            curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &job->responseCode);
            curl_multi_remove_handle(m_multi, e);
            curl_easy_cleanup(e);
            complete(*job, code);
            std::lock_guard lock(m_mutex);
            m_finished.push_back(std::move(job));
        }
        // Sleeps until a socket is ready, a submit or stop wakes it, or a timeout is due.
        curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
    }
    // Transfers cut off by a stop: their handles are released while the jobs they point into still
    // exist. These jobs are not reported; the System destructor cancels their requests.
    for (auto& [e, job] : active) {
        curl_multi_remove_handle(m_multi, e);
        curl_easy_cleanup(e);
    }
    // SDL keeps this thread's error text in its own thread storage, which it frees only on request.
    SDL_TLSCleanup();
}

// ---- the system ----

WebRequest::System::System() : m_worker(std::make_unique<Worker>()) {}

WebRequest::System::~System() {
    m_worker.reset(); // joins the thread: nothing touches the jobs after this
    // Covers unstarted and running requests, and those completed but not yet collected by
    // beginFrame().
    for (auto& [id, request] : m_pending) {
        request->finish("cancelled", 0, {}, nullptr, false);
    }
}

std::shared_ptr<WebRequest> WebRequest::System::start(std::string url, Kind kind, Limits limits) {
    auto request = std::make_shared<WebRequest>(url, kind);
    auto job = std::make_unique<Worker::Job>();
    job->id = g_nextId++;
    job->url = std::move(url);
    job->kind = kind;
    job->limits = limits;
    // Keeps the request alive even if the caller drops its pointer. It is registered before
    // submit(), so the id is known whenever the job comes back.
    m_pending.emplace(job->id, request);
    m_worker->submit(std::move(job));
    return request;
}

void WebRequest::System::beginFrame(World&) {
    for (auto& job : m_worker->takeFinished()) {
        auto it = m_pending.find(job->id);
        if (it == m_pending.end()) {
            continue;
        }
        std::shared_ptr<WebRequest> request = std::move(it->second);
        // Removed before finish(), so callbacks may start new requests without disturbing this
        // lookup, and inFlight() no longer counts this one. The local pointer keeps the request
        // alive meanwhile.
        m_pending.erase(it);
        std::shared_ptr<Picture> picture;
        if (job->error.empty() && job->kind == Kind::Picture) {
            picture = std::make_shared<Picture>();
            picture->name = job->url;
            picture->width = job->width;
            picture->height = job->height;
            picture->rgba = std::move(job->rgba);
            picture->markChanged();
        }
        request->finish(std::move(job->error), job->responseCode, std::move(job->body), std::move(picture),
                        true);
    }
}

// ---- the request ----

std::shared_ptr<WebRequest> WebRequest::send(std::string url, Kind kind, Limits limits) {
    World* world = World::current();
    auto* system = world ? world->system<System>() : nullptr;
    if (system == nullptr) {
        auto failed = std::make_shared<WebRequest>(std::move(url), kind);
        failed->finish("this world has no web request service", 0, {}, nullptr, false);
        return failed;
    }
    return system->start(std::move(url), kind, limits);
}

std::shared_ptr<WebRequest> WebRequest::getText(std::string url, Limits limits) {
    return send(std::move(url), Kind::Text, limits);
}

std::shared_ptr<WebRequest> WebRequest::getPicture(std::string url, Limits limits) {
    return send(std::move(url), Kind::Picture, limits);
}

// Stores the outcome before any callback runs, so callbacks see the complete result. With `notify`
// false, the waiting callbacks are dropped without being called.
void WebRequest::finish(std::string error, long responseCode, std::string text,
                        std::shared_ptr<Picture> picture, bool notify) {
    m_done = true;
    m_error = std::move(error);
    m_responseCode = responseCode;
    m_text = std::move(text);
    m_picture = std::move(picture);
    if (!m_error.empty()) {
        log().info("web request '{}' failed: {}", printableForLog(m_url), printableForLog(m_error));
    }
    std::vector<std::function<void(WebRequest&)>> callbacks;
    // Emptying the member first means each callback runs once. An onDone() call from inside a
    // callback finds m_done set and runs at once, leaving this loop's list alone.
    callbacks.swap(m_onDone);
    if (!notify) {
        return;
    }
    for (auto& fn : callbacks) {
        fn(*this);
    }
}

void WebRequest::onDone(std::function<void(WebRequest&)> fn) {
    if (!fn) {
        return;
    }
    if (m_done) {
        fn(*this);
        return;
    }
    m_onDone.push_back(std::move(fn));
}

WaitAwaiter WebRequest::wait() const {
    // The condition holds a shared pointer, so the request outlives the wait even if its other
    // owners let go. This needs the request to be owned by a shared_ptr already, as send() and
    // start() ensure.
    return wait_until([self = shared_from_this()] { return self->isDone(); });
}

} // namespace engine
