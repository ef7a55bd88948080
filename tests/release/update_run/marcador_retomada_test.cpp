// The interrupted-update marker as the alignment moves it on: what a run would read back after
// each step of the diary.
#include "update_run/marcador_retomada.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace quor::release::test {
namespace {

struct Lido {
    int gate;
    std::string sentencas;
    bool operator==(const Lido&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Lido& l) {
    return os << "gate " << l.gate << " \"" << l.sentencas << '"';
}

TEST(DiarioRetomada, each_outcome_and_each_finished_gate_read_back_as_the_run_left_them) {
    quor::test::TempDir dir;
    const std::string destino = dir.path().string() + "/";
    // As an update writes it before recording the build; this run resumes after gate 19.
    gravaMarcadorRetomada(destino, {"/srv/Quor.fdb", 9100, 0, ""});
    DiarioRetomada diario(destino, {"/srv/Quor.fdb", 9100, 19, ""});
    const auto lido = [&] {
        const auto m = leMarcadorRetomada(destino);
        EXPECT_TRUE(m.has_value());
        EXPECT_EQ(m->banco, "/srv/Quor.fdb");
        EXPECT_EQ(m->build, 9100);
        return m ? Lido{m->gate, m->sentencas} : Lido{-1, ""};
    };

    diario.sentencas("+");  // the first write of a run names its gate
    EXPECT_EQ(lido(), (Lido{19, "+"}));
    diario.sentencas("+-");
    diario.sentencas("+--");
    EXPECT_EQ(lido(), (Lido{19, "+--"}));
    diario.sentencas("+");  // a series started again
    EXPECT_EQ(lido(), (Lido{19, "+"}));
    diario.gateConcluido(20);
    EXPECT_EQ(lido(), (Lido{20, ""}));
    diario.sentencas("-");
    diario.sentencas("-+");
    EXPECT_EQ(lido(), (Lido{20, "-+"}));

    // Without a marker (an alignment outside an update) nothing is written.
    removeMarcadorRetomada(destino);
    diario.sentencas("-++");
    diario.gateConcluido(21);
    EXPECT_FALSE(std::filesystem::exists(destino + "Release.retomada"));
}

}  // namespace
}  // namespace quor::release::test
