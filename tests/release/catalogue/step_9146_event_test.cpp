// The outgoing message queue of step 9146: an insert into WHATSAPP posts the event the message
// sender waits on, delivered when the inserting transaction commits and never for a rollback.
#include <gtest/gtest.h>

#include "event_listener.h"
#include "steps_9115_9134_fixture.h"

namespace quor::test {
namespace {

using namespace std::chrono_literals;

class Step9146Event : public StepsFixture {
protected:
    Step9146Event() : StepsFixture(templates::kConnected9134) {
        reconnectThroughConexaoIni();
        bringToBuild(9146);
    }
};

TEST_F(Step9146Event, insert_into_whatsapp_posts_envio_whats_when_it_commits) {
    EventListener listener(database.params(), "EnvioWhats");
    RawAttachment writer(database.params());

    Firebird::ITransaction* tra = writer.begin();
    writer.execute(tra, "INSERT INTO WHATSAPP (MENSAGEM) VALUES ('Pedido pronto')");
    writer.execute(tra, "INSERT INTO WHATSAPP (MENSAGEM) VALUES ('Pedido entregue')");
    EXPECT_EQ(listener.waitForTotal(1, 500ms), 0u) << "delivered before the commit";
    tra->commit(writer.status());
    EXPECT_EQ(listener.waitForTotal(2, 60s), 2u);

    tra = writer.begin();
    writer.execute(tra, "INSERT INTO WHATSAPP (MENSAGEM) VALUES ('Desistiu')");
    tra->rollback(writer.status());
    EXPECT_EQ(listener.waitForTotal(3, 1s), 2u);

    // The key trigger numbered the rows; the rolled-back one left nothing.
    EXPECT_EQ(scalarText("SELECT LIST(ID, ',') FROM (SELECT ID FROM WHATSAPP ORDER BY ID)"), "1,2");
}

}  // namespace
}  // namespace quor::test
