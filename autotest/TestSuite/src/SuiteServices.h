// The suite's way to the services, set before main runs.
#ifndef AUTOTEST_SUITESERVICES_H
#define AUTOTEST_SUITESERVICES_H

#include "AT_ServiceManager.h"

extern AT_ServiceManager* xSrvMGR;

// Every test but the manual tunings starts with this pause.
const unsigned int kTestPauseUs = 1000000;

#endif
