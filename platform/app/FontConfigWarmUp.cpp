#include "platform/app/FontConfigWarmUp.h"

#include <dlfcn.h>

namespace pdv {

FontConfigWarmUp::FontConfigWarmUp()
{
    // Looked up, not linked: the toolkit decides whether fontconfig is used at
    // all. Its initialisation is safe to run beside other threads, and when the
    // toolkit's own call comes, it returns the configuration already read.
    using Init = int (*)();
    if (auto init = reinterpret_cast<Init>(::dlsym(RTLD_DEFAULT, "FcInit")))
        m_reader = std::thread([init] { init(); });
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    if (m_reader.joinable())
        m_reader.join();
}

} // namespace pdv
