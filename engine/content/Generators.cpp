/*
 * Keeps generators by name in one map shared by the whole program, where adding under a used name
 * replaces the earlier entry.
 */
#include "engine/content/Generators.h"

namespace engine::content {
namespace {

// Created on first use, so registering during static initialisation works too.
std::map<std::string, Generator, std::less<>>& registry() {
    static std::map<std::string, Generator, std::less<>> generators;
    return generators;
}

} // namespace

void Generators::add(std::string name, Generator generator) {
    registry()[std::move(name)] = std::move(generator);
}

const Generator* Generators::find(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second;
}

const std::map<std::string, Generator, std::less<>>& Generators::all() {
    return registry();
}

} // namespace engine::content
