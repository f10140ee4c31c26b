// quillon-access-check: reads the catalogue of the Access file open as the descriptor given, through the
// MDBTools driver, and ends with status 0 once the driver has answered. The program runs it under limits
// before it reads the file itself: a file on which the driver loops ends this process, not the program.
#include <cstdlib>

#include "data/access/AccessFileCheck.h"

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    ReadAccessCatalogue(std::atoi(argv[1]));
    return 0;
}
