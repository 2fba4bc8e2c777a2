#include "bench/ProcessMemory.h"

#include <cstdio>
#include <cstring>

namespace bench {

ProcessMemory ProcessMemory::current()
{
    ProcessMemory memory;
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return memory;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        long value = 0;
        if (std::sscanf(line, "VmRSS: %ld", &value) == 1)
            memory.rssKb = value;
        else if (std::sscanf(line, "VmHWM: %ld", &value) == 1)
            memory.hwmKb = value;
        else if (std::sscanf(line, "RssAnon: %ld", &value) == 1)
            memory.anonKb = value;
        else if (std::sscanf(line, "RssFile: %ld", &value) == 1)
            memory.fileKb = value;
    }
    std::fclose(status);
    return memory;
}

} // namespace bench
