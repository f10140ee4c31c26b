#pragma once

// Runs a check as a user who is not root, for the behaviour a file's permissions give a normal user:
// the tests and CI run as root, who may write any file.

#include <filesystem>
#include <functional>
#include <string>

// Runs `check` in a child process as a user who is not root (nobody, when the tests run as root), with
// `folder` made that user's own; returns what the check found wrong, empty when nothing.
std::string AsNormalUser(const std::filesystem::path& folder, const std::function<std::string()>& check);
