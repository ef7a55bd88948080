// The card-payment network step (build 9113): REDES_TEF with its 34 networks, the network code
// on NFC-e TEF rows and two NFC-e columns. No run-log lines.
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/named_structures_ddl.h"

namespace quor::release {

namespace {

// One REDES_TEF row as the step inserts it; each field is copied into the statement text exactly
// as written.
struct RedeTef {
    // Always given and never 0, so the key trigger keeps it rather than drawing a value from
    // REDES_TEF_GEN.
    int id;
    // Three digits with leading zeros, the full width of CHAR(3) CODIGO_REDE; the same type is
    // added to NFCE_TEF_REDES below.
    const char* codigo;
    // Goes into NOME_REDE_TEF (VARCHAR(50)); NOME_REDE is inserted as NULL for every row.
    const char* nome;
    // Fourteen digits, the width of VARCHAR(14) CNPJ_REDE.
    const char* cnpj;
};

// Names exactly as the networks are registered, accents and row 34's trailing blank included.
const RedeTef kRedesTef[] = {
    {1, "001", "ADMINISTRADORA DE CARTOES SICREDI LTDA.", "03106213000190"},
    {2, "002", "ADMINISTRADORA DE CARTOES SICREDI LTDA.(FILIAL RS)", "03106213000271"},
    {3, "003", "BANCO AMERICAN EXPRESS S/A - AMEX", "60419645000195"},
    {4, "004", "BANCO GE - CAPITAL", "62421979000129"},
    {5, "005", "BANCO SAFRA S/A", "58160789000128"},
    {6, "006", "BANCO TOPÁZIO S/A", "07679404000100"},
    {7, "007", "BANCO TRIANGULO S/A", "17351180000159"},
    {8, "008", "BIGCARD ADM. DE CONVENIOS E SERV.", "04627085000193"},
    {9, "009", "BOURBON ADM. DE CARTOES DE CREDITO", "01418852000166"},
    {10, "010", "CABAL BRASIL LTDA.", "03766873000106"},
    {11, "011", "CETELEM BRASIL S/A - CFI", "03722919000187"},
    {12, "012", "CIELO S/A", "01027058000191"},
    {13, "013", "CREDI 21 PARTICIPACOES LTDA.", "03529067000106"},
    {14, "014", "ECX CARD ADM. E PROCESSADORA DE CARTOES S/A", "71225700000122"},
    {15, "015", "EMPRESA BRAS. TEC. ADM. CONV. HOM. LTDA. - EMBRATE", "03506307000157"},
    {16, "016", "EMPÓRIO CARD LTDA", "04432048000120"},
    {17, "017", "FREEDDOM E TECNOLOGIA E SERVICOS S/A", "07953674000150"},
    {18, "018", "FUNCIONAL CARD LTDA.", "03322366000175"},
    {19, "019", "HIPERCARD BANCO MULTIPLO S/A", "03012230000169"},
    {20, "020", "MAPA ADMIN. CONV. E CARTOES LTDA.", "03966317000175"},
    {21, "021", "NOVO PAG ADM. E PROC. DE MEIOS ELETRONICOS DE PAGT", "00163051000134"},
    {22, "022", "PERNAMBUCANAS FINANCIADORA S/A CREDITO, FIN.E INVE", "43180355000112"},
    {23, "023", "POLICARD SYSTEMS E SERVICOS LTDA.", "00904951000195"},
    {24, "024", "PROVAR NEGOCIOS DE VAREJO LTDA.", "33098658000137"},
    {25, "025", "REDECARD S/A", "01425787000101"},
    {26, "026", "RENNER ADM. CARTOES DE CRODITO LTDA.", "90055609000150"},
    {27, "027", "RP ADMINISTRACAO DE CONVONIOS LTDA.", "03007699000100"},
    {28, "028", "SANTINVEST S/A CREDITO, FINANCIAMENTO E INVESTIMEN", "00122327000136"},
    {29, "029", "SODEXHO PASS DO BRASIL SERVICOS E COMERCIO S/A", "69034668000156"},
    {30, "030", "SOROCRED MEIOS DE PAGAMENTOS LTDA.", "60114865000100"},
    {31, "031", "TECNOLOGIA BANCARIA S/A - TECBAN", "51427102000471"},
    {32, "032", "TICKET SERVICOS S/A", "47866934000174"},
    {33, "033", "TRIVALE ADMINISTRACAO LTDA.", "00604122000197"},
    {34, "034", "UNICARD BANCO MULTIPLO S/A - TRICARD ", "61071387000161"},
};

// The values are the program's own constants, none with a quote, so they are written inline.
std::string insertRedeTef(const RedeTef& r) {
    // Row 5, for example, becomes VALUES (5, '005', NULL, '<its name>', '<its cnpj>');, with the
    // name and number placed between single quotes and not escaped.
    return "INSERT INTO REDES_TEF (ID, CODIGO_REDE, NOME_REDE, NOME_REDE_TEF, CNPJ_REDE) VALUES (" +
           std::to_string(r.id) + ", '" + r.codigo + "', NULL, '" + r.nome + "', '" + r.cnpj +
           "');";
}

}  // namespace

// Table, generator and trigger are each guarded separately and come before the inserts, so the
// trigger already exists when the rows arrive.
void CriaEstruturaTabelaRedeTEF(StepContext& ctx) {
    ctx.run.guarded(R"(CREATE TABLE REDES_TEF (
    ID             INTEGER NOT NULL,
    CODIGO_REDE    CHAR(3) COLLATE NONE,
    NOME_REDE      VARCHAR(100) COLLATE NONE,
    NOME_REDE_TEF  VARCHAR(50) COLLATE NONE,
    CNPJ_REDE      VARCHAR(14) COLLATE NONE,
    PRIMARY KEY (ID)
))");
    ctx.run.guarded(ddl::keyGenerator("REDES_TEF"));
    ctx.run.guarded(ddl::keyTrigger("REDES_TEF"));
    // One block: the first insert the database refuses (a network already there) ends it.
    std::vector<Logged> inserts;
    // One statement per network, in the array's order, IDs 1 to 34.
    for (const auto& rede : kRedesTef) inserts.push_back({insertRedeTef(rede), ""});
    // Since the block stops at the first refused insert, running the step again on a database that
    // already holds network 1 inserts nothing further, as its primary key refuses ID 1.
    ctx.run.block(inserts);
    // The same CHAR(3) type as REDES_TEF.CODIGO_REDE, so a TEF row can hold a network's code
    // exactly as stored there.
    ctx.run.guarded("ALTER TABLE NFCE_TEF_REDES ADD CODIGO_REDE CHAR(3) COLLATE NONE");
    // Both NFC-e columns in one statement: if either already exists, the database refuses the
    // statement and neither column is added.
    ctx.run.guarded("ALTER TABLE NFCE ADD TIPO_IMPORT VARCHAR(20), ADD SAT_NRO_SESSAO INTEGER");
}

}  // namespace quor::release
