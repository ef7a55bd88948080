// The apportionment procedure step: creates or replaces SP_RATEIO_PRVD over the second
// connection. It never raises and writes no run-log line (step 9135 writes one for it).
#include "catalogue/named_structures_procedure.h"

#include "catalogue/catalogue.h"
#include "plumbing/data_module.h"

namespace quor::release {

// Spreads a pre-sale's header discount, then its header surcharge, over its active items: each
// item gets its percentage of its value (truncated to cents, at least 0.01) while the amount
// given so far has not passed the header amount; the item of largest value (first met among
// equals) takes the difference between the header amount and the sum given.
const std::string& MemoSQLProcedure() {
    // Discount pass, rate 5 and header 10.00, active items 100.00 and 50.00: the first item gets
    // TRUNC(5.00)=5.00 (total 95.00), the second 2.50 (total 47.50), sum 7.50; the 2.50 still
    // missing goes to the first item, the largest, leaving it 92.50 with DESCONTO_RATEIO 7.50. The
    // test compares the sum before adding, so the last share can push the sum past the header
    // amount, and the ELSE branch hands that excess back. The surcharge pass's TOTAL_ITEM
    // subtracts the DESCONTO_RATEIO already written.
    static const std::string text = R"(CREATE OR ALTER PROCEDURE SP_RATEIO_PRVD (
    IN_ID_VENDA INTEGER,
    IN_TAXA_RATEIO_DESCONTO NUMERIC(9,2),
    IN_TAXA_RATEIO_ACRESCIMO NUMERIC(9,2),
    IN_DESCONTO NUMERIC(9,2),
    IN_ACRESCIMO NUMERIC(9,2))
AS
DECLARE VARIABLE vIDItens INTEGER;
DECLARE VARIABLE iIDMaiorValorProduto INTEGER;
DECLARE VARIABLE vCancelado VARCHAR(1);
DECLARE VARIABLE vTotalItem NUMERIC(9,2);
DECLARE VARIABLE cValorRateio NUMERIC(9,2);
DECLARE VARIABLE cValorAcumulado NUMERIC(9,2);
DECLARE VARIABLE cValorVendaCabecalho NUMERIC(9,2);
DECLARE VARIABLE cMaiorValorProduto NUMERIC(9,2);
DECLARE VARIABLE cResto NUMERIC(9,2);
BEGIN
  /* Discount */
  IF (IN_DESCONTO > 0) THEN
  BEGIN
    cValorAcumulado = 0;
    cMaiorValorProduto = 0;
    cValorVendaCabecalho = IN_DESCONTO;
    FOR SELECT ID, (VALOR_TOTAL - DESCONTO + ACRESCIMO), CANCELADO
          FROM PRVD_ITENS
         WHERE ID_PRVD = :IN_ID_VENDA
          INTO :vIDItens, :vTotalItem, :vCancelado
    DO
    BEGIN
      IF (vCancelado = 'N') THEN
      BEGIN
        cValorRateio = TRUNC(vTotalItem * IN_TAXA_RATEIO_DESCONTO / 100, 2);
        IF (cValorRateio < 0.01) THEN
          cValorRateio = 0.01;
        IF ((cValorRateio > 0) AND (cValorAcumulado <= cValorVendaCabecalho)) THEN
        BEGIN
          cValorAcumulado = cValorAcumulado + cValorRateio;
          IF (vTotalItem > cMaiorValorProduto) THEN
          BEGIN
            cMaiorValorProduto = vTotalItem;
            iIDMaiorValorProduto = vIDItens;
          END
          UPDATE PRVD_ITENS
             SET TOTAL_ITEM = :vTotalItem - :cValorRateio,
                 DESCONTO_RATEIO = :cValorRateio
           WHERE ID = :vIDItens;
        END
      END
    END
    IF (cValorAcumulado < cValorVendaCabecalho) THEN
    BEGIN
      cResto = cValorVendaCabecalho - cValorAcumulado;
      UPDATE PRVD_ITENS
         SET TOTAL_ITEM = TOTAL_ITEM - :cResto,
             DESCONTO_RATEIO = DESCONTO_RATEIO + :cResto
       WHERE ID = :iIDMaiorValorProduto;
    END
    ELSE IF (cValorAcumulado > cValorVendaCabecalho) THEN
    BEGIN
      cResto = cValorAcumulado - cValorVendaCabecalho;
      UPDATE PRVD_ITENS
         SET TOTAL_ITEM = TOTAL_ITEM + :cResto,
             DESCONTO_RATEIO = DESCONTO_RATEIO - :cResto
       WHERE ID = :iIDMaiorValorProduto;
    END
  END

  /* Surcharge: the remainder item of the discount stays until an item is met */
  IF (IN_ACRESCIMO > 0) THEN
  BEGIN
    cValorAcumulado = 0;
    cMaiorValorProduto = 0;
    cValorVendaCabecalho = IN_ACRESCIMO;
    FOR SELECT ID, (VALOR_TOTAL - DESCONTO + ACRESCIMO), CANCELADO
          FROM PRVD_ITENS
         WHERE ID_PRVD = :IN_ID_VENDA
          INTO :vIDItens, :vTotalItem, :vCancelado
    DO
    BEGIN
      IF (vCancelado = 'N') THEN
      BEGIN
        cValorRateio = TRUNC(vTotalItem * IN_TAXA_RATEIO_ACRESCIMO / 100, 2);
        IF (cValorRateio < 0.01) THEN
          cValorRateio = 0.01;
        IF ((cValorRateio > 0) AND (cValorAcumulado <= cValorVendaCabecalho)) THEN
        BEGIN
          cValorAcumulado = cValorAcumulado + cValorRateio;
          IF (vTotalItem > cMaiorValorProduto) THEN
          BEGIN
            cMaiorValorProduto = vTotalItem;
            iIDMaiorValorProduto = vIDItens;
          END
          UPDATE PRVD_ITENS
             SET TOTAL_ITEM = :vTotalItem + :cValorRateio - DESCONTO_RATEIO,
                 ACRESCIMO_RATEIO = :cValorRateio
           WHERE ID = :vIDItens;
        END
      END
    END
    IF (cValorAcumulado < cValorVendaCabecalho) THEN
    BEGIN
      cResto = cValorVendaCabecalho - cValorAcumulado;
      UPDATE PRVD_ITENS
         SET TOTAL_ITEM = (VALOR_TOTAL - DESCONTO + ACRESCIMO - DESCONTO_RATEIO + ACRESCIMO_RATEIO) + :cResto,
             ACRESCIMO_RATEIO = ACRESCIMO_RATEIO + :cResto
       WHERE ID = :iIDMaiorValorProduto;
    END
    ELSE IF (cValorAcumulado > cValorVendaCabecalho) THEN
    BEGIN
      cResto = cValorAcumulado - cValorVendaCabecalho;
      UPDATE PRVD_ITENS
         SET TOTAL_ITEM = (VALOR_TOTAL - DESCONTO + ACRESCIMO - DESCONTO_RATEIO + ACRESCIMO_RATEIO) - :cResto,
             ACRESCIMO_RATEIO = ACRESCIMO_RATEIO - :cResto
       WHERE ID = :iIDMaiorValorProduto;
    END
  END
END)";
    // A function-local static: the text is built on the first call only, and the returned
    // reference stays valid for the rest of the program.
    return text;
}

namespace {
// True for an empty string as well as for one made only of spaces, tabs and line breaks.
bool blank(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}
}  // namespace

// Order matters: the second connection is opened before anything is sent, and a failed connection
// ends the step quietly with nothing executed.
void CriaProcedureRumTimeRateioPrevenda(StepContext& ctx) {
    const std::string& texto = MemoSQLProcedure();
    // A recording runner sends nothing, so it needs no second connection.
    if (!ctx.run.recording() && !ctx.data.ConectaBaseDadosFDAC(ctx.Destino)) return;
    // Checked only after connecting, so a blank text still leaves the second connection opened.
    if (blank(texto)) return;
    // Any failure of the statement stays inside guard, which keeps the step from raising; the
    // single CREATE OR ALTER either creates the procedure or replaces an existing one with this
    // text.
    ctx.run.guard([&] {
        // A recording runner takes the text through execute like any other statement, while a live
        // run sends it over FDConnection1, the connection opened above.
        if (ctx.run.recording())
            ctx.run.execute(texto);
        else
            ctx.run.executeOn(ctx.data.FDConnection1(), texto);
    });
}

}  // namespace quor::release
