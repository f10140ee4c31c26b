#include "support/CommaLocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

CommaLocale::CommaLocale()
{
    std::strncpy(m_previous, std::setlocale(LC_ALL, nullptr), sizeof(m_previous) - 1);
    // ctest sets LOCPATH; a test binary started by hand finds the build's locales all the same.
    setenv("LOCPATH", QUILLON_BUILD_DIR "/test-locales", 0);
    m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%.1f", 1.5);
    m_active = m_active && std::string(buffer) == "1,5";
}

CommaLocale::~CommaLocale()
{
    std::setlocale(LC_ALL, m_previous);
}
