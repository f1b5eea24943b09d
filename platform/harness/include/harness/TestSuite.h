// A test suite serves the commands of one command type.
#ifndef HARNESS_TESTSUITE_H
#define HARNESS_TESTSUITE_H

#include <harness/AT_Cmd.h>

class TestSuite {
public:
    TestSuite();
    // Runs the command's test; true is a pass.
    virtual bool ProcessATCommand(AT_CMD stCmd) = 0;
    virtual ~TestSuite();
};

#endif
