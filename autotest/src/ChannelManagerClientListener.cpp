/*
 * Prints the template event's number and two arguments to the console.
 */
#include "ChannelManagerClientListener.h"

#include <stdio.h>

void ChannelManagerClientListener::PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) {
    printf("notify(%d, %d, %d)\n", nEvt, ext1, ext2);
}
