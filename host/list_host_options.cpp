// Prints every spelling of every host option, one a line, from the table
// that the host parses by: the manual page's check compares the page to it.
#include "host/host_options.h"

int main() {
    listHostOptions(stdout);
    return 0;
}
