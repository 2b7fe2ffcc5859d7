#pragma once
// The message of the error an action throws, for tests that hold a refusal
// to its exact text. Header-only: it records GoogleTest failures.

#include <exception>
#include <string>

#include <gtest/gtest.h>

namespace zv::test {

// Runs action and returns the message of the Error it throws; records a
// failure (and gives "") when it throws nothing or another kind of error.
template <typename Error, typename Action>
std::string MessageOf(Action&& action) {
    try {
        action();
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        return error.Message();
    } catch (const std::exception& other) {
        ADD_FAILURE() << "another error: " << other.what();
    }
    return {};
}

}  // namespace zv::test
