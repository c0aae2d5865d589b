// Preloaded (LD_PRELOAD) into the program by tests that need it to stop while
// a hidden temporary file of its own exists: fsync() of a "*.tmp" file never
// returns, as on a disk that stops answering. Every other fsync() is the C
// library's. The program then ends only on a signal, the case under test.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

extern "C" int fsync(int fd)
{
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length > 4) {
        target[length] = '\0';
        if (std::strcmp(target + length - 4, ".tmp") == 0)
            for (;;)
                ::pause();
    }
    using Fsync = int (*)(int);
    static const Fsync real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}
