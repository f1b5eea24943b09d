/*
 * Turns a fixture's expired wait into a non-fatal failure, so the caller still returns.
 */
#include <gtest/gtest.h>

#include "BinderWorld.h"

namespace koral::test {

void fixtureFailure(const std::string& what) { ADD_FAILURE() << what; }

}  // namespace koral::test
