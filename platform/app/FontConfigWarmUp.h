#pragma once

#include <thread>

namespace pdv {

// Reading the system's font configuration (every file under /etc/fonts and the
// font caches) is a fifth of building the window, and it needs nothing the
// toolkit holds. Started before the application object, it runs beside the
// toolkit's own start (its libraries, the display connection, the plugins);
// wait() before the first text is measured, and the toolkit finds it read.
//
// Only when the toolkit's libraries brought the font configuration library
// into the process: otherwise there is nothing to read ahead, and nothing runs.
class FontConfigWarmUp final
{
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // Returns once the configuration is read (at once when nothing runs).
    void wait();

private:
    std::thread m_reader;
};

} // namespace pdv
