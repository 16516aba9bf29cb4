#pragma once
// Registered generators: C++ that builds what is better computed than listed (a road grid, the
// pieces of a stunt course), called by name from content files with parameters.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace engine::content {

class Params;

/// What a generator is handed: the world, the object the call sits on (it builds below it, or
/// adds components to it), and the call's parameters. The call runs inside a construction scope.
struct GeneratorCall {
    World& world;
    GameObject& target;
    const Params& params;
};

/// Builds into `call.target`; reports problems through `call.params` (problem()), and returns false
/// when what it built is unusable (the build then leaves the whole file's content out).
using Generator = std::function<bool(const GeneratorCall& call)>;

class Generators {
public:
    /// Registers (or replaces) the generator called `name`. Called from the register functions at
    /// start-up.
    static void add(std::string name, Generator generator);
    /// The generator called `name`, or null.
    static const Generator* find(std::string_view name);
    static const std::map<std::string, Generator, std::less<>>& all();
};

} // namespace engine::content
