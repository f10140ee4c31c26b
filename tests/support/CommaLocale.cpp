#include "support/CommaLocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace
{
const char* const LocaleName = "de_DE.UTF-8";

bool LocaleBuilt(const std::string& directory)
{
    struct stat info;
    return stat((directory + "/" + LocaleName + "/LC_NUMERIC").c_str(), &info) == 0;
}
} // namespace

CommaLocale::CommaLocale()
{
    const std::string directory = std::string(QUILLON_BUILD_DIR) + "/test-locales";
    if (!LocaleBuilt(directory)) {
        // localedef reports harmless warnings with a non-zero status, so the result is judged by the files.
        const std::string command = "mkdir -p '" + directory + "' && localedef -i de_DE -f UTF-8 '" +
                                    directory + "/" + LocaleName + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == -1 || !LocaleBuilt(directory))
            return;
    }
    std::strncpy(m_previous, std::setlocale(LC_ALL, nullptr), sizeof(m_previous) - 1);
    setenv("LOCPATH", directory.c_str(), 1);
    m_active = std::setlocale(LC_ALL, LocaleName) != nullptr;
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%.1f", 1.5);
    m_active = m_active && std::string(buffer) == "1,5";
}

CommaLocale::~CommaLocale()
{
    std::setlocale(LC_ALL, m_previous);
    unsetenv("LOCPATH");
}
