/*
 * Answers the game's device questions from the running Linux system and hands links to an external
 * opener program. Memory size and system text are read once in the constructor and served from
 * members, while network state and the clock are queried on each call. Opening a link follows a
 * fixed order: collect finished openers, vet the link, locate the program, spawn it, then remember
 * its pid so a later call or the destructor can reap it. The quit flag is atomic and may cross
 * threads; the list of running openers has no lock.
 */
#include "engine/platform/DesktopDevice.h"

#include "engine/core/Log.h"
#include "engine/platform/UrlPolicy.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

// Reads to the end of the stream instead of asking for a size first, since files under /proc
// report a size of zero. A file that cannot be opened yields an empty string, which the callers
// treat as missing.
std::string readFile(const char* path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int readMemoryMB() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf() returns -1 on failure, so both values are checked first. The cast makes the
    // product 64-bit even where long is 32: 2097152 pages of 4096 bytes is 8 GiB.
    long long bytes = (pages > 0 && pageSize > 0) ? static_cast<long long>(pages) * pageSize : 0;
    if (bytes <= 0) {
        // Some containers hide the page count; the kernel's own table still has it.
        const std::string meminfo = readFile("/proc/meminfo");
        const std::size_t at = meminfo.find("MemTotal:");
        if (at != std::string::npos) {
            // The 9 skips the label "MemTotal:"; atoll() passes over the blanks and stops at the
            // unit. The figure is in kB, so 16384 becomes 16777216 bytes, which is 16 MB below.
            bytes = std::atoll(meminfo.c_str() + at + 9) * 1024LL;
        }
    }
    const long long mb = bytes / (1024LL * 1024LL);
    // Also catches a total under one megabyte, which divides down to 0; callers are promised a
    // figure above zero.
    if (mb <= 0) {
        log().warn("device: could not read the system memory size; reporting 1 MB");
        return 1;
    }
    return static_cast<int>(std::min<long long>(mb, INT_MAX));
}

// One os-release value: the text after "KEY=", unquoted, with its shell-style escapes undone.
std::string osReleaseValue(std::string_view osRelease, std::string_view key) {
    std::size_t lineStart = 0;
    while (lineStart < osRelease.size()) {
        std::size_t lineEnd = osRelease.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) {
            lineEnd = osRelease.size();
        }
        std::string_view line = osRelease.substr(lineStart, lineEnd - lineStart);
        // Advanced before the key test so that `continue` moves on to the next line. After a last
        // line without a newline it lands one past the end, which stops the loop.
        lineStart = lineEnd + 1;
        // The '=' must follow at once, so a longer key that merely begins with this one is
        // skipped. A line that is just the key gives an empty substr() here and is skipped too.
        if (!line.starts_with(key) || line.substr(key.size(), 1) != "=") {
            continue;
        }
        std::string_view raw = line.substr(key.size() + 1);
        // Needs two characters, so that a lone quote is not taken for both the opening and the
        // closing one, which would make size() - 2 wrap around.
        if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front()) {
            raw = raw.substr(1, raw.size() - 2);
        }
        std::string value;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // Drops the backslash and keeps the character after it, so a\"b becomes a"b. A
            // backslash at the very end has nothing to escape and stays.
            if (raw[i] == '\\' && i + 1 < raw.size()) {
                ++i;
            }
            value += raw[i];
        }
        return value;
    }
    return {};
}

} // namespace

DesktopDevice::DesktopDevice(std::string urlOpener)
    : m_urlOpener(std::move(urlOpener)), m_memoryMB(readMemoryMB()) {
    utsname names{};
    // If uname() fails the release is empty, and describeSystem() then leaves the version out.
    const std::string kernel = uname(&names) == 0 ? names.release : "";
    std::string osRelease = readFile("/etc/os-release");
    if (osRelease.empty()) {
        osRelease = readFile("/usr/lib/os-release");
    }
    m_operatingSystem = describeSystem(kernel, osRelease);
}

DesktopDevice::~DesktopDevice() {
    // No log lines here: the built-in device dies with the process's statics, possibly after the log.
    for (const auto& opener : m_runningOpeners) {
        // WNOHANG keeps shutdown from waiting for an opener that is still running.
        waitpid(opener.first, nullptr, WNOHANG);
    }
}

int DesktopDevice::systemMemoryMB() const {
    return m_memoryMB;
}

std::string DesktopDevice::operatingSystem() const {
    return m_operatingSystem;
}

RuntimePlatform DesktopDevice::platform() const {
    return RuntimePlatform::LinuxPlayer;
}

Reachability DesktopDevice::internetReachability() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        log().warn("device: cannot list network interfaces ({}); reporting no network",
                   std::error_code(errno, std::generic_category()).message());
        return Reachability::NotReachable;
    }
    bool reachable = false;
    for (const ifaddrs* entry = list; entry != nullptr && !reachable; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        // Loopback has to be excluded: it is normally up with an address even on a machine without
        // any network, and would make every answer "reachable".
        const bool usable =
            (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
        // Interfaces are listed once per address, and once more (AF_PACKET) for the link itself:
        // only an IP address means the game could talk to anything.
        const bool hasIp = entry->ifa_addr != nullptr &&
                           (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
        reachable = usable && hasIp;
    }
    // The list belongs to this function once getifaddrs() succeeds. The loop ends through its
    // condition rather than a return, so this one call covers both outcomes.
    freeifaddrs(list);
    return reachable ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
}

void DesktopDevice::vibrate() {
    log().info("vibrate: this desktop has no vibration motor");
}

bool DesktopDevice::openUrl(const std::string& url) {
    // Done before vetting, so even a call that refuses its link clears out finished openers.
    reapFinishedOpeners();
    if (!vetUrl(url, m_extraSchemes)) {
        return false;
    }
    // Resolving the program here gives a missing opener its own log message and gives
    // posix_spawn(), which does no PATH search, a usable path.
    const std::string opener = findOpener();
    if (opener.empty()) {
        log().warn("openUrl: '{}' is not installed; cannot open '{}'", printableForLog(m_urlOpener),
                   printableForLog(url));
        return false;
    }

    // The link is one argv element of a program started directly: no shell ever parses it, and a
    // vetted link starts with a letter, so the opener cannot mistake it for an option.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Keeps the opener from reading the terminal input meant for the game.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The browser must not inherit the game thread's blocked signals, and its own process group keeps
    // a Ctrl+C meant for the game from closing it.
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    sigset_t defaultSignals;
    sigemptyset(&defaultSignals);
    // An ignored signal stays ignored across exec, so SIGPIPE is put back to its default for the
    // opener whatever the game does with it.
    sigaddset(&defaultSignals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaultSignals);
    // Group 0 means a new process group whose id is the child's own pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    // The mask, defaults and group set above take effect only when their flags are given here.
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    // argv takes non-const char pointers, hence the local copies, which must live until
    // posix_spawn() returns. The program sees the configured name as argv[0], while the file run
    // is the resolved path.
    std::string programName = m_urlOpener;
    std::string argument = url;
    std::array<char*, 3> argv = {programName.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number itself instead of setting errno.
    const int error = posix_spawn(&pid, opener.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        log().warn("openUrl: could not start '{}' ({}); cannot open '{}'", printableForLog(opener),
                   std::error_code(error, std::generic_category()).message(), printableForLog(url));
        return false;
    }
    log().info("openUrl: opening '{}'", printableForLog(url));
    // The child's pid cannot be reused until it is waited for, so it stays valid as a key for
    // reapFinishedOpeners().
    m_runningOpeners.emplace_back(pid, printableForLog(url));
    return true;
}

bool DesktopDevice::allowScheme(std::string_view scheme) {
    return addAllowedScheme(m_extraSchemes, scheme);
}

void DesktopDevice::quit() {
    m_quitRequested.store(true);
    log().info("quit requested");
}

bool DesktopDevice::quitRequested() const {
    return m_quitRequested.load();
}

std::chrono::system_clock::time_point DesktopDevice::now() const {
    return std::chrono::system_clock::now();
}

std::string DesktopDevice::describeSystem(std::string_view kernelRelease, std::string_view osRelease) {
    std::string text = "Linux";
    // "6.1.0-18-amd64" -> "6.1": the part a player would recognise.
    std::size_t end = 0;
    int dots = 0;
    while (end < kernelRelease.size()) {
        const char c = kernelRelease[end];
        // The first dot is kept and the second ends the scan: in "6.1.0-18-amd64" it stops at
        // index 3. Any other non-digit ends it sooner, so "6-rc1" gives "6".
        if (c == '.' && ++dots == 2) {
            break;
        }
        if (c != '.' && (c < '0' || c > '9')) {
            break;
        }
        ++end;
    }
    std::string_view version = kernelRelease.substr(0, end);
    // A scan cut short right after a dot, as in "6.x", would otherwise leave "6.".
    while (version.ends_with('.')) {
        version.remove_suffix(1);
    }
    if (!version.empty()) {
        text += ' ';
        text += version;
    }
    const std::string name = osReleaseValue(osRelease, "NAME");
    // "Debian GNU/Linux" becomes "Debian". Without a space find() gives npos and substr() keeps
    // the whole name.
    const std::string distribution = name.substr(0, name.find(' '));
    if (!distribution.empty()) {
        text += ' ';
        text += distribution;
        // Looked up only once a name is known, so a version number never stands in the text
        // without its distribution.
        const std::string versionId = osReleaseValue(osRelease, "VERSION_ID");
        if (!versionId.empty()) {
            text += ' ';
            text += versionId;
        }
    }
    return text;
}

void DesktopDevice::reapFinishedOpeners() {
    std::erase_if(m_runningOpeners, [](const std::pair<pid_t, std::string>& opener) {
        int status = 0;
        const pid_t result = waitpid(opener.first, &status, WNOHANG);
        if (result == 0) {
            return false; // still running
        }
        // The status is meaningful only when waitpid() returned this pid; on an error it was not
        // filled in. Exit status 0 is dropped without a log line.
        if (result == opener.first && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            log().warn("openUrl: the opener failed for '{}' (exit status {})", opener.second,
                       WEXITSTATUS(status));
        } else if (result == opener.first && WIFSIGNALED(status)) {
            log().warn("openUrl: the opener was killed by signal {} for '{}'", WTERMSIG(status),
                       opener.second);
        }
        // Finished, or no longer ours to wait for (someone else reaped it): forget it either way.
        return true;
    });
}

std::string DesktopDevice::findOpener() const {
    const auto isProgram = [](const std::string& path) {
        struct stat info {};
        // Directories can pass the X_OK test as well, so the regular-file check is needed. stat()
        // follows symbolic links, so a link to a program counts.
        return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
    };
    if (m_urlOpener.empty()) {
        return {};
    }
    if (m_urlOpener.find('/') != std::string::npos) {
        return isProgram(m_urlOpener) ? m_urlOpener : std::string();
    }
    const char* pathVariable = std::getenv("PATH");
    // The default list serves only an unset PATH; one that is set but empty yields no candidates.
    const std::string_view path = pathVariable != nullptr ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        // An empty PATH entry means the working directory, which is no place to pick up programs from.
        const std::string_view directory = path.substr(start, end - start);
        if (!directory.empty()) {
            std::string candidate(directory);
            candidate += '/';
            candidate += m_urlOpener;
            if (isProgram(candidate)) {
                return candidate;
            }
        }
        // Steps over the colon. For "/a:/b" (size 5) the starts are 0, 3 and 6, and 6 ends the
        // loop.
        start = end + 1;
    }
    return {};
}

} // namespace engine
