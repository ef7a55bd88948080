/*
 * Converts a whole text to int through std::from_chars, with the throwing rules the header states.
 */
#include "plumbing/conversao.h"

#include <charconv>

namespace quor::release {

int StrToInt(const std::string& texto) {
    const char* inicio = texto.data();
    const char* fim = inicio + texto.size();
    // from_chars rejects a plus sign, so "+7" is read as "7"; a lone "+" then counts as empty.
    if (inicio != fim && *inicio == '+') ++inicio;
    int valor = 0;
    const auto [ptr, ec] = std::from_chars(inicio, fim, valor);
    if (inicio == fim || ec != std::errc() || ptr != fim)
        throw std::invalid_argument("'" + texto + "' is not a valid integer value");
    return valor;
}

}  // namespace quor::release
