// Cofrex: the backup agent. Until its parts are built it only says what it is.
#include <cstdio>

int main() {
    std::puts("Cofrex backup agent");
    return 0;
}
