#pragma once
// `tarmac --check-content`: every content file read and built, every problem printed.
#include <filesystem>
#include <iosfwd>

namespace app {

/// Checks every .json content file under `folder` (empty: the shipped content folder) in a scratch
/// world, writes each problem as one line and then "content: N files, M problems" to `out`, and
/// returns the exit code: 1 when there is any problem, else 0. Needs app::registerAll first, so
/// every kind, prefab and generator the files name is known; opens no window.
int checkContent(const std::filesystem::path& folder, std::ostream& out);

} // namespace app
