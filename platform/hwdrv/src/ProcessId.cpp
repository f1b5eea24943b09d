#include "ProcessId.h"

#include <unistd.h>

namespace hwdrv {

pid_t currentProcessId()
{
    return getpid();
}

}  // namespace hwdrv
