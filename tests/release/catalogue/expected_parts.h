#pragma once
// What each catalogue step group's data model promises, written by hand from the step group, one
// function per step group in a registry in build order, and the comparison of a database against
// one step group or against all of them together.
#include <string>
#include <vector>

#include "schema_expectations.h"

namespace quor::test {

// A primary key; an empty name stands for a constraint declared without a name.
struct ExpectedKey {
    std::string table;
    std::string name;
    std::vector<std::string> columns = {"ID"};
};

struct ExpectedIndex {
    std::string table;
    std::string name;
    std::vector<std::string> columns;
};

struct ExpectedPart {
    std::vector<ExpectedColumn> tables;   // the tables the step group creates, every column
    std::vector<ExpectedColumn> columns;  // columns it adds to other tables
    std::vector<ExpectedColumn> changed;  // columns whose type it alters
    std::vector<ExpectedKey> keys;
    std::vector<std::string> generators;
    std::vector<ExpectedTrigger> triggers;
    std::vector<ExpectedIndex> indexes;
    std::vector<std::string> procedures;

    // A table with primary key `keyName` on ID ("" = unnamed), generator <table>_GEN and key
    // trigger <table>_ID.
    void keyed(const std::string& table, const std::string& keyName);
};

// One line per difference between the step group and the database; empty when all match. The step
// group's own tables must have no column beyond the listed ones.
std::vector<std::string> partDifferences(db::Connection& c, const ExpectedPart& part);

// The step groups as one: a column that one step group adds to a table another step group creates
// belongs to that table's whole comparison. A column two step groups add keeps the first definition
// (the second addition is refused); a changed column takes the changing step group's.
ExpectedPart mergeParts(const std::vector<ExpectedPart>& parts);

struct RegisteredPart {
    std::string name;  // "9170"
    ExpectedPart (*expected)();
};

// Every catalogue step group whose expectations are written, in build order.
const std::vector<RegisteredPart>& registeredParts();

// The columns the alignment's gates add themselves (gates 2 to 6).
ExpectedPart expectedGateColumns();
// Defined beside each step group's own tests.
ExpectedPart expectedNamedStructures();
ExpectedPart expectedStep9114();
ExpectedPart expectedSteps9115a9123();
ExpectedPart expectedSteps9125a9134();
ExpectedPart expectedSteps9135a9151();
ExpectedPart expectedSteps9152a9169();
ExpectedPart expectedStep9170();
ExpectedPart expectedStep9172();
ExpectedPart expectedSteps9173a9175();

}  // namespace quor::test
