/*
 * Empty out-of-line constructor and destructor of the suite interface.
 */
#include <harness/TestSuite.h>

TestSuite::TestSuite() {}

TestSuite::~TestSuite() {}
