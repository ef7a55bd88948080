// Makes the tests' template databases into a folder, once per test pass (ctest runs it as the
// setup of every test that copies one).
// Usage: make_test_templates FOLDER [NAME...]   (every template when no name is given)
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "support/templates/template_databases.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: make_test_templates FOLDER [NAME...]\n";
        return 2;
    }
    std::vector<std::string> names(argv + 2, argv + argc);
    if (names.empty()) names = quor::test::templates::names();
    try {
        for (const auto& name : names) quor::test::templates::make(argv[1], name);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
