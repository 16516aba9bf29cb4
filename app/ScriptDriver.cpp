#include "app/ScriptDriver.h"

#include "app/SceneDump.h"
#include "app/ScriptAdsCommands.h"
#include "app/ScriptInputCommands.h"
#include "app/ScriptNumbers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FakeDevice.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

namespace app {
namespace {

using engine::Preferences;
using engine::reflect::unquote;

/// The longest `seconds` or `until ... within` a script may ask for: a day of game time.
constexpr double kMaxScriptSeconds = 86400.0;

/// The scripted clock stays within these years. The span (about 230 years) is shorter than the
/// 292 years a nanosecond clock holds, so every step between two allowed times is representable.
constexpr int kEarliestYear = 1970;
constexpr int kLatestYear = 2199;
/// The same bounds as instants, a day wider so that any local time zone of those years fits.
constexpr std::chrono::system_clock::time_point kEarliestClock =
    std::chrono::sys_days{std::chrono::year{kEarliestYear} / std::chrono::January / 1} - std::chrono::days{1};
constexpr std::chrono::system_clock::time_point kLatestClock =
    std::chrono::sys_days{std::chrono::year{kLatestYear + 1} / std::chrono::January / 1} +
    std::chrono::days{1};

/// Parses YYYY-MM-DDTHH:MM:SS (every field its full width of digits) as a local wall-clock time
/// from kEarliestYear to kLatestYear. A date that does not exist (2023-02-30) is refused rather
/// than rolled over into the next month.
bool parseLocalTime(std::string_view s, std::chrono::system_clock::time_point& out) {
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') {
        return false;
    }
    const auto field = [s](size_t at, size_t width, int lo, int hi, int& v) {
        v = 0;
        for (size_t i = at; i < at + width; ++i) {
            if (s[i] < '0' || s[i] > '9') {
                return false;
            }
            v = v * 10 + (s[i] - '0');
        }
        return v >= lo && v <= hi;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (!field(0, 4, kEarliestYear, kLatestYear, y) || !field(5, 2, 1, 12, mo) || !field(8, 2, 1, 31, d) ||
        !field(11, 2, 0, 23, h) || !field(14, 2, 0, 59, mi) || !field(17, 2, 0, 59, sec)) {
        return false;
    }
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = sec;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // mktime rolls a day past the month's end into the next month; such a date was never valid.
    if (t == static_cast<std::time_t>(-1) || tm.tm_mday != d || tm.tm_mon != mo - 1) {
        return false;
    }
    out = std::chrono::system_clock::from_time_t(t);
    return true;
}

} // namespace

ScriptDriver::ScriptDriver(GameHost& host) : m_host(host) {
    addBuiltins();
    addInputCommands(*this);
    addAdsCommands(*this);
}

void ScriptDriver::addCommand(const std::string& word, Handler handler, bool expectation) {
    m_commands[word] = Command{std::move(handler), expectation};
}

void ScriptDriver::stepFrames(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) {
        m_host.frame();
    }
}

int ScriptDriver::runFile(const std::filesystem::path& file) {
    // A folder opens like a file and reads as nothing, which would pass as an empty script.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        std::cerr << "script: cannot read " << file.string() << ": it is a folder, not a script\n";
        return 2;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "script: cannot read " << file.string() << "\n";
        return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        std::cerr << "script: cannot read " << file.string() << ": the read failed\n";
        return 2;
    }
    return runText(ss.str(), file.string());
}

int ScriptDriver::runText(const std::string& text, const std::string& name) {
    engine::clearLogLines();
    int commands = 0;
    for (const ScriptLine& line : ScriptLine::parseScript(text)) {
        ++commands;
        const ScriptOutcome result = runLine(line);
        if (!result.ok) {
            std::cerr << fmt::format("{}:{}: failed: {}\n  expected: {}\n  found:    {}\n", name, line.number,
                                     line.text, result.expected, result.found);
            return 1;
        }
    }
    std::cout << fmt::format("{}: {} commands, every expectation held\n", name, commands);
    return 0;
}

ScriptOutcome ScriptDriver::runLine(const ScriptLine& line) {
    if (line.words.empty()) {
        return ScriptOutcome::pass();
    }
    // Two-word commands ("pref expect", "expect text") are handled inside their first word.
    auto it = m_commands.find(line.words[0]);
    if (it == m_commands.end()) {
        return ScriptOutcome::error(fmt::format("unknown command '{}'", line.words[0]));
    }
    return it->second.handler(*this, line);
}

// ---- resolution ---------------------------------------------------------------------------------

engine::Component* ScriptDriver::resolveTarget(std::string_view target, std::string& error) {
    std::string_view kind = target;
    std::string path;
    if (const size_t at = target.find('@'); at != std::string_view::npos) {
        kind = target.substr(0, at);
        path = unquote(target.substr(at + 1));
    }
    const engine::TypeInfo* type = engine::TypeRegistry::find(kind);
    if (type == nullptr) {
        error = fmt::format("no component kind '{}'", kind);
        return nullptr;
    }
    auto matches = [&](const engine::GameObject& o) -> engine::Component* {
        return engine::reflect::findComponentOn(const_cast<engine::GameObject*>(&o), *type);
    };
    if (!path.empty()) {
        engine::GameObject* o = world().findByPath(path);
        if (o == nullptr) {
            error = fmt::format("no object at '{}'", path);
            return nullptr;
        }
        engine::Component* c = matches(*o);
        if (c == nullptr) {
            error = fmt::format("no {} on '{}'", kind, path);
        }
        return c;
    }
    for (bool includeHidden : {false, true}) {
        engine::Component* found = nullptr;
        for (engine::GameObject* r : world().roots()) {
            r->visit(includeHidden, [&](const engine::GameObject& o) {
                if (!found && !o.destroyPending()) {
                    found = matches(o);
                }
                return found == nullptr;
            });
            if (found) {
                return found;
            }
        }
    }
    error = fmt::format("no {} in scene '{}'", kind, world().activeSceneName());
    return nullptr;
}

bool ScriptDriver::resolveField(std::string_view path, FieldRef& out, engine::Component** owner, std::string& error) {
    // TARGET may contain dots inside its @path, so try each split point from the left.
    for (size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.', dot + 1)) {
        std::string targetError;
        engine::Component* c = resolveTarget(path.substr(0, dot), targetError);
        if (c == nullptr) {
            error = targetError;
            continue;
        }
        if (owner) {
            *owner = c;
        }
        std::string_view rest = path.substr(dot + 1);
        const engine::TypeInfo* type = &c->typeInfo();
        void* base = c;
        const engine::FieldType* ft = nullptr;
        void* addr = nullptr;
        bool failed = false;
        while (!rest.empty() && !failed) {
            size_t end = 0;
            while (end < rest.size() && rest[end] != '.' && rest[end] != '[') {
                ++end;
            }
            const std::string name(rest.substr(0, end));
            rest.remove_prefix(end);
            if (!name.empty()) {
                if (ft == nullptr) {
                    const engine::FieldInfo* f = type->findField(name);
                    if (f == nullptr) {
                        error = fmt::format("{} has no field '{}'", type->name(), name);
                        failed = true;
                        break;
                    }
                    ft = f->type;
                    addr = f->locate(base);
                } else if (ft->kind() == engine::ValueKind::Record) {
                    const engine::FieldInfo* hit = nullptr;
                    for (const auto& f : *ft->fields()) {
                        if (f.name == name) {
                            hit = &f;
                        }
                    }
                    if (hit == nullptr) {
                        error = fmt::format("record has no field '{}'", name);
                        failed = true;
                        break;
                    }
                    ft = hit->type;
                    addr = hit->locate(addr);
                } else if (ft->kind() == engine::ValueKind::Component) {
                    engine::Component* next = ft->referencedComponent(addr);
                    if (next == nullptr) {
                        error = fmt::format("the reference before '{}' is empty", name);
                        failed = true;
                        break;
                    }
                    const engine::FieldInfo* f = next->typeInfo().findField(name);
                    if (f == nullptr) {
                        error = fmt::format("{} has no field '{}'", next->typeInfo().name(), name);
                        failed = true;
                        break;
                    }
                    ft = f->type;
                    addr = f->locate(next);
                } else {
                    error = fmt::format("'{}' is not a record or component reference", name);
                    failed = true;
                    break;
                }
            }
            if (!rest.empty() && rest.front() == '[') {
                const size_t close = rest.find(']');
                long long index = -1;
                if (close == std::string_view::npos || !engine::reflect::parseInt(rest.substr(1, close - 1), index) ||
                    ft == nullptr || ft->kind() != engine::ValueKind::List) {
                    error = fmt::format("bad index in '{}'", path);
                    failed = true;
                    break;
                }
                void* element = ft->element(addr, static_cast<size_t>(index));
                if (element == nullptr) {
                    error = fmt::format("index {} is past the end ({} elements)", index, ft->size(addr));
                    failed = true;
                    break;
                }
                addr = element;
                ft = ft->elementType();
                rest.remove_prefix(close + 1);
            }
            if (!rest.empty() && rest.front() == '.') {
                rest.remove_prefix(1);
            }
        }
        if (!failed && ft != nullptr) {
            out = {ft, addr};
            return true;
        }
        if (!failed) {
            error = fmt::format("no field named in '{}'", path);
        }
        return false;
    }
    if (error.empty()) {
        error = fmt::format("'{}' is not TARGET.field", path);
    }
    return false;
}

engine::GameObject* ScriptDriver::resolveObject(std::string_view objectText, std::string& error) {
    const std::string object = unquote(objectText);
    if (object.empty()) {
        error = "no object named";
        return nullptr;
    }
    if (object.front() == '#') {
        engine::GameObject* o = world().findWithTag(object.substr(1));
        if (o == nullptr) {
            error = fmt::format("no shown object tagged '{}'", object.substr(1));
        }
        return o;
    }
    // A path wins when such an object exists; then TARGET.field, then TARGET.
    if (engine::GameObject* o = world().findByPath(object)) {
        return o;
    }
    if (object.find('.') != std::string::npos) {
        FieldRef ref;
        std::string fieldError;
        if (resolveField(object, ref, nullptr, fieldError)) {
            engine::GameObject* o = ref.type->referencedObject(ref.address);
            if (o == nullptr) {
                error = fmt::format("'{}' refers to no object", object);
            }
            return o;
        }
        error = fieldError;
    }
    std::string targetError;
    if (engine::Component* c = resolveTarget(object, targetError)) {
        return &c->gameObject();
    }
    if (engine::GameObject* o = world().find(object)) {
        return o; // a unique name anywhere in the shown tree
    }
    if (error.empty()) {
        error = fmt::format("no object '{}'", object);
    }
    return nullptr;
}

// ---- the built-in commands ------------------------------------------------------------------------

void ScriptDriver::addBuiltins() {
    addCommand("frames", [](ScriptDriver& d, const ScriptLine& l) {
        long long n = 0;
        if (l.words.size() != 2) {
            return ScriptOutcome::error("frames N");
        }
        if (ScriptOutcome r = readWhole(l.words[1], "a number of frames", 0, LLONG_MAX, n); !r.ok) {
            return r;
        }
        d.stepFrames(n);
        return ScriptOutcome::pass();
    });
    addCommand("seconds", [](ScriptDriver& d, const ScriptLine& l) {
        double s = 0;
        if (l.words.size() != 2) {
            return ScriptOutcome::error("seconds S");
        }
        if (ScriptOutcome r = readNumber(l.words[1], "a number of seconds", 0.0, kMaxScriptSeconds, s);
            !r.ok) {
            return r;
        }
        const double frameNanos = static_cast<double>(d.host().options().frameNanos);
        d.stepFrames(static_cast<int64_t>(std::ceil(s * 1e9 / frameNanos - 1e-9)));
        return ScriptOutcome::pass();
    });
    addCommand("until", [](ScriptDriver& d, const ScriptLine& l) {
        double within = 30.0;
        std::string inner = l.restAfter(1);
        if (l.words.size() >= 4 && l.words[l.words.size() - 2] == "within") {
            if (ScriptOutcome r =
                    readNumber(l.words.back(), "a number of seconds", 0.0, kMaxScriptSeconds, within);
                !r.ok) {
                return r;
            }
            inner = inner.substr(0, inner.rfind("within"));
        }
        ScriptLine innerLine = parseLine(inner, l.number);
        if (innerLine.words.empty()) {
            return ScriptOutcome::error("until LINE [within S]");
        }
        auto it = d.m_commands.find(innerLine.words[0]);
        if (it == d.m_commands.end() || !it->second.expectation) {
            return ScriptOutcome::error(fmt::format("until needs an expectation, not '{}'", innerLine.words[0]));
        }
        const double frameNanos = static_cast<double>(d.host().options().frameNanos);
        const auto limit = static_cast<int64_t>(std::ceil(within * 1e9 / frameNanos));
        ScriptOutcome last = d.runLine(innerLine);
        for (int64_t i = 0; i < limit && !last.ok; ++i) {
            d.stepFrames(1);
            last = d.runLine(innerLine);
        }
        if (!last.ok) {
            last.found += fmt::format(" (still after {} s)", within);
        }
        return last;
    });
    addCommand(
        "scene",
        [](ScriptDriver& d, const ScriptLine& l) {
            if (l.words.size() != 2) {
                return ScriptOutcome::error("scene NAME");
            }
            const std::string want = unquote(l.words[1]);
            if (d.world().activeSceneName() == want) {
                return ScriptOutcome::pass();
            }
            return ScriptOutcome::fail("scene " + want, "scene " + d.world().activeSceneName());
        },
        true);
    addCommand("load", [](ScriptDriver& d, const ScriptLine& l) {
        if (l.words.size() != 2) {
            return ScriptOutcome::error("load NAME");
        }
        if (!d.world().loadScene(unquote(l.words[1]))) {
            return ScriptOutcome::error(fmt::format("no scene '{}' in the build list", unquote(l.words[1])));
        }
        d.stepFrames(1);
        return ScriptOutcome::pass();
    });
    addCommand("relaunch", [](ScriptDriver& d, const ScriptLine&) {
        d.host().relaunch();
        return ScriptOutcome::pass();
    });
    addCommand("call", [](ScriptDriver& d, const ScriptLine& l) {
        if (l.words.size() < 2) {
            return ScriptOutcome::error("call TARGET.operation [ARG]");
        }
        const std::string& target = l.words[1];
        const size_t dot = target.rfind('.');
        if (dot == std::string::npos) {
            return ScriptOutcome::error("call TARGET.operation [ARG]");
        }
        std::string error;
        engine::Component* c = d.resolveTarget(target.substr(0, dot), error);
        if (c == nullptr) {
            return ScriptOutcome::fail(target, error);
        }
        const std::string op = target.substr(dot + 1);
        const engine::OperationInfo* info = c->typeInfo().findOperation(op);
        if (info == nullptr) {
            return ScriptOutcome::fail(target, fmt::format("{} has no operation '{}'", c->typeInfo().name(), op));
        }
        const std::string arg = l.restAfter(2);
        if (info->arg != engine::ArgKind::None && arg.empty()) {
            return ScriptOutcome::error(fmt::format("{} needs an argument", op));
        }
        if (!info->call(*c, arg, error)) {
            return ScriptOutcome::fail(target + " " + arg, error);
        }
        return ScriptOutcome::pass();
    });
    addCommand("set", [](ScriptDriver& d, const ScriptLine& l) {
        if (l.words.size() < 3) {
            return ScriptOutcome::error("set TARGET.field VALUE");
        }
        FieldRef ref;
        std::string error;
        if (!d.resolveField(l.words[1], ref, nullptr, error)) {
            return ScriptOutcome::fail(l.words[1], error);
        }
        if (!ref.type->fromText(ref.address, l.restAfter(2), error)) {
            return ScriptOutcome::fail(l.restAfter(2), error);
        }
        return ScriptOutcome::pass();
    });
    addCommand(
        "expect",
        [](ScriptDriver& d, const ScriptLine& l) {
            if (l.words.size() < 3) {
                return ScriptOutcome::error("expect TARGET.field VALUE | shown OBJECT | hidden OBJECT | text OBJECT \"TEXT\" | log \"TEXT\"");
            }
            const std::string& what = l.words[1];
            std::string error;
            if (what == "shown" || what == "hidden") {
                engine::GameObject* o = d.resolveObject(l.restAfter(2), error);
                if (o == nullptr) {
                    return ScriptOutcome::fail(what + " " + l.restAfter(2), error);
                }
                const bool shown = o->activeInHierarchy();
                if (shown == (what == "shown")) {
                    return ScriptOutcome::pass();
                }
                return ScriptOutcome::fail(fmt::format("{} {}", what, o->path()), shown ? "shown" : "hidden");
            }
            if (what == "text") {
                if (l.words.size() < 4) {
                    return ScriptOutcome::error("expect text OBJECT \"TEXT\"");
                }
                engine::GameObject* o = d.resolveObject(l.words[2], error);
                if (o == nullptr) {
                    return ScriptOutcome::fail("text of " + l.words[2], error);
                }
                engine::Text* t = o->getComponent<engine::Text>();
                if (t == nullptr) {
                    t = o->getComponentInChildren<engine::Text>(true);
                }
                if (t == nullptr) {
                    return ScriptOutcome::fail("a text widget on " + o->path(), "none");
                }
                const std::string want = unquote(l.restAfter(3));
                if (t->text == want) {
                    return ScriptOutcome::pass();
                }
                return ScriptOutcome::fail(engine::reflect::quote(want), engine::reflect::quote(t->text));
            }
            if (what == "log") {
                const std::string want = unquote(l.restAfter(2));
                if (engine::logContains(want)) {
                    return ScriptOutcome::pass();
                }
                return ScriptOutcome::fail("a log line containing " + engine::reflect::quote(want), "none since the script started");
            }
            FieldRef ref;
            if (!d.resolveField(what, ref, nullptr, error)) {
                return ScriptOutcome::fail(what, error);
            }
            const std::string want = l.restAfter(2);
            if (ref.type->equalsText(ref.address, want)) {
                return ScriptOutcome::pass();
            }
            return ScriptOutcome::fail(what + " = " + want, ref.type->toText(ref.address));
        },
        true);
    addCommand(
        "pref",
        [](ScriptDriver&, const ScriptLine& l) {
            const auto& w = l.words;
            if (w.size() == 2 && w[1] == "delete-all") {
                Preferences::deleteAll();
                return ScriptOutcome::pass();
            }
            if (w.size() == 4 && w[1] == "expect" && w[2] == "missing") {
                const std::string key = unquote(w[3]);
                if (!Preferences::hasKey(key)) {
                    return ScriptOutcome::pass();
                }
                return ScriptOutcome::fail(key + " missing", key + " is stored");
            }
            if (w.size() < 5 || (w[1] != "set" && w[1] != "expect")) {
                return ScriptOutcome::error("pref set|expect int|float|string KEY VALUE, pref expect missing KEY, pref delete-all");
            }
            const bool set = w[1] == "set";
            const std::string& type = w[2];
            const std::string key = unquote(w[3]);
            const std::string value = l.restAfter(4);
            if (type == "int") {
                long long v = 0;
                if (ScriptOutcome r = readWhole(value, "an integer", INT_MIN, INT_MAX, v); !r.ok) {
                    return r;
                }
                if (set) {
                    Preferences::setInt(key, static_cast<int>(v));
                    return ScriptOutcome::pass();
                }
                const std::string found = Preferences::hasKey(key) ? std::to_string(Preferences::getInt(key)) : "missing";
                return found == std::to_string(v) ? ScriptOutcome::pass()
                                                  : ScriptOutcome::fail(fmt::format("{} = {}", key, v), found);
            }
            if (type == "float") {
                double v = 0;
                if (ScriptOutcome r = readNumber(value, "a number", -FLT_MAX, FLT_MAX, v); !r.ok) {
                    return r;
                }
                if (set) {
                    Preferences::setFloat(key, static_cast<float>(v));
                    return ScriptOutcome::pass();
                }
                if (Preferences::hasKey(key) && engine::reflect::nearlyEqual(Preferences::getFloat(key), v)) {
                    return ScriptOutcome::pass();
                }
                return ScriptOutcome::fail(fmt::format("{} = {}", key, v),
                                           Preferences::hasKey(key) ? fmt::format("{}", Preferences::getFloat(key)) : "missing");
            }
            if (type == "string") {
                const std::string v = unquote(value);
                if (set) {
                    Preferences::setString(key, v);
                    return ScriptOutcome::pass();
                }
                if (Preferences::hasKey(key) && Preferences::getString(key) == v) {
                    return ScriptOutcome::pass();
                }
                return ScriptOutcome::fail(fmt::format("{} = {}", key, engine::reflect::quote(v)),
                                           Preferences::hasKey(key) ? engine::reflect::quote(Preferences::getString(key)) : "missing");
            }
            return ScriptOutcome::error("pref type int, float or string");
        },
        true);
    auto showHide = [](bool show) {
        return [show](ScriptDriver& d, const ScriptLine& l) {
            std::string error;
            engine::GameObject* o = d.resolveObject(l.restAfter(1), error);
            if (o == nullptr) {
                return ScriptOutcome::fail(l.restAfter(1), error);
            }
            o->setActive(show);
            return ScriptOutcome::pass();
        };
    };
    addCommand("show", showHide(true));
    addCommand("hide", showHide(false));
    addCommand("touch", [](ScriptDriver& d, const ScriptLine& l) {
        if (l.words.size() < 4) {
            return ScriptOutcome::error("touch enter|stay|leave TARGET OBJECT");
        }
        engine::TriggerPhase phase{};
        if (l.words[1] == "enter") {
            phase = engine::TriggerPhase::Enter;
        } else if (l.words[1] == "stay") {
            phase = engine::TriggerPhase::Stay;
        } else if (l.words[1] == "leave") {
            phase = engine::TriggerPhase::Exit;
        } else {
            return ScriptOutcome::error("touch enter|stay|leave TARGET OBJECT");
        }
        std::string error;
        engine::Component* target = d.resolveTarget(l.words[2], error);
        if (target == nullptr) {
            return ScriptOutcome::fail(l.words[2], error);
        }
        engine::GameObject* other = d.resolveObject(l.restAfter(3), error);
        if (other == nullptr) {
            return ScriptOutcome::fail(l.restAfter(3), error);
        }
        auto* collider = other->getComponent<engine::Collider>();
        if (collider == nullptr) {
            return ScriptOutcome::fail("a collider on " + other->path(), "none");
        }
        d.world().sendTrigger(target->gameObject(), *collider, phase);
        return ScriptOutcome::pass();
    });
    addCommand("collide", [](ScriptDriver& d, const ScriptLine& l) {
        if (l.words.size() < 3) {
            return ScriptOutcome::error("collide TARGET OBJECT");
        }
        std::string error;
        engine::Component* target = d.resolveTarget(l.words[1], error);
        if (target == nullptr) {
            return ScriptOutcome::fail(l.words[1], error);
        }
        engine::GameObject* other = d.resolveObject(l.restAfter(2), error);
        if (other == nullptr) {
            return ScriptOutcome::fail(l.restAfter(2), error);
        }
        auto* collider = other->getComponent<engine::Collider>();
        if (collider == nullptr) {
            return ScriptOutcome::fail("a collider on " + other->path(), "none");
        }
        engine::Collision c;
        c.collider = collider;
        c.gameObject = collider->attachedBody() ? collider->attachedBody() : other;
        c.point = other->transform().position();
        d.world().sendCollision(target->gameObject(), c);
        return ScriptOutcome::pass();
    });
    addCommand("device", [](ScriptDriver& d, const ScriptLine& l) {
        engine::FakeDevice* dev = d.host().scriptedDevice();
        if (dev == nullptr) {
            return ScriptOutcome::error("device commands need a scripted run");
        }
        if (l.words.size() >= 2 && l.words[1] == "online") {
            dev->setInternetReachability(engine::Reachability::ViaLocalAreaNetwork);
        } else if (l.words.size() >= 2 && l.words[1] == "offline") {
            dev->setInternetReachability(engine::Reachability::NotReachable);
        } else if (l.words.size() == 3 && l.words[1] == "memory") {
            long long mb = 0;
            if (ScriptOutcome r = readWhole(l.words[2], "a memory size in MB", 1, INT_MAX, mb); !r.ok) {
                return r;
            }
            dev->setSystemMemoryMB(static_cast<int>(mb));
        } else if (l.words.size() >= 3 && l.words[1] == "os") {
            dev->setOperatingSystem(unquote(l.restAfter(2)));
        } else {
            return ScriptOutcome::error("device memory MB | device os \"TEXT\" | device online | device offline");
        }
        return ScriptOutcome::pass();
    });
    addCommand("clock", [](ScriptDriver& d, const ScriptLine& l) {
        engine::FakeDevice* dev = d.host().scriptedDevice();
        if (dev == nullptr) {
            return ScriptOutcome::error("clock commands need a scripted run");
        }
        if (l.words.size() == 3 && l.words[1] == "set") {
            std::chrono::system_clock::time_point t;
            if (!parseLocalTime(l.words[2], t)) {
                return ScriptOutcome::fail(
                    fmt::format("a local time YYYY-MM-DDTHH:MM:SS from {} to {}", kEarliestYear, kLatestYear),
                    fmt::format("'{}'", l.words[2]));
            }
            dev->setNow(t);
            return ScriptOutcome::pass();
        }
        if (l.words.size() == 3 && l.words[1] == "advance") {
            // The step may go back, but never past the years the clock can hold.
            using Seconds = std::chrono::duration<double>;
            const double now = Seconds(dev->now().time_since_epoch()).count();
            const double earliest = std::ceil(Seconds(kEarliestClock.time_since_epoch()).count() - now);
            const double latest = std::floor(Seconds(kLatestClock.time_since_epoch()).count() - now);
            double s = 0;
            if (ScriptOutcome r = readNumber(l.words[2], "a number of seconds", earliest, latest, s); !r.ok) {
                return r;
            }
            dev->advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(Seconds(s)));
            return ScriptOutcome::pass();
        }
        return ScriptOutcome::error("clock set YYYY-MM-DDTHH:MM:SS | clock advance SECONDS");
    });
    addCommand("dump", [](ScriptDriver& d, const ScriptLine&) {
        std::cout << dumpScene(d.world());
        return ScriptOutcome::pass();
    });
}

} // namespace app
