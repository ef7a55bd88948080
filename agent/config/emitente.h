#pragma once
// The shop's registration as the agent reads it from EMITENTE.
#include <memory>
#include <optional>
#include <string>

#include "config/clock.h"

namespace quor::agent {

class TEmitenteVO {
public:
    std::string FInscMunicipal;
    std::string FLogradouro;
    std::string FCnae;
    std::string FCnpj;
    std::string FFantasia;
    std::string FEmail;
    std::string FBairro;
    std::string FRazSocial;
    std::string FUf;
    std::optional<LocalDateTime> FJuscebIncDt;  // empty when NULL
    std::string FResponsavel;
    std::string FCep;
    int FId = 0;
    std::string FIe;
    std::string FNumero;
    std::string FMunicipio;
    std::string FHomePage;
    std::string FComplemento;
    std::string FContribuinteIpi;
    std::string FPathLogo;  // not filled
    int FCrt = 0;
    int FCodigoMunicipio = 0;
    std::string FTelefone;
    std::string FRegimePagtoIcms;
    std::string FJuscebInc;
    std::string FCelular;
};

class TEmitenteController {
public:
    // The first EMITENTE row (an empty record when there is none), text decoded to UTF-8 with
    // accents intact. On failure logs "ERRO: Erro ao consultar Emitente!" and throws AgentError.
    static std::shared_ptr<TEmitenteVO> Find();
};

}  // namespace quor::agent
