#include <stdio.h>
#include <stdlib.h>

#include "BinderWorld.h"

namespace koral::test {

// A measurement whose world did not come up has no figure to print.
void fixtureFailure(const std::string& what) {
    fprintf(stderr, "agent_bench: %s\n", what.c_str());
    exit(1);
}

}  // namespace koral::test
