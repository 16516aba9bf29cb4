#pragma once
// Downloads of texts and pictures (cross-promotion artwork and links): libcurl on a worker thread,
// bounded in time and size, finished on the main thread.
#include "engine/core/Routine.h"
#include "engine/core/World.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Picture;

/// One GET of a text or a picture, made with getText / getPicture and shared by whoever waits for
/// it. It runs on the world's WebRequest::System worker thread and is finished on the main thread in
/// that system's beginFrame, so every accessor and callback is main-thread only.
///
/// Addresses may be http, https or file (file:// serves the bundled default files); redirects may
/// lead only to http or https. A request fails on a transport error, a timeout, an HTTP status of
/// 400 or more, a body over its size limit, or (pictures) a body that is not a decodable PNG or JPEG
/// picture or whose header declares more than the side limit (refused before any pixel is decoded).
/// Failures are logged once with the address and the reason.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    /// What the body is turned into.
    enum class Kind {
        Text,    ///< the body as text
        Picture, ///< the body decoded (PNG or JPEG) into an RGBA picture
    };
    /// Bounds every request carries.
    struct Limits {
        int timeoutMs = 10000;       ///< whole transfer, connection included
        size_t maxBytes = 64 * 1024; ///< body size; larger bodies fail
        int maxPictureSide = 4096;   ///< pictures: widest or tallest accepted, pixels
    };
    /// Limits for a text (a link): 10 s, 64 KiB.
    static Limits textLimits() { return {}; }
    /// Limits for a picture: 10 s, 4 MiB, 4096 pixels a side.
    static Limits pictureLimits() { return {10000, 4 * 1024 * 1024, 4096}; }

    /// Starts a GET of `url` for its text. Without a WebRequest::System in the current world the
    /// request is done at once, failed, with a log line.
    static std::shared_ptr<WebRequest> getText(std::string url, Limits limits = textLimits());
    /// Starts a GET of `url` for a picture; as getText otherwise.
    static std::shared_ptr<WebRequest> getPicture(std::string url, Limits limits = pictureLimits());

    /// The address as given.
    const std::string& url() const { return m_url; }
    /// Text or picture, as started.
    Kind kind() const { return m_kind; }
    /// True once finished, with success or not.
    bool isDone() const { return m_done; }
    /// True once finished with success.
    bool succeeded() const { return m_done && m_error.empty(); }
    /// Why it failed (empty while running and on success).
    const std::string& error() const { return m_error; }
    /// The HTTP status of the last response (0 for file:// and when none came).
    long responseCode() const { return m_responseCode; }
    /// Text requests: the body; empty on failure.
    const std::string& text() const { return m_text; }
    /// Picture requests: the decoded picture; null on failure.
    const std::shared_ptr<Picture>& picture() const { return m_picture; }

    /// Runs `fn` on the main thread when the request is done (at once if it already is).
    void onDone(std::function<void(WebRequest&)> fn);
    /// For routines: `co_await request->wait();` resumes in the first frame after it is done.
    WaitAwaiter wait() const;

    /// The worker thread and the delivery of finished requests, one per world. Its destructor stops
    /// the worker; requests still running are then done, failed ("cancelled"), without callbacks.
    class System final : public WorldSystem {
    public:
        /// Starts the worker thread (and, once per process, libcurl and the picture decoders).
        System();
        /// See the class comment: stops and joins the worker.
        ~System() override;
        System(const System&) = delete;
        System& operator=(const System&) = delete;

        /// Step 1 of the frame: finishes the requests the worker completed, in completion order.
        void beginFrame(World& world) override;
        /// Starts a request on the worker.
        std::shared_ptr<WebRequest> start(std::string url, Kind kind, Limits limits);
        /// Requests started and not yet finished.
        size_t inFlight() const { return m_pending.size(); }

        /// The thread and its transfers (private to WebRequest.cpp).
        struct Worker;

    private:
        std::unique_ptr<Worker> m_worker;
        std::map<uint64_t, std::shared_ptr<WebRequest>> m_pending;
    };

    /// Made by System::start and getText / getPicture only.
    WebRequest(std::string url, Kind kind) : m_url(std::move(url)), m_kind(kind) {}

private:
    static std::shared_ptr<WebRequest> send(std::string url, Kind kind, Limits limits);
    void finish(std::string error, long responseCode, std::string text, std::shared_ptr<Picture> picture,
                bool notify);

    std::string m_url;
    Kind m_kind;
    bool m_done = false;
    std::string m_error;
    long m_responseCode = 0;
    std::string m_text;
    std::shared_ptr<Picture> m_picture;
    std::vector<std::function<void(WebRequest&)>> m_onDone;
};

} // namespace engine
