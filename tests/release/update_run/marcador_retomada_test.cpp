// The marker file of an older release: read whole or not at all, whatever length it was cut to.
#include "update_run/marcador_retomada.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace quor::release::test {
namespace {

// The full marker text. Every prefix of it, from empty to whole, is written in the loop below, so
// the reader meets cuts that fall inside a key, a value or a line break.
const std::string kMarcador =
    "[RETOMADA]\nBANCO=127.0.0.1:/srv/loja/Quor.fdb\nBUILD=9100\nGATE=19\nSENTENCAS=++-+";

TEST(MarcadorRetomada, a_marker_cut_at_any_length_reads_whole_or_not_at_all) {
    quor::test::TempDir dir;
    const std::string destino = dir.path().string() + "/";
    // The length runs up to kMarcador.size() inclusive, so the last pass writes the whole text.
    // The file exists at every length, the empty one included, even when it cannot be read.
    for (std::size_t length = 0; length <= kMarcador.size(); ++length) {
        SCOPED_TRACE(length);
        platform::writeFileAtomic(destino + kArquivoMarcadorRetomada, kMarcador.substr(0, length));
        EXPECT_TRUE(existeMarcadorRetomada(destino));
        const auto m = leMarcadorRetomada(destino);
        // An empty result is allowed for any prefix. A partial one is not: anything returned must
        // carry the full banco, build and gate.
        if (!m) continue;
        EXPECT_EQ(m->banco, "127.0.0.1:/srv/loja/Quor.fdb");
        EXPECT_EQ(m->build, 9100);
        EXPECT_EQ(m->gate, 19);
    }
    platform::writeFileAtomic(destino + kArquivoMarcadorRetomada, kMarcador);
    EXPECT_TRUE(leMarcadorRetomada(destino).has_value());
    removeMarcadorRetomada(destino);
    EXPECT_FALSE(existeMarcadorRetomada(destino));
}

TEST(MarcadorRetomada, names_the_database_without_its_port) {
    // The port written after the host as "/3050" is dropped. A path with no host passes through
    // unchanged.
    EXPECT_EQ(bancoDoMarcador("HOST/3050:/p/Quor.fdb"), "HOST:/p/Quor.fdb");
    EXPECT_EQ(bancoDoMarcador("/p/Quor.fdb"), "/p/Quor.fdb");
}

}  // namespace
}  // namespace quor::release::test
