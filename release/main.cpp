// Release: the suite's updater. Until the run sequence is built it only says what it is.
#include <cstdio>

int main() {
    std::puts("Release 9175");
    return 0;
}
