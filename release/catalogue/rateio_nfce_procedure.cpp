// The NFC-e apportionment procedure that step 9162 installs. The updater never calls it.
#include "catalogue/steps_9152_9169_support.h"

namespace quor::release {

// Spreads an NFC-e sale's header discount, then its header surcharge, over its active items:
// each item gets its percentage of its net value (truncated to cents, at least 0.01) while the
// amount given so far has not passed the header amount, and its ICMS and FCP are recomputed on
// the new base; the item of largest net value takes the difference between the header amount
// and the sum given. The surcharge pass keeps the discount pass's largest item until one of its
// own items replaces it.
const std::string& procedureRateioNfce() {
    // The procedure text is built once, on the first call, and kept in this function-local static.
    // In each pass the running sum is tested before an item's share is added, so the last item let
    // in can carry the sum past the header amount. Discount 10.00 at 5% over items of net 100.00,
    // 50.00 and 80.00 gives 5.00, 2.50 and 4.00, a sum of 11.50. cResto is then -1.50, and item
    // 100.00 ends with DESCONTO_RATEIO 3.50, TOTAL_ITEM 96.50 and taxes recomputed on 100.00 -
    // 5.00 + 1.50.
    static const std::string text = R"(CREATE OR ALTER PROCEDURE SP_RATEIO_NFCE (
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
DECLARE VARIABLE vTaxaIcms NUMERIC(9,2);
DECLARE VARIABLE vRedBaseIcms NUMERIC(9,2);
DECLARE VARIABLE vTaxaFcp NUMERIC(9,2);
DECLARE VARIABLE vBaseIcms NUMERIC(9,2);
DECLARE VARIABLE vIcms NUMERIC(9,2);
DECLARE VARIABLE vBaseFcp NUMERIC(9,2);
DECLARE VARIABLE vFcp NUMERIC(9,2);
DECLARE VARIABLE cValorRateio NUMERIC(9,2);
DECLARE VARIABLE cValorAcumulado NUMERIC(9,2);
DECLARE VARIABLE cValorVendaCabecalho NUMERIC(9,2);
DECLARE VARIABLE cMaiorValorProduto NUMERIC(9,2);
DECLARE VARIABLE cMaiorValorRateio NUMERIC(9,2);
DECLARE VARIABLE cMaiorTaxaIcms NUMERIC(9,2);
DECLARE VARIABLE cMaiorRedBaseIcms NUMERIC(9,2);
DECLARE VARIABLE cMaiorTaxaFcp NUMERIC(9,2);
DECLARE VARIABLE cResto NUMERIC(9,2);

/* ICMS and FCP of an item on base P_BASE: all 0 without an ICMS rate; the base is reduced by
   P_RED_BASE percent when that is above 0; FCP only with an FCP rate. */
DECLARE PROCEDURE TRIBUTOS (
    P_BASE NUMERIC(9,2),
    P_TAXA_ICMS NUMERIC(9,2),
    P_RED_BASE NUMERIC(9,2),
    P_TAXA_FCP NUMERIC(9,2))
RETURNS (
    O_BASE_ICMS NUMERIC(9,2),
    O_ICMS NUMERIC(9,2),
    O_BASE_FCP NUMERIC(9,2),
    O_FCP NUMERIC(9,2))
AS
BEGIN
  O_BASE_ICMS = 0;
  O_ICMS = 0;
  O_BASE_FCP = 0;
  O_FCP = 0;
  IF (P_TAXA_ICMS > 0) THEN
  BEGIN
    O_BASE_ICMS = P_BASE;
    IF (P_RED_BASE > 0) THEN
      O_BASE_ICMS = O_BASE_ICMS - O_BASE_ICMS * P_RED_BASE / 100;
    O_ICMS = TRUNC(O_BASE_ICMS * P_TAXA_ICMS / 100, 2);
    IF (P_TAXA_FCP > 0) THEN
    BEGIN
      O_BASE_FCP = O_BASE_ICMS;
      O_FCP = TRUNC(O_BASE_FCP * P_TAXA_FCP / 100, 2);
    END
  END
END

BEGIN
  /* Discount */
  IF (IN_DESCONTO > 0) THEN
  BEGIN
    cValorAcumulado = 0;
    cMaiorValorProduto = 0;
    cValorVendaCabecalho = IN_DESCONTO;
    FOR SELECT ID, (VALOR_TOTAL - DESCONTO + ACRESCIMO), CANCELADO, TAXA_ICMS, RED_BASE_ICMS,
               FCP_TAXA
          FROM NFCE_ITENS
         WHERE ID_NFCE = :IN_ID_VENDA
          INTO :vIDItens, :vTotalItem, :vCancelado, :vTaxaIcms, :vRedBaseIcms, :vTaxaFcp
    DO
    BEGIN
      IF (vCancelado = 'N') THEN
      BEGIN
        cValorRateio = TRUNC(vTotalItem * IN_TAXA_RATEIO_DESCONTO / 100, 2);
        IF (cValorRateio < 0.01) THEN
          cValorRateio = 0.01;
        IF (cValorAcumulado <= cValorVendaCabecalho) THEN
        BEGIN
          cValorAcumulado = cValorAcumulado + cValorRateio;
          IF (vTotalItem > cMaiorValorProduto) THEN
          BEGIN
            cMaiorValorProduto = vTotalItem;
            iIDMaiorValorProduto = vIDItens;
            cMaiorValorRateio = cValorRateio;
            cMaiorTaxaIcms = vTaxaIcms;
            cMaiorRedBaseIcms = vRedBaseIcms;
            cMaiorTaxaFcp = vTaxaFcp;
          END
          EXECUTE PROCEDURE TRIBUTOS(:vTotalItem - :cValorRateio, :vTaxaIcms, :vRedBaseIcms,
                                     :vTaxaFcp)
            RETURNING_VALUES :vBaseIcms, :vIcms, :vBaseFcp, :vFcp;
          UPDATE NFCE_ITENS
             SET TOTAL_ITEM = :vTotalItem - :cValorRateio,
                 DESCONTO_RATEIO = :cValorRateio,
                 BASE_ICMS = :vBaseIcms,
                 ICMS = :vIcms,
                 FCP_BASE = :vBaseFcp,
                 FCP_VALOR = :vFcp
           WHERE ID = :vIDItens;
        END
      END
    END
    IF (cValorAcumulado <> cValorVendaCabecalho) THEN
    BEGIN
      /* cResto > 0 takes the missing cents from the largest item, < 0 gives the excess back */
      cResto = cValorVendaCabecalho - cValorAcumulado;
      UPDATE NFCE_ITENS
         SET TOTAL_ITEM = TOTAL_ITEM - :cResto,
             DESCONTO_RATEIO = DESCONTO_RATEIO + :cResto
       WHERE ID = :iIDMaiorValorProduto;
      IF (cMaiorTaxaIcms > 0) THEN
      BEGIN
        EXECUTE PROCEDURE TRIBUTOS(:cMaiorValorProduto - :cMaiorValorRateio - :cResto,
                                   :cMaiorTaxaIcms, :cMaiorRedBaseIcms, :cMaiorTaxaFcp)
          RETURNING_VALUES :vBaseIcms, :vIcms, :vBaseFcp, :vFcp;
        UPDATE NFCE_ITENS
           SET BASE_ICMS = :vBaseIcms,
               ICMS = :vIcms,
               FCP_BASE = :vBaseFcp,
               FCP_VALOR = :vFcp
         WHERE ID = :iIDMaiorValorProduto;
      END
    END
  END

  /* Surcharge: the largest item of the discount stays until an item of this pass replaces it */
  IF (IN_ACRESCIMO > 0) THEN
  BEGIN
    cValorAcumulado = 0;
    cMaiorValorProduto = 0;
    cMaiorTaxaIcms = 0;
    cValorVendaCabecalho = IN_ACRESCIMO;
    FOR SELECT ID, (VALOR_TOTAL - DESCONTO + ACRESCIMO), CANCELADO, TAXA_ICMS, RED_BASE_ICMS,
               FCP_TAXA
          FROM NFCE_ITENS
         WHERE ID_NFCE = :IN_ID_VENDA
          INTO :vIDItens, :vTotalItem, :vCancelado, :vTaxaIcms, :vRedBaseIcms, :vTaxaFcp
    DO
    BEGIN
      IF (vCancelado = 'N') THEN
      BEGIN
        cValorRateio = TRUNC(vTotalItem * IN_TAXA_RATEIO_ACRESCIMO / 100, 2);
        IF (cValorRateio < 0.01) THEN
          cValorRateio = 0.01;
        IF (cValorAcumulado <= cValorVendaCabecalho) THEN
        BEGIN
          cValorAcumulado = cValorAcumulado + cValorRateio;
          IF (vTotalItem > cMaiorValorProduto) THEN
          BEGIN
            cMaiorValorProduto = vTotalItem;
            iIDMaiorValorProduto = vIDItens;
            cMaiorValorRateio = cValorRateio;
            cMaiorTaxaIcms = vTaxaIcms;
            cMaiorRedBaseIcms = vRedBaseIcms;
            cMaiorTaxaFcp = vTaxaFcp;
          END
          EXECUTE PROCEDURE TRIBUTOS(:vTotalItem + :cValorRateio, :vTaxaIcms, :vRedBaseIcms,
                                     :vTaxaFcp)
            RETURNING_VALUES :vBaseIcms, :vIcms, :vBaseFcp, :vFcp;
          UPDATE NFCE_ITENS
             SET TOTAL_ITEM = :vTotalItem + :cValorRateio - DESCONTO_RATEIO,
                 ACRESCIMO_RATEIO = :cValorRateio,
                 BASE_ICMS = :vBaseIcms,
                 ICMS = :vIcms,
                 FCP_BASE = :vBaseFcp,
                 FCP_VALOR = :vFcp
           WHERE ID = :vIDItens;
        END
      END
    END
    IF (cValorAcumulado <> cValorVendaCabecalho) THEN
    BEGIN
      /* cResto > 0 adds the missing cents to the largest item, < 0 takes the excess back */
      cResto = cValorVendaCabecalho - cValorAcumulado;
      UPDATE NFCE_ITENS
         SET TOTAL_ITEM = (VALOR_TOTAL - DESCONTO + ACRESCIMO - DESCONTO_RATEIO + ACRESCIMO_RATEIO) + :cResto,
             ACRESCIMO_RATEIO = ACRESCIMO_RATEIO + :cResto
       WHERE ID = :iIDMaiorValorProduto;
      IF (cMaiorTaxaIcms > 0) THEN
      BEGIN
        EXECUTE PROCEDURE TRIBUTOS(:cMaiorValorProduto + :cMaiorValorRateio + :cResto,
                                   :cMaiorTaxaIcms, :cMaiorRedBaseIcms, :cMaiorTaxaFcp)
          RETURNING_VALUES :vBaseIcms, :vIcms, :vBaseFcp, :vFcp;
        UPDATE NFCE_ITENS
           SET BASE_ICMS = :vBaseIcms,
               ICMS = :vIcms,
               FCP_BASE = :vBaseFcp,
               FCP_VALOR = :vFcp
         WHERE ID = :iIDMaiorValorProduto;
      END
    END
  END
END)";
    // The reference names the static, so it stays valid after the call and every caller sees the
    // same text. In the procedure, a share that truncates to 0.00 (net 0.10 at 5%) is still set to
    // 0.01. TRIBUTOS on base 100.00 with a 20% reduction, ICMS 18% and FCP 2% yields base 80.00,
    // ICMS 14.40 and FCP 1.60. An item whose CANCELADO is NULL fails the = 'N' test and is skipped
    // like a cancelled one.
    return text;
}

}  // namespace quor::release
