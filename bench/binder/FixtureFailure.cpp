#include <stdio.h>
#include <stdlib.h>

#include "BinderWorld.h"

namespace koral::test {

// A measurement whose world does not behave is not worth finishing.
void fixtureFailure(const std::string& what) {
    fprintf(stderr, "binder world: %s\n", what.c_str());
    abort();
}

}  // namespace koral::test
