/*
 * Declares the catalogue steps, grouped by the source file that defines each. Every step takes the
 * shared StepContext and returns nothing, so its outcome shows only through the runner and the run
 * log. The gate table in alinha_banco_dados.cpp calls them by name: most as a gate of their own, a
 * few inside a combined gate. A step's numeric suffix is the threshold of the gate that holds it.
 * A b or c suffix marks a step whose gate also admits the threshold build itself; 9160b admits
 * only that build.
 */
#pragma once
// The catalogue steps: each brings one part of the schema to a build. A step never reports to
// its caller; its accepted statements are its run-log lines.
#include "catalogue/step_context.h"

namespace quor::release {

// named_structures.cpp
void CriaEstruturaTabelaProdutoAliquotaST(StepContext& ctx);
// Gate 7: runs for a stored build below 9110.
void CriaEstruturaTabelaEncartePromocional(StepContext& ctx);
void CriaEstruturaTabelaProdutoMovimentacao(StepContext& ctx);
// Runs inside gate 9, for a stored build below 9112, before the XML_MDFe folder is made.
void CriaEstruturaTabelaMDFe(StepContext& ctx);
// Runs inside gate 10, before LogoMdfe.bmp is copied.
void CriaEstruturaTabelaRedeTEF(StepContext& ctx);
void CriaProcedureRumTimeRateioPrevenda(StepContext& ctx);

// step_9114.cpp
void CriaEstruturaTabelas9114(StepContext& ctx);

// steps_9115_9123.cpp
void CriaEstruturaTabelas9115(StepContext& ctx);
// Gate 13 admits a stored build up to and including 9115, one build more than gate 12 admits for
// CriaEstruturaTabelas9115.
void CriaEstruturaTabelas9115b(StepContext& ctx);
void CriaEstruturaTabelas9116(StepContext& ctx);
void CriaEstruturaTabelas9116b(StepContext& ctx);
void CriaEstruturaTabelas9117(StepContext& ctx);
void CriaEstruturaTabelas9118(StepContext& ctx);
void CriaEstruturaTabelas9118b(StepContext& ctx);
// Gates 17, 18 and 19 all hold build 9118. Below 9118 all three run; at exactly 9118 only the b
// and c steps run.
void CriaEstruturaTabelas9118c(StepContext& ctx);
void CriaEstruturaTabelas9119(StepContext& ctx);
void CriaEstruturaTabelas9121(StepContext& ctx);
void CriaEstruturaTabelas9121b(StepContext& ctx);
void CriaEstruturaTabelas9122(StepContext& ctx);
void CriaEstruturaTabelas9122b(StepContext& ctx);
void CriaEstruturaTabelas9123(StepContext& ctx);

// steps_9125_9134.cpp
void CriaEstruturaTabelas9125(StepContext& ctx);
void CriaEstruturaTabelas9126(StepContext& ctx);
// Runs inside gate 28, before the XML_CTE folder is made.
void CriaEstruturaTabelas9127(StepContext& ctx);
void CriaEstruturaTabelas9128(StepContext& ctx);
void CriaEstruturaTabelas9128b(StepContext& ctx);
void CriaEstruturaTabelas9129(StepContext& ctx);
void CriaEstruturaTabelas9130(StepContext& ctx);
void CriaEstruturaTabelas9131(StepContext& ctx);
void CriaEstruturaTabelas9132(StepContext& ctx);
void CriaEstruturaTabelas9133(StepContext& ctx);
void CriaEstruturaTabelas9134(StepContext& ctx);

// steps_9135_9139.cpp
void CriaEstruturaTabelas9135(StepContext& ctx);
void CriaEstruturaTabelas9136(StepContext& ctx);
void CriaEstruturaTabelas9137(StepContext& ctx);
void CriaEstruturaTabelas9138(StepContext& ctx);
void CriaEstruturaTabelas9139(StepContext& ctx);

// steps_9141_9150.cpp
void CriaEstruturaTabelas9141(StepContext& ctx);
void CriaEstruturaTabelas9142(StepContext& ctx);
void CriaEstruturaTabelas9143(StepContext& ctx);
void CriaEstruturaTabelas9144(StepContext& ctx);
void CriaEstruturaTabelas9145(StepContext& ctx);
void CriaEstruturaTabelas9146(StepContext& ctx);
void CriaEstruturaTabelas9147(StepContext& ctx);
void CriaEstruturaTabelas9148(StepContext& ctx);
void CriaEstruturaTabelas9149(StepContext& ctx);
void CriaEstruturaTabelas9150(StepContext& ctx);

// step_9151.cpp
void CriaEstruturaTabelas9151(StepContext& ctx);

// steps_9152_9162.cpp
void CriaEstruturaTabelas9152(StepContext& ctx);
void CriaEstruturaTabelas9153(StepContext& ctx);
void CriaEstruturaTabelas9155(StepContext& ctx);
void CriaEstruturaTabelas9156(StepContext& ctx);
void CriaEstruturaTabelas9157(StepContext& ctx);
void CriaEstruturaTabelas9158(StepContext& ctx);
void CriaEstruturaTabelas9159(StepContext& ctx);
void CriaEstruturaTabelas9160(StepContext& ctx);
// Gate 61 is the only gate using equality: it runs for a stored build of exactly 9160 and for no
// other.
void CriaEstruturaTabelas9160b(StepContext& ctx);
void CriaEstruturaTabelas9161(StepContext& ctx);
void CriaEstruturaTabelas9162(StepContext& ctx);
void CriaEstruturaTabelas9162b(StepContext& ctx);

// steps_9163_9169.cpp
void CriaEstruturaTabelas9163(StepContext& ctx);
void CriaEstruturaTabelas9164(StepContext& ctx);
void CriaEstruturaTabelas9165(StepContext& ctx);
void CriaEstruturaTabelas9166(StepContext& ctx);
void CriaEstruturaTabelas9167(StepContext& ctx);
void CriaEstruturaTabelas9168(StepContext& ctx);
void CriaEstruturaTabelas9169(StepContext& ctx);

// step_9170.cpp
void CriaEstruturaTabelas9170(StepContext& ctx);

// step_9172.cpp
void CriaEstruturaTabelas9172(StepContext& ctx);

// steps_9173_9175.cpp
void CriaEstruturaTabelas9173(StepContext& ctx);
void CriaEstruturaTabelas9174(StepContext& ctx);
void CriaEstruturaTabelas9175(StepContext& ctx);

}  // namespace quor::release
