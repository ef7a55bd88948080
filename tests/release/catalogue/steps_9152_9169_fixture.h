#pragma once
// What the tests of the steps of builds 9152 to 9169 share: a database the alignment's own gates
// brought from 9100 to 9151, with the release folder's reference files those steps load, and the
// steps in the alignment's order for a database at 9151.
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "steps_9115_9134_fixture.h"
#include "steps_9152_9169_lines.h"

namespace quor::test {

// A base database with an issuer in GO, brought to 9151 through the gate table, whose release
// folder holds the reference files.
class Base9151 : public StepsFixture {
protected:
    Base9151() : StepsFixture(templates::kConnected9151) {
        reconnectThroughConexaoIni();
        templates::writeReferenceFiles(releaseDir.path());
    }

    // The gates a database at build 9151 runs (all of 9152 to 9169 but 9160b), in order, up to
    // and including the step `last`.
    void runSteps9152a9169(const std::string& last = "CriaEstruturaTabelas9169") {
        runGatesFor(9151, last);
    }
    // The lines of one step, run under the alignment's guard.
    std::vector<std::string> linhasDe(void (*step)(release::StepContext&)) {
        takeLines();
        runStep(step);
        return takeLines();
    }
    void defineUf(const std::string& uf) {
        db().execute("UPDATE EMITENTE SET UF = :UF", {{"UF", uf}});
    }
};

}  // namespace quor::test
