// The process's resident memory as the kernel reports it in /proc/self/status.
#pragma once

namespace bench {

struct ProcessMemory {
    long rssKb = 0; // VmRSS: resident now
    long hwmKb = 0; // VmHWM: the most ever resident
    long anonKb = 0; // RssAnon: heap and stacks
    long fileKb = 0; // RssFile: mapped files, the shared libraries above all

    static ProcessMemory current();
};

} // namespace bench
