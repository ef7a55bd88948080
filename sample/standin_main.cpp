// quor-standin: what a sample installation runs under the names of the suite's programs. It runs
// until it is stopped, so an update's "stop the suite's programs" stage has something to stop.
#include <unistd.h>

int main() {
    for (;;) pause();
}
